/*
 * Finds the translation files for a locale and keeps them installed in the application from
 * constructor to destructor. The program's texts and Qt's load independently, so one may be
 * installed without the other.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kestrova {

QString TranslationsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../" KESTROVA_TRANSLATIONS_DIR);
}

ProgramTranslators::ProgramTranslators(const QLocale& locale, const QString& folder)
{
    // English needs nothing: the texts are written in it.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return;
    // "pt_BR" is looked for as kestrova_pt_BR.qm, then kestrova_pt.qm.
    ownLoaded_ = own_.load(locale, QStringLiteral("kestrova"), QStringLiteral("_"), folder);
    if (ownLoaded_)
        QCoreApplication::installTranslator(&own_);
    // Qt asks the translator installed last first, so a text found in both files comes from this
    // one.
    qtLoaded_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qtLoaded_)
        QCoreApplication::installTranslator(&qt_);
}

ProgramTranslators::~ProgramTranslators()
{
    if (qtLoaded_)
        QCoreApplication::removeTranslator(&qt_);
    if (ownLoaded_)
        QCoreApplication::removeTranslator(&own_);
}

} // namespace kestrova
