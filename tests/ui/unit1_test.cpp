// The main window driven as a user would, on Qt's offscreen platform.
#include "app/startup.h"
#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/held_resize.h"
#include "support/recorded_screen.h"
#include "ui/advanced.h"
#include "ui/errorreport.h"
#include "ui/foldertreemodel.h"
#include "ui/picturedialog.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace kestrova;
using testkit::CheckPlaced;
using testkit::ProgramFixture;
using testkit::Q;
using testkit::RecordedErrors;
using testkit::RecordedScreen;
namespace fs = std::filesystem;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program_;
    RecordedScreen screen_; // the commands' message boxes
    std::unique_ptr<testkit::TempDir> configHome_;
    // Files named "...held.jpg" wait on their worker until released.
    std::unique_ptr<testkit::HeldResize> held_;

    TForm1& form() { return program_->windows->Form1; }
    Ui::TForm1& ui() { return form().ui(); }
    QString writeJpeg(const std::string& name, int width, int height)
    {
        return program_->writeJpeg(name, width, height);
    }
    // The option buttons of each group, in the order of the model's choices.
    inline static const QStringList kSizeButtons = {"RadioButton8", "RadioButton9", "RadioButton10", "RadioButton12"};
    inline static const QStringList kQualityButtons = {"RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6",
                                                       "RadioButton7"};
    inline static const QStringList kOutputButtons = {"RadioButton1", "RadioButton2"};
    static int groupOf(const QString& button)
    {
        return kSizeButtons.contains(button) ? 0 : kQualityButtons.contains(button) ? 1 : 2;
    }
    // The option buttons drawn selected: the size group's, the quality group's,
    // then the output mode's.
    QStringList checkedOptionButtons()
    {
        QStringList checked;
        for (const QStringList* group : {&kSizeButtons, &kQualityButtons, &kOutputButtons})
            for (const QString& name : *group)
                if (form().findChild<QRadioButton*>(name)->isChecked())
                    checked << name;
        return checked;
    }
    // Clicks an option button on its round mark, where a person aims (the
    // middle of a wide button can lie beyond its text, where clicks do nothing).
    void clickOption(const QString& name)
    {
        auto* button = form().findChild<QRadioButton*>(name);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, mark.center());
    }
    QStringList rowNames() const { return program_->rowNames(); }
    // Lets the window's events run until the batch or preview has ended.
    bool commandEnded()
    {
        return QTest::qWaitFor([this] { return !form().commands().isBusy(); });
    }
    // The log holds the completion box alone, saying `written` images were
    // written (the clock stands still in these tests).
    bool completedBoxShown(int written)
    {
        const std::string start = "information: Resize operation completed\n\n" + std::to_string(written) +
                                  " images were written in under 1 s: ";
        if (screen_.log.size() == 1 && screen_.log.front().rfind(start, 0) == 0)
            return true;
        qWarning("%s", screen_.log.empty() ? "no box" : screen_.log.front().c_str());
        return false;
    }
    bool holding(int count)
    {
        return QTest::qWaitFor([&] { return held_->waiting() == count; });
    }
    // "Add from folder" as a person does it: the button, a click on the folder
    // (one on the desktop) in the browser's tree, then "Ok".
    [[nodiscard]] bool addFromFolder(const QString& name)
    {
        TForm3& browser = program_->windows->Form3;
        browser.FillTree(); // the tree as made at start-up, with the folders the test has made since
        QTest::mouseClick(ui().SpeedButton4, Qt::LeftButton);
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&browser), "the folder browser did not show");
        auto* view = browser.findChild<QTreeView*>(QStringLiteral("ShellTreeView1"));
        FolderTreeModel& tree = browser.treeModel();
        const QModelIndex desktop = tree.index(0, 0);
        view->expand(desktop);
        if (tree.canFetchMore(desktop))
            tree.fetchMore(desktop);
        const QModelIndexList found =
            tree.match(tree.index(0, 0, desktop), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
        KESTROVA_VERIFY(!found.isEmpty(), qPrintable(name));
        view->scrollTo(found.front());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
        KESTROVA_COMPARE(view->currentIndex(), found.front());
        QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        return true;
    }
    // In the advanced options, as a person does it: a click on the window's
    // button, on "Save into folder" (the folder dialog answering `folder`),
    // and on "Skip it and go on" when `goOn`.
    [[nodiscard]] bool chooseInAdvancedOptions(const std::optional<QString>& folder, bool goOn)
    {
        TForm2& advanced = program_->windows->Form2;
        advanced.setFolderChooser([folder](const QString&) { return folder; });
        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&advanced), "the advanced options did not show");
        const auto click = [](QAbstractButton* button) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        };
        if (folder) {
            click(advanced.ui().SaveIntoFolderCheckBox);
            KESTROVA_VERIFY(advanced.ui().SaveIntoFolderCheckBox->isChecked(), "the folder was not taken");
        }
        click(goOn ? advanced.ui().GoOnAfterFailureButton : advanced.ui().StopOnFailureButton);
        QTest::mouseClick(advanced.ui().SpeedButton1, Qt::LeftButton);
        KESTROVA_VERIFY(!advanced.isVisible(), "the advanced options did not close");
        return true;
    }
    // The names in the folder `folder` of the test's desktop, sorted.
    std::vector<std::string> namesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(program_->desktop.file(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    QString writeJpegIn(const std::string& folder, const std::string& name)
    {
        fs::create_directories(program_->desktop.file(folder));
        return writeJpeg(folder + "/" + name, 60, 40);
    }
    QVariant rowLook(int row, int role) { return form().imageList().index(row, 0).data(role); }
    bool rowIsBold(int row) { return rowLook(row, Qt::FontRole).value<QFont>().bold(); }
    QColor rowColour(int row) { return rowLook(row, Qt::ForegroundRole).value<QColor>(); }
    std::vector<std::string> startedNames()
    {
        std::vector<std::string> names;
        for (const std::string& path : held_->started())
            names.push_back(fs::path(path).filename().string());
        return names;
    }

private slots:
    void initTestCase()
    {
        // Whatever Qt would keep for the user lands here, where a test can see it.
        configHome_ = std::make_unique<testkit::TempDir>();
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome_->path().string()));
        PrepareApplication(*qApp);
    }

    void init()
    {
        program_ = std::make_unique<ProgramFixture>();
        screen_ = RecordedScreen();
        form().setMessageBoxes(screen_);
        held_ = std::make_unique<testkit::HeldResize>(std::vector<std::string>{"held.jpg"});
        form().commands().setResizeFile([held = held_.get()](const ResizeJob& job) { return (*held)(job); });
        form().commands().setClock([] { return std::chrono::steady_clock::time_point(); });
    }

    void cleanup()
    {
        held_->release(); // a held file must not keep the window from closing
        program_.reset();
    }

    void startsWithTheDefaults()
    {
        QCOMPARE(form().windowTitle(), QStringLiteral("Kestrova"));
        QCOMPARE(form().size(), QSize(609, 479));
        QCOMPARE(form().imageList().count(), 0);
        QVERIFY(ui().RadioButton9->isChecked());
        QVERIFY(ui().RadioButton5->isChecked());
        QVERIFY(ui().RadioButton2->isChecked());
        QCOMPARE(ui().Edit1->text(), QStringLiteral("_small"));
        QCOMPARE(ui().Label11->text(), QString());
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QVERIFY(!program_->windows->Form2.isVisible());
        QVERIFY(!program_->windows->Form3.isVisible());
        QVERIFY(form().windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form().windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form().palette().color(QPalette::Window), QColor(204, 224, 247));
        const ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, 400);
        QCOMPARE(options.quality, 80);
        QVERIFY(options.mode == OutputMode::WithSuffix);
        QCOMPARE(options.suffix, std::string("_small"));
    }

    void everyControlIsInPlaceWithItsText()
    {
        QVERIFY(CheckPlaced(&form(),
                            {
                                {"Label2", "Resize options", {16, 2, 84, 13}},
                                {"Label4", "Maximum Width/Height", {16, 32, 132, 13}},
                                {"RadioButton8", "200", {16, 0, 97, 17}},
                                {"RadioButton9", "400", {16, 16, 81, 17}},
                                {"RadioButton10", "600", {128, 0, 89, 17}},
                                {"RadioButton12", "Custom size", {128, 16, 97, 17}},
                                {"Label5", "Image Quality", {16, 96, 78, 13}},
                                {"RadioButton3", "Low", {16, 0, 97, 17}},
                                {"RadioButton4", "Medium", {16, 16, 81, 17}},
                                {"RadioButton5", "Normal", {128, 0, 89, 17}},
                                {"RadioButton6", "High", {128, 16, 65, 17}},
                                {"RadioButton7", "Custom quality", {48, 32, 97, 17}},
                                {"Label8", "Save new image as", {16, 168, 111, 13}},
                                {"RadioButton1", "Overwrite original file", {32, 184, 121, 17}},
                                {"RadioButton2", "Save resized image with suffix as", {32, 200, 177, 17}},
                                {"Edit1", "_small", {48, 217, 121, 21}},
                                {"SpeedButton6", "Advanced options", {48, 251, 153, 22}},
                                {"Label9", "File Size Preview", {16, 290, 98, 13}},
                                {"Label10", "Calculate the new image file size", {16, 312, 113, 25}},
                                {"SpeedButton5", "Calculate", {144, 304, 89, 22}},
                                {"Label11", "", {144, 330, 89, 13}},
                                {"SpeedButton1", "Resize", {16, 367, 105, 42}},
                                {"SpeedButton3", "Add image(s)", {128, 367, 105, 22}},
                                {"SpeedButton4", "Add from folder", {128, 389, 105, 22}},
                                {"Label1", "List of images (tick the ones you want to resize)", {256, 2, 272, 13}},
                                {"ListView1", "", {256, 24, 337, 349}},
                                {"SummaryLabel",
                                 "Shorter side 400 px \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg",
                                 {256, 377, 337, 32}},
                                {"ProgressBar1", "", {8, 424, 593, 10}},
                                {"Bevel1", "", {248, 8, 353, 409}},
                                {"Bevel2", "", {8, 8, 233, 273}},
                                {"Bevel3", "", {8, 360, 233, 57}},
                                {"Bevel4", "", {8, 296, 233, 57}},
                                {"Bevel5", "", {124, 368, 17, 41}},
                                {"Panel2", "", {16, 112, 217, 49}},
                                {"Panel3", "", {16, 48, 217, 37}},
                            }));
        // A button widened for its text keeps clear of the frame around it.
        for (QWidget* button : {ui().SpeedButton3, ui().SpeedButton4})
            QVERIFY(button->geometry().right() <= ui().Bevel3->geometry().right() - 3);
    }

    void popupMenuHasItsItemsInOrder()
    {
        QStringList items;
        for (QAction* action : form().popupMenu()->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->objectName() + "=" + action->text());
        QCOMPARE(items, (QStringList{"Addimagefiles1=Add image(s)", "Addimagesfromfolder1=Add images from folder", "-",
                                     "Removeselectedimage1=Remove selected image", "Removeallimages1=Remove all images",
                                     "-", "Checkallimages1=Check all images", "Uncheckallimages1=Uncheck all images"}));
        QCOMPARE(form().ImageList1().size(), 5);
        QCOMPARE(ui().ListView1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Image Name"));
        QCOMPARE(ui().ListView1->columnWidth(0), 160);
        QCOMPARE(ui().ListView1->columnWidth(1), 80);
        QCOMPARE(ui().ListView1->columnWidth(2), 70);
    }

    void optionControlsReachTheModel()
    {
        ui().RadioButton8->click();
        QTest::mouseClick(ui().RadioButton6, Qt::LeftButton);
        ui().RadioButton1->click();
        ui().Edit1->clear();
        QTest::keyClicks(ui().Edit1, "-web");
        ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, 200);
        QCOMPARE(options.quality, 100);
        QVERIFY(options.mode == OutputMode::Overwrite);
        QCOMPARE(options.suffix, std::string("-web"));
        // The groups are independent: choosing a size left the others alone.
        QVERIFY(ui().RadioButton6->isChecked() && ui().RadioButton1->isChecked() && ui().RadioButton8->isChecked());

        QVERIFY(!program_->windows->Form2.isVisible());
        ui().RadioButton12->click();
        QVERIFY(program_->windows->Form2.isVisible());
        program_->windows->Form2.hide();
        ui().RadioButton12->click(); // already selected: nothing happens
        QVERIFY(!program_->windows->Form2.isVisible());
        ui().RadioButton7->click();
        QVERIFY(program_->windows->Form2.isVisible());
        program_->windows->Form2.hide();
        ui().SpeedButton6->click();
        QVERIFY(program_->windows->Form2.isVisible());
        ui().SpeedButton4->click();
        QVERIFY(program_->windows->Form3.isVisible());
    }

    // Each option button clicked by mouse after another of its group: the
    // model reports the button's value and the group shows it alone selected.
    void eachOptionButtonSetsItsValue_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("overwrite");
        // The custom values are the advanced options' defaults: 450 and slider 20.
        QTest::newRow("200 after 600") << "RadioButton10"
                                       << "RadioButton8" << 200 << 80 << false;
        QTest::newRow("400 after custom") << "RadioButton12"
                                          << "RadioButton9" << 400 << 80 << false;
        QTest::newRow("600 after 200") << "RadioButton8"
                                       << "RadioButton10" << 600 << 80 << false;
        QTest::newRow("custom size after 400") << "RadioButton9"
                                               << "RadioButton12" << 450 << 80 << false;
        QTest::newRow("low after high") << "RadioButton6"
                                        << "RadioButton3" << 400 << 30 << false;
        QTest::newRow("medium after custom") << "RadioButton7"
                                             << "RadioButton4" << 400 << 60 << false;
        QTest::newRow("normal after low") << "RadioButton3"
                                          << "RadioButton5" << 400 << 80 << false;
        QTest::newRow("high after medium") << "RadioButton4"
                                           << "RadioButton6" << 400 << 100 << false;
        QTest::newRow("custom quality after normal") << "RadioButton5"
                                                     << "RadioButton7" << 400 << 80 << false;
        QTest::newRow("overwrite after suffix") << "RadioButton2"
                                                << "RadioButton1" << 400 << 80 << true;
        QTest::newRow("suffix after overwrite") << "RadioButton1"
                                                << "RadioButton2" << 400 << 80 << false;
    }

    void eachOptionButtonSetsItsValue()
    {
        QFETCH(QString, before);
        QFETCH(QString, button);
        QFETCH(int, size);
        QFETCH(int, quality);
        QFETCH(bool, overwrite);
        const QStringList defaults = checkedOptionButtons();
        clickOption(before);
        clickOption(button);
        const ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, size);
        QCOMPARE(options.quality, quality);
        QCOMPARE(options.mode == OutputMode::Overwrite, overwrite);
        // The clicked button replaced its group's default and nothing else.
        QStringList expected = defaults;
        for (QString& shown : expected)
            if (groupOf(shown) == groupOf(button))
                shown = button;
        QCOMPARE(checkedOptionButtons(), expected);
    }

    // Any run of clicks, repeated clicks on the selected button included,
    // leaves one button of each group drawn selected, and it is the model's.
    void optionGroupsStayExclusiveUnderClicks()
    {
        const QStringList clicks = {"RadioButton1", "RadioButton1", "RadioButton8",  "RadioButton2", "RadioButton2",
                                    "RadioButton6", "RadioButton1", "RadioButton3",  "RadioButton3", "RadioButton10",
                                    "RadioButton2", "RadioButton1", "RadioButton12", "RadioButton7", "RadioButton5",
                                    "RadioButton9", "RadioButton9", "RadioButton1",  "RadioButton4", "RadioButton2"};
        for (const QString& name : clicks) {
            clickOption(name);
            const QStringList shown = checkedOptionButtons();
            QCOMPARE(shown.size(), 3);
            QCOMPARE(groupOf(shown[0]), 0);
            QCOMPARE(groupOf(shown[1]), 1);
            QCOMPARE(groupOf(shown[2]), 2);
            const ResizeOptionModel& model = form().options();
            QCOMPARE(int(model.sizeChoice()), int(kSizeButtons.indexOf(shown[0])));
            QCOMPARE(int(model.qualityChoice()), int(kQualityButtons.indexOf(shown[1])));
            QCOMPARE(model.outputMode() == OutputMode::Overwrite, shown[2] == QStringLiteral("RadioButton1"));
        }
        QCOMPARE(checkedOptionButtons(), (QStringList{"RadioButton9", "RadioButton4", "RadioButton2"}));
    }

    // Tab follows the screen: down the options (each group at its selected
    // button, then the suffix box), the five flat buttons, then the list, and
    // round to the first group again; Shift+Tab goes back.
    void tabVisitsTheControlsInOrder()
    {
        clickOption("RadioButton1");
        clickOption("RadioButton7");
        program_->windows->Form2.hide();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        ui().ListView1->setFocus(Qt::TabFocusReason);
        const QStringList order = {"RadioButton9", "RadioButton7", "RadioButton1", "Edit1",        "SpeedButton6",
                                   "SpeedButton5", "SpeedButton1", "SpeedButton3", "SpeedButton4", "ListView1"};
        QStringList visited;
        for (int step = 0; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
        QStringList back;
        for (int step = 0; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        QStringList reversed(order.rbegin() + 1, order.rend());
        reversed << "ListView1";
        QCOMPARE(back, reversed);
    }

    // Inside a group the arrow keys move the selection, and the model follows.
    void arrowKeysMoveWithinAGroup()
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        ui().RadioButton2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().RadioButton2, Qt::Key_Up);
        QVERIFY(ui().RadioButton1->hasFocus());
        QCOMPARE(checkedOptionButtons(), (QStringList{"RadioButton9", "RadioButton5", "RadioButton1"}));
        QVERIFY(form().options().outputMode() == OutputMode::Overwrite);
        ui().RadioButton9->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().RadioButton9, Qt::Key_Up);
        QVERIFY(ui().RadioButton8->hasFocus());
        QCOMPARE(checkedOptionButtons(), (QStringList{"RadioButton8", "RadioButton5", "RadioButton1"}));
        QCOMPARE(form().options().CurrentResizeOptions().size, 200);
    }

    // A flat button with the focus is pressed by Space, Enter and Return.
    void flatButtonsArePressedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    void flatButtonsArePressedFromTheKeyboard()
    {
        QFETCH(int, key);
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        ui().SpeedButton6->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().SpeedButton6, Qt::Key(key));
        QVERIFY(program_->windows->Form2.isVisible());
        int chooserRuns = 0;
        form().setPictureChooser([&] {
            ++chooserRuns;
            return std::optional<QStringList>();
        });
        ui().SpeedButton3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().SpeedButton3, Qt::Key(key));
        QCOMPARE(chooserRuns, 1);
    }

    // Delete in the list removes the selected row, as "Remove selected image" does.
    void deleteKeyRemovesTheSelectedRow()
    {
        form().AddImages({writeJpeg("a.jpg", 9, 7), writeJpeg("b.jpg", 9, 7), writeJpeg("c.jpg", 9, 7)});
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTreeView* view = ui().ListView1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(form().imageList().index(1, 1)).center());
        QCOMPARE(form().imageList().selectedRow(), 1);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "c.jpg"}));
        QCOMPARE(screen_.log, std::vector<std::string>());
    }

    // A striped row's tint reaches the list's right edge, past the last column.
    void theStripeFillsTheRow()
    {
        form().AddImages({writeJpeg("a.jpg", 9, 7), writeJpeg("b.jpg", 9, 7)});
        form().imageList().selectRow(-1);
        QTreeView* view = ui().ListView1;
        const QImage shot = view->viewport()->grab().toImage();
        const int sizeEnd = view->header()->sectionViewportPosition(2) + view->header()->sectionSize(2);
        QVERIFY(sizeEnd < view->viewport()->width() - 4);
        for (int row = 0; row < 2; ++row) {
            const QRect cell = view->visualRect(form().imageList().index(row, 2));
            const QColor inCell = shot.pixelColor(cell.right() - 2, cell.center().y());
            QCOMPARE(shot.pixelColor(view->viewport()->width() - 3, cell.center().y()), inCell);
        }
        const int y0 = view->visualRect(form().imageList().index(0, 2)).center().y();
        const int y1 = view->visualRect(form().imageList().index(1, 2)).center().y();
        QVERIFY(shot.pixelColor(sizeEnd - 3, y0) != shot.pixelColor(sizeEnd - 3, y1)); // a stripe at all
    }

    // Hovering a row shows its file's whole path, in any column.
    void hoveringARowShowsItsPath()
    {
        const QString path = writeJpeg("a_photograph_with_a_name_far_longer_than_the_name_column_can_show.jpg", 19, 11);
        form().AddImages({path});
        QTreeView* view = ui().ListView1;
        for (int column = 0; column < 3; ++column) {
            const QPoint at = view->visualRect(form().imageList().index(0, column)).center();
            QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &hover);
            QCOMPARE(QToolTip::text(), path);
            QToolTip::hideText();
        }
    }

    void dropTakesJpegNamesAndGoesOnPastAFailingFile()
    {
        const QString holiday = writeJpeg("holiday.JPG", 40, 30);
        testkit::WriteBytes(program_->desktop.file("notes.jpg.txt"), {'h', 'i'});
        testkit::WriteBytes(program_->desktop.file("image.gif"), {'G', 'I', 'F', '8', '9', 'a'});
        const QString after = writeJpeg("after.jpeg", 40, 30);

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Q(program_->desktop.file("image.gif"))), QUrl::fromLocalFile(holiday),
                      QUrl(QStringLiteral("https://example.org/remote.jpg")),
                      QUrl::fromLocalFile(Q(program_->desktop.file("notes.jpg.txt"))), QUrl::fromLocalFile(after)});
        QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &drop);

        QCOMPARE(rowNames(), (QStringList{"holiday.JPG", "after.jpeg"}));
        // One file failed: the message as before, then the file, then libjpeg's text for the bytes "hi".
        QCOMPARE(program_->errors, QStringList{"JPEG error #53\n" + Q(program_->desktop.file("notes.jpg.txt")) +
                                               "\nNot a JPEG file: starts with 0x68 0x69"});
        QVERIFY(form().acceptDrops());
    }

    void droppedNameRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        QTest::newRow("upper case") << "/p/holiday.JPG" << true;
        QTest::newRow("jpeg") << "/p/a.JpEg" << true;
        QTest::newRow("inside the name") << "/p/notes.jpg.txt" << true;
        QTest::newRow("folder") << "/p/album.jpg/inner" << true;
        QTest::newRow("png") << "/p/image.png" << true;
        QTest::newRow("heic, upper case") << "/p/IMG_1.HEIC" << true;
        QTest::newRow("tiff") << "/p/scan.tiff" << true;
        QTest::newRow("webp") << "/p/web.webp" << true;
        QTest::newRow("avif") << "/p/photo.avif" << true;
        QTest::newRow("gif") << "/p/image.gif" << false;
        QTest::newRow("no dot") << "/p/jpg" << false;
        QTest::newRow("non-ascii upper is not lowered") << QString::fromUtf8("/p/x.JP\u0120") << false;
    }

    void droppedNameRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QCOMPARE(QualifiesAsDroppedJpeg(path), taken);
    }

    void folderScanTakesVisibleJpgFilesOnly()
    {
        fs::create_directory(program_->desktop.file("album"));
        writeJpeg("album/b.JPG", 20, 10);
        writeJpeg("album/a.jpg", 10, 20);
        writeJpeg("album/c.jpeg", 10, 10);
        writeJpeg("album/.d.jpg", 10, 10);
        form().ScanFolder(Q(program_->desktop.file("album")));
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.JPG"}));
        QCOMPARE(form().imageList().index(0, ImageListModel::DimensionsColumn).data().toString(),
                 QStringLiteral("10 x 20"));
        QVERIFY(program_->errors.isEmpty());
    }

    void folderScanAndDropTakePhotosInTheOtherFormats()
    {
        fs::create_directory(program_->desktop.file("phone"));
        testkit::FormatFixture fixture;
        fixture.width = 30;
        fixture.height = 20;
        testkit::WriteBytes(program_->desktop.file("phone/shot.png"), testkit::EncodePng(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/IMG_1.HEIC"), testkit::EncodeHeif(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/scan.tif"), testkit::EncodeTiff(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/clip.gif"), {'G', 'I', 'F', '8', '9', 'a'});
        form().ScanFolder(Q(program_->desktop.file("phone")));
        QCOMPARE(rowNames(), (QStringList{"IMG_1.HEIC", "scan.tif", "shot.png"}));

        testkit::WriteBytes(program_->desktop.file("web.webp"), testkit::EncodeWebP(fixture));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Q(program_->desktop.file("web.webp")))});
        QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &drop);
        QCOMPARE(rowNames(), (QStringList{"IMG_1.HEIC", "scan.tif", "shot.png", "web.webp"}));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(form().imageList().index(row, ImageListModel::DimensionsColumn).data().toString(),
                     QStringLiteral("30 x 20"));
        QVERIFY(program_->errors.isEmpty());
    }

    void folderScanReportsAFolderThatCannotBeListed()
    {
        // Not a folder: listing fails as for a folder without read permission,
        // which does not bind root.
        const QString notAFolder = writeJpeg("plain.jpg", 8, 8);
        QVERIFY(!form().ScanFolder(notAFolder));
        QCOMPARE(program_->errors, QStringList{"Cannot open folder \"" + notAFolder + "\". Not a directory"});
        QCOMPARE(form().imageList().count(), 0);
    }

    void pictureDialogAddsInItsOrderAndCancelAddsNone()
    {
        const QStringList chosen = {writeJpeg("z.jpg", 8, 8), writeJpeg("m.jpeg", 8, 8), writeJpeg("a.jpg", 8, 8)};
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        ui().SpeedButton3->click();
        QCOMPARE(rowNames(), (QStringList{"z.jpg", "m.jpeg", "a.jpg"}));
        form().setPictureChooser([] { return std::optional<QStringList>(); });
        ui().Addimagefiles1->trigger();
        QCOMPARE(form().imageList().count(), 3);
    }

    // Ten files chosen, three of them unreadable: the seven others are added
    // in their order, and one message names the three, each with why.
    void pictureDialogAddsEveryReadableFileAndReportsTheOthersTogether()
    {
        QStringList chosen;
        QStringList readable;
        for (int file = 0; file < 10; ++file) {
            const std::string name = "p" + std::to_string(file) + ".jpg";
            if (file == 2 || file == 5 || file == 9) {
                testkit::WriteBytes(program_->desktop.file(name), {'n', 'o', 'p', 'e'});
                chosen << Q(program_->desktop.file(name));
            } else {
                chosen << writeJpeg(name, 8, 8);
                readable << Q(name);
            }
        }
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);

        QCOMPARE(rowNames(), readable);
        QStringList lines{"3 files could not be added"};
        for (const int file : {2, 5, 9})
            lines << chosen[file] + ": JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)";
        QCOMPARE(program_->errors, QStringList{lines.join('\n')});
    }

    void pictureDialogOffersOneFilterForEveryFormatRead()
    {
        OpenPictureDialog dialog;
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0),
                 QStringLiteral("All (*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.hif;*.avif)"));
        QCOMPARE(dialog.nameFilters().size(), 1);
        auto* files = dialog.findChild<QFileSystemModel*>();
        QVERIFY(files);
        QVERIFY(QDir::match(files->nameFilters(), QStringLiteral("holiday.JPG")));
        QVERIFY(QDir::match(files->nameFilters(), QStringLiteral("b.jpeg")));
        for (const char* name : {"image.png", "IMG_1.HEIC", "scan.tif", "scan.tiff", "web.webp", "photo.avif"})
            QVERIFY(QDir::match(files->nameFilters(), QString::fromLatin1(name)));
        QVERIFY(!QDir::match(files->nameFilters(), QStringLiteral("image.gif")));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("PicturePreview")));
    }

    // The program stores nothing between runs: the picture dialog, used and
    // closed, leaves no settings file behind.
    void pictureDialogLeavesNoSettingsBehind()
    {
        const QString picture = writeJpeg("seen.jpg", 12, 9);
        {
            OpenPictureDialog dialog(&form());
            dialog.setDirectory(Q(program_->desktop.path().string()));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, "seen.jpg");
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.selectedFiles(), QStringList{picture});
        }
        QCoreApplication::processEvents();
        QStringList written;
        for (const auto& entry : fs::recursive_directory_iterator(configHome_->path()))
            written << Q(entry.path().string());
        QCOMPARE(written, QStringList());
    }

    void errorReportAddsAFullStopOnlyAfterLaterCharacters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code") << "JPEG error #53"
                              << "JPEG error #53.";
        QTest::newRow("own stop") << "Rename failed."
                                  << "Rename failed.";
        QTest::newRow("question") << "Really?"
                                  << "Really?.";
        QTest::newRow("closing quote sorts before") << "Cannot open file \"x\""
                                                    << "Cannot open file \"x\"";
        QTest::newRow("bracket sorts before") << "done (2)"
                                              << "done (2)";
        QTest::newRow("dash sorts before") << "a-"
                                           << "a-";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorReportAddsAFullStopOnlyAfterLaterCharacters()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFullStop(message), shown);
    }

    void guardHandsEveryExceptionToTheReport()
    {
        QStringList messages;
        RecordedErrors report(messages);
        RunGuarded(report, [] { throw Error("JPEG error #41"); });
        RunGuarded(report, [] { throw std::bad_alloc(); });
        RunGuarded(report, [] { throw 7; });
        QCOMPARE(messages, (QStringList{"JPEG error #41", "Out of memory", "Unknown error"}));
    }

    // A failure on one file reaches the report in parts, none of them split
    // from a joined text: the error's own text, the file's path unless the
    // text names it already, and libjpeg's description for a codec failure only.
    void theReportGetsAFileFailureInParts()
    {
        struct PartsRecorded final : ErrorReport {
            std::vector<ErrorMessage> shown;
            void Show(const ErrorMessage& message) override { shown.push_back(message); }
        };
        auto report = std::make_unique<PartsRecorded>();
        PartsRecorded& recorded = *report;
        form().setErrorReport(std::move(report));
        const std::string broken = program_->desktop.file("broken.jpg");
        testkit::WriteBytes(broken, {'n', 'o', 'p', 'e'});
        const std::string folder = program_->desktop.file("folder.jpg");
        fs::create_directory(folder);

        form().AddImages({Q(broken)});
        form().AddImages({Q(folder)});

        QCOMPARE(recorded.shown.size(), std::size_t(2));
        QCOMPARE(recorded.shown[0].headline, QStringLiteral("JPEG error #53"));
        QCOMPARE(recorded.shown[0].details, (QStringList{Q(broken), "Not a JPEG file: starts with 0x6e 0x6f"}));
        QCOMPARE(recorded.shown[1].headline, "Cannot open file \"" + Q(folder) + "\". " +
                                                 Q(std::make_error_code(std::errc::is_a_directory).message()));
        QCOMPARE(recorded.shown[1].details, QStringList());
    }

    void sponsorLineOpensTheSponsorLink()
    {
        QVERIFY(ui().Label3->text().startsWith("This software has been provided free to you by "));
        QVERIFY(ui().Label3->text().endsWith(" - Click HERE to discover how to make a full time passive income"));
        QUrl opened;
        form().setLinkOpener([&](const QUrl& link) { opened = link; });
        QTest::mouseClick(ui().Label3, Qt::LeftButton);
        QCOMPARE(opened.path() + "?" + opened.query(), QStringLiteral("/affiliates/idevaffiliate.php?id=101"));
        QVERIFY(!opened.host().isEmpty());
        QVERIFY(ui().Label3->text().contains(opened.host()));
    }

    void resizeButtonRunsTheBatchEndToEnd()
    {
        form().AddImages(
            {writeJpeg("one.jpg", 300, 200), writeJpeg("two.jpg", 90, 120), writeJpeg("three.jpg", 64, 64)});
        form().imageList().setTicked(2, false);
        ui().RadioButton8->click(); // 200
        QString buttonWhileNoticeShows;
        screen_.whileInformationShows = [&] { buttonWhileNoticeShows = ui().SpeedButton1->text(); };
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QVERIFY(completedBoxShown(2));
        // The batch shows as ended before the completion box waits for the user.
        QCOMPARE(buttonWhileNoticeShows, QStringLiteral("Resize"));
        QVERIFY(program_->errors.isEmpty());
        QCOMPARE(form().imageList().count(), 0);
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("one_small.jpg"))).width, 300);
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("two_small.jpg"))).height, 267);
        QVERIFY(!fs::exists(program_->desktop.file("three_small.jpg")));
    }

    void calculateShowsThePreviewSize()
    {
        const std::string tmp = program_->desktop.file("tmp");
        ::setenv("TMPDIR", tmp.c_str(), 1);
        form().AddImages({writeJpeg("one.jpg", 300, 200)});
        form().imageList().selectRow(0);
        ui().SpeedButton5->click();
        QVERIFY(commandEnded());
        ::unsetenv("TMPDIR");
        QCOMPARE(ui().Label11->text(), Q(KilobyteText(fs::file_size(tmp + "/tmpImage.jpg"))));
    }

    // With the size rules in use, the label says what they chose under the
    // size, and grows to show it; without them it is one line again.
    void calculateSaysWhatTheSizeRulesChose()
    {
        const std::string tmp = program_->desktop.file("tmp");
        ::setenv("TMPDIR", tmp.c_str(), 1);
        form().AddImages({writeJpeg("tall.jpg", 200, 300)});
        form().imageList().selectRow(0);
        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        Ui::TForm2& advanced = program_->windows->Form2.ui();
        QVERIFY(QTest::qWaitForWindowExposed(&program_->windows->Form2));
        const auto click = [](QAbstractButton* button) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        };
        click(advanced.RadioButton14); // the longer side: 400 -> 267 x 400
        click(advanced.CheckBox5);     // at most 500 KB: the quality is chosen
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        const std::string preview = tmp + "/tmpImage.jpg";
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(testkit::ReadBytes(preview));
        QCOMPARE(facts.height, 400);
        const QStringList lines = ui().Label11->text().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(Q(KilobyteText(fs::file_size(preview))) + ", quality "), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("%1 x %2").arg(facts.width).arg(facts.height));
        QVERIFY(ui().Label11->height() > 13);
        QVERIFY(ui().Label11->width() >= ui().Label11->fontMetrics().horizontalAdvance(lines[0]));
        QVERIFY(!ui().Label11->geometry().intersects(ui().SpeedButton1->geometry()));

        click(advanced.CheckBox5);
        click(advanced.RadioButton13);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        ::unsetenv("TMPDIR");
        QCOMPARE(ui().Label11->text(), Q(KilobyteText(fs::file_size(preview))));
        QCOMPARE(ui().Label11->geometry(), QRect(144, 330, 89, 13));
    }

    void aFailedBatchNamesTheFileAndShowsItsRow()
    {
        QStringList paths;
        for (int row = 0; row < 40; ++row)
            paths << writeJpeg("photo" + std::to_string(row) + ".jpg", 17, 13);
        form().AddImages(paths);
        testkit::WriteBytes(program_->desktop.file("photo31.jpg"), {'n', 'o', 'p', 'e'});
        form().imageList().selectRow(0);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors,
                 QStringList{"JPEG error #53\n" + paths[31] + "\nNot a JPEG file: starts with 0x6e 0x6f"});
        // The rows written (all before it, and any that ran beside it) have
        // left the list; the failed one is selected and shown.
        for (int row = 0; row < form().imageList().count(); ++row)
            QVERIFY(!fs::exists(
                program_->desktop.file(fs::path(form().imageList().row(row).name).stem().string() + "_small.jpg")));
        QVERIFY(form().imageList().count() <= 9);
        QCOMPARE(form().imageList().selectedRow(), 0);
        QCOMPARE(form().imageList().row(0).name, std::string("photo31.jpg"));
        QTreeView* view = ui().ListView1;
        const QRect rowRect = view->visualRect(form().imageList().index(0, 0));
        QVERIFY(view->viewport()->rect().contains(rowRect));
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QVERIFY(fs::exists(program_->desktop.file("photo30_small.jpg")));
    }

    void aFailedCalculatePutsThePreviewLabelBack()
    {
        form().AddImages({writeJpeg("good.jpg", 31, 23), writeJpeg("bad.jpg", 31, 23)});
        testkit::WriteBytes(program_->desktop.file("bad.jpg"), {'n', 'o', 'p', 'e'});
        const std::string tmp = program_->desktop.file("tmp");
        ::setenv("TMPDIR", tmp.c_str(), 1);
        form().imageList().selectRow(0);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        const QString shown = ui().Label11->text();
        QVERIFY(shown.endsWith(QStringLiteral("Kb")));
        form().imageList().selectRow(1);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        ::unsetenv("TMPDIR");
        QCOMPARE(program_->errors.size(), 1);
        QVERIFY(program_->errors[0].startsWith("JPEG error #53\n" + Q(program_->desktop.file("bad.jpg")) + "\n"));
        QCOMPARE(ui().Label11->text(), shown);
    }

    // The real report: the message's line keeps its full stop, and a path far
    // wider than the screen wraps instead of widening the box.
    void theErrorBoxWrapsALongPath()
    {
        std::string folder = program_->desktop.path().string();
        for (int depth = 0; depth < 12; ++depth)
            folder += "/a_rather_long_folder_name_" + std::to_string(depth);
        fs::create_directories(folder);
        testkit::WriteBytes(folder + "/broken.jpg", {'n', 'o', 'p', 'e'});
        form().setErrorReport(std::make_unique<MessageBoxErrorReport>(&form()));
        QString text;
        QSize boxSize;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            boxSize = box->size();
            box->defaultButton()->click();
        });
        form().AddImages({Q(folder + "/broken.jpg")});
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("JPEG error #53."));
        QCOMPARE(lines[1], Q(folder + "/broken.jpg"));
        QVERIFY(boxSize.isValid());
        QVERIFY2(boxSize.width() <= form().screen()->availableGeometry().width(),
                 qPrintable(QString::number(boxSize.width())));
    }

    // While a file is being resized, the window's thread takes its events: a
    // posted call runs, and the running row is drawn bold.
    void theWindowTakesEventsWhileAFileIsResized()
    {
        form().AddImages({writeJpeg("slow_held.jpg", 60, 40), writeJpeg("next.jpg", 60, 40)});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        bool handled = false;
        QMetaObject::invokeMethod(
            &form(), [&] { handled = true; }, Qt::QueuedConnection);
        QVERIFY(QTest::qWaitFor([&] { return handled; }));
        QCOMPARE(held_->waiting(), 1);
        QVERIFY(QTest::qWaitFor([&] { return rowIsBold(0); }));
        QVERIFY(!rowIsBold(1));
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Stop"));
        held_->release();
        QVERIFY(commandEnded());
        QVERIFY(completedBoxShown(2));
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Resize"));
    }

    // Files that touch a common file run one after the other in list order:
    // the second row, whose result would land where the first writes, fails
    // only once the first is done, naming it. Other files go on beside them.
    void rowsSharingAFileRunInListOrder()
    {
        const QString first = writeJpeg("held.jpg", 90, 60);
        form().AddImages({first, writeJpeg("held.jpeg", 60, 40), writeJpeg("other.jpg", 60, 40)});
        form().commands().setJobs(2);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        // "other.jpg" is done, marked grey, while the first row is held and the
        // second has not started.
        QVERIFY(holding(1));
        QVERIFY(QTest::qWaitFor([&] { return rowColour(2) == QColor(Qt::gray); }));
        std::vector<std::string> started = startedNames();
        std::sort(started.begin(), started.end());
        QCOMPARE(started, (std::vector<std::string>{"held.jpg", "other.jpg"}));
        QVERIFY(rowIsBold(0));
        QVERIFY(!rowColour(1).isValid());
        // Every file done counts, not only the unbroken run from the top.
        QTRY_COMPARE(ui().ProgressBar1->value(), 1);
        QCOMPARE(ui().ProgressBar1->maximum(), 3);
        QCOMPARE(ui().ProgressBar1->text(), QStringLiteral("1 of 3"));
        held_->release();
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors.size(), 1);
        QVERIFY2(program_->errors[0].contains("is already written by \"" + first + "\" in this batch"),
                 qPrintable(program_->errors[0]));
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("held_small.jpg"))).width, 600);
        QCOMPARE(rowNames(), QStringList{"held.jpeg"});
    }

    // Sixty rows, more than the list shows; the row `held` is named to be held.
    void addSixtyRows(int held, const std::string& holdingName)
    {
        QStringList paths;
        for (int row = 0; row < 60; ++row)
            paths << writeJpeg(row == held ? holdingName : "r" + std::to_string(row) + ".jpg", 31, 23);
        QVERIFY(form().AddImages(paths));
    }
    // Whether the list shows all of `row`.
    bool rowShown(int row)
    {
        QTreeView* view = ui().ListView1;
        return view->viewport()->rect().contains(view->visualRect(form().imageList().index(row, 0)));
    }

    // The list shows each photo's thumbnail beside its name, once made: the
    // row of a red photo has red in it on the screen.
    void theListShowsThumbnails()
    {
        Image24 red(90, 60);
        for (int y = 0; y < red.height(); ++y)
            for (int x = 0; x < red.width(); ++x) {
                std::uint8_t* pixel = red.row(y) + x * 3;
                pixel[0] = 20; // blue, green, red
                pixel[1] = 20;
                pixel[2] = 230;
            }
        const std::string path = program_->desktop.file("red.jpg");
        testkit::WriteBytes(path, JpegImageFile::EncodeToMemory(red, 95));
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        QVERIFY(form().AddImages({Q(path), writeJpeg("other.jpg", 31, 23)}));
        QTreeView* view = ui().ListView1;
        const auto rowHasRed = [&] {
            const QImage shown = view->viewport()->grab().toImage();
            const QRect row = view->visualRect(form().imageList().index(0, 0)) & shown.rect();
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x) {
                    const QColor colour = shown.pixelColor(x, y);
                    if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60)
                        return true;
                }
            return false;
        };
        QVERIFY(QTest::qWaitFor(rowHasRed));
        // The rows are tall enough for the thumbnails.
        QVERIFY(view->visualRect(form().imageList().index(0, 0)).height() >= kThumbnailSide);
    }

    // The list keeps the running row in view as the batch goes down it.
    void theListFollowsTheRunningRow()
    {
        addSixtyRows(50, "r50_held.jpg");
        form().commands().setJobs(1);
        QVERIFY(!rowShown(50));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QTRY_VERIFY(rowShown(50));
        QVERIFY(ui().ListView1->verticalScrollBar()->value() > 0);
        held_->release();
        QVERIFY(commandEnded());
    }

    // Once the user scrolls the list during a batch, the list stays where the
    // user put it, while the batch goes on past it.
    void theListStopsFollowingOnceTheUserScrolls()
    {
        addSixtyRows(1, "r1_held.jpg");
        testkit::HeldResize late({"r50.jpg"});
        const auto releaseLate = qScopeGuard([&] { late.release(); });
        form().commands().setResizeFile([&late, held = held_.get()](const ResizeJob& job) {
            return job.source.size() > 7 && job.source.substr(job.source.size() - 7) == "r50.jpg" ? late(job)
                                                                                                  : (*held)(job);
        });
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QVERIFY(QTest::qWaitFor([&] { return form().imageList().row(1).mark == RowMark::Running; }));
        QScrollBar* bar = ui().ListView1->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // A click low on the bar scrolls the list down.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() * 3 / 4));
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        held_->release();
        QVERIFY(QTest::qWaitFor([&] { return late.waiting() == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return form().imageList().row(50).mark == RowMark::Running; }));
        QCOMPARE(bar->value(), scrolled);
        QVERIFY(!rowShown(50));
        late.release();
        QVERIFY(commandEnded());
    }

    // The report names the first failure in list order, even when a later row
    // failed first; once a failure is known no later row starts, and the list stays.
    void theFirstFailureInListOrderIsReported()
    {
        const QStringList paths = {writeJpeg("first_held.jpg", 31, 23), writeJpeg("second.jpg", 31, 23),
                                   writeJpeg("third.jpg", 31, 23)};
        form().AddImages(paths);
        for (const char* name : {"first_held.jpg", "second.jpg"})
            testkit::WriteBytes(program_->desktop.file(name), {'n', 'o', 'p', 'e'});
        form().commands().setJobs(2);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QVERIFY(QTest::qWaitFor([&] { return rowColour(1) == QColor(Qt::red); }));
        QVERIFY(program_->errors.isEmpty()); // a row before it may still fail first
        held_->release();
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors,
                 QStringList{"JPEG error #53\n" + paths[0] + "\nNot a JPEG file: starts with 0x6e 0x6f"});
        std::vector<std::string> started = startedNames();
        std::sort(started.begin(), started.end());
        QCOMPARE(started, (std::vector<std::string>{"first_held.jpg", "second.jpg"}));
        QCOMPARE(form().imageList().selectedRow(), 0);
        QCOMPARE(form().imageList().count(), 3);
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QVERIFY(screen_.log.empty());
        QVERIFY(!rowColour(1).isValid());        // the marks go with the batch
        QCOMPARE(rowColour(0), QColor(Qt::red)); // but the one reported
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Resize"));
    }

    // A file that fails while an earlier one runs: the earlier one finishes
    // (its output complete), nothing after the failure starts.
    void runningFilesFinishAfterAFailure()
    {
        form().AddImages({writeJpeg("first_held.jpg", 31, 23), writeJpeg("bad.jpg", 31, 23),
                          writeJpeg("third.jpg", 31, 23), writeJpeg("fourth.jpg", 31, 23)});
        testkit::WriteBytes(program_->desktop.file("bad.jpg"), {'n', 'o', 'p', 'e'});
        form().commands().setJobs(2);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QVERIFY(QTest::qWaitFor([&] { return rowColour(1) == QColor(Qt::red); }));
        held_->release();
        QVERIFY(commandEnded());
        QCOMPARE(program_->errors.size(), 1);
        QVERIFY(program_->errors[0].contains(Q(program_->desktop.file("bad.jpg"))));
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("first_held_small.jpg"))).height,
                 400);
        QVERIFY(!fs::exists(program_->desktop.file("third_small.jpg")));
        QVERIFY(!fs::exists(program_->desktop.file("fourth_small.jpg")));
        // The row written leaves the list: a second "Resize" does not shrink it again.
        QCOMPARE(form().imageList().count(), 3);
        QCOMPARE(form().imageList().selectedRow(), 0);
        QCOMPARE(form().imageList().row(0).name, std::string("bad.jpg"));
    }

    // "Resize" reads "Stop" while the batch runs; a click stops it: the running
    // file finishes, no other starts, its row leaves the list and the others
    // stay, the bar goes back to 0.
    void stopEndsTheBatchAfterTheRunningFile()
    {
        form().AddImages(
            {writeJpeg("one_held.jpg", 60, 40), writeJpeg("two.jpg", 60, 40), writeJpeg("three.jpg", 60, 40)});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Stop"));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(form().commands().isBusy()); // until the running file is done
        held_->release();
        QVERIFY(commandEnded());

        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Resize"));
        QCOMPARE(startedNames(), std::vector<std::string>{"one_held.jpg"});
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("one_held_small.jpg"))).height, 400);
        QVERIFY(!fs::exists(program_->desktop.file("two_small.jpg")));
        QCOMPARE(rowNames(), (QStringList{"two.jpg", "three.jpg"}));
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QCOMPARE(screen_.log,
                 std::vector<std::string>{
                     "information: Resize stopped: 1 image was resized; the others are still in the list. The "
                     "images are beside each photo, named NAME_small.jpg."});
        QVERIFY(program_->errors.isEmpty());
        QVERIFY(!rowIsBold(0));
        QVERIFY(!rowColour(0).isValid());
        // A new click starts a new batch over the whole list.
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());
        QVERIFY(fs::exists(program_->desktop.file("three_small.jpg")));
        QCOMPARE(form().imageList().count(), 0);
    }

    // Closing during a batch stops it as "Stop" does, then closes; the title
    // says at once that the close was heard (asked twice, said once).
    void closingDuringABatchStopsItThenCloses()
    {
        form().AddImages({writeJpeg("one_held.jpg", 60, 40), writeJpeg("two.jpg", 60, 40)});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        form().close();
        form().close();
        QCOMPARE(form().windowTitle(), QStringLiteral("Kestrova - closing after this file"));
        QVERIFY(form().isVisible());
        held_->release();
        QVERIFY(QTest::qWaitFor([&] { return !form().isVisible(); }));
        QVERIFY(fs::exists(program_->desktop.file("one_held_small.jpg")));
        QVERIFY(!fs::exists(program_->desktop.file("two_small.jpg")));
        QCOMPARE(rowNames(), QStringList{"two.jpg"});
        QVERIFY(screen_.log.empty()); // the notice of the stop is not waited on
        QVERIFY(program_->errors.isEmpty());
    }

    // A stop in overwrite mode: the rows written leave the list, so a second
    // "Resize" cannot shrink them again; the rest stay as they were, and a
    // notice says how many were resized.
    void aStoppedBatchTakesItsWrittenRowsOffTheList()
    {
        form().AddImages({writeJpeg("one.jpg", 600, 400), writeJpeg("two_held.jpg", 600, 400),
                          writeJpeg("three.jpg", 600, 400), writeJpeg("four.jpg", 600, 400)});
        form().imageList().setTicked(3, false);
        form().commands().setJobs(1);
        clickOption("RadioButton1"); // overwrite
        clickOption("RadioButton8"); // 200
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton); // "Stop"
        held_->release();
        QVERIFY(commandEnded());

        QCOMPARE(rowNames(), (QStringList{"three.jpg", "four.jpg"}));
        QCOMPARE(screen_.log,
                 std::vector<std::string>{
                     "information: Resize stopped: 2 images were resized; the others are still in the list. The "
                     "images replaced their originals."});
        for (int row = 0; row < 2; ++row)
            QCOMPARE(form().imageList().index(row, ImageListModel::DimensionsColumn).data().toString(),
                     QStringLiteral("600 x 400"));
        QVERIFY(form().imageList().row(0).ticked);
        QVERIFY(!form().imageList().row(1).ticked);
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("one.jpg"))).height, 200);

        // Resize again: only what was left.
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());
        QCOMPARE(startedNames(), (std::vector<std::string>{"one.jpg", "two_held.jpg", "three.jpg"}));
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("four.jpg"))).height, 400);
        QCOMPARE(form().imageList().count(), 0);
    }

    // "Stop" shows at once that it was heard, while the running file finishes.
    void stopShowsAtOnceThatTheBatchIsStopping()
    {
        form().AddImages({writeJpeg("one_held.jpg", 60, 40), writeJpeg("two.jpg", 60, 40)});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QVERIFY(ui().SpeedButton1->isEnabled());
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Stopping..."));
        QVERIFY(!ui().SpeedButton1->isEnabled());
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton); // disabled: nothing happens
        QCOMPARE(held_->waiting(), 1);
        held_->release();
        QVERIFY(commandEnded());
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Resize"));
        QVERIFY(ui().SpeedButton1->isEnabled());
        QCOMPARE(startedNames(), std::vector<std::string>{"one_held.jpg"});
    }

    // A file already in the list, by its own path or another way to it, is
    // not added again: its row is selected, and a batch resizes it once.
    void aFileAlreadyListedIsSelectedNotAddedAgain()
    {
        const QString a = writeJpeg("a.jpg", 60, 40);
        const QString b = writeJpeg("b.jpg", 60, 40);
        fs::create_symlink("a.jpg", program_->desktop.file("link.jpg"));
        QStringList chosen = {a, b};
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg"}));

        chosen = {Q(program_->desktop.path().string() + "/./b.jpg"), writeJpeg("c.jpg", 60, 40)};
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(form().imageList().selectedRow(), 1);
        chosen = {Q(program_->desktop.file("link.jpg")), a};
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(form().imageList().selectedRow(), 0);
        QVERIFY(program_->errors.isEmpty());

        clickOption("RadioButton1"); // overwrite
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());
        QCOMPARE(startedNames().size(), std::size_t(3));
    }

    // While a batch runs, the ways of adding are closed, and a drop or a
    // folder that comes in anyway is reported, never dropped without a word.
    void addingIsClosedWhileABatchRuns()
    {
        form().AddImages({writeJpeg("one_held.jpg", 60, 40)});
        const QString later = writeJpeg("later.jpg", 60, 40);
        int chooserRuns = 0;
        form().setPictureChooser([&] {
            ++chooserRuns;
            return std::optional<QStringList>(QStringList{later});
        });
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));

        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(ui().SpeedButton4, Qt::LeftButton);
        QCOMPARE(chooserRuns, 0);
        QVERIFY(!program_->windows->Form3.isVisible());
        QVERIFY(!ui().Addimagefiles1->isEnabled());
        QVERIFY(!ui().Addimagesfromfolder1->isEnabled());
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(later)});
        QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!form().acceptDrops());
        // The folder browser, if left open from before, says why it adds nothing.
        QVERIFY(program_->errors.isEmpty());
        program_->windows->Form3.show();
        QTest::mouseClick(program_->windows->Form3.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(program_->errors.size(), 1);
        QVERIFY2(program_->errors[0].contains(later), qPrintable(program_->errors[0]));
        QCOMPARE(form().imageList().count(), 1);

        held_->release();
        QVERIFY(commandEnded());
        QVERIFY(ui().SpeedButton3->isEnabled() && ui().SpeedButton4->isEnabled());
        QVERIFY(ui().Addimagefiles1->isEnabled() && form().acceptDrops());
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), QStringList{"later.jpg"});
    }

    // The output mode and the suffix are settled when the batch starts: their
    // controls are closed until it ends.
    void theOutputOptionsHoldStillWhileABatchRuns()
    {
        form().AddImages({writeJpeg("a_held.jpg", 60, 40), writeJpeg("b.jpg", 60, 40)});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        clickOption("RadioButton1");
        ui().Edit1->setFocus();
        QTest::keyClicks(ui().Edit1, "-web");
        QVERIFY(ui().RadioButton2->isChecked());
        QCOMPARE(ui().Edit1->text(), QStringLiteral("_small"));
        QVERIFY(form().options().outputMode() == OutputMode::WithSuffix);
        held_->release();
        QVERIFY(commandEnded());

        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("b_small.jpg"))).height, 400);
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("b.jpg"))).height, 40);
        for (QWidget* control : std::initializer_list<QWidget*>{ui().RadioButton1, ui().RadioButton2, ui().Edit1})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        clickOption("RadioButton1");
        QVERIFY(form().options().outputMode() == OutputMode::Overwrite);
    }

    // Re-adding a folder after a run: the files named as another file's
    // result with the current suffix come in unticked, and can be ticked.
    void reAddingAFolderLeavesTheLastResultsUnticked()
    {
        fs::create_directory(program_->desktop.file("album"));
        for (const char* name : {"album/photo.jpg", "album/photo_small.jpg", "album/photo_small_small.jpg",
                                 "album/other.jpg", "album/elsewhere_small.jpg", "album/other-web.jpg"})
            writeJpeg(name, 60, 40);
        form().AddImages({writeJpeg("elsewhere.jpg", 60, 40)});
        QVERIFY(addFromFolder("album"));
        QCOMPARE(rowNames(), (QStringList{"elsewhere.jpg", "elsewhere_small.jpg", "other-web.jpg", "other.jpg",
                                          "photo.jpg", "photo_small.jpg", "photo_small_small.jpg"}));
        QStringList unticked;
        for (int row = 0; row < form().imageList().count(); ++row)
            if (!form().imageList().row(row).ticked)
                unticked << Q(form().imageList().row(row).name);
        QCOMPARE(unticked, (QStringList{"elsewhere_small.jpg", "photo_small.jpg", "photo_small_small.jpg"}));

        // The rule follows the suffix as typed.
        screen_.answers = {true};
        ui().Removeallimages1->trigger();
        ui().Edit1->clear();
        QTest::keyClicks(ui().Edit1, "-web");
        QVERIFY(addFromFolder("album"));
        unticked.clear();
        for (int row = 0; row < form().imageList().count(); ++row)
            if (!form().imageList().row(row).ticked)
                unticked << Q(form().imageList().row(row).name);
        QCOMPARE(unticked, QStringList{"other-web.jpg"});

        // An unticked row ticks as any other: Space on its row.
        QTreeView* view = ui().ListView1;
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        const int row = rowNames().indexOf("other-web.jpg");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(form().imageList().index(row, 0)).center());
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(form().imageList().row(row).ticked);
    }

    // Side by side, the rows with the most work start first, weighed by the
    // pixels the list shows as well as by bytes: two large smooth photos come
    // before two small detailed ones that take more bytes each.
    void theLargestWorkStartsFirst()
    {
        const auto write = [&](const std::string& name, int width, int height, int quality) {
            testkit::JpegFixture fixture;
            fixture.width = width;
            fixture.height = height;
            fixture.quality = quality;
            testkit::WriteBytes(program_->desktop.file(name), testkit::EncodeFixture(fixture));
            return Q(program_->desktop.file(name));
        };
        form().AddImages({write("detailed_a_held.jpg", 96, 96, 100), write("detailed_b_held.jpg", 96, 96, 100),
                          write("smooth_c_held.jpg", 400, 300, 10), write("smooth_d_held.jpg", 360, 300, 10)});
        const auto detailed = fs::file_size(program_->desktop.file("detailed_b_held.jpg"));
        const auto smooth = fs::file_size(program_->desktop.file("smooth_c_held.jpg"));
        QVERIFY2(detailed > smooth, qPrintable(QString("%1 %2").arg(detailed).arg(smooth)));
        form().commands().setJobs(2);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(2));
        std::vector<std::string> started = startedNames();
        std::sort(started.begin(), started.end());
        QCOMPARE(started, (std::vector<std::string>{"smooth_c_held.jpg", "smooth_d_held.jpg"}));
        held_->release();
        QVERIFY(commandEnded());
        QVERIFY(completedBoxShown(4));
    }

    // Saving into a folder: every ticked row goes straight into it (made as
    // needed), named with the suffix; the sources' folders get nothing.
    void aBatchIntoAFolderWritesEveryRowThere()
    {
        form().AddImages(
            {writeJpegIn("card/DCIM", "a.jpg"), writeJpegIn("phone", "b.jpeg"), writeJpegIn("phone", "c.jpg")});
        QVERIFY(chooseInAdvancedOptions(Q(program_->desktop.file("web/small")), false));
        ui().Edit1->selectAll();
        QTest::keyClicks(ui().Edit1, "_web");
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QVERIFY(completedBoxShown(3));
        const QString box = Q(screen_.log.front());
        QVERIFY2(box.endsWith(" now. The images are in " + Q(program_->desktop.file("web/small")) + "."),
                 qPrintable(box));
        QCOMPARE(namesIn("web/small"), (std::vector<std::string>{"a_web.jpg", "b_web.jpg", "c_web.jpg"}));
        QCOMPARE(namesIn("card/DCIM"), std::vector<std::string>{"a.jpg"});
        QCOMPARE(namesIn("phone"), (std::vector<std::string>{"b.jpeg", "c.jpg"}));
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("web/small/a_web.jpg"))).height, 400);
        QCOMPARE(form().imageList().count(), 0);
    }

    // Two rows whose results would share a name in the folder: one box lists
    // them and nothing is written, not even the folder.
    void aNameClashInTheFolderIsRefusedBeforeAnyFile()
    {
        const QString first = writeJpegIn("one", "x.jpg");
        const QString second = writeJpegIn("two", "x.jpg");
        form().AddImages({first, writeJpegIn("one", "y.jpg"), second});
        QVERIFY(chooseInAdvancedOptions(Q(program_->desktop.file("out")), false));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(screen_.log,
                 std::vector<std::string>{
                     "error: Some images would be saved under the same name in \"" + program_->desktop.file("out") +
                     "\", one replacing the other, so no image was resized. Untick all but one image of each "
                     "name:\nx_small.jpg: \"" +
                     first.toStdString() + "\" and \"" + second.toStdString() + "\""});
        QVERIFY(held_->started().empty());
        QVERIFY(!fs::exists(program_->desktop.file("out")));
        QCOMPARE(rowNames(), (QStringList{"x.jpg", "y.jpg", "x.jpg"}));
        QCOMPARE(ui().SpeedButton1->text(), QStringLiteral("Resize"));
    }

    // A folder that cannot be made stops the batch before any file, saying
    // so and what to do.
    void anUnwritableFolderStopsTheBatchBeforeAnyFile()
    {
        form().AddImages({writeJpeg("a.jpg", 60, 40), writeJpeg("b.jpg", 60, 40)});
        testkit::WriteBytes(program_->desktop.file("card"), {'n', 'o'});
        QVERIFY(chooseInAdvancedOptions(Q(program_->desktop.file("card/small")), false));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(screen_.log.size(), std::size_t(1));
        const std::string& shown = screen_.log.front();
        QVERIFY2(shown.rfind("error: Cannot save into the folder \"" + program_->desktop.file("card/small") +
                                 "\": it cannot be made (",
                             0) == 0,
                 shown.c_str());
        QVERIFY2(shown.find("Choose another folder under \"Advanced options\"") != std::string::npos, shown.c_str());
        QVERIFY(held_->started().empty());
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg"}));
        QVERIFY(program_->errors.isEmpty());
    }

    // Going on past failures: the good rows are written and leave the list,
    // the two bad ones stay marked with their reasons, and one box lists both.
    void goingOnWritesTheGoodRowsAndListsTheFailures()
    {
        QStringList paths;
        for (const char* name : {"a.jpg", "bad1.jpg", "b.jpg", "c.jpg", "bad2.jpg", "d.jpg"})
            paths << writeJpeg(name, 60, 40);
        form().AddImages(paths);
        for (const char* name : {"bad1.jpg", "bad2.jpg"})
            testkit::WriteBytes(program_->desktop.file(name), {'n', 'o', 'p', 'e'});
        form().commands().setJobs(2);
        QVERIFY(chooseInAdvancedOptions(std::nullopt, true));
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        const std::string reason = "JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)";
        // The box also says what was written, and where.
        QCOMPARE(screen_.log.size(), std::size_t(1));
        const QString box = Q(screen_.log.front());
        QVERIFY2(box.startsWith(Q("error: 2 images could not be resized; they stay in the list:\nbad1.jpg: " + reason +
                                  "\nbad2.jpg: " + reason + "\n\n4 images were written in under 1 s: ")),
                 qPrintable(box));
        QVERIFY2(box.endsWith(" now. The images are beside each photo, named NAME_small.jpg."), qPrintable(box));
        QVERIFY(program_->errors.isEmpty()); // no box for the first failure
        for (const char* written : {"a", "b", "c", "d"})
            QVERIFY2(fs::exists(program_->desktop.file(std::string(written) + "_small.jpg")), written);
        QCOMPARE(rowNames(), (QStringList{"bad1.jpg", "bad2.jpg"}));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(rowColour(row), QColor(Qt::red));
            QCOMPARE(rowLook(row, Qt::ToolTipRole).toString(), paths[row == 0 ? 1 : 4] + "\n" + Q(reason));
        }
        QCOMPARE(form().imageList().selectedRow(), 0);
        QCOMPARE(ui().ProgressBar1->value(), 0);
    }

    // Back on "Stop there", a failure ends the batch as it always has: the
    // first failure's own box, nothing after it started.
    void stopThereIsTheBatchAsBefore()
    {
        QVERIFY(chooseInAdvancedOptions(std::nullopt, true));
        QVERIFY(chooseInAdvancedOptions(std::nullopt, false));
        const QStringList paths = {writeJpeg("a.jpg", 60, 40), writeJpeg("bad.jpg", 60, 40),
                                   writeJpeg("c.jpg", 60, 40)};
        form().AddImages(paths);
        testkit::WriteBytes(program_->desktop.file("bad.jpg"), {'n', 'o', 'p', 'e'});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors,
                 QStringList{"JPEG error #53\n" + paths[1] + "\nNot a JPEG file: starts with 0x6e 0x6f"});
        QVERIFY(screen_.log.empty());
        QCOMPARE(rowNames(), (QStringList{"bad.jpg", "c.jpg"}));
        QCOMPARE(rowLook(0, Qt::ToolTipRole).toString(), paths[1]);
        QVERIFY(!fs::exists(program_->desktop.file("c_small.jpg")));
    }

    // A failure that stops the batch comes in one box, which also names the
    // files written with a warning before it: no second box follows.
    void aStoppingFailureIsOneBoxWithTheWarnings()
    {
        const QStringList paths = {writeJpeg("cut.jpg", 60, 40), writeJpeg("bad.jpg", 60, 40)};
        form().AddImages(paths);
        const std::vector<std::uint8_t> whole = testkit::ReadBytes(program_->desktop.file("cut.jpg"));
        testkit::WriteBytes(program_->desktop.file("cut.jpg"),
                            {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4)});
        testkit::WriteBytes(program_->desktop.file("bad.jpg"), {'n', 'o', 'p', 'e'});
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors,
                 QStringList{"JPEG error #53\n" + paths[1] +
                             "\nNot a JPEG file: starts with 0x6e 0x6f\n\nWritten with a warning:\ncut.jpg: the file "
                             "is damaged (Premature end of JPEG file): the result may show a grey or smeared area"});
        QVERIFY(screen_.log.empty());
        QCOMPARE(rowNames(), QStringList{"bad.jpg"});
    }

    // A file gone since it was listed: its box names it once, in the message.
    void aGoneFileIsNamedOnceInItsBox()
    {
        const QString gone = writeJpeg("bad-gone.jpg", 60, 40);
        form().AddImages({gone});
        fs::remove(gone.toStdString());
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(program_->errors,
                 QStringList{"Cannot open file \"" + gone + "\". " +
                             Q(std::make_error_code(std::errc::no_such_file_or_directory).message())});
        QVERIFY(screen_.log.empty());
    }

    // An original kept for being smaller than its result ("Keep the original
    // if it is smaller") is counted as kept, not as written.
    void aKeptOriginalIsCountedAsKept()
    {
        form().AddImages({writeJpeg("tiny.jpg", 60, 40), writeJpeg("large.jpg", 900, 600)});
        TForm2& advanced = program_->windows->Form2;
        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&advanced));
        QCheckBox* keep = advanced.ui().CheckBox4;
        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(6, keep->height() / 2));
        QVERIFY(form().options().choices().neverBigger);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());

        QCOMPARE(screen_.log.size(), std::size_t(1));
        const QString box = Q(screen_.log.front());
        QVERIFY2(box.startsWith("information: Resize operation completed\n\n1 image was written in under 1 s: "),
                 qPrintable(box));
        QVERIFY2(box.endsWith(" now. 1 original was kept as it was, being the smaller. The images are beside each "
                              "photo, named NAME_small.jpg."),
                 qPrintable(box));
    }

    // A batch keeps the options of its start: while it runs, the option
    // controls of both windows hold still (the list does not), so a click on
    // "200" changes no file of it; once it ends they answer again, each
    // number still only with its own choice.
    void aBatchKeepsTheOptionsOfItsStart()
    {
        QStringList paths{writeJpeg("a_held.jpg", 60, 40)};
        for (int copy = 0; copy < 4; ++copy)
            paths << writeJpeg("copy" + std::to_string(copy) + ".jpg", 60, 40);
        QVERIFY(form().AddImages(paths));
        form().commands().setJobs(1);
        Ui::TForm2& advanced = program_->windows->Form2.ui();
        const std::initializer_list<QWidget*> options = {ui().RadioButton8,
                                                         ui().RadioButton9,
                                                         ui().RadioButton3,
                                                         ui().RadioButton7,
                                                         ui().RadioButton1,
                                                         ui().RadioButton2,
                                                         ui().Edit1,
                                                         advanced.SpinEdit1,
                                                         advanced.TrackBar1,
                                                         advanced.RadioButton2,
                                                         advanced.CheckBox2,
                                                         advanced.RadioButton11,
                                                         advanced.RadioButton14,
                                                         advanced.RadioButton17,
                                                         advanced.CheckBox3,
                                                         advanced.CheckBox5,
                                                         advanced.CheckBox6,
                                                         advanced.CheckBox7,
                                                         advanced.ComboBox2,
                                                         advanced.PresetComboBox,
                                                         advanced.SaveIntoFolderCheckBox,
                                                         advanced.GoOnAfterFailureButton};

        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        for (QWidget* control : options)
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(ui().ListView1->isEnabled());
        clickOption("RadioButton8"); // 200
        QCOMPARE(checkedOptionButtons(), (QStringList{"RadioButton9", "RadioButton5", "RadioButton2"}));
        held_->release();
        QVERIFY(commandEnded());

        QVERIFY(completedBoxShown(5));
        for (const QString& path : paths) {
            const std::string result = fs::path(path.toStdString()).replace_extension().string() + "_small.jpg";
            const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes(result));
            QCOMPARE(facts.height, 400);
        }
        for (QWidget* control : options)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!advanced.SpinBox1->isEnabled()); // the box's numbers wait for their choice
        QVERIFY(!advanced.SpinBox3->isEnabled());
        clickOption("RadioButton8");
        QCOMPARE(form().options().newimagesize(), 200);
    }

    // The line beside "Resize" follows each option as a person changes it,
    // and during a batch says the batch's own options, which nothing changes.
    void theSummaryLineSaysWhatResizeWillDo()
    {
        const auto line = [this] { return ui().SummaryLabel->text(); };
        QCOMPARE(line(), QString("Shorter side 400 px \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg"));
        clickOption("RadioButton8"); // 200
        QCOMPARE(line(), QString("Shorter side 200 px \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg"));
        clickOption("RadioButton6"); // High
        ui().Edit1->selectAll();
        QTest::keyClicks(ui().Edit1, "-web");
        QCOMPARE(line(), QString("Shorter side 200 px \u00b7 quality 100 \u00b7 beside each photo as NAME-web.jpg"));
        clickOption("RadioButton1"); // overwrite
        QCOMPARE(line(), QString("Shorter side 200 px \u00b7 quality 100 \u00b7 overwrites the originals"));
        clickOption("RadioButton2");

        form().AddImages({writeJpeg("a_held.jpg", 60, 40)});
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        const QString during = line();
        QCOMPARE(during, QString("Shorter side 200 px \u00b7 quality 100 \u00b7 beside each photo as NAME-web.jpg"));
        clickOption("RadioButton9"); // 400, while the batch holds its options
        clickOption("RadioButton3");
        QCOMPARE(line(), during);
        held_->release();
        QVERIFY(commandEnded());
        QCOMPARE(testkit::ReadJpegFacts(testkit::ReadBytes(program_->desktop.file("a_held-web.jpg"))).height, 200);
        clickOption("RadioButton9");
        QCOMPARE(line(), QString("Shorter side 400 px \u00b7 quality 100 \u00b7 beside each photo as NAME-web.jpg"));
    }

    // A rule of the advanced options in force over a group of the main window:
    // the group's title names it, its buttons are set aside (a click on them
    // changes nothing) until the rule is off again.
    void theGroupsNameTheAdvancedRuleInForce()
    {
        TForm2& advanced = program_->windows->Form2;
        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&advanced));
        const auto click = [](QAbstractButton* button) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        };
        QCOMPARE(ui().Label4->text(), QStringLiteral("Maximum Width/Height"));
        click(advanced.ui().RadioButton18); // a percentage
        QCOMPARE(ui().Label4->text(), QStringLiteral("Percentage 50 % (advanced options)"));
        QVERIFY(!ui().RadioButton8->isEnabled());
        clickOption("RadioButton8");
        QCOMPARE(form().options().sizeChoice(), SizeChoice::Size400);
        QVERIFY(ui().Label4->width() >= ui().Label4->sizeHint().width()); // not cut

        QCOMPARE(ui().Label5->text(), QStringLiteral("Image Quality"));
        click(advanced.ui().CheckBox6); // the quality chosen per photo
        QCOMPARE(ui().Label5->text(), QStringLiteral("Quality chosen per photo (auto)"));
        QVERIFY(!ui().RadioButton3->isEnabled());
        click(advanced.ui().CheckBox6);
        click(advanced.ui().CheckBox5); // at most so many KB
        QCOMPARE(ui().Label5->text(), QStringLiteral("Quality chosen to fit 500 KB"));
        QVERIFY(ui().RadioButton3->isEnabled()); // the search for the size starts at the chosen quality

        const QString folder = QStringLiteral("/srv/web"); // chosen, not yet made
        advanced.setFolderChooser([folder](const QString&) { return std::optional<QString>(folder); });
        click(advanced.ui().SaveIntoFolderCheckBox);
        QCOMPARE(ui().Label8->text(), "Saved into " + folder);
        QCOMPARE(ui().SummaryLabel->text(), "Percentage 50 % \u00b7 at most 500 KB \u00b7 into " + folder);

        click(advanced.ui().RadioButton13); // the shorter side again
        QCOMPARE(ui().Label4->text(), QStringLiteral("Maximum Width/Height"));
        QVERIFY(ui().RadioButton8->isEnabled());
        click(advanced.ui().SaveIntoFolderCheckBox);
        QCOMPARE(ui().Label8->text(), QStringLiteral("Save new image as"));
    }

    // Where the files go and what a failure does hold still while a batch runs.
    void theAdvancedBatchChoicesHoldStillWhileABatchRuns()
    {
        form().AddImages({writeJpeg("a_held.jpg", 60, 40)});
        TForm2& advanced = program_->windows->Form2;
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(holding(1));
        QVERIFY(!advanced.ui().SaveIntoFolderCheckBox->isEnabled());
        QVERIFY(!advanced.ui().ChooseFolderButton->isEnabled());
        QVERIFY(!advanced.ui().GoOnAfterFailureButton->isEnabled());
        held_->release();
        QVERIFY(commandEnded());
        QVERIFY(advanced.ui().SaveIntoFolderCheckBox->isEnabled());
        QVERIFY(advanced.ui().GoOnAfterFailureButton->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "unit1_test.moc"
