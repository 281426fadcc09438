// kestrova-preview-shot: renders the preview window as "Calculate" leaves it
// for a photo, into a PNG, for the README. scripts/preview-screenshot runs it
// on the offscreen platform.
//
//   kestrova-preview-shot PHOTO OUT.png [WIDTH HEIGHT]
#include "app/startup.h"
#include "commands/commandhooks.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// Answers the window's message boxes with no dialog, as nobody is there to close one: errors go to
// stderr and each question gets yes.
class NoBoxes final : public kestrova::MessageBoxes {
public:
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void information(const QString&) override {}
    bool warningYesNo(const QString&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    // Made before the arguments are counted, because Qt takes its own options, such as -platform,
    // out of argc and argv.
    QApplication application(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: kestrova-preview-shot PHOTO OUT.png [WIDTH HEIGHT]\n");
        return 2;
    }
    kestrova::PrepareApplication(application);
    kestrova::ProgramWindows windows(false, QString());
    NoBoxes boxes;
    windows.Form1.setMessageBoxes(boxes);
    windows.Form1.show();
    if (!windows.Form1.AddImages({QString::fromLocal8Bit(argv[1])}))
        return 1;
    windows.Form1.imageList().selectRow(0);

    // The loop ends with 0 when a picture is shown and with 1 after 60 seconds without one, so the
    // wait has a limit.
    QEventLoop loop;
    QObject::connect(&windows.Preview, &kestrova::PreviewWindow::pictureShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    windows.Form1.findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click();
    if (loop.exec() != 0) {
        std::fprintf(stderr, "no picture was shown\n");
        return 1;
    }
    if (argc == 5)
        windows.Preview.resize(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    // Delivers the pending resize and paint events before the window is grabbed.
    QApplication::processEvents();
    // For PNG, Qt's quality sets only the compression: a low value gives a smaller file with the
    // same pixels.
    if (!windows.Preview.grab().save(QString::fromLocal8Bit(argv[2]), "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
