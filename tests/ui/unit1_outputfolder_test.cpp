// A batch into the output folder of the advanced options, and what a batch
// does when a photo fails: stop there, or skip it and go on.
#include "ui/unit1_fixture.h"

class MainWindowOutputFolderTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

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

    // Back on "Stop there", a failure ends the batch: the first failure's own
    // box, nothing after it started.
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
};

QTEST_MAIN(MainWindowOutputFolderTest)
#include "unit1_outputfolder_test.moc"
