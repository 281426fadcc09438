#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace kestrova {

// Where the program's translations are installed, found from the program's own
// folder (<prefix>/bin/../share/kestrova/translations), in the build tree too.
QString TranslationsFolder();

// The program's texts and Qt's own (the message boxes' and the file dialog's)
// in the language of `locale`, installed in the application for as long as
// this lives. Needs the application object; made before any window, so that
// the windows are built in that language. A language without translations
// leaves the texts in English.
class ProgramTranslators {
public:
    ProgramTranslators(const QLocale& locale, const QString& folder);
    ~ProgramTranslators();
    ProgramTranslators(const ProgramTranslators&) = delete;
    ProgramTranslators& operator=(const ProgramTranslators&) = delete;

    // Whether the program's own texts were found for the language.
    bool ownTextsLoaded() const { return ownLoaded_; }

private:
    QTranslator own_;
    QTranslator qt_;
    bool ownLoaded_ = false;
    bool qtLoaded_ = false;
};

} // namespace kestrova
