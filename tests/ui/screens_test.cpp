// How the windows fit the screens they open on, driven as a user would on Qt's
// offscreen platform with four screens side by side (tests/ui/screens.json): a
// 1280 x 1024 desk screen, a 1366 x 768 laptop, a 1600 x 1000 screen and one of
// 1600 x 1000 pixels at twice the scale, 800 x 500 to the windows.
#include "support/recorded_screen.h"
#include "ui/placement.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Preview.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cstdlib>

using namespace kestrova;
using testkit::ClickMark;
using testkit::ProgramFixture;
using testkit::Q;

namespace {

QScreen* ScreenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// `control`'s place on the screen.
QRect OnScreen(const QWidget* control) { return QRect(control->mapToGlobal(QPoint()), control->size()); }

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program_;
    testkit::RecordedScreen boxes_;

    TForm1& form1() { return program_->windows->Form1; }
    TForm2& form2() { return program_->windows->Form2; }
    PreviewWindow& preview() { return program_->windows->Preview; }
    Ui::TForm1& ui() { return form1().ui(); }

    // Moves the main window to the middle of `screen`, as it opens there.
    [[nodiscard]] bool mainWindowOn(const QString& name)
    {
        QScreen* screen = ScreenNamed(name);
        KESTROVA_VERIFY(screen, qPrintable(name));
        QRect frame(QPoint(), form1().frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        form1().move(frame.topLeft());
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&form1()), "the main window was not shown");
        KESTROVA_COMPARE(QGuiApplication::screenAt(form1().frameGeometry().center()), screen);
        return true;
    }

    // The option groups and the command buttons of the main window, on the screen.
    QList<QRect> mainWindowControls()
    {
        return {OnScreen(ui().Bevel2),       OnScreen(ui().Bevel4),       OnScreen(ui().Bevel3),
                OnScreen(ui().SpeedButton1), OnScreen(ui().SpeedButton5), OnScreen(ui().RadioButton7)};
    }

private slots:
    void init()
    {
        program_ = std::make_unique<ProgramFixture>();
        form1().setMessageBoxes(boxes_);
        ::setenv("TMPDIR", program_->desktop.file("").c_str(), 1);
    }
    void cleanup()
    {
        program_.reset();
        ::unsetenv("TMPDIR");
    }

    void theScreensAreThere()
    {
        for (const char* name : {"desk", "laptop", "wide", "doubled"})
            QVERIFY2(ScreenNamed(QString::fromLatin1(name)), name);
        QCOMPARE(ScreenNamed(QStringLiteral("laptop"))->availableGeometry().size(), QSize(1366, 768));
    }

    // Where a window opens beside the main window, worked out for a screen.
    void besideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QRect>("placed");
        const QRect wide(0, 0, 1600, 1000);
        const QRect centred(495, 200, 611, 500);
        QTest::newRow("right of it") << centred << wide << QSize(300, 400) << QSize(300, 400)
                                     << QRect(1114, 200, 300, 400);
        QTest::newRow("left where the right is short")
            << QRect(1100, 200, 400, 500) << wide << QSize(300, 400) << QSize(300, 400) << QRect(792, 200, 300, 400);
        QTest::newRow("narrowed to the wider side")
            << centred << wide << QSize(620, 460) << QSize(320, 240) << QRect(0, 200, 487, 460);
        QTest::newRow("larger than the screen")
            << centred << wide << QSize(2000, 1200) << QSize(320, 240) << QRect(0, 0, 487, 1000);
        QTest::newRow("level with it, within the screen")
            << QRect(100, 700, 400, 250) << wide << QSize(300, 400) << QSize(300, 400) << QRect(508, 600, 300, 400);
        const QRect small(0, 0, 800, 500);
        const QRect filling(95, 0, 611, 500);
        QTest::newRow("over it, narrowed right of its options")
            << filling << small << QSize(620, 460) << QSize(320, 240) << QRect(352, 0, 448, 460);
        QTest::newRow("over it, against the screen's right edge")
            << filling << small << QSize(294, 500) << QSize(294, 500) << QRect(506, 0, 294, 500);
    }

    void besideTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QRect, room);
        QFETCH(QSize, wanted);
        QFETCH(QSize, least);
        QFETCH(QRect, placed);
        // The options: the main window's left 249 pixels below its title.
        const QRect options(main.left(), main.top() + 20, 249, 430);
        QCOMPARE(PlaceBeside({main, options, room, wanted, least}), placed);
    }

    // "Custom size" opens the advanced options where they cover none of the
    // main window's option groups and buttons, so that the next click there
    // ("Custom quality") reaches the main window; where the screen has room,
    // beside it.
    void advancedOptionsOpenClearOfTheMainWindowsControls_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("roomBeside");
        QTest::newRow("1280 x 1024") << "desk" << true;
        QTest::newRow("1366 x 768") << "laptop" << true;
        QTest::newRow("1600 x 1000 at scale 2") << "doubled" << false;
    }

    void advancedOptionsOpenClearOfTheMainWindowsControls()
    {
        QFETCH(QString, screen);
        QFETCH(bool, roomBeside);
        QVERIFY(mainWindowOn(screen));
        ClickMark(ui().RadioButton12);
        QVERIFY(QTest::qWaitForWindowExposed(&form2()));

        const QRect advanced = form2().frameGeometry();
        const QRect room = ScreenNamed(screen)->availableGeometry();
        QVERIFY2(room.contains(advanced), qPrintable(screen));
        for (const QRect& control : mainWindowControls())
            QVERIFY(!advanced.intersects(control));
        if (roomBeside)
            QVERIFY(!advanced.intersects(form1().frameGeometry()));
        // Its close button is on the screen.
        QVERIFY(room.contains(OnScreen(form2().ui().SpeedButton1)));

        ClickMark(ui().RadioButton7);
        QVERIFY(ui().RadioButton7->isChecked());
    }

    // A screen smaller than the advanced options (the 800 x 500 one) shows
    // what does not fit by scrolling.
    void theAdvancedOptionsScrollOnASmallScreen()
    {
        QVERIFY(mainWindowOn(QStringLiteral("doubled")));
        QTest::mouseClick(ui().SpeedButton6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&form2()));
        QVERIFY(form2().height() < 570);
        auto* area = form2().findChild<QScrollArea*>();
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->isVisible());
        QWidget* pages = form2().ui().OptionPages;
        QVERIFY(!area->viewport()->rect().contains(QRect(pages->mapTo(area->viewport(), QPoint()), pages->size())));
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QVERIFY(area->viewport()->rect().contains(QRect(pages->mapTo(area->viewport(), QPoint()), pages->size())));
    }

    // "Calculate" giving 600 x 400 opens the preview beside the main window
    // where the screen has room, leaving the list's columns in view; where it
    // has none, over the list, but never over the options and "Calculate".
    void thePreviewLeavesTheMainWindowInView_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("roomBeside");
        QTest::newRow("1600 x 1000") << "wide" << true;
        QTest::newRow("1280 x 1024") << "desk" << true;
        QTest::newRow("1366 x 768") << "laptop" << true;
        QTest::newRow("1600 x 1000 at scale 2") << "doubled" << false;
    }

    void thePreviewLeavesTheMainWindowInView()
    {
        QFETCH(QString, screen);
        QFETCH(bool, roomBeside);
        QVERIFY(mainWindowOn(screen));
        form1().AddImages({program_->writeJpeg("photo.jpg", 900, 600)});
        QTreeView* list = ui().ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QTest::mouseClick(ui().SpeedButton5, Qt::LeftButton);
        QTRY_VERIFY(preview().isVisible());
        QCOMPARE(preview().resultImage().size(), QSize(600, 400));

        const QRect shown = preview().frameGeometry();
        QVERIFY(ScreenNamed(screen)->availableGeometry().contains(shown));
        for (const QRect& control : mainWindowControls())
            QVERIFY(!shown.intersects(control));
        if (roomBeside)
            QVERIFY(!shown.intersects(form1().frameGeometry()));
    }

    // A larger main window gives its room to the list; the options stay where
    // they are, the progress bar and the sponsor line go along the bottom.
    void aLargerMainWindowGivesTheRoomToTheList()
    {
        QVERIFY(mainWindowOn(QStringLiteral("desk")));
        QCOMPARE(form1().size(), QSize(609, 479));
        const QRect list = ui().ListView1->geometry();
        const QRect options = ui().Bevel2->geometry();
        const QRect sponsor = ui().Label3->geometry();
        form1().resize(900, 700);
        QTRY_COMPARE(ui().ListView1->geometry(), list.adjusted(0, 0, 291, 221));
        QCOMPARE(ui().Bevel1->geometry().bottomRight(), QPoint(891, 637));
        QCOMPARE(ui().Bevel2->geometry(), options);
        QCOMPARE(ui().Label3->geometry(), sponsor.adjusted(0, 221, 291, 221));
        QCOMPARE(ui().ProgressBar1->geometry(), QRect(8, 645, 884, 10));
        // The names take the list's new width; the other columns keep theirs.
        QCOMPARE(ui().ListView1->columnWidth(0), 160 + 291);
        QCOMPARE(ui().ListView1->columnWidth(1), 80);
        QCOMPARE(ui().ListView1->columnWidth(2), 70);
        // Rows that did not show before show now.
        form1().AddImages({program_->writeJpeg("a.jpg", 40, 30)});
        QVERIFY(list.height() < ui().ListView1->height());

        // Smaller than its controls' places, the window scrolls to them.
        form1().resize(400, 300);
        auto* area = form1().findChild<QScrollArea*>();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QCOMPARE(ui().ListView1->geometry(), list);
        QCOMPARE(ui().ListView1->columnWidth(0), 160);
    }
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
