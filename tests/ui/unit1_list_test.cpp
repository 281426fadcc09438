// The main window's list: how its rows look, what they say on hover, and how
// it follows a batch's running row.
#include "ui/unit1_fixture.h"

class MainWindowListTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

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

    // Hovering a row shows its file's whole path, in any column: rows of one
    // name from two folders tell their folders apart.
    void hoveringARowShowsItsPath()
    {
        const QString path = writeJpeg("a_photograph_with_a_name_far_longer_than_the_name_column_can_show.jpg", 19, 11);
        const QString other =
            writeJpegIn("other", "a_photograph_with_a_name_far_longer_than_the_name_column_can_show.jpg");
        form().AddImages({path, other});
        QCOMPARE(other, Q(program_->desktop.file("other")) +
                            "/a_photograph_with_a_name_far_longer_than_the_name_column_can_show.jpg");
        QTreeView* view = ui().ListView1;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const QPoint at = view->visualRect(form().imageList().index(row, column)).center();
                QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
                QApplication::sendEvent(view->viewport(), &hover);
                QCOMPARE(QToolTip::text(), row == 0 ? path : other);
                QToolTip::hideText();
            }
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
};

QTEST_MAIN(MainWindowListTest)
#include "unit1_list_test.moc"
