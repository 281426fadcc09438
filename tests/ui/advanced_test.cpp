// The advanced options window driven as a user would, on Qt's offscreen platform.
#include "engine/formats/jpegfile.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"
#include "support/recorded_screen.h"
#include "ui/foldertreemodel.h"
#include "ui/previewwindow.h"
#include "ui/program_fixture.h"
#include "ui/spinedit.h"
#include "ui_Advanced.h"
#include "ui_Bimagefolder.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

using namespace kestrova;
using testkit::CheckPlaced;
using testkit::ClickMark;
using testkit::ClickRoundMark;
using testkit::ProgramFixture;
using testkit::Q;

// Drives the advanced options window with simulated mouse clicks and keys, then checks what
// arrives in the option model, the other windows and the written files. Each test runs on its own
// ProgramFixture, so values set in one test do not carry over to the next. A test opens the page a
// control lies on, clicks or types, and reads form1().options().CurrentResizeOptions(), a snapshot
// that has to be fetched again after a change. Tests that resize press the main window's
// SpeedButton1 and wait until commands() is no longer busy before they look at the results.
class AdvancedOptionsTest : public QObject {
    Q_OBJECT

private:
    // Holds a program just between init and cleanup. The accessors below dereference it without a
    // check, so they may be used only while a test or its helper runs, and the references they
    // give must not outlive that test.
    std::unique_ptr<ProgramFixture> program_;

    TForm1& form1() { return program_->windows->Form1; }
    TForm2& form2() { return program_->windows->Form2; }
    TForm3& form3() { return program_->windows->Form3; }
    Ui::TForm2& ui() { return form2().ui(); }
    SpinEdit* spin() { return ui().SpinEdit1; }

    // Shows the window active with the keyboard in the size field, its text selected.
    [[nodiscard]] bool focusSizeField()
    {
        // The click shows the window, but a widget gets the keyboard focus only in the active
        // window, so the activation is awaited before the focus is set. Without the wait
        // hasFocus() could still be false on the next lines.
        QTest::mouseClick(form1().ui().SpeedButton6, Qt::LeftButton);
        form2().activateWindow();
        KESTROVA_VERIFY(QTest::qWaitForWindowActive(&form2()), "the window did not become active");
        spin()->setFocus(Qt::TabFocusReason);
        KESTROVA_VERIFY(spin()->hasFocus(), "the size field did not take the focus");
        // With the whole text selected, the first key typed next replaces it. A test that wants an
        // empty field has to press Delete first, since typing nothing would leave the old number
        // standing.
        QTest::keyClick(spin(), Qt::Key_A, Qt::ControlModifier);
        return true;
    }

    // Controls on a page that is not the current one are hidden and cannot take the focus, so
    // tests call this before they click there or step through the page with Tab.
    [[nodiscard]] bool openPage(QWidget* page) { return testkit::OpenAdvancedPage(*program_->windows, page); }

    // Types `text` over what a number field holds.
    static void typeInto(QAbstractSpinBox* box, const char* text)
    {
        // A double click may select just a part of the text, so Ctrl+A follows to select the rest,
        // and the typed keys then replace it all. The box is not left afterwards: a caller that
        // reads the options next also checks that they follow the typing itself.
        QTest::mouseDClick(box, Qt::LeftButton); // into the field
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

private slots:
    // Runs once for the whole test run, on the application QTEST_MAIN has made and before the
    // first fixture creates its windows.
    void initTestCase() { PrepareApplication(*qApp); }
    // QtTest calls init and cleanup around each test function and, for data-driven ones, around
    // each row. Every row therefore starts from freshly made windows at their defaults too.
    void init() { program_ = std::make_unique<ProgramFixture>(); }
    void cleanup() { program_.reset(); }

    void startsHiddenAsATopmostToolWindow()
    {
        QVERIFY(!form2().isVisible());
        QCOMPARE(form2().windowTitle(), QStringLiteral("Advanced options"));
        // As wide as the window's first group, to open beside the main window.
        QCOMPARE(form2().size(), QSize(278, 570));
        QCOMPARE(form2().windowType(), Qt::Tool);
        QVERIFY(form2().windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form2().palette().color(QPalette::Window), QColor(204, 224, 247));
        QCOMPARE(spin()->text(), QStringLiteral("450"));
        QCOMPARE(spin()->minimum(), 10);
        QCOMPARE(spin()->maximum(), 4000);
        QCOMPARE(spin()->singleStep(), 1);
        QCOMPARE(ui().TrackBar1->minimum(), 0);
        QCOMPARE(ui().TrackBar1->maximum(), 25);
        // Position 20 of 25 stands for 80 % because one step is worth 4 %: 4 * 20 = 80. The text
        // of Label2 and the default quality in the options have to agree with it.
        QCOMPARE(ui().TrackBar1->value(), 20);
        QVERIFY(ui().CheckBox1->isChecked());
        QVERIFY(ui().RadioButton1->isChecked());
        QVERIFY(!ui().RadioButton2->isChecked());
        QVERIFY(ui().Label5->font().bold());
        QVERIFY(!ui().CheckBox2->isChecked());
        QVERIFY(ui().RadioButton10->isChecked());
        QCOMPARE(ui().Image1->pixmap().size(), QSize(32, 32));
        for (QLabel* label : {ui().Label1, ui().Label3, ui().Label4, ui().Label10})
            QVERIFY(label->font().bold());
        // Tested with & because alignment() can carry a vertical flag beside the horizontal one,
        // which a plain comparison would trip over.
        QVERIFY(ui().Label2->alignment() & Qt::AlignHCenter);
    }

    void everyControlIsInPlace()
    {
        // The numbers are left, top, width and height. They hang together with the window's size
        // of 278 by 570: the pages start at 246 and are 324 high, and 246 + 324 = 570, so they
        // fill the window down to its lower edge. Changing one of these means changing the others.
        const std::initializer_list<testkit::PlacedControl> controls = {
            {"Bevel1", "", {8, 8, 265, 201}},
            {"Label4", "Custom size of max dimension", {16, 16, 169, 13}},
            {"SpinEdit1", "", {40, 32, 89, 22}},
            {"Image1", "", {224, 16, 41, 33}},
            {"Label1", "Custom image quality", {16, 80, 120, 13}},
            {"Label7", "Low", {16, 100, 20, 13}},
            {"TrackBar1", "", {44, 96, 189, 33}},
            {"Label6", "High", {243, 100, 22, 13}},
            {"Label2", "80% quality", {56, 128, 169, 13}},
            {"Label3", "Always on top", {16, 160, 80, 13}},
            {"CheckBox1", "Keep program 'always on top'", {16, 176, 161, 17}},
            {"SpeedButton1", "Close advanced options", {136, 216, 137, 22}},
            {"OptionPages", nullptr, {0, 246, 278, 324}},
        };
        QVERIFY(CheckPlaced(&form2(), controls));
        // The other groups on pages below, each page's groups placed on it.
        QStringList pages;
        for (int index = 0; index < ui().OptionPages->count(); ++index)
            pages << ui().OptionPages->tabText(index);
        // Comparing the whole list fixes the order as well as the names. The keyboard test further
        // down relies on Photo being two steps to the right of Size.
        QCOMPARE(pages, (QStringList{"Size", "Quality", "Photo", "Saving"}));
        QVERIFY(openPage(ui().PhotoPage));
        const std::initializer_list<testkit::PlacedControl> photo = {
            {"Bevel2", "", {8, 8, 265, 65}},
            {"Label5", "Resampling", {16, 16, 80, 13}},
            {"RadioButton1", "Exact (bilinear)", {16, 32, 161, 17}},
            {"RadioButton2", "Fine (Lanczos, shrink on load)", {16, 50, 249, 17}},
            {"Bevel3", "", {8, 80, 265, 131}},
            {"Label10", "Photo information", {16, 88, 120, 13}},
            {"CheckBox2", "Turn photos upright", {16, 104, 161, 17}},
            {"RadioButton10", "Keep no other information", {16, 122, 201, 17}},
            {"RadioButton11", "Keep all but the location", {16, 138, 201, 17}},
            {"RadioButton12", "Keep all information", {16, 154, 201, 17}},
            {"KeepDatesCheckBox", "Keep each photo's date", {16, 172, 249, 17}},
            {"SrgbCheckBox", "Convert colours to sRGB", {16, 190, 249, 17}},
        };
        QVERIFY(CheckPlaced(&form2(), photo));
        // A widget's geometry is relative to its parent, so the right numbers alone do not show
        // that a group lies on the right page. The parent is checked for that reason.
        for (QWidget* control : std::initializer_list<QWidget*>{ui().Bevel2, ui().Bevel3, ui().RadioButton12})
            QCOMPARE(control->parentWidget(), ui().PhotoPage);
        // Every group within the window's width, on a page no taller than the pages' area.
        for (QWidget* page : {ui().SizePage, ui().QualityPage, ui().PhotoPage, ui().SavingPage}) {
            // A tab widget lays out the page it is showing, so the page is opened before its
            // rect() is read. The size of a page not yet shown would not be the one the user gets.
            QVERIFY(openPage(page));
            // Direct children only, because their geometry is in the page's coordinates. Controls
            // nested in a frame are placed relative to that frame, and comparing them with the
            // page's rectangle would mean nothing.
            for (QWidget* control : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
    }

    // Each key goes to whichever widget has the focus at that moment, so the test walks the real
    // tab chain and not a list of its own. A control added to the window between these stops
    // breaks the walk at the first comparison after it.
    void tabGoesFromSizeToSliderToCheckBoxToCloseToThePages()
    {
        QVERIFY(focusSizeField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().TrackBar1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().CheckBox1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().SpeedButton1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().OptionPages->tabBar());
        // The arrow keys turn the pages; Tab goes on into the page shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // Two steps to the right: from Size, the page shown at the start, over Quality to Photo.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(ui().OptionPages->currentWidget(), ui().PhotoPage);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The first radio button takes the focus because it is the checked one. Qt lets Tab stop
        // only at the checked button of an exclusive group.
        QCOMPARE(QApplication::focusWidget(), ui().RadioButton1);
    }

    // Every control that takes the keyboard shows the focus mark while it has
    // it; Tab reaches "Close advanced options" and passes over the read-only folder field.
    void aControlWithTheFocusShowsIt_data()
    {
        // An empty page name marks a control that lies above the pages and can be reached
        // whichever page is open.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        QTest::newRow("close") << "SpeedButton1"
                               << "";
        QTest::newRow("quality slider") << "TrackBar1"
                                        << "";
        QTest::newRow("choose folder") << "ChooseFolderButton"
                                       << "SavingPage";
        QTest::newRow("save preset") << "SavePresetButton"
                                     << "SavingPage";
    }

    void aControlWithTheFocusShowsIt()
    {
        QFETCH(QString, control);
        QFETCH(QString, page);
        // For a control above the pages the first page is opened, so the row still starts from a
        // known page and the walk with Tab has the same stops each time.
        QVERIFY(openPage(page.isEmpty() ? ui().SizePage : form2().findChild<QWidget*>(page)));
        auto* shown = form2().findChild<QWidget*>(control);
        QVERIFY(shown);
        // Comes after the page is opened and before the first picture is taken: with the focus in
        // the size field, the control under test is certain to be without it in the picture named
        // unfocused.
        QVERIFY(focusSizeField());
        const QImage unfocused = shown->grab().toImage();
        QList<QWidget*> reached;
        // The limit of 60 steps ends the walk for a control that Tab does not reach. The
        // comparison after the loop then fails, where a loop without a limit would go round the
        // tab chain for ever.
        for (int step = 0; step < 60 && QApplication::focusWidget() != shown; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), shown);
        // This check has weight for the rows on SavingPage. With another page open the folder
        // field is hidden, and Tab could not stop there anyway.
        QVERIFY(!reached.contains(ui().OutputFolderEdit));
        // The mark is a dotted frame in the text colour, two pixels in.
        const QColor mark = shown->palette().color(QPalette::ButtonText);
        const QImage focused = shown->grab().toImage();
        QCOMPARE(focused.pixelColor(2, 2), mark);
        // The same pixel has to differ without the focus, before and after. A control that shows
        // this colour at that place all the time would otherwise pass with no focus mark at all.
        QVERIFY(unfocused.pixelColor(2, 2) != mark);
        QTest::keyClick(shown, Qt::Key_Tab);
        QVERIFY(!shown->hasFocus());
        QVERIFY(shown->grab().toImage().pixelColor(2, 2) != mark);
    }

    // A read-only line edit in Qt still takes the focus on a click unless its focus policy is
    // changed, so being read-only is not enough for this test to pass.
    void theReadOnlyFolderFieldTakesNoFocus()
    {
        QVERIFY(openPage(ui().SavingPage));
        QTest::mouseClick(ui().OutputFolderEdit, Qt::LeftButton);
        QVERIFY(!ui().OutputFolderEdit->hasFocus());
        // And shows it is not for typing: the window's colour, not a field's white.
        QCOMPARE(ui().OutputFolderEdit->palette().color(QPalette::Base),
                 ui().SavingPage->palette().color(QPalette::Window));
    }

    // Goes from the default filter to the other and back, with the window closed and shown again
    // in between. Two buttons share one name here: ui().SpeedButton1 closes this window, while
    // form1().ui().SpeedButton1 starts a resize.
    void resamplingButtonsChooseTheFilter()
    {
        QVERIFY(openPage(ui().PhotoPage));
        QCOMPARE(form1().options().CurrentResizeOptions().filter, ResampleFilter::Bilinear);
        QTest::mouseClick(ui().RadioButton2, Qt::LeftButton);
        QVERIFY(ui().RadioButton2->isChecked());
        QVERIFY(!ui().RadioButton1->isChecked());
        QCOMPARE(form1().options().CurrentResizeOptions().filter, ResampleFilter::Lanczos);
        // The choice lasts while the window is hidden.
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(!form2().isVisible());
        QCOMPARE(form1().options().CurrentResizeOptions().filter, ResampleFilter::Lanczos);
        QTest::mouseClick(form1().ui().SpeedButton6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&form2()));
        // isVisible() is true only if every parent is shown as well, so this one check also proves
        // that the window reopened with the Photo page current. The click on the next line needs
        // that.
        QVERIFY(ui().RadioButton1->isVisible()); // on the page it was left at
        QTest::mouseClick(ui().RadioButton1, Qt::LeftButton);
        QCOMPARE(form1().options().CurrentResizeOptions().filter, ResampleFilter::Bilinear);
    }

    // The page is opened before the focus goes to the size field, so that the walk enters the
    // Photo page once it leaves the tab bar. RadioButton2 is passed over, being the unchecked one
    // of its pair, and RadioButton10 is the checked one of the next group.
    void tabGoesOnToThePhotoInformation()
    {
        QVERIFY(openPage(ui().PhotoPage));
        QVERIFY(focusSizeField());
        // The casts give the list one element type. The compiler cannot deduce a common type from
        // a braced list of different widget pointers.
        for (QWidget* next :
             {static_cast<QWidget*>(ui().TrackBar1), static_cast<QWidget*>(ui().CheckBox1),
              static_cast<QWidget*>(ui().SpeedButton1), static_cast<QWidget*>(ui().OptionPages->tabBar()),
              static_cast<QWidget*>(ui().RadioButton1), static_cast<QWidget*>(ui().CheckBox2),
              static_cast<QWidget*>(ui().RadioButton10)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void photoInformationChoicesReachTheOptions()
    {
        QVERIFY(openPage(ui().PhotoPage));
        ClickMark(ui().CheckBox2);
        QVERIFY(form1().options().CurrentResizeOptions().upright);
        // RadioButton10 comes last because it is checked at the start. Clicked first it would
        // change nothing, and the test could not tell a working button from a dead one.
        const std::pair<QRadioButton*, MetadataMode> choices[] = {{ui().RadioButton12, MetadataMode::All},
                                                                  {ui().RadioButton11, MetadataMode::NoLocation},
                                                                  {ui().RadioButton10, MetadataMode::None}};
        for (const auto& [button, mode] : choices) {
            ClickMark(button);
            QVERIFY(button->isChecked());
            QCOMPARE(form1().options().CurrentResizeOptions().metadata, mode);
            // Checked again after each choice, since the upright switch and the metadata mode are
            // separate options and picking one must not reset the other.
            QVERIFY(form1().options().CurrentResizeOptions().upright);
        }
        ClickMark(ui().CheckBox2);
        QVERIFY(!form1().options().CurrentResizeOptions().upright);
        // The always-on-top switch is no part of the choice.
        QVERIFY(ui().CheckBox1->isChecked());
    }

    // Ticked with the mouse, the switch gives the result the photo's own
    // modification time (a fixed one in the past here).
    void keepingTheDatesGivesTheResultItsPhotosDate()
    {
        // Takes the place of real message boxes, which would wait for a click that nobody makes in
        // an unattended run. What a box would have said ends up in the recorder's log.
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        const QString photo = program_->writeJpeg("dated.jpg", 40, 30);
        // The part below a second is not zero on purpose: a date copied in whole seconds would
        // match tv_sec and then fail on tv_nsec.
        const timespec sourceTime = {981173106, 789000000};
        // utimensat takes the access time first and the modification time second. Both get the
        // same value here, so the order cannot matter to the test.
        const timespec times[2] = {sourceTime, sourceTime};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(photo).constData(), times, 0), 0);
        QVERIFY(form1().AddImages({photo}));
        QVERIFY(openPage(ui().PhotoPage));
        ClickMark(ui().KeepDatesCheckBox);
        QVERIFY(ui().KeepDatesCheckBox->isChecked());

        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        // The batch runs on after the click returns. qWaitFor keeps the event loop turning
        // meanwhile and gives up after its time limit, which makes a batch that hangs a failed
        // test and not a stuck one.
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        struct stat result {};
        // With the default output mode the result lies beside its photo with "_small" added, so
        // dated.jpg gives dated_small.jpg and the photo itself is left alone.
        QCOMPARE(::stat(program_->desktop.file("dated_small.jpg").c_str(), &result), 0);
        QCOMPARE(result.st_mtim.tv_sec, sourceTime.tv_sec);
        QCOMPARE(result.st_mtim.tv_nsec, sourceTime.tv_nsec);
    }

    // The tick box counts only while the main window overwrites; ticked from
    // the keyboard, an overwritten photo's original is found in the Trash.
    void trashTickBoxKeepsTheOverwrittenOriginal()
    {
        // The Trash lies below XDG_DATA_HOME. Pointing the variable into the fixture's own
        // directory keeps the test out of the user's real Trash and gives the check further down a
        // known path.
        const QByteArray dataHome = QFile::encodeName(Q(program_->desktop.file("data")));
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome);
        // Done by a guard because a failing QVERIFY returns from the test at once, and the changed
        // variable would otherwise reach the tests that follow. A null saved value means the
        // variable was not set before, so it is removed again and not set to an empty text.
        const auto restore = qScopeGuard(
            [&] { savedDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedDataHome); });
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        const QString photo = program_->writeJpeg("kept.jpg", 40, 30);
        // Read before the batch, because the photo's own path holds the resized picture
        // afterwards.
        const std::vector<std::uint8_t> original = testkit::ReadBytes(photo.toStdString());
        QVERIFY(form1().AddImages({photo}));
        QVERIFY(openPage(ui().SavingPage));
        QCOMPARE(ui().TrashCheckBox->text(), QStringLiteral("Keep the originals in the Trash"));
        // Disabled at first, as the main window starts in the mode that writes beside the photo,
        // where no original is replaced.
        QVERIFY(!ui().TrashCheckBox->isEnabled());

        Ui::TForm1& main = form1().ui();
        ClickRoundMark(main.RadioButton1);
        QVERIFY(ui().TrashCheckBox->isEnabled());
        ui().TrashCheckBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().TrashCheckBox, Qt::Key_Space);
        QVERIFY(ui().TrashCheckBox->isChecked());
        QVERIFY(form1().options().CurrentResizeOptions().trashOriginals);

        QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        QCOMPARE(testkit::ReadBytes(program_->desktop.file("data/Trash/files/kept.jpg")), original);
        QVERIFY(QFile::exists(Q(program_->desktop.file("data/Trash/info/kept.jpg.trashinfo"))));
        // Shows that the photo's path really was written over. Without this, a batch that only
        // copied the photo into the Trash would pass.
        QVERIFY(testkit::ReadBytes(photo.toStdString()) != original);
    }

    // Typed into, the file name field names the results, its example
    // following each key; a '/' shows why it cannot name them.
    void fileNameFieldNamesTheResultsWithALiveExample()
    {
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        QVERIFY(form1().AddImages({program_->writeJpeg("a.jpg", 40, 30)}));
        QVERIFY(openPage(ui().SavingPage));
        QCOMPARE(ui().NameLabel->text(), QStringLiteral("File name"));
        QCOMPARE(ui().NameExampleLabel->text(), QStringLiteral("Example: IMG_0042_small.jpg"));

        QLineEdit* field = ui().NamePatternEdit;
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("{name}_{width}x{height}_{n}"));
        // The example follows the size rule: the shorter side is 400 and the sample has the shape
        // 4:3, so 400 * 4 / 3 gives 533 for the width. The same sum with the shorter side 600
        // gives the 800x600 seen below.
        QCOMPARE(ui().NameExampleLabel->text(), QStringLiteral("Example: IMG_0042_533x400_007.jpg"));
        QCOMPARE(form1().options().CurrentResizeOptions().namePattern, std::string("{name}_{width}x{height}_{n}"));
        QTest::keyClick(field, Qt::Key_Slash);
        QCOMPARE(ui().NameExampleLabel->text(),
                 QStringLiteral("Example: The file name pattern \"{name}_{width}x{height}_{n}/\" contains '/': the "
                                "resized files would go to another folder"));
        // Takes the slash away again, so that the pattern is a usable one before the size is
        // changed and the batch is started.
        QTest::keyClick(field, Qt::Key_Backspace);
        // The main window's size reaches the example too.
        ClickRoundMark(form1().ui().RadioButton10);
        QCOMPARE(ui().NameExampleLabel->text(), QStringLiteral("Example: IMG_0042_800x600_007.jpg"));

        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        // Enlarging is allowed by default: the 40 by 30 photo grows by 600 / 30 = 20 to a width of
        // 800. The batch of one photo gives its number as 1, where the example showed 007.
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("a_800x600_1.jpg"))).width, 800);
    }

    // The further sizes typed into "Also make" make each photo at the
    // window's size and at each of them, named by the size.
    void alsoMakeWritesEverySize()
    {
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        QVERIFY(form1().AddImages({program_->writeJpeg("a.jpg", 90, 60)}));
        QVERIFY(openPage(ui().SizePage));
        QCOMPARE(ui().AlsoMakeLabel->text(), QStringLiteral("Also make"));
        QCOMPARE(ui().AlsoMakeFrame->geometry(), QRect(8, 265, 265, 30));
        QLineEdit* field = ui().AlsoMakeEdit;
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("30,"));
        // The list counts while it is still being typed: the comma at the end adds no empty or
        // zero size. The main window's size, 400, stands first and the typed ones follow in their
        // order.
        QCOMPARE(form1().options().CurrentResizeOptions().sizes, (std::vector<int>{400, 30}));
        QTest::keyClicks(field, QStringLiteral("12"));
        QCOMPARE(form1().options().CurrentResizeOptions().sizes, (std::vector<int>{400, 30, 12}));
        QCOMPARE(field->text(), QStringLiteral("30,12"));
        // With more than one size the default name changes from "_small" to the size, since all
        // the results of a photo would otherwise share one name. The example shows the first size
        // of the list.
        QCOMPARE(ui().NameExampleLabel->text(), QStringLiteral("Example: IMG_0042_400.jpg"));

        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        // The photo is 90 by 60 and the sizes are for the shorter side, so the widths are 90 * 400
        // / 60 = 600, 90 * 30 / 60 = 45 and 90 * 12 / 60 = 18.
        for (const auto& [name, width] : {std::pair{"a_400.jpg", 600}, {"a_30.jpg", 45}, {"a_12.jpg", 18}})
            QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file(name))).width, width);
    }

    // A pattern that gives two ticked photos one name: one box lists them,
    // and nothing is written.
    void aPatternThatGivesTwoPhotosOneNameRefusesTheBatch()
    {
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        const QString first = program_->writeJpeg("a.jpg", 40, 30);
        const QString second = program_->writeJpeg("b.jpg", 40, 30);
        QVERIFY(form1().AddImages({first, second}));
        QVERIFY(openPage(ui().SavingPage));
        QTest::mouseClick(ui().NamePatternEdit, Qt::LeftButton);
        // Without {name} in the pattern nothing tells the two photos apart: both are made at size
        // 400, so both would be called web_400.jpg.
        QTest::keyClicks(ui().NamePatternEdit, QStringLiteral("web_{size}"));

        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        // The whole log is compared, so a second box or one box for each photo fails as well. The
        // photos are named in the order they were added.
        QCOMPARE(screen.log, std::vector<std::string>{
                                 "error: The file name pattern would give some images the same name, one replacing the "
                                 "other, so no image was resized. Change the pattern, or untick all but one image of "
                                 "each name:\nweb_400.jpg: \"" +
                                 first.toStdString() + "\" and \"" + second.toStdString() + "\""});
        QVERIFY(!QFile::exists(Q(program_->desktop.file("web_400.jpg"))));
    }

    // Adds `photo` to the list as NAME.jpg, resizes it with the main window's
    // button and reads its result, NAME_small.jpg.
    std::vector<std::uint8_t> resizedWithTheButton(const std::string& name, const std::vector<std::uint8_t>& photo)
    {
        // A helper for the tests below, although it stands among the slots: QtTest runs only slots
        // that take no parameters and return nothing, so it is not taken for a test.
        testkit::WriteBytes(program_->desktop.file(name + ".jpg"), photo);
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a value, hence the small lambdas. A failed check therefore marks the test as
        // failed but leaves only the lambda, and the helper goes on to the next step.
        [&] { QVERIFY(form1().AddImages({Q(program_->desktop.file(name + ".jpg"))})); }();
        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        [&] { QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); })); }();
        return testkit::ReadBytes(program_->desktop.file(name + "_small.jpg"));
    }

    // While the file size is limited, the limit chooses the quality: the main
    // window's quality group says so and rests, as does the custom quality
    // slider, and the result is at the highest quality that fits. Untick it,
    // and the quality chosen before is back.
    void aFileSizeLimitChoosesTheQuality()
    {
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        const std::vector<std::uint8_t> photo = testkit::EncodeFixture({40, 30});
        Ui::TForm1& main = form1().ui();
        const std::initializer_list<QRadioButton*> qualityButtons = {
            main.RadioButton3, main.RadioButton4, main.RadioButton5, main.RadioButton6, main.RadioButton7};
        // Chosen before the limit is ticked, so that the test can see this choice return, and not
        // the program's default, once the limit is off.
        ClickMark(main.RadioButton4); // Medium, 60
        QVERIFY(openPage(ui().QualityPage));
        ClickMark(ui().CheckBox5);
        QCOMPARE(main.Label5->text(), QStringLiteral("Quality chosen to fit 500 KB"));
        for (QRadioButton* button : qualityButtons)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(!ui().TrackBar1->isEnabled());
        const auto lumaTable = [](const std::vector<std::uint8_t>& jpeg) {
            return testkit::ReadJpegFacts(jpeg).quantTables.at(0);
        };
        // Quality 100: every step of the table is 1.
        QCOMPARE(lumaTable(resizedWithTheButton("limited", photo)), std::vector<std::uint16_t>(64, 1));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));

        ClickMark(ui().CheckBox5);
        QCOMPARE(main.Label5->text(), QStringLiteral("Image Quality"));
        for (QRadioButton* button : qualityButtons)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(main.RadioButton4->isChecked());
        QVERIFY(ui().TrackBar1->isEnabled());
        // libjpeg's first luma step at quality 60: 16 scaled by 80 %.
        QCOMPARE(lumaTable(resizedWithTheButton("free", photo)).at(0), std::uint16_t(13));
    }

    // Ticked with the mouse, the switch converts a Display P3 photo to sRGB:
    // the result carries sRGB's small profile and other values than without it.
    void convertingColoursToSrgbReachesTheResult()
    {
        testkit::RecordedScreen screen;
        form1().setMessageBoxes(screen);
        const std::vector<std::uint8_t> p3 = testkit::WideRgbProfile();
        const std::vector<std::uint8_t> photo =
            testkit::WithSegments(testkit::EncodeFixture({40, 30}), testkit::IccSegments(p3, 60000));
        QVERIFY(openPage(ui().PhotoPage));
        QVERIFY(!ui().SrgbCheckBox->isChecked());
        ClickMark(ui().SrgbCheckBox);
        QVERIFY(ui().SrgbCheckBox->isChecked());
        // Loads the JPEG data afresh on each call and returns the colour profile found in it, or
        // an empty one, which the first check after the conversion rules out.
        const auto profileOf = [](const std::vector<std::uint8_t>& jpeg) {
            JpegImageFile file;
            file.LoadFromMemory(jpeg);
            return file.IccProfile();
        };
        const std::vector<std::uint8_t> converted = resizedWithTheButton("converted", photo);
        QVERIFY(!profileOf(converted).empty());
        QVERIFY(profileOf(converted) != p3);
        QVERIFY(profileOf(converted).size() < p3.size() + 1024);

        ClickMark(ui().SrgbCheckBox);
        const std::vector<std::uint8_t> kept = resizedWithTheButton("kept", photo);
        // The switch is off and photo information is at its default, "Keep no other information",
        // yet the profile comes through byte for byte. It says how the pixel values are to be
        // read, so it does not count as information to drop.
        QVERIFY(profileOf(kept) == p3);
        // Compares the decoded pixels, because swapping the profile without converting the values
        // would pass the checks above and show wrong colours.
        QVERIFY(testkit::ReferenceDecode(converted) != testkit::ReferenceDecode(kept));
        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
    }

    void sizeAndFileSizeGroupsStartAtTheDefaults()
    {
        const ResizeOptions options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.sizing.rule, SizeRule::ShorterSide);
        QVERIFY(!options.sizing.noEnlarge);
        QVERIFY(!options.neverBigger);
        // Zero means that there is no limit. The number box has a value of its own from the start,
        // which does not count until its tick is set.
        QCOMPARE(options.maxKilobytes, 0);
        QVERIFY(ui().RadioButton13->isChecked());
        // Each number is used only by its own choice.
        for (QWidget* number : {static_cast<QWidget*>(ui().SpinBox1), static_cast<QWidget*>(ui().SpinBox2),
                                static_cast<QWidget*>(ui().DoubleSpinBox1), static_cast<QWidget*>(ui().DoubleSpinBox2),
                                static_cast<QWidget*>(ui().SpinBox3), static_cast<QWidget*>(ui().SpinBox4)})
            QVERIFY2(!number->isEnabled(), qPrintable(number->objectName()));
    }

    void sizeChoicesReachTheOptions()
    {
        QVERIFY(openPage(ui().SizePage));
        // The shorter side is the rule at the start, so its button is clicked last, when another
        // rule has taken over and the click has something to change.
        const std::pair<QRadioButton*, SizeRule> sides[] = {{ui().RadioButton14, SizeRule::LongerSide},
                                                            {ui().RadioButton15, SizeRule::Width},
                                                            {ui().RadioButton16, SizeRule::Height},
                                                            {ui().RadioButton13, SizeRule::ShorterSide}};
        for (const auto& [button, rule] : sides) {
            ClickMark(button);
            QVERIFY(button->isChecked());
            QCOMPARE(form1().options().CurrentResizeOptions().sizing.rule, rule);
        }

        // The rule is chosen before the numbers are typed, since each number box stays disabled
        // until its own choice is made and would take no keys.
        ClickMark(ui().RadioButton17);
        QVERIFY(ui().SpinBox1->isEnabled() && ui().SpinBox2->isEnabled());
        typeInto(ui().SpinBox1, "800");
        typeInto(ui().SpinBox2, "600");
        ResizeOptions options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.sizing.rule, SizeRule::Box);
        QCOMPARE(options.sizing.boxWidth, 800);
        QCOMPARE(options.sizing.boxHeight, 600);

        ClickMark(ui().RadioButton18);
        // Moving on to another rule disables the boxes of the one before, so only the numbers of
        // the rule in force can be edited.
        QVERIFY(!ui().SpinBox1->isEnabled());
        typeInto(ui().DoubleSpinBox1, "25");
        options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.sizing.rule, SizeRule::Percent);
        QCOMPARE(options.sizing.percent, 25.0);

        ClickMark(ui().RadioButton19);
        typeInto(ui().DoubleSpinBox2, "1.5");
        options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.sizing.rule, SizeRule::Megapixels);
        QCOMPARE(options.sizing.megapixels, 1.5);

        ClickMark(ui().CheckBox3);
        ClickMark(ui().CheckBox4);
        options = form1().options().CurrentResizeOptions();
        QVERIFY(options.sizing.noEnlarge);
        QVERIFY(options.neverBigger);
        ClickMark(ui().CheckBox4);
        QVERIFY(!form1().options().CurrentResizeOptions().neverBigger);
    }

    // "Fill the box (crop)" waits for "Fit inside", and its "Keep" list for
    // the tick; the preview then shows the box's size, cropped in the middle
    // or where the detail is.
    void fillingTheBoxCropsWhatThePreviewShows()
    {
        // Temporary files made while the preview is built go to the fixture's directory, not the
        // system's. The variable is set before the first preview and put back by the guard, even
        // when a check ends the test early.
        const QByteArray savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(Q(program_->desktop.file(""))));
        const auto restore =
            qScopeGuard([&] { savedTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTemp); });
        // Flat grey, but for a checkered right end.
        Image24 scene(180, 60);
        for (int y = 0; y < scene.height(); ++y)
            for (int x = 0; x < scene.width(); ++x) {
                std::uint8_t* bgr = scene.row(y) + x * 3;
                // Squares of 4 by 4 pixels alternate between 16 and 240 from x = 120 on: at y = 0,
                // x = 120 gives 30, even and dark, and x = 124 gives 31, odd and light. Left of
                // that everything is 128. A 60 by 60 crop from the middle covers x = 60 to 119 and
                // is flat, while the last 60 columns are all squares.
                bgr[0] = bgr[1] = bgr[2] = x >= 120 ? (((x / 4 + y / 4) % 2) ? 240 : 16) : 128;
            }
        const std::string photo = program_->desktop.file("scene.jpg");
        // A high quality keeps the compression noise small, so that the flat part still decodes to
        // nearly one grey and the squares keep their contrast.
        testkit::WriteBytes(photo, JpegImageFile::EncodeToMemory(scene, 95));
        QVERIFY(form1().AddImages({Q(photo)}));

        QVERIFY(openPage(ui().SizePage));
        // In a frame of its own, below the size rules.
        const std::initializer_list<testkit::PlacedControl> fill = {
            {"FillBevel", "", {8, 215, 265, 44}},
            {"FillCheckBox", "Fill the box (crop)", {8, 4, 249, 17}},
            {"GravityLabel", "Keep:", {8, 24, 70, 13}},
            {"GravityComboBox", "", {80, 20, 177, 22}},
        };
        QVERIFY(CheckPlaced(&form2(), fill));
        QCOMPARE(ui().FillBevel->parentWidget(), ui().SizePage);
        QCOMPARE(ui().GravityComboBox->parentWidget(), ui().FillBevel);
        QCOMPARE(ui().GravityComboBox->itemText(0), QStringLiteral("Centre"));
        QCOMPARE(ui().GravityComboBox->itemText(1), QStringLiteral("Where the eye goes"));
        QVERIFY(!ui().FillCheckBox->isEnabled());
        ClickMark(ui().RadioButton17);
        QVERIFY(ui().FillCheckBox->isEnabled());
        QVERIFY(!ui().GravityComboBox->isEnabled());
        typeInto(ui().SpinBox1, "60");
        typeInto(ui().SpinBox2, "60");
        ClickMark(ui().FillCheckBox);
        QVERIFY(ui().GravityComboBox->isEnabled());
        QVERIFY(form1().options().CurrentResizeOptions().sizing.fill);
        QCOMPARE(form1().options().CurrentResizeOptions().sizing.gravity, Gravity::Centre);

        // The darkest and lightest grey of the picture the preview shows.
        const auto previewRange = [this]() -> std::optional<std::pair<int, int>> {
            // Previews the first photo in the list and measures what is shown. It returns nothing
            // if the preview does not appear or has the wrong size, as QVERIFY cannot be used in a
            // lambda that returns a value; the callers check the result.
            QTreeView* list = form1().ui().ListView1;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(form1().imageList().index(0, 1)).center());
            QTest::mouseClick(form1().ui().SpeedButton5, Qt::LeftButton);
            PreviewWindow& preview = program_->windows->Preview;
            // Both conditions are needed: the preview is prepared after the click returns, so the
            // window may not be there yet when the first check is made.
            if (!QTest::qWaitFor([&] { return !form1().commands().isBusy() && preview.isVisible(); }))
                return std::nullopt;
            const QImage shown = preview.shownImage();
            // The picture for comparison must have the box's size too, which it has only if it is
            // cropped like the result and not shown whole.
            if (shown.size() != QSize(60, 60) || preview.originalImage().size() != shown.size())
                return std::nullopt;
            int darkest = 255;
            int lightest = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    darkest = std::min(darkest, qGray(shown.pixel(x, y)));
                    lightest = std::max(lightest, qGray(shown.pixel(x, y)));
                }
            // Closes the preview, so that the wait in the next call is for a new picture. If it
            // stayed open, isVisible() would be true at once and the old crop could be measured
            // again.
            QTest::keyClick(&preview, Qt::Key_Escape);
            return std::pair(darkest, lightest);
        };
        const std::optional<std::pair<int, int>> middle = previewRange();
        QVERIFY(middle);
        // The grey is one value in the scene, but JPEG may move it a little, so a spread below 16
        // is accepted. The box is as high as the photo, so no scaling blurs the picture.
        QVERIFY2(middle->second - middle->first < 16, "the middle is flat");

        QVERIFY(openPage(ui().SizePage));
        ui().GravityComboBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().GravityComboBox, Qt::Key_Down);
        QCOMPARE(form1().options().CurrentResizeOptions().sizing.gravity, Gravity::Attention);
        const std::optional<std::pair<int, int>> detail = previewRange();
        QVERIFY(detail);
        // The squares span 240 - 16 = 224 levels. More than 160 leaves room for what compression
        // takes away, yet is far beyond anything the flat part can give.
        QVERIFY2(detail->second - detail->first > 160, "the crop holds the checkered end");

        // Off "Fit inside", the tick and its list rest.
        ClickMark(ui().RadioButton13);
        QVERIFY(!ui().FillCheckBox->isEnabled());
        QVERIFY(!ui().GravityComboBox->isEnabled());
    }

    void fileSizeLimitReachesTheOptionsOnlyWhenTicked()
    {
        QVERIFY(openPage(ui().QualityPage));
        ClickMark(ui().CheckBox5);
        QVERIFY(ui().SpinBox3->isEnabled() && ui().SpinBox4->isEnabled());
        QCOMPARE(form1().options().CurrentResizeOptions().maxKilobytes, 500);
        QTest::mouseDClick(ui().SpinBox3, Qt::LeftButton);
        QTest::keyClick(ui().SpinBox3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui().SpinBox3, "120");
        // Tab leads straight from the limit to the lowest quality allowed, so the walk also shows
        // that these two boxes follow one another in the tab order.
        QTest::keyClick(ui().SpinBox3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().SpinBox4);
        QTest::keyClick(ui().SpinBox4, Qt::Key_Up); // 30 -> 31
        ResizeOptions options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.maxKilobytes, 120);
        QCOMPARE(options.minQuality, 31);
        ClickMark(ui().CheckBox5);
        // With the tick off the limit reads 0 again, whatever number the box still holds.
        QCOMPARE(form1().options().CurrentResizeOptions().maxKilobytes, 0);
    }

    void encodingChoicesReachTheOptions()
    {
        QVERIFY(openPage(ui().QualityPage));
        ResizeOptions options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.autoQuality, AutoQuality::Off);
        // Each of the lists depends on another choice: this one on the automatic quality, the two
        // checked next on the Lanczos filter, which is picked on a different page.
        QVERIFY(!ui().ComboBox1->isEnabled());
        // Linear light and sharpening wait for the fine filter.
        QVERIFY(!ui().CheckBox8->isEnabled());
        QVERIFY(!ui().ComboBox3->isEnabled());

        ClickMark(ui().CheckBox6);
        QCOMPARE(form1().options().CurrentResizeOptions().autoQuality, AutoQuality::Normal);
        // While the quality is chosen automatically the options carry 100 and not the main
        // window's 80, which is still remembered and comes back at the end of this test.
        QCOMPARE(form1().options().CurrentResizeOptions().quality, 100);
        ui().ComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().ComboBox1, Qt::Key_Down);
        QCOMPARE(form1().options().CurrentResizeOptions().autoQuality, AutoQuality::Small);
        ClickMark(ui().CheckBox7);
        ui().ComboBox2->setFocus(Qt::TabFocusReason);
        // End goes to the last entry of the list, so this line depends on the automatic choice
        // standing last.
        QTest::keyClick(ui().ComboBox2, Qt::Key_End);
        options = form1().options().CurrentResizeOptions();
        QVERIFY(options.optimize);
        QCOMPARE(options.chroma, ChromaMode::Auto);

        // The filter is on the Photo page and the controls it unlocks are on the Quality page, so
        // the test turns there and back. The page changes must not undo what was ticked before.
        QVERIFY(openPage(ui().PhotoPage));
        ClickMark(ui().RadioButton2);
        QVERIFY(openPage(ui().QualityPage));
        QVERIFY(ui().CheckBox8->isEnabled());
        ClickMark(ui().CheckBox8);
        ui().ComboBox3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().ComboBox3, Qt::Key_Down);
        options = form1().options().CurrentResizeOptions();
        QVERIFY(options.linearLight);
        QCOMPARE(options.sharpening, Sharpening::Light);

        ClickMark(ui().CheckBox6);
        options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.autoQuality, AutoQuality::Off);
        QCOMPARE(options.quality, 80); // the main window's again
    }

    void sliderShowsItsQuality_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0% quality";
        // The slider already stands at 20, so setting it changes nothing. This row checks the text
        // the label has from the start, the others the text written when the slider moves.
        QTest::newRow("20") << 20 << "80% quality";
        QTest::newRow("21") << 21 << "84% quality";
        QTest::newRow("25") << 25 << "100% quality";
    }

    void sliderShowsItsQuality()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        // The slider's value reaches the options only while the main window's custom quality is
        // selected; with one of the fixed qualities chosen the last check would see that one.
        form1().ui().RadioButton7->click();
        ui().TrackBar1->setValue(position);
        QCOMPARE(ui().Label2->text(), text);
        QCOMPARE(form1().options().CurrentResizeOptions().quality, 4 * position);
    }

    void sliderFollowsTheKeys()
    {
        form1().ui().RadioButton7->click();
        ui().TrackBar1->setFocus();
        QTest::keyClick(ui().TrackBar1, Qt::Key_End);
        QCOMPARE(ui().Label2->text(), QStringLiteral("100% quality"));
        // One key press is one position: from 25 down to 24, and 4 * 24 = 96.
        QTest::keyClick(ui().TrackBar1, Qt::Key_Left);
        QCOMPARE(form1().options().CurrentResizeOptions().quality, 96);
    }

    void typedSizeCountsAtOnceAndIsCorrectedOnLeaving()
    {
        // Selects the main window's custom size, without which the options would report one of its
        // fixed sizes whatever is typed here.
        form1().ui().RadioButton12->click();
        QVERIFY(focusSizeField());
        QTest::keyClicks(spin(), "9999");
        // Not yet corrected: the option model reads the text as it stands.
        QCOMPARE(spin()->text(), QStringLiteral("9999"));
        // The number goes into the options unclamped, although the field's maximum is 4000. Code
        // that reads the size while the field is being edited must expect values outside the range
        // of 10 to 4000.
        QCOMPARE(form1().options().CurrentResizeOptions().size, 9999);

        QTest::keyClick(spin(), Qt::Key_Tab);
        QCOMPARE(spin()->text(), QStringLiteral("4000"));
        QCOMPARE(form1().options().CurrentResizeOptions().size, 4000);
    }

    void leavingTheFieldCorrectsOnlyNumbersOutOfRange_data()
    {
        // Only a number outside 10 to 4000 is replaced, by the nearer limit. "0450" is inside and
        // keeps its leading zero, so the text is not written anew from its value, and a text that
        // is no number, or none at all, is left as it stands.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("below") << "-5"
                               << "10";
        QTest::newRow("zero") << "0"
                              << "10";
        QTest::newRow("above") << "4001"
                               << "4000";
        QTest::newRow("inside") << "0450"
                                << "0450";
        QTest::newRow("limit") << "10"
                               << "10";
        QTest::newRow("no number stays") << "1-2"
                                         << "1-2";
        QTest::newRow("empty stays") << ""
                                     << "";
    }

    void leavingTheFieldCorrectsOnlyNumbersOutOfRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(focusSizeField());
        // Clears the selected text first. The row that types nothing would otherwise leave "450"
        // in the field and fail.
        QTest::keyClick(spin(), Qt::Key_Delete);
        QTest::keyClicks(spin(), typed);
        // Checked before the field is left: nothing is corrected during typing, so that a number
        // such as 450 can pass through 4 and 45, the first of which is below the minimum.
        QCOMPARE(spin()->text(), typed);
        QTest::keyClick(spin(), Qt::Key_Tab);
        QVERIFY(!spin()->hasFocus());
        QCOMPARE(spin()->text(), kept);
    }

    void fieldDropsKeysThatAreNoPartOfANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters") << "1a2b"
                                 << "12";
        // The decimal point is taken from the locale because the field accepts the one in use
        // there. A fixed "." would fail where a comma is the custom.
        QTest::newRow("signs and point") << "+-3" + QLocale().decimalPoint() << "+-3" + QLocale().decimalPoint();
        QTest::newRow("blank and symbols") << " 7$x#"
                                           << "7";
        QTest::newRow("enter") << "5\r"
                               << "5";
    }

    void fieldDropsKeysThatAreNoPartOfANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(focusSizeField());
        QTest::keyClick(spin(), Qt::Key_Delete);
        // Sent one by one so that '\r' can go as the Return key itself, which is what a user
        // presses. It must neither add a character nor change the text.
        for (const QChar c : typed) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(spin(), Qt::Key_Return);
            else
                QTest::keyClicks(spin(), QString(c));
        }
        QCOMPARE(spin()->text(), kept);
        QTest::keyClick(spin(), Qt::Key_Backspace);
        // One Backspace takes away exactly the last character kept: "12" becomes "1". A dropped
        // key that had left something invisible behind, or moved the cursor, would show here.
        QCOMPARE(spin()->text(), kept.chopped(1));
    }

    void arrowsStepWithinTheRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("up") << "450" << int(Qt::Key_Up) << "451";
        QTest::newRow("down") << "450" << int(Qt::Key_Down) << "449";
        QTest::newRow("up at the top") << "4000" << int(Qt::Key_Up) << "4000";
        QTest::newRow("down at the bottom") << "10" << int(Qt::Key_Down) << "10";
        // A step from outside the range ends at its limit: 9999 up gives 4000, and 3 down gives
        // 10. A text that is no number counts as 10, so one step up from "-" gives 11.
        QTest::newRow("up from beyond") << "9999" << int(Qt::Key_Up) << "4000";
        QTest::newRow("down from below") << "3" << int(Qt::Key_Down) << "10";
        QTest::newRow("no number counts as the minimum") << "-" << int(Qt::Key_Up) << "11";
    }

    void arrowsStepWithinTheRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, after);
        QVERIFY(focusSizeField());
        QTest::keyClicks(spin(), typed);
        QTest::keyClick(spin(), Qt::Key(key));
        QCOMPARE(spin()->text(), after);
        // The model must hold the same text as the field, so a step with the arrows has to be
        // passed on just as typing is.
        QCOMPARE(form1().options().customSizeText(), after);
    }

    void valuesApplyWhileTheWindowIsHiddenAndLastTheRun()
    {
        form1().ui().RadioButton12->click();
        form1().ui().RadioButton7->click();
        QVERIFY(focusSizeField());
        QTest::keyClicks(spin(), "1234");
        // Position 5 stands for 4 * 5 = 20 % quality, the value expected once the window is
        // hidden.
        ui().TrackBar1->setValue(5);
        ui().SpeedButton1->click();
        QVERIFY(!form2().isVisible());

        ResizeOptions options = form1().options().CurrentResizeOptions();
        QCOMPARE(options.size, 1234);
        QCOMPARE(options.quality, 20);

        // The close box only hides the window too (declining the close, which
        // would destroy its native window); shown again, it holds its values
        // and is the same native window.
        form1().ui().SpeedButton6->click();
        QVERIFY(form2().isVisible());
        const WId native = form2().winId();
        QVERIFY(!form2().close());
        QVERIFY(!form2().isVisible());
        // Choosing the custom quality on the main window also brings this window up. Its button is
        // still selected from before, so another quality is picked first; that makes the second
        // click a real change.
        form1().ui().RadioButton5->click();
        form1().ui().RadioButton7->click();
        QVERIFY(form2().isVisible());
        QCOMPARE(form2().winId(), native);
        QCOMPARE(ui().TrackBar1->value(), 5);
        QCOMPARE(spin()->text(), QStringLiteral("1234"));
        QVERIFY(form1().isVisible());
    }

    // Escape closes the window from any of its controls, keeping the values.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("size field") << "SpinEdit1";
        QTest::newRow("quality slider") << "TrackBar1";
        QTest::newRow("switch") << "CheckBox1";
    }

    void escapeClosesTheWindow()
    {
        QFETCH(QString, control);
        // The focus starts in the size field for the typing and then moves to the control under
        // test, so Escape is pressed from that control. The typed 777 lies within the range and is
        // therefore not altered when the field is left.
        QVERIFY(focusSizeField());
        QTest::keyClicks(spin(), "777");
        auto* target = form2().findChild<QWidget*>(control);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!form2().isVisible());
        QVERIFY(form1().isVisible());
        QCOMPARE(spin()->text(), QStringLiteral("777"));
    }

    void outputFolderAndFailureGroupsAreInPlace()
    {
        // Placed within their own frames.
        const std::initializer_list<testkit::PlacedControl> controls = {
            {"OutputFolderBevel", "", {8, 8, 265, 70}},
            {"OutputFolderLabel", "Output folder", {8, 8, 120, 13}},
            {"SaveIntoFolderCheckBox", "Save into folder", {8, 24, 136, 17}},
            {"ChooseFolderButton", "Choose folder...", {144, 21, 113, 22}},
            {"OutputFolderEdit", "", {8, 44, 249, 21}},
            {"FailureBevel", "", {8, 84, 265, 45}},
            {"FailureLabel", "When a photo fails", {8, 8, 160, 13}},
            {"StopOnFailureButton", "Stop there", {8, 24, 104, 17}},
            {"GoOnAfterFailureButton", "Skip it and go on", {112, 24, 145, 17}},
        };
        QVERIFY(openPage(ui().SavingPage));
        QVERIFY(CheckPlaced(&form2(), controls));
        QCOMPARE(ui().OutputFolderBevel->parentWidget(), ui().SavingPage);
        QCOMPARE(ui().OutputFolderEdit->parentWidget(), ui().OutputFolderBevel);
        QCOMPARE(ui().GoOnAfterFailureButton->parentWidget(), ui().FailureBevel);
        QVERIFY(!ui().SaveIntoFolderCheckBox->isChecked());
        QVERIFY(ui().OutputFolderEdit->isReadOnly());
        QCOMPARE(ui().OutputFolderEdit->placeholderText(), QStringLiteral("No folder chosen yet"));
        QVERIFY(ui().StopOnFailureButton->isChecked());
        // Both buttons have to belong to the one group, which makes them exclude each other and
        // leaves other radio buttons on the page unaffected.
        QCOMPARE(ui().StopOnFailureButton->group(), ui().FailureGroup);
        QCOMPARE(ui().GoOnAfterFailureButton->group(), ui().FailureGroup);
        for (QLabel* label : {ui().OutputFolderLabel, ui().FailureLabel})
            QVERIFY(label->font().bold());
        // A reference to the live model and not a snapshot, so reading it later shows later
        // choices. CurrentResizeOptions() in contrast gives the values at the time of the call.
        const ResizeOptionModel& options = form1().options();
        QVERIFY(!options.saveIntoFolder());
        QCOMPARE(options.failureChoice(), FailureChoice::Stop);
    }

    void tabGoesOnToTheOutputFolderAndTheFailureChoice()
    {
        QVERIFY(openPage(ui().SavingPage));
        QVERIFY(focusSizeField());
        // From the folder button Tab goes directly to "Stop there": the read-only folder field
        // between them takes no focus, and of the two failure buttons only the checked one is a
        // stop.
        for (QWidget* next :
             {static_cast<QWidget*>(ui().TrackBar1), static_cast<QWidget*>(ui().CheckBox1),
              static_cast<QWidget*>(ui().SpeedButton1), static_cast<QWidget*>(ui().OptionPages->tabBar()),
              static_cast<QWidget*>(ui().SaveIntoFolderCheckBox), static_cast<QWidget*>(ui().ChooseFolderButton),
              static_cast<QWidget*>(ui().StopOnFailureButton)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // The switch asks for a folder when none is chosen yet and stays off if
    // the dialog is cancelled; while it is on, the main window's two output
    // modes show unselected, and selecting one turns it off.
    void savingIntoAFolderTakesTheOutputModesPlace()
    {
        QStringList asked; // the folder each dialog started from
        std::optional<QString> answer;
        // Stands in for the folder dialog. It reads `answer` by reference, so the test decides
        // before each click what the user picks; an empty optional is a cancelled dialog.
        form2().setFolderChooser([&](const QString& current) {
            asked << current;
            return answer;
        });
        QVERIFY(openPage(ui().SavingPage));
        Ui::TForm1& main = form1().ui();
        const ResizeOptionModel& options = form1().options();

        ClickMark(ui().SaveIntoFolderCheckBox);
        // Exactly one dialog was opened, and it started from an empty path because no folder has
        // been chosen yet. The cancelled dialog must leave the earlier output mode selected.
        QCOMPARE(asked, QStringList{QString()});
        QVERIFY(!ui().SaveIntoFolderCheckBox->isChecked());
        QVERIFY(main.RadioButton2->isChecked());
        QCOMPARE(options.CurrentResizeOptions().outputFolder, std::string());

        answer = QStringLiteral("/media/card/small");
        ClickMark(ui().SaveIntoFolderCheckBox);
        QVERIFY(ui().SaveIntoFolderCheckBox->isChecked());
        QCOMPARE(ui().OutputFolderEdit->text(), QStringLiteral("/media/card/small"));
        // The option holds the folder with a '/' at its end, while the field shows it as chosen.
        // Code that builds a path from the option can add the file name directly.
        QCOMPARE(options.CurrentResizeOptions().outputFolder, std::string("/media/card/small/"));
        QVERIFY(!main.RadioButton1->isChecked());
        QVERIFY(!main.RadioButton2->isChecked());

        // Overwriting chosen on the main window: the folder is off, still shown.
        ClickRoundMark(main.RadioButton1);
        QVERIFY(main.RadioButton1->isChecked());
        QVERIFY(!ui().SaveIntoFolderCheckBox->isChecked());
        QCOMPARE(options.CurrentResizeOptions().mode, OutputMode::Overwrite);
        // Empty means that no folder is in use. The path is still in the field, so the field's
        // text must not be taken as a sign that the folder is on.
        QCOMPARE(options.CurrentResizeOptions().outputFolder, std::string());
        QCOMPARE(ui().OutputFolderEdit->text(), QStringLiteral("/media/card/small"));

        // Choosing a folder turns the switch on; the dialog starts at the last one.
        answer = QStringLiteral("/home/me/web");
        QTest::mouseClick(ui().ChooseFolderButton, Qt::LeftButton);
        QCOMPARE(asked.last(), QStringLiteral("/media/card/small"));
        QVERIFY(ui().SaveIntoFolderCheckBox->isChecked());
        QCOMPARE(options.CurrentResizeOptions().outputFolder, std::string("/home/me/web/"));
        // While a folder is in use the mode reads WithSuffix, although overwriting was selected
        // just before: results that go to another folder replace no original.
        QCOMPARE(options.CurrentResizeOptions().mode, OutputMode::WithSuffix);
        QVERIFY(!main.RadioButton1->isChecked());

        // Off again from the keyboard: the folder stays for next time and the
        // mode selected before comes back.
        ui().SaveIntoFolderCheckBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().SaveIntoFolderCheckBox, Qt::Key_Space);
        QVERIFY(!ui().SaveIntoFolderCheckBox->isChecked());
        // Overwriting comes back and not the mode the program started with, which shows that the
        // last selection is remembered while the folder is on.
        QVERIFY(main.RadioButton1->isChecked());
        QCOMPARE(options.CurrentResizeOptions().mode, OutputMode::Overwrite);
        QTest::keyClick(ui().SaveIntoFolderCheckBox, Qt::Key_Space);
        // The three are the cancelled dialog, the one that gave /media/card/small and the one
        // opened with the button. Ticking the switch again reuses the known folder and adds none.
        QCOMPARE(asked.size(), 3); // the folder is known: no dialog
        QCOMPARE(options.CurrentResizeOptions().outputFolder, std::string("/home/me/web/"));
    }

    void failureChoiceReachesTheOptions()
    {
        QVERIFY(openPage(ui().SavingPage));
        // Goes to the choice that is not the default first, so that both clicks bring about a
        // change.
        ClickMark(ui().GoOnAfterFailureButton);
        QVERIFY(!ui().StopOnFailureButton->isChecked());
        QCOMPARE(form1().options().failureChoice(), FailureChoice::GoOn);
        ClickMark(ui().StopOnFailureButton);
        QCOMPARE(form1().options().failureChoice(), FailureChoice::Stop);
    }

    void stayOnTopSwitchReachesAllThreeWindowsAndKeepsTheList()
    {
        form1().AddImages({program_->writeJpeg("one.jpg"), program_->writeJpeg("two.jpg")});
        // Rows start ticked, so one is unticked to give the list a state that a rebuilt list would
        // lose.
        form1().imageList().setTicked(1, false);
        form1().ui().SpeedButton6->click();
        // A folder other than the desktop is chosen before the switch.
        const QModelIndex desktop = form3().treeModel().index(0, 0);
        form3().ui().ShellTreeView1->setCurrentIndex(form3().treeModel().index(0, 0, desktop));
        QVERIFY(form3().ui().Edit1->text() != QFileInfo(Q(program_->desktop.path().string())).fileName());

        const QList<QWidget*> windows = {&form1(), &form2(), &form3()};
        // The windows start on top, so the first click turns that off and the second turns it on
        // again. Both directions are run because each one changes the flags of all three windows.
        for (const bool onTop : {false, true}) {
            ui().CheckBox1->click();
            QCOMPARE(ui().CheckBox1->isChecked(), onTop);
            for (QWidget* window : windows)
                QCOMPARE(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
            // Qt hides a window when its flags are changed, so the program has to show again those
            // that were visible. The folder window was hidden before and must not appear along
            // with them.
            QVERIFY(form1().isVisible());
            QVERIFY(form2().isVisible());
            QVERIFY(!form3().isVisible());
            // The window type is kept in the same flags as the on-top hint, so setting the hint
            // carelessly would turn this tool window into an ordinary one.
            QCOMPARE(form2().windowType(), Qt::Tool);
            QCOMPARE(program_->rowNames(), (QStringList{"one.jpg", "two.jpg"}));
            QVERIFY(form1().imageList().row(0).ticked);
            QVERIFY(!form1().imageList().row(1).ticked);
        }
        // The folder tree starts again from the desktop.
        QCOMPARE(form3().ui().Edit1->text(), QFileInfo(Q(program_->desktop.path().string())).fileName());

        // Files dropped on the main window are still taken.
        QVERIFY(testkit::DropOn(form1(), {QUrl::fromLocalFile(program_->writeJpeg("three.jpg"))}));
        QCOMPARE(program_->rowNames(), (QStringList{"one.jpg", "two.jpg", "three.jpg"}));
        QVERIFY(program_->errors.isEmpty());
    }
};

// Makes the application and runs the slots above. The class is declared in a .cpp file, so the moc
// output has to be included after it; without that include the class's meta-object is undefined
// and the program does not link.
QTEST_MAIN(AdvancedOptionsTest)
#include "advanced_test.moc"
