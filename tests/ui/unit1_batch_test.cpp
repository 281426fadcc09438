// The main window's batch and preview: "Resize" and "Calculate" end to end,
// the order of the work, and the options a batch keeps from its start.
#include "ui/unit1_fixture.h"

class MainWindowBatchTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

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
        QCOMPARE(ui().Label11->text(), Q(KbTextRoundedDown(fs::file_size(tmp + "/tmpImage.jpg"))));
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
        testkit::ClickMark(advanced.RadioButton14); // the longer side: 400 -> 267 x 400
        testkit::ClickMark(advanced.CheckBox5);     // at most 500 KB: the quality is chosen
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        const std::string preview = tmp + "/tmpImage.jpg";
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(testkit::ReadBytes(preview));
        QCOMPARE(facts.height, 400);
        const QStringList lines = ui().Label11->text().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(Q(KbTextRoundedDown(fs::file_size(preview))) + ", quality "),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("%1 x %2").arg(facts.width).arg(facts.height));
        QVERIFY(ui().Label11->height() > 13);
        QVERIFY(ui().Label11->width() >= ui().Label11->fontMetrics().horizontalAdvance(lines[0]));
        QVERIFY(!ui().Label11->geometry().intersects(ui().SpeedButton1->geometry()));

        testkit::ClickMark(advanced.CheckBox5);
        testkit::ClickMark(advanced.RadioButton13);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        ::unsetenv("TMPDIR");
        QCOMPARE(ui().Label11->text(), Q(KbTextRoundedDown(fs::file_size(preview))));
        QCOMPARE(ui().Label11->geometry(), QRect(144, 330, 89, 13));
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
        QVERIFY(openAdvancedPage(advanced.ui().SizePage));
        QCheckBox* keep = advanced.ui().CheckBox4;
        testkit::ClickMark(keep);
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
        QVERIFY(openAdvancedPage(advanced.ui().SizePage));
        QCOMPARE(ui().Label4->text(), QStringLiteral("Maximum Width/Height"));
        testkit::ClickMark(advanced.ui().RadioButton18); // a percentage
        QCOMPARE(ui().Label4->text(), QStringLiteral("Percentage 50 % (advanced options)"));
        QVERIFY(!ui().RadioButton8->isEnabled());
        clickOption("RadioButton8");
        QCOMPARE(form().options().sizeChoice(), SizeChoice::Size400);
        QVERIFY(ui().Label4->width() >= ui().Label4->sizeHint().width()); // not cut

        QCOMPARE(ui().Label5->text(), QStringLiteral("Image Quality"));
        QVERIFY(openAdvancedPage(advanced.ui().QualityPage));
        testkit::ClickMark(advanced.ui().CheckBox6); // the quality chosen per photo
        QCOMPARE(ui().Label5->text(), QStringLiteral("Quality chosen per photo (auto)"));
        QVERIFY(!ui().RadioButton3->isEnabled());
        testkit::ClickMark(advanced.ui().CheckBox6);
        testkit::ClickMark(advanced.ui().CheckBox5); // at most so many KB
        QCOMPARE(ui().Label5->text(), QStringLiteral("Quality chosen to fit 500 KB"));
        QVERIFY(!ui().RadioButton3->isEnabled()); // the limit chooses: the highest quality that fits

        const QString folder = QStringLiteral("/srv/web"); // chosen, not yet made
        advanced.setFolderChooser([folder](const QString&) { return std::optional<QString>(folder); });
        QVERIFY(openAdvancedPage(advanced.ui().SavingPage));
        testkit::ClickMark(advanced.ui().SaveIntoFolderCheckBox);
        QCOMPARE(ui().Label8->text(), "Saved into " + folder);
        QCOMPARE(ui().SummaryLabel->text(), "Percentage 50 % \u00b7 at most 500 KB \u00b7 into " + folder);

        QVERIFY(openAdvancedPage(advanced.ui().SizePage));
        testkit::ClickMark(advanced.ui().RadioButton13); // the shorter side again
        QCOMPARE(ui().Label4->text(), QStringLiteral("Maximum Width/Height"));
        QVERIFY(ui().RadioButton8->isEnabled());
        QVERIFY(openAdvancedPage(advanced.ui().SavingPage));
        testkit::ClickMark(advanced.ui().SaveIntoFolderCheckBox);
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

QTEST_MAIN(MainWindowBatchTest)
#include "unit1_batch_test.moc"
