// The main window's controls and keys: its defaults and places, the option
// buttons and the model behind them, the keyboard, the menu and the sponsor line.
#include "ui/unit1_fixture.h"

// Drives the main window through clicks and key presses and checks what it shows against what its
// option model reports. A fixture supplies a running program. The tests reach its window through
// form() and ui(), its other windows through program_, and the log of message boxes through
// screen_. A click on an option button goes from the widget to the model, and the tests read it
// back as ResizeOptions or as the set of buttons drawn selected. Functions ending in _data fill
// the rows for the test of the same name. The keyboard tests activate the window before they send
// keys.
class MainWindowControlsTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the other slots.
    void initTestCase() { prepareApplication(); }
    // Runs before each test function and again before each data row, so a row can count on the
    // defaults. For example, the row that leaves the size at 450 is followed by one that expects
    // 400.
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    // Checks the defaults twice, first as the widgets show them and then as the model reports
    // them, so a form whose drawn selection differs from its model fails here.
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
        // The three selected buttons and the suffix box come together in one value: RadioButton9
        // gives 400, RadioButton5 gives quality 80, RadioButton2 gives WithSuffix and Edit1 gives
        // the suffix.
        const ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, 400);
        QCOMPARE(options.quality, 80);
        QVERIFY(options.mode == OutputMode::WithSuffix);
        QCOMPARE(options.suffix, std::string("_small"));
    }

    void everyControlIsInPlaceWithItsText()
    {
        // Each entry is an object name, its text and its x, y, width and height. Places count from
        // the control's parent, so the size and quality buttons start again at y 0 inside Panel3
        // and Panel2: RadioButton8 at (16, 0) in Panel3 at (16, 48) stands at (32, 48) in the
        // window. The text of SummaryLabel is built from the default options, so changing a
        // default changes this entry too.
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

    // Flattens the menu into one list of strings, with "-" for a separator and "name=text" for an
    // item, so a single comparison covers the order, the names, the texts and the places of the
    // separators.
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

    // Changes one option in each group, by program click, by mouse and by typing, and then reads
    // all of them from the model at once.
    void optionControlsReachTheModel()
    {
        ui().RadioButton8->click();
        QTest::mouseClick(ui().RadioButton6, Qt::LeftButton);
        ui().RadioButton1->click();
        // Typed keys are added to what the box already holds, so the default "_small" has to go
        // first for the suffix to come out as exactly "-web".
        ui().Edit1->clear();
        QTest::keyClicks(ui().Edit1, "-web");
        // The suffix is reported even though the mode is Overwrite: choosing to overwrite doesn't
        // empty or reset it.
        ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, 200);
        QCOMPARE(options.quality, 100);
        QVERIFY(options.mode == OutputMode::Overwrite);
        QCOMPARE(options.suffix, std::string("-web"));
        // The groups are independent: choosing a size left the others alone.
        QVERIFY(ui().RadioButton6->isChecked() && ui().RadioButton1->isChecked() && ui().RadioButton8->isChecked());

        // Form2 is hidden after each check that it opened; otherwise it would still be visible and
        // the next check would pass without proving anything.
        QVERIFY(!program_->windows->Form2.isVisible());
        ui().RadioButton12->click();
        QVERIFY(program_->windows->Form2.isVisible());
        program_->windows->Form2.hide();
        // The custom size button opens Form2 when it becomes the choice, not on every click, so a
        // second click must leave the hidden window hidden.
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
        // "before" is clicked first, so that the click on "button" is a real change even when
        // "button" is its group's default. Both must belong to the same group: a "before" from
        // another group would leave its own selection behind and spoil the comparison of the
        // buttons. The last three columns are the values expected after both clicks.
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
        // Slider 20 gives quality 80, the same as "Normal", so the numbers can't tell these two
        // buttons apart. In this row only the comparison of the selected buttons shows that the
        // click took effect.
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
        // Must be read before the first click, since the expected selection is built from it.
        const QStringList defaults = checkedOptionButtons();
        clickOption(before);
        clickOption(button);
        const ResizeOptions options = form().options().CurrentResizeOptions();
        QCOMPARE(options.size, size);
        QCOMPARE(options.quality, quality);
        QCOMPARE(options.mode == OutputMode::Overwrite, overwrite);
        // The clicked button replaced its group's default and nothing else.
        QStringList expected = defaults;
        // Puts the clicked button in the place of its own group's default. For "600 after 200" the
        // list RadioButton9, RadioButton5, RadioButton2 becomes RadioButton10, RadioButton5,
        // RadioButton2; the button clicked before must have left no trace.
        for (QString& shown : expected)
            if (groupOf(shown) == groupOf(button))
                shown = button;
        QCOMPARE(checkedOptionButtons(), expected);
    }

    // Any run of clicks, repeated clicks on the selected button included,
    // leaves one button of each group drawn selected, and it is the model's.
    void optionGroupsStayExclusiveUnderClicks()
    {
        // The repeats are deliberate: RadioButton1, RadioButton2, RadioButton3 and RadioButton9
        // are each clicked twice in a row at some point, which must not clear the selection. The
        // last click in each group decides the end state: RadioButton9, RadioButton4 and
        // RadioButton2.
        const QStringList clicks = {"RadioButton1", "RadioButton1", "RadioButton8",  "RadioButton2", "RadioButton2",
                                    "RadioButton6", "RadioButton1", "RadioButton3",  "RadioButton3", "RadioButton10",
                                    "RadioButton2", "RadioButton1", "RadioButton12", "RadioButton7", "RadioButton5",
                                    "RadioButton9", "RadioButton9", "RadioButton1",  "RadioButton4", "RadioButton2"};
        for (const QString& name : clicks) {
            clickOption(name);
            const QStringList shown = checkedOptionButtons();
            // A failed comparison leaves the function, so this also guards the three index
            // accesses that follow.
            QCOMPARE(shown.size(), 3);
            QCOMPARE(groupOf(shown[0]), 0);
            QCOMPARE(groupOf(shown[1]), 1);
            QCOMPARE(groupOf(shown[2]), 2);
            const ResizeOptionModel& model = form().options();
            // The model's choice is compared by number with the button's position in the list. The
            // order of kSizeButtons, and of kQualityButtons for the quality, therefore has to
            // follow the order of the enum values.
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
        // Two groups are moved off their defaults, which shows that Tab stops at the selected
        // button of a group and not at a fixed one. Choosing RadioButton7 opens Form2, so it is
        // hidden before the main window is activated.
        clickOption("RadioButton1");
        clickOption("RadioButton7");
        program_->windows->Form2.hide();
        form().activateWindow();
        // Without an active window QApplication::focusWidget() can be null, and the loops below
        // use its result directly.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Starting from the last stop makes the first Tab prove the wrap round to the first group.
        ui().ListView1->setFocus(Qt::TabFocusReason);
        const QStringList order = {"RadioButton9", "RadioButton7", "RadioButton1", "Edit1",        "SpeedButton6",
                                   "SpeedButton5", "SpeedButton1", "SpeedButton3", "SpeedButton4", "ListView1"};
        QStringList visited;
        for (int step = 0; step < order.size(); ++step) {
            // Each key goes to whatever has the focus now, so every step continues from where the
            // one before ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
        QStringList back;
        for (int step = 0; step < order.size(); ++step) {
            // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        // The forward round ended on ListView1, so going back meets SpeedButton4 first and comes
        // to ListView1 last. The reversed order therefore skips its first entry, ListView1, and
        // gets it again at the end.
        QStringList reversed(order.rbegin() + 1, order.rend());
        reversed << "ListView1";
        QCOMPARE(back, reversed);
    }

    // Inside a group the arrow keys move the selection, and the model follows.
    void arrowKeysMoveWithinAGroup()
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Starts on the button that is already selected, so Up has to move both the focus and the
        // selection, here from RadioButton2 to RadioButton1, while the other two groups stay as
        // they were.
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
        // Return is the main key and Enter the one on the keypad; Qt gives them different codes,
        // so each needs a row. The codes are stored as int, and QFETCH must name that same type.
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
        // Stands in for the file dialog: it counts its runs and returns an empty optional, so no
        // files are chosen. The count must be exactly 1, which also rules out a key acting on both
        // its press and its release.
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
        // Item views take mouse events on their viewport, and visualRect() gives places in its
        // coordinates. The click lands in the second column of the second row, so it also shows
        // that a click outside the name column selects the row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(form().imageList().index(1, 1)).center());
        QCOMPARE(form().imageList().selectedRow(), 1);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "c.jpg"}));
        // An empty log means that the removal brought up no message box.
        QCOMPARE(screen_.log, std::vector<std::string>());
    }

    void sponsorLineOpensTheSponsorLink()
    {
        QVERIFY(ui().Label3->text().startsWith("This software has been provided free to you by "));
        QVERIFY(ui().Label3->text().endsWith(" - Click HERE to discover how to make a full time passive income"));
        QUrl opened;
        // Captures the link instead of opening it, so the test can look at its parts.
        form().setLinkOpener([&](const QUrl& link) { opened = link; });
        QTest::mouseClick(ui().Label3, Qt::LeftButton);
        QCOMPARE(opened.path() + "?" + opened.query(), QStringLiteral("/affiliates/idevaffiliate.php?id=101"));
        // The host isn't compared with a fixed text; it only has to be present and be the one the
        // label shows, so the line and its link can't name different sites.
        QVERIFY(!opened.host().isEmpty());
        QVERIFY(ui().Label3->text().contains(opened.host()));
    }
};

// Supplies main(), which creates the application object and runs the private slots above. Because
// the Q_OBJECT class is defined in a .cpp file, its generated moc code is included after it, where
// the class is fully known.
QTEST_MAIN(MainWindowControlsTest)
#include "unit1_controls_test.moc"
