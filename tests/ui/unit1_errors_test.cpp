// How the main window reports failures: the error report and its guard, a
// failed batch or preview, and which failure of a batch is told.
#include "ui/unit1_fixture.h"

class MainWindowErrorsTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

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
};

QTEST_MAIN(MainWindowErrorsTest)
#include "unit1_errors_test.moc"
