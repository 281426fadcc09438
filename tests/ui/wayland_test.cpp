// The program on Wayland, Qt's "wayland" platform under a compositor (weston's
// headless backend in the tests, under-weston.sh): it starts, takes files from
// the picture dialog and from a drop, runs a batch, and opens the preview and
// the advanced options on top of the main window, as the compositor places
// them.
#include "support/recorded_screen.h"
#include "ui/program_fixture.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

using namespace kestrova;
using testkit::ClickMark;
using testkit::ProgramFixture;
using testkit::Q;

class WaylandTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program_;
    testkit::RecordedScreen boxes_;

    TForm1& form() { return program_->windows->Form1; }
    Ui::TForm1& ui() { return form().ui(); }

    // The main window shown by the compositor, with `photos` added through
    // "Add image(s)".
    [[nodiscard]] bool shownWith(const QStringList& photos)
    {
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&form()), "the main window was not shown");
        form().setPictureChooser([photos] { return std::optional<QStringList>(photos); });
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        KESTROVA_COMPARE(form().imageList().count(), int(photos.size()));
        return true;
    }

private slots:
    void init()
    {
        program_ = std::make_unique<ProgramFixture>();
        boxes_ = testkit::RecordedScreen();
        form().setMessageBoxes(boxes_);
        ::setenv("TMPDIR", program_->desktop.file("").c_str(), 1);
    }
    void cleanup()
    {
        program_.reset();
        ::unsetenv("TMPDIR");
    }

    void runsOnWayland()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void takesFilesFromTheDialogAndFromADrop()
    {
        QVERIFY(shownWith({program_->writeJpeg("one.jpg"), program_->writeJpeg("two.jpg")}));
        QVERIFY(testkit::DropOn(form(), {QUrl::fromLocalFile(program_->writeJpeg("three.jpg"))}));
        QCOMPARE(program_->rowNames(), (QStringList{"one.jpg", "two.jpg", "three.jpg"}));
        QVERIFY(program_->errors.isEmpty());
    }

    void runsABatch()
    {
        QVERIFY(shownWith({program_->writeJpeg("one.jpg", 60, 40), program_->writeJpeg("two.jpg", 40, 60)}));
        ClickMark(ui().RadioButton8); // 200
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QTRY_VERIFY(!form().commands().isBusy());
        QVERIFY2(boxes_.log.size() == 1 && boxes_.log.front().rfind("information: Resize operation completed", 0) == 0,
                 boxes_.log.empty() ? "no box" : boxes_.log.front().c_str());
        QVERIFY(std::filesystem::exists(program_->desktop.file("one_small.jpg")));
        QVERIFY(std::filesystem::exists(program_->desktop.file("two_small.jpg")));
        QVERIFY(program_->errors.isEmpty());
    }

    // The compositor places the windows: each opens on top of the main window
    // it belongs to.
    void thePreviewAndTheAdvancedOptionsOpenOnTopOfTheMainWindow()
    {
        QVERIFY(shownWith({program_->writeJpeg("photo.jpg", 300, 200)}));
        QTreeView* list = ui().ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        PreviewWindow& preview = program_->windows->Preview;
        QTRY_VERIFY(preview.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.resultImage().size(), QSize(600, 400));
        QCOMPARE(preview.windowHandle()->transientParent(), form().windowHandle());

        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        TForm2& advanced = program_->windows->Form2;
        QVERIFY(QTest::qWaitForWindowExposed(&advanced));
        QCOMPARE(advanced.windowHandle()->transientParent(), form().windowHandle());
        QVERIFY(program_->errors.isEmpty());
    }
};

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"
