// The windows in other languages: every text they show goes through Qt's
// translation system, and each language's texts fit where they are shown.
#include "app/translations.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Bimagefolder.h"
#include "ui_Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace kestrova;
using testkit::ProgramFixture;
using testkit::Q;

namespace {

// Turns every text asked of it into "[~text~]", so that a text shown without
// the marks never went through the translation system.
class MarkingTranslator final : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (!sourceText || !*sourceText)
            return {};
        return QStringLiteral("[~") + QString::fromUtf8(sourceText) + QStringLiteral("~]");
    }
    bool isEmpty() const override { return false; }
};

bool IsMarked(const QString& text)
{
    return text.startsWith(QStringLiteral("[~")) && text.endsWith(QStringLiteral("~]"));
}

// Texts that are no words of any language: numbers, the program's name, the
// "x" between a box's sides, the chroma choices.
bool NeedsNoTranslation(const QString& text)
{
    static const QRegularExpression figures(QStringLiteral("^[\\d\\s:.,%x]*$"));
    return text == QStringLiteral("Kestrova") || figures.match(text).hasMatch();
}

// Where a text was found, for the failure message.
struct ShownText {
    QString where;
    QString text;
};

// Every text `window` shows to the user: window title, labels, buttons and
// their tips, group titles, boxes' items and spin boxes' units, list headers,
// and the actions of its menus. File and folder names the user gave (the list's
// rows, the tree, the fields' contents) are left out.
QList<ShownText> ShownTexts(QWidget* window, const QList<QMenu*>& menus)
{
    QList<ShownText> texts{{window->objectName() + QStringLiteral(" title"), window->windowTitle()}};
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        const QString name = control->objectName();
        texts << ShownText{name + QStringLiteral(" tip"), control->toolTip()};
        if (const auto* label = qobject_cast<QLabel*>(control))
            texts << ShownText{name, label->text()};
        else if (const auto* button = qobject_cast<QAbstractButton*>(control))
            texts << ShownText{name, button->text()};
        else if (const auto* group = qobject_cast<QGroupBox*>(control))
            texts << ShownText{name, group->title()};
        else if (const auto* box = qobject_cast<QComboBox*>(control)) {
            texts << ShownText{name + QStringLiteral(" placeholder"), box->placeholderText()};
            for (int i = 0; i < box->count(); ++i)
                texts << ShownText{name + QStringLiteral(" item"), box->itemText(i)};
        } else if (const auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            if (const auto* whole = qobject_cast<const QSpinBox*>(spin))
                texts << ShownText{name + QStringLiteral(" unit"), whole->suffix()};
            else if (const auto* decimal = qobject_cast<const QDoubleSpinBox*>(spin))
                texts << ShownText{name + QStringLiteral(" unit"), decimal->suffix()};
        } else if (const auto* edit = qobject_cast<QLineEdit*>(control)) {
            texts << ShownText{name + QStringLiteral(" placeholder"), edit->placeholderText()};
        } else if (const auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int index = 0; index < tabs->count(); ++index)
                texts << ShownText{name + QStringLiteral(" tab"), tabs->tabText(index)};
        } else if (const auto* view = qobject_cast<QAbstractItemView*>(control)) {
            if (const auto* table = qobject_cast<const QTreeView*>(view); table && !table->isHeaderHidden())
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    texts << ShownText{name + QStringLiteral(" header"),
                                       view->model()->headerData(column, Qt::Horizontal).toString()};
        }
    }
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << ShownText{menu->objectName() + QLatin1Char('/') + action->objectName(), action->text()};
    return texts;
}

// A control placed where `control`'s text runs on its row: a sibling to its
// right that the text reaches, or the right edge of the sunken frame it sits
// in, where the text runs past the control's own place. The forms place their controls by position, frames drawn
// beneath them.
const QWidget* Covering(const QWidget* control)
{
    const QRect placed = control->geometry();
    const int textRight = placed.x() + control->sizeHint().width() - 1;
    for (const QWidget* other : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect area = other->geometry();
        if (other == control || other->isWindow() || !other->isVisible())
            continue;
        // On the same row: sharing at least half of the control's height.
        if (std::min(area.bottom(), placed.bottom()) - std::max(area.top(), placed.top()) < placed.height() / 2)
            continue;
        const bool frame = other->metaObject() == &QFrame::staticMetaObject;
        if (frame) {
            if (area.contains(placed.topLeft()) && textRight > std::max(area.right(), placed.right()))
                return other;
        } else if (area.left() > placed.left() && area.left() <= textRight) {
            return other;
        }
    }
    return nullptr;
}

// Runs `look` on `window` with each page of each of its tab widgets shown in
// turn (its tab clicked), and once as it is when it has none.
template <class Look> void OnEveryPage(QWidget* window, Look&& look)
{
    bool paged = false;
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        for (int index = 0; index < pages->count(); ++index) {
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
            look();
        }
        paged = true;
    }
    if (!paged)
        look();
}

// The width a list's column title needs, with the header's margins.
int HeaderTitleWidth(const QHeaderView& header, int column)
{
    const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
    return header.fontMetrics().horizontalAdvance(title) +
           2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

// The one-line texts that do not fit their control, and the wrapped texts
// that need more lines than it has, named.
QStringList CutOffTexts(QWidget* window)
{
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        control->ensurePolished();
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const auto* group = qobject_cast<QGroupBox*>(control);
        if (label && label->wordWrap()) {
            // The label's own empty margins may be cut; the lines may not.
            const int margins = label->heightForWidth(QWIDGETSIZE_MAX) - label->fontMetrics().height();
            if (label->heightForWidth(label->width()) - margins > label->height())
                cut << control->objectName() + QStringLiteral(": ") + label->text();
        } else if (label || button) {
            const QString text = label ? label->text() : button->text();
            if (control->sizeHint().width() > control->width())
                cut << control->objectName() + QStringLiteral(": ") + text;
            else if (const QWidget* other = Covering(control))
                cut << control->objectName() + QStringLiteral(" under ") + other->objectName() + QStringLiteral(": ") +
                           text;
        } else if (const auto* list = qobject_cast<QTreeView*>(control); list && !list->isHeaderHidden()) {
            // A list's column titles within their columns.
            const QHeaderView* header = list->header();
            for (int column = 0; column < header->count(); ++column)
                if (HeaderTitleWidth(*header, column) > header->sectionSize(column))
                    cut << control->objectName() + QStringLiteral(" column: ") +
                               list->model()->headerData(column, Qt::Horizontal).toString();
        } else if (group) {
            const int title = group->fontMetrics().horizontalAdvance(group->title());
            if (title > group->width())
                cut << control->objectName() + QStringLiteral(": ") + group->title();
        }
    }
    return cut;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private:
    // Opens the advanced options and the folder browser as a user does, by
    // their buttons on the main window, and the preview by "Calculate" on a
    // photo in the list (a row in the list shows its header and its name too).
    static bool OpenEveryWindow(ProgramFixture& program)
    {
        TForm1& main = program.windows->Form1;
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&main), "the main window was not shown");
        QTest::mouseClick(main.ui().SpeedButton6, Qt::LeftButton);
        QTest::mouseClick(main.ui().SpeedButton4, Qt::LeftButton);
        KESTROVA_VERIFY(program.windows->Form2.isVisible(), "the advanced options did not open");
        KESTROVA_VERIFY(program.windows->Form3.isVisible(), "the folder browser did not open");

        program.writeJpeg("photo.jpg");
        KESTROVA_VERIFY(main.AddImages({Q(program.desktop.file("photo.jpg"))}), "the photo was not added");
        QTreeView* list = main.ui().ListView1;
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseClick(main.ui().SpeedButton5, Qt::LeftButton);
        KESTROVA_VERIFY(
            QTest::qWaitFor([&] { return program.windows->Preview.isVisible() && !main.commands().isBusy(); }),
            "the preview did not open");
        return true;
    }

private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void everyShownTextGoesThroughTheTranslations()
    {
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        {
            ProgramFixture program;
            QVERIFY(OpenEveryWindow(program));

            const QList<std::pair<QWidget*, QList<QMenu*>>> windows = {
                {&program.windows->Form1, {program.windows->Form1.popupMenu()}},
                {&program.windows->Form2, {}},
                {&program.windows->Form3, {program.windows->Form3.popupMenu()}},
                {&program.windows->Preview, {}}};
            QStringList unmarked;
            int marked = 0;
            for (const auto& [window, menus] : windows)
                OnEveryPage(window, [&, window = window, menus = menus] {
                    for (const ShownText& shown : ShownTexts(window, menus)) {
                        if (IsMarked(shown.text))
                            ++marked;
                        else if (!NeedsNoTranslation(shown.text))
                            unmarked << shown.where + QStringLiteral(": \"") + shown.text + QLatin1Char('"');
                    }
                });
            unmarked.removeDuplicates();
            QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
            // The walk saw the windows' texts at all.
            QVERIFY(marked > 100);
        }
        QCoreApplication::removeTranslator(&marking);
    }

    void theMessageBoxesSpeakThroughTheTranslationsToo()
    {
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        {
            ProgramFixture program;
            TForm1& main = program.windows->Form1;
            // The texts of the box `open` shows, which is then answered with Escape.
            const auto boxTexts = [](const std::function<void()>& open) {
                QStringList texts;
                QTimer::singleShot(0, [&texts] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        texts << box->windowTitle() << box->text();
                        for (QAbstractButton* button : box->buttons())
                            texts << button->text();
                        QTest::keyClick(box, Qt::Key_Escape);
                    }
                });
                open();
                return texts;
            };
            QStringList shown = boxTexts([&] { main.ui().Removeallimages1->trigger(); }); // a question
            QCOMPARE(shown.size(), 4);
            const QStringList error = boxTexts([&] { QTest::mouseClick(main.ui().SpeedButton1, Qt::LeftButton); });
            QCOMPARE(error.size(), 3);
            shown << error;
            for (const QString& text : shown)
                QVERIFY2(IsMarked(text), qPrintable(text));
        }
        QCoreApplication::removeTranslator(&marking);
    }

    void noTextIsCutOff_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "de", "fr", "es", "it", "pt_BR"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void noTextIsCutOff()
    {
        QFETCH(QString, language);
        const QLocale locale(language);
        const ProgramTranslators translators(locale, QStringLiteral(KESTROVA_TRANSLATIONS));
        QCOMPARE(translators.ownTextsLoaded(), locale.language() != QLocale::English);
        ProgramFixture program;
        QVERIFY(OpenEveryWindow(program));
        for (QWidget* window : std::initializer_list<QWidget*>{&program.windows->Form1, &program.windows->Form2,
                                                               &program.windows->Form3, &program.windows->Preview}) {
            QStringList cut;
            OnEveryPage(window, [&] { cut << CutOffTexts(window); });
            cut.removeDuplicates();
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        }
    }

    void theWindowsSpeakTheLanguageAndQtsDialogsToo()
    {
        const ProgramTranslators translators(QLocale(QStringLiteral("de_DE")), QStringLiteral(KESTROVA_TRANSLATIONS));
        QVERIFY(translators.ownTextsLoaded());
        ProgramFixture program;
        QCOMPARE(program.windows->Form1.ui().SpeedButton1->text(), QStringLiteral("Skalieren"));
        QCOMPARE(program.windows->Form2.windowTitle(), QStringLiteral("Erweiterte Optionen"));
        // The size is named as what it measures: the shorter side, unless a rule says otherwise.
        QCOMPARE(program.windows->Form1.ui().Label4->text(), QStringLiteral("Länge der kürzeren Seite"));
        QCOMPARE(program.windows->Form2.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("Eigene Seitenlänge"));
        QCOMPARE(program.windows->Form1.ui().SummaryLabel->text(),
                 QStringLiteral("Kürzere Seite 400 px \u00b7 Qualität 80 \u00b7 neben jedem Foto als NAME_small.jpg"));
        // Qt's own texts: the buttons of its dialogs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // The engine's reasons come in the window's language: one a file cannot be
    // added for, and one a batch stops at. What the system or libjpeg says of
    // it stays as they wrote it.
    void aGermanWindowGivesAFailuresReasonInGerman()
    {
        const ProgramTranslators translators(QLocale(QStringLiteral("de_DE")), QStringLiteral(KESTROVA_TRANSLATIONS));
        QVERIFY(translators.ownTextsLoaded());
        ProgramFixture program;
        TForm1& main = program.windows->Form1;

        const QString notJpeg = Q(program.desktop.file("notes.jpg"));
        testkit::WriteBytes(program.desktop.file("notes.jpg"), {'h', 'i'});
        QVERIFY(testkit::DropOn(main, {QUrl::fromLocalFile(notJpeg)}));
        QCOMPARE(program.errors, QStringList{QStringLiteral("JPEG-Fehler Nr. 53\n") + notJpeg +
                                             QStringLiteral("\nNot a JPEG file: starts with 0x68 0x69")});

        program.errors.clear();
        const QString gone = program.writeJpeg("gone.jpg");
        QVERIFY(testkit::DropOn(main, {QUrl::fromLocalFile(gone)}));
        QCOMPARE(program.rowNames(), QStringList{QStringLiteral("gone.jpg")});
        QVERIFY(QFile::remove(gone));
        QTest::mouseClick(main.ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !program.errors.isEmpty(); }));
        // The sentence names the file: no line repeats it.
        QCOMPARE(program.errors, QStringList{QStringLiteral("Die Datei \u201E") + gone +
                                             QStringLiteral("\u201C kann nicht ge\u00F6ffnet werden. No such file or "
                                                            "directory")});
    }

    void brazilianPortugueseIsFoundByItsRegion()
    {
        const ProgramTranslators translators(QLocale(QStringLiteral("pt_BR")), QStringLiteral(KESTROVA_TRANSLATIONS));
        QVERIFY(translators.ownTextsLoaded());
        QCOMPARE(QCoreApplication::translate("TForm2", "Advanced options"), QStringLiteral("Opções avançadas"));
    }

    void englishAndUnknownLanguagesKeepTheEnglishTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en_GB");
        QTest::newRow("no translation") << QStringLiteral("fi_FI");
    }

    void englishAndUnknownLanguagesKeepTheEnglishTexts()
    {
        QFETCH(QString, language);
        const ProgramTranslators translators(QLocale(language), QStringLiteral(KESTROVA_TRANSLATIONS));
        QVERIFY(!translators.ownTextsLoaded());
        ProgramFixture program;
        QCOMPARE(program.windows->Form1.ui().SpeedButton1->text(), QStringLiteral("Resize"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
