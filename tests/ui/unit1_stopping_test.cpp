// Stopping a batch from the main window: "Stop", and closing the window while
// a batch runs.
#include "ui/unit1_fixture.h"

class MainWindowStoppingTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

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
};

QTEST_MAIN(MainWindowStoppingTest)
#include "unit1_stopping_test.moc"
