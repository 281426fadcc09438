// kestrova-window-bench: times the main window's batch ("Resize") over the
// photos given, in turns at one job and at one job per processor, and records
// the longest stall of the window's thread meanwhile (the largest gap between
// the ticks of a 5 ms timer). With KESTROVA_CLI set to kestrova-cli's path,
// each turn also times `kestrova-cli --jobs N` over the same photos with the
// same options, N being the window's jobs, for the ratio of the two front ends.
// Each is also measured in processor time (user + system), which the other
// processes of a shared machine change less than the time taken.
// Run it on the offscreen platform through bench/window_batch.sh, which makes
// the photos.
//
// With "thumbnails" in place of PAIRS it adds the photos to the list instead
// and times their thumbnails: the add itself, the first screenful of
// thumbnails after the list appears, then a page down every 100 ms to the end
// of the list, each screenful filling in, with the longest stall of the
// window's thread from the list's appearing to the last screenful.
//
// With "folder" it adds the COUNT photos of FOLDER to the list as "Add from
// folder" does, and records when the first rows show, when the last one is
// added and the longest stall of the window's thread meanwhile.
//
//   kestrova-window-bench PAIRS PHOTO...
//   kestrova-window-bench thumbnails PHOTO...
//   kestrova-window-bench folder FOLDER COUNT
#include "app/startup.h"
#include "batch/runner.h"
#include "commands/commandhooks.h"
#include "median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace kestrova;

// The completion box is answered at once.
class NoBoxes final : public MessageBoxes {
public:
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void information(const QString&) override {}
    bool warningYesNo(const QString&) override { return true; }
};

struct Run {
    double seconds;
    double longestStallMs;
    double processorSeconds; // user + system, every thread of the process
};

// Ticks every 5 ms on the window's thread while an event loop runs, and keeps
// the largest gap between two ticks: the thread's longest stall. Each tick is
// also handed to `onTick` with the time since start().
class StallWatch {
public:
    explicit StallWatch(std::function<void(qint64 now)> onTick) : onTick_(std::move(onTick))
    {
        ticks_.setInterval(5);
        ticks_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestGap_ = std::max(longestGap_, now - lastTick_);
            lastTick_ = now;
            onTick_(now);
        });
    }
    void start()
    {
        clock_.start();
        ticks_.start();
    }
    qint64 elapsed() const { return clock_.nsecsElapsed(); }
    double longestStallMs() const { return double(longestGap_) / 1e6; }

private:
    std::function<void(qint64 now)> onTick_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
    qint64 longestGap_ = 0;
    QTimer ticks_;
};

// The processor time (user + system) of this process, or of its children
// waited for.
double ProcessorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Run RunBatch(TForm1& window, const QStringList& photos, int jobs)
{
    if (!window.AddImages(photos))
        std::exit(1);
    window.commands().setJobs(jobs);

    QEventLoop loop;
    StallWatch watch([&](qint64) {
        if (!window.commands().isBusy())
            loop.quit();
    });
    const double processorAtStart = ProcessorSeconds(RUSAGE_SELF);
    watch.start();
    window.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    loop.exec();
    const double seconds = double(watch.elapsed()) / 1e9;
    if (window.imageList().count() != 0) {
        std::fprintf(stderr, "the batch did not complete\n");
        std::exit(1);
    }
    return {seconds, watch.longestStallMs(), ProcessorSeconds(RUSAGE_SELF) - processorAtStart};
}

// kestrova-cli over the same photos with the window's default options (400
// pixels, quality 80, suffix "_small"), which are also its own.
struct CliRun {
    double seconds;
    double processorSeconds;
};

CliRun RunCli(const QString& cli, const QStringList& photos, int jobs)
{
    const double processorAtStart = ProcessorSeconds(RUSAGE_CHILDREN);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(cli, QStringList{QStringLiteral("--jobs"), QString::number(jobs), QStringLiteral("--quiet"),
                                   QStringLiteral("--")} +
                           photos);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "kestrova-cli failed\n");
        std::exit(1);
    }
    return {double(clock.nsecsElapsed()) / 1e9, ProcessorSeconds(RUSAGE_CHILDREN) - processorAtStart};
}

// Whether every row the list shows has its thumbnail.
bool ScreenfulDone(TForm1& window, QTreeView* view)
{
    const QModelIndex first = view->indexAt(QPoint(1, 1));
    if (!first.isValid())
        return false;
    const QModelIndex last = view->indexAt(QPoint(1, view->viewport()->height() - 2));
    const int end = last.isValid() ? last.row() : window.imageList().count() - 1;
    for (int row = first.row(); row <= end; ++row)
        if (!window.imageList().thumbnailDone(row))
            return false;
    return true;
}

int RunThumbnails(TForm1& window, const QStringList& photos)
{
    auto* view = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    QElapsedTimer clock;
    clock.start();
    if (!window.AddImages(photos))
        return 1;
    const double addSeconds = double(clock.nsecsElapsed()) / 1e9;

    // From here the list is on the screen.
    qint64 firstScreenful = -1;
    qint64 lastPage = 0;
    int screenfuls = 0;
    QEventLoop loop;
    QScrollBar* bar = view->verticalScrollBar();
    StallWatch watch([&](qint64 now) {
        const bool done = ScreenfulDone(window, view);
        if (done && firstScreenful < 0) {
            firstScreenful = now;
            lastPage = now;
        }
        if (firstScreenful < 0 || now - lastPage < 100'000'000)
            return;
        // A page down every 100 ms, as a user paging through; at the end,
        // once the last screenful is done, the run ends.
        if (bar->value() >= bar->maximum()) {
            if (done)
                loop.quit();
            return;
        }
        bar->setValue(bar->value() + bar->pageStep());
        ++screenfuls;
        lastPage = now;
    });
    watch.start();
    loop.exec();
    std::printf("%d photos: added in %.2f s; first screenful of thumbnails %.0f ms after the list appeared; "
                "%d pages down to the end, the last screenful done at %.2f s; longest stall of the window's "
                "thread %.1f ms\n",
                int(photos.size()), addSeconds, double(firstScreenful) / 1e6, screenfuls, double(watch.elapsed()) / 1e9,
                watch.longestStallMs());
    return 0;
}

int RunFolder(TForm1& window, const QString& folder, int count)
{
    qint64 firstRows = -1;
    QEventLoop loop;
    StallWatch watch([&](qint64 now) {
        if (firstRows < 0 && window.imageList().count() > 0)
            firstRows = now;
        if (window.imageList().count() >= count)
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        watch.start();
        window.ScanFolder(folder);
    });
    loop.exec();
    std::printf("%d photos added from a folder in %.2f s; first rows after %.0f ms; longest stall of the window's "
                "thread %.1f ms\n",
                window.imageList().count(), double(watch.elapsed()) / 1e9, double(firstRows) / 1e6,
                watch.longestStallMs());
    return 0;
}

using bench::Median;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrova-window-bench PAIRS PHOTO...\n");
        return 2;
    }
    const bool thumbnails = std::strcmp(argv[1], "thumbnails") == 0;
    const bool folder = std::strcmp(argv[1], "folder") == 0 && argc == 4;
    const int pairs = std::max(1, std::atoi(argv[1]));
    QStringList photos;
    for (int i = 2; i < argc; ++i)
        photos << QString::fromLocal8Bit(argv[i]);

    PrepareApplication(application);
    ProgramWindows windows(false, QString());
    NoBoxes boxes;
    windows.Form1.setMessageBoxes(boxes);
    windows.Form1.show();
    if (thumbnails)
        return RunThumbnails(windows.Form1, photos);
    if (folder)
        return RunFolder(windows.Form1, photos[0], std::atoi(argv[3]));

    const int all = batch::AvailableProcessors();
    const QString cli = qEnvironmentVariable("KESTROVA_CLI");
    std::vector<double> ratios, stalls, cliRatios, processorRatios;
    std::printf("%-5s %10s %10s %12s %12s", "pair", "1 job s", "all s", "stall 1 ms", "stall all ms");
    if (!cli.isEmpty())
        std::printf(" %10s %10s %12s", "cli all s", "all / cli", "cpu all/cli");
    std::printf("\n");
    for (int pair = 0; pair < pairs; ++pair) {
        // In turns, so that a drift of the machine's speed touches all alike.
        const Run one = RunBatch(windows.Form1, photos, 1);
        const Run every = RunBatch(windows.Form1, photos, all);
        ratios.push_back(every.seconds / one.seconds);
        stalls.push_back(std::max(one.longestStallMs, every.longestStallMs));
        std::printf("%-5d %10.2f %10.2f %12.1f %12.1f", pair + 1, one.seconds, every.seconds, one.longestStallMs,
                    every.longestStallMs);
        if (!cli.isEmpty()) {
            const CliRun cliRun = RunCli(cli, photos, all);
            cliRatios.push_back(every.seconds / cliRun.seconds);
            // The processor time the two front ends spent, which other
            // processes on the machine do not change as they change the time.
            processorRatios.push_back(every.processorSeconds / cliRun.processorSeconds);
            std::printf(" %10.2f %10.3f %12.3f", cliRun.seconds, cliRatios.back(), processorRatios.back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("jobs=all (%d) / jobs=1, median of %d pairs: %.2f\n", all, pairs, Median(ratios));
    std::printf("longest stall of the window's thread: median %.1f ms, worst %.1f ms\n", Median(stalls),
                *std::max_element(stalls.begin(), stalls.end()));
    if (!cli.isEmpty())
        std::printf("window at jobs=all / kestrova-cli --jobs %d, median of %d pairs: %.3f (%.3f ... %.3f)\n", all,
                    pairs, Median(cliRatios), *std::min_element(cliRatios.begin(), cliRatios.end()),
                    *std::max_element(cliRatios.begin(), cliRatios.end()));
    if (!cli.isEmpty())
        std::printf("processor time, window at jobs=all / kestrova-cli, median of %d pairs: %.3f (%.3f ... %.3f)\n",
                    pairs, Median(processorRatios), *std::min_element(processorRatios.begin(), processorRatios.end()),
                    *std::max_element(processorRatios.begin(), processorRatios.end()));
    return 0;
}
