// kestrova-preview-bench: the time from "Calculate" to the preview window's
// picture, against the resize alone (the same preview file made by the
// batch's own resize of one file, with no window), in turns. Each pair makes
// the preview of the same photo at 400 pixels both ways; the ratio of the
// two is the preview window's cost, beside the ratio of "Calculate" without
// the window (the label alone, as before it) to the same resize. Run it on the offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen kestrova-preview-bench PAIRS [PHOTO]
//
// Without PHOTO it makes a 24 MP baseline photo (6000 x 4000, 4:2:0, quality
// 90, fine detail over smooth light) in a temporary folder.
#include "engine/preview.h"
#include "app/startup.h"
#include "batch/resizeone.h"
#include "commands/commandhooks.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "engine/rules/jobs.h"
#include "median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using namespace kestrova;

class NoBoxes final : public MessageBoxes {
public:
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void information(const QString&) override {}
    bool warningYesNo(const QString&) override { return true; }
};

// Light that changes slowly across the frame with grain on it, so that the
// file is about as hard to decode as a camera's (some 8 MB).
std::vector<std::uint8_t> MakePhoto(int width, int height)
{
    Image24 image(width, height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const double light = 0.5 + 0.25 * std::sin(x / 300.0) + 0.2 * std::cos(y / 170.0 + x / 900.0);
            for (int c = 0; c < 3; ++c) {
                const int value = int(255 * light * (0.7 + 0.15 * c)) + grain;
                row[3 * x + c] = std::uint8_t(std::clamp(value, 0, 255));
            }
        }
    }
    return JpegImageFile::EncodeToMemory(image, 90);
}

using bench::Median;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrova-preview-bench PAIRS [PHOTO]\n");
        return 2;
    }
    const int pairs = std::max(1, std::atoi(argv[1]));
    QTemporaryDir work;
    std::string photo;
    if (argc > 2) {
        photo = argv[2];
    } else {
        photo = work.filePath(QStringLiteral("made-6000x4000.jpg")).toStdString();
        const std::vector<std::uint8_t> bytes = MakePhoto(6000, 4000);
        std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::printf("made %s: %.1f MB\n", photo.c_str(), bytes.size() / 1e6);
    }
    // The window's preview file goes to the temporary folder, as always.
    const std::string folder = TempFolder();

    PrepareApplication(application);
    ProgramWindows windows(false, QString());
    NoBoxes boxes;
    windows.Form1.setMessageBoxes(boxes);
    windows.Form1.show();
    if (!windows.Form1.AddImages({QString::fromStdString(photo)}))
        return 1;
    windows.Form1.imageList().selectRow(0);
    QToolButton* calculate = windows.Form1.findChild<QToolButton*>(QStringLiteral("SpeedButton5"));

    // From the click to the picture in the window.
    const auto calculateToPicture = [&] {
        QEventLoop loop;
        const auto shown = QObject::connect(&windows.Preview, &PreviewWindow::pictureShown, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        calculate->click();
        loop.exec();
        QObject::disconnect(shown);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // The command has ended by then: the label is set before the picture.
        if (windows.Form1.commands().isBusy()) {
            std::fprintf(stderr, "the preview did not end\n");
            std::exit(1);
        }
        return seconds;
    };
    // "Calculate" as it was before the preview window: the label alone.
    const auto calculateToLabel = [&] {
        windows.Form1.commands().setPreviewDisplay(nullptr);
        QEventLoop loop;
        const auto ended = QObject::connect(&windows.Form1, &TForm1::batchRunningChanged, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        calculate->click();
        loop.exec();
        QObject::disconnect(ended);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        windows.Form1.commands().setPreviewDisplay(&windows.Preview);
        return seconds;
    };
    // What the worker does for "Calculate" without the window: the resize alone.
    ResizeJob job = PreviewJobFor(photo, windows.Form1.options().CurrentResizeOptions(), folder);
    EncodedPicture encoded;
    job.encoding = [&encoded](const Image24& picture, int orientation) { encoded = {picture, orientation}; };
    const auto resizeAlone = [&] {
        QElapsedTimer clock;
        clock.start();
        const batch::FileResult outcome = batch::ResizeOne(job);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!outcome.written) {
            std::fprintf(stderr, "the resize failed: %s\n", outcome.failure.message.c_str());
            std::exit(1);
        }
        return seconds;
    };
    // What "Calculate" adds on its worker: the two pictures read back, the
    // original taken from the resize; and, for a result kept as its source,
    // the source decoded again.
    const auto readBack = [&](const EncodedPicture* given) {
        QElapsedTimer clock;
        clock.start();
        ReadPreviewPictures(job.destination.path(), photo, given);
        return double(clock.nsecsElapsed()) / 1e9;
    };

    calculateToPicture(); // opens the window once: its first showing is not timed
    std::vector<double> ratios, labelRatios, added, again;
    std::printf("%-5s %10s %13s %8s %10s %8s %14s %16s\n", "pair", "resize s", "calculate s", "ratio", "label s",
                "ratio", "read back ms", "decode again ms");
    for (int pair = 0; pair < pairs; ++pair) {
        const double alone = resizeAlone();
        const double shown = calculateToPicture();
        const double label = calculateToLabel();
        ratios.push_back(shown / alone);
        labelRatios.push_back(label / alone);
        added.push_back(readBack(&encoded) * 1e3);
        again.push_back(readBack(nullptr) * 1e3);
        std::printf("%-5d %10.3f %13.3f %8.3f %10.3f %8.3f %14.1f %16.1f\n", pair + 1, alone, shown, ratios.back(),
                    label, labelRatios.back(), added.back(), again.back());
        std::fflush(stdout);
    }
    std::printf("\"Calculate\" to the picture shown / the resize alone, median of %d pairs: %.3f (%.3f ... %.3f)\n",
                pairs, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("\"Calculate\" without the window (the label alone) / the resize alone, median: %.3f\n",
                Median(labelRatios));
    std::printf("reading the pictures back: median %.1f ms; decoding the source again instead: median %.1f ms\n",
                Median(added), Median(again));
    return 0;
}
