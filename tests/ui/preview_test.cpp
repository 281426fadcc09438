// The preview window, driven as a user would on Qt's offscreen platform.
#include "app/startup.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/rules/photoinfo.h"
#include "support/fixtures.h"
#include "support/held_resize.h"
#include "support/jpegdecode.h"
#include "support/recorded_screen.h"
#include "ui/pictureview.h"
#include "ui/previewwindow.h"
#include "ui/program_fixture.h"
#include "ui_Preview.h"
#include "ui_Unit1.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace kestrova;
using testkit::ClickMark;
using testkit::ProgramFixture;
using testkit::Q;
namespace fs = std::filesystem;

class PreviewWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program_;
    testkit::RecordedScreen screen_;
    // Files named "...held.jpg" wait on their worker until released.
    std::unique_ptr<testkit::HeldResize> held_;
    std::string tmp_;

    TForm1& form() { return program_->windows->Form1; }
    Ui::TForm1& ui() { return form().ui(); }
    PreviewWindow& preview() { return program_->windows->Preview; }
    std::string previewFile() const { return tmp_ + "/tmpImage.jpg"; }

    // A photo stored sideways (turned by its EXIF orientation 6): the viewer
    // shows it as `height` x `width`.
    QString writeSidewaysPhoto(const std::string& name, int width, int height)
    {
        JpegExtras extras;
        extras.segments.push_back({0xE1, OrientationOnlyExif(6)});
        testkit::WriteBytes(program_->desktop.file(name),
                            JpegImageFile::EncodeToMemory(testkit::PatternImage(width, height), 90, extras));
        return Q(program_->desktop.file(name));
    }
    void clickRow(int row)
    {
        QTreeView* view = ui().ListView1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(form().imageList().index(row, 1)).center());
    }
    bool commandEnded()
    {
        return QTest::qWaitFor([this] { return !form().commands().isBusy(); });
    }
    // Adds `photos`, selects the first and opens the preview by "Calculate".
    bool previewOfFirstRow(const QStringList& photos)
    {
        form().AddImages(photos);
        clickRow(0);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        return commandEnded() && QTest::qWaitFor([this] { return preview().isVisible(); });
    }
    // The preview file as a viewer shows it, as Qt holds pictures.
    QImage previewFileUpright()
    {
        const std::vector<std::uint8_t> bytes = testkit::ReadBytes(previewFile());
        JpegImageFile file;
        file.LoadFromMemory(bytes);
        return ToQImage(TurnedUpright(testkit::ReferenceDecode(bytes), ReadPhotoInfo(file).orientation));
    }

private slots:
    void init()
    {
        program_ = std::make_unique<ProgramFixture>();
        form().setMessageBoxes(screen_);
        held_ = std::make_unique<testkit::HeldResize>(std::vector<std::string>{"held.jpg"});
        form().commands().setResizeFile([held = held_.get()](const ResizeJob& job) { return (*held)(job); });
        tmp_ = program_->desktop.file("tmp");
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }

    void cleanup()
    {
        held_->release(); // a held file must not keep the window from closing
        program_.reset();
        ::unsetenv("TMPDIR");
    }

    // "Calculate" opens the window on the picture of the file it wrote, upright,
    // at 100%; Space shows the original in its place, F fits, Escape closes.
    void calculateShowsThePictureWritten()
    {
        form().AddImages({writeSidewaysPhoto("sideways.jpg", 301, 203)});
        clickRow(0);
        QVERIFY(!preview().isVisible());
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        QTRY_VERIFY(preview().isVisible());

        const QImage written = previewFileUpright();
        QCOMPARE(written.size(), QSize(400, 593)); // 593 x 400 stored, turned a quarter
        QCOMPARE(preview().shownImage(), written);
        QCOMPARE(preview().originalImage().size(), written.size());
        QCOMPARE(ui().Label11->text(), Q(KbTextRoundedDown(fs::file_size(previewFile()))));
        const QString info = preview().ui().InfoLabel->text();
        QVERIFY2(info.contains(QStringLiteral("sideways.jpg")) && info.contains(QStringLiteral("400 x 593")) &&
                     info.contains(QStringLiteral("quality 80,")) &&
                     info.contains(QStringLiteral("(%L1 bytes)").arg(qulonglong(fs::file_size(previewFile())))),
                 qPrintable(info));
        PictureView* picture = preview().ui().Picture;
        QVERIFY(!picture->fitted());
        QCOMPARE(picture->pictureRect().size(), written.size());

        QTest::keyClick(&preview(), Qt::Key_Space);
        QCOMPARE(preview().shownImage(), preview().originalImage());
        QTest::mouseClick(preview().ui().OriginalButton, Qt::LeftButton);
        QCOMPARE(preview().shownImage(), written);

        QTest::keyClick(&preview(), Qt::Key_F);
        QVERIFY(picture->fitted());
        QVERIFY(picture->pictureRect().height() <= picture->height());
        QTest::mouseClick(preview().ui().ActualSizeButton, Qt::LeftButton);
        QVERIFY(!picture->fitted());

        QTest::keyClick(&preview(), Qt::Key_Escape);
        QVERIFY(!preview().isVisible());
        QVERIFY(screen_.log.empty());
    }

    // "Original" (Space) and back keep the picture where it is, however the
    // caption above it wraps, so that the two can be compared by blinking.
    void thePictureStaysInPlaceBetweenTheViews_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {330, 480, 640, 900})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }

    void thePictureStaysInPlaceBetweenTheViews()
    {
        QFETCH(int, width);
        QVERIFY(previewOfFirstRow({program_->writeJpeg("a_photo_with_a_rather_long_name.jpg", 600, 400)}));
        preview().resize(width, 500);
        PictureView* picture = preview().ui().Picture;
        const auto pictureAt = [&] {
            QCoreApplication::sendPostedEvents(); // the layout follows the caption
            return picture->mapTo(&preview(), picture->pictureRect().topLeft());
        };
        const QPoint result = pictureAt();
        QTest::keyClick(&preview(), Qt::Key_Space);
        QCOMPARE(preview().shownImage(), preview().originalImage());
        QCOMPARE(pictureAt(), result);
        QTest::keyClick(&preview(), Qt::Key_Space);
        QCOMPARE(pictureAt(), result);
        // The caption is whole in both views.
        QLabel* caption = preview().ui().InfoLabel;
        for (int view = 0; view < 2; ++view) {
            QVERIFY(caption->heightForWidth(caption->width()) <= caption->height());
            QTest::keyClick(&preview(), Qt::Key_Space);
        }
    }

    // While the window is open, another row and every option change make the
    // preview again in the background; a flood of changes runs only the one
    // running and the newest, and only the newest is shown. The list is not
    // locked meanwhile.
    void aFloodOfChangesEndsOnTheNewest()
    {
        QVERIFY(previewOfFirstRow(
            {program_->writeJpeg("first.jpg", 90, 70), program_->writeJpeg("second_held.jpg", 97, 61)}));
        QSignalSpy shown(&preview(), &PreviewWindow::pictureShown);

        clickRow(1); // held on its worker
        QVERIFY(QTest::qWaitFor([&] { return held_->waiting() == 1; }));
        for (QRadioButton* button :
             {ui().RadioButton3, ui().RadioButton6, ui().RadioButton4, ui().RadioButton10, ui().RadioButton6})
            ClickMark(button);
        QVERIFY(ui().RadioButton6->isChecked() && ui().RadioButton10->isChecked());
        // Nothing waits for the preview: the list takes changes, a batch may start.
        QVERIFY(!form().commands().isBusy());
        QVERIFY(!form().imageList().rowsLocked());
        QCOMPARE(shown.count(), 0);

        held_->release();
        QTRY_VERIFY(preview().ui().InfoLabel->text().contains(QStringLiteral("quality 100,")));
        QVERIFY(QTest::qWaitFor([&] { return held_->started().size() == 3; }));
        const std::vector<std::string> started = held_->started();
        QCOMPARE(std::count_if(started.begin(), started.end(),
                               [](const std::string& path) { return path.find("second_held") != std::string::npos; }),
                 2);
        QCOMPARE(shown.count(), 1);
        const QImage written = previewFileUpright();
        QCOMPARE(written.size(), QSize(954, 600)); // 97 x 61 at 600: the newest size
        QCOMPARE(preview().shownImage(), written);
        QCOMPARE(ui().Label11->text(), Q(KbTextRoundedDown(fs::file_size(previewFile()))));
        QVERIFY(screen_.log.empty());
    }

    // "Calculate" pressed while a refresh runs waits for it on the preview's
    // worker, then ends as always; the refresh's outcome is not shown.
    void calculateDuringARefreshEndsAsAlways()
    {
        QVERIFY(previewOfFirstRow(
            {program_->writeJpeg("first.jpg", 90, 70), program_->writeJpeg("second_held.jpg", 97, 61)}));
        QSignalSpy shown(&preview(), &PreviewWindow::pictureShown);

        clickRow(1); // the refresh is held on its worker
        QVERIFY(QTest::qWaitFor([&] { return held_->waiting() == 1; }));
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(form().commands().isBusy());
        QCOMPARE(ui().Label11->text(), QStringLiteral("Calculating"));
        QVERIFY(form().imageList().rowsLocked());

        held_->release();
        QVERIFY(commandEnded());
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(held_->started().size(), std::size_t(3));
        QCOMPARE(ui().Label11->text(), Q(KbTextRoundedDown(fs::file_size(previewFile()))));
        QCOMPARE(preview().shownImage(), previewFileUpright());
        QVERIFY(!form().imageList().rowsLocked());
        QVERIFY(screen_.log.empty());
    }

    // A file that fails in the background says so in the window, not in a box.
    void aFailedRefreshIsSaidInTheWindow()
    {
        form().AddImages({program_->writeJpeg("good.jpg", 31, 23), program_->writeJpeg("bad.jpg", 31, 23)});
        testkit::WriteBytes(program_->desktop.file("bad.jpg"), {'n', 'o', 'p', 'e'});
        clickRow(0);
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QVERIFY(commandEnded());
        QTRY_VERIFY(preview().isVisible());
        const QString label = ui().Label11->text();
        const QImage shown = preview().shownImage();

        clickRow(1);
        QTRY_VERIFY(preview().ui().InfoLabel->text().startsWith(QStringLiteral("bad.jpg: ")));
        QVERIFY(program_->errors.isEmpty());
        QVERIFY(screen_.log.empty());
        QCOMPARE(ui().Label11->text(), label);
        QCOMPARE(preview().shownImage(), shown);
    }

    // Closed, the window follows nothing: no preview is made in the background.
    void aClosedWindowIsNotRefreshed()
    {
        QVERIFY(
            previewOfFirstRow({program_->writeJpeg("one.jpg", 31, 23), program_->writeJpeg("two_held.jpg", 31, 23)}));
        QTest::keyClick(&preview(), Qt::Key_Escape);
        QVERIFY(!preview().isVisible());
        clickRow(1);
        ClickMark(ui().RadioButton3);
        QVERIFY(ui().RadioButton3->isChecked());
        QCOMPARE(held_->started().size(), std::size_t(1));
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "preview_test.moc"
