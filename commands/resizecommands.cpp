#include "resizecommands.h"

#include "batch/chains.h"
#include "batch/runner.h"
#include "commands/fileerror.h"
#include "engine/paths.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"

#include <QMetaObject>

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <vector>

namespace kestrova {

namespace {

// Forms the job when the file starts, with the options of that moment, and
// resizes; never throws.
batch::FileResult ResizeWithJob(const ResizeCommands::ResizeFile& resizeFile, const std::function<ResizeJob()>& job)
{
    try {
        return resizeFile(job());
    } catch (const std::bad_alloc&) {
        batch::FileResult failed;
        failed.message = "Out of memory";
        return failed;
    } catch (const std::exception& error) {
        batch::FileResult failed;
        failed.message = error.what();
        return failed;
    }
}

// Why files cannot be saved as `options` say, or "" when they can: a suffix
// that would replace or misplace every file.
std::string OutputProblem(const ResizeOptions& options)
{
    return options.mode == OutputMode::WithSuffix ? SuffixProblem(options.suffix) : std::string();
}

} // namespace

// What a batch's threads share with the window's thread. The rows cannot
// change while it runs (the list is locked); their ticks can.
struct ResizeCommands::Batch {
    explicit Batch(std::size_t count) : ticked(count), outcomes(count), started(count, 0) {}

    std::vector<std::string> paths;
    // Set on the window's thread as the ticks change, read by the workers.
    std::vector<std::atomic<bool>> ticked;
    // Written by the worker of a row, read by the runner once it is done.
    std::vector<batch::FileResult> outcomes;
    std::vector<char> started; // by the worker of a row; not vector<bool>, whose bits share bytes
    // No row starts after this one: the lowest failed row seen by any worker.
    // A row before it still runs, and may turn out to be the first failure.
    std::atomic<std::size_t> firstFailed{SIZE_MAX};
    std::atomic<bool> stop{false};
    bool stopAsked = false;    // window's thread: "Stop" or a close
    bool failureShown = false; // window's thread
    int failedRow = -1;        // window's thread: the row reported
};

ResizeCommands::ResizeCommands(ResizeOptionModel& options, ImageListModel& list, MessageBoxes& boxes,
                               ProgressDisplay& progress, TextDisplay& previewLabel, bool lowColourScreen,
                               std::function<std::string()> previewFolder, ResizeFile resizeFile)
    : options_(options), list_(list), boxes_(boxes), progress_(progress), previewLabel_(previewLabel),
      lowColourScreen_(lowColourScreen), previewFolder_(std::move(previewFolder)), resizeFile_(std::move(resizeFile)),
      jobs_(batch::AvailableProcessors())
{
    // Ticks stay live during a batch: the workers read them when a row starts.
    QObject::connect(&list_, &QAbstractItemModel::dataChanged, &windowThread_,
                     [this](const QModelIndex& first, const QModelIndex& last) {
                         if (!batch_)
                             return;
                         for (int row = first.row(); row <= last.row() && row < list_.count(); ++row)
                             batch_->ticked[std::size_t(row)] = list_.row(row).ticked;
                     });
}

ResizeCommands::~ResizeCommands()
{
    if (batch_)
        batch_->stop = true;
    if (worker_.joinable())
        worker_.join();
}

void ResizeCommands::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&windowThread_, std::move(task), Qt::QueuedConnection);
}

void ResizeCommands::SpeedButton1Click()
{
    if (isBusy())
        return;
    if (list_.count() < 1) {
        boxes_.error(QStringLiteral("There is no images in the list to resize"));
        return;
    }
    const ResizeOptions chosen = options_.CurrentResizeOptions();
    // Checked before any file, and again as each file starts (the suffix box
    // stays live).
    if (const std::string problem = OutputProblem(chosen); !problem.empty()) {
        boxes_.error(QString::fromStdString(problem));
        return;
    }

    const int count = list_.count();
    auto run = std::make_shared<Batch>(std::size_t(count));
    std::vector<ResizeJob> jobs;
    for (int row = 0; row < count; ++row) {
        run->paths.push_back(list_.row(row).path);
        run->ticked[std::size_t(row)] = list_.row(row).ticked;
        jobs.push_back(JobFor(run->paths.back(), chosen, lowColourScreen_));
    }

    const auto work = [this, run, resizeFile = resizeFile_](std::size_t row) {
        if (!run->ticked[row] || run->stop || row > run->firstFailed)
            return;
        run->started[row] = 1;
        Post([this, row] { list_.setRowMark(int(row), RowMark::Running); });
        batch::FileResult& outcome = run->outcomes[row];
        outcome = ResizeWithJob(resizeFile, [&] {
            const ResizeOptions options = options_.CurrentResizeOptions();
            if (const std::string problem = OutputProblem(options); !problem.empty())
                throw Error(problem);
            return JobFor(run->paths[row], options, lowColourScreen_);
        });
        if (!outcome.written) {
            std::size_t seen = run->firstFailed;
            while (row < seen && !run->firstFailed.compare_exchange_weak(seen, row)) {
            }
        }
        const RowMark mark = outcome.written ? RowMark::Done : RowMark::Failed;
        Post([this, row, mark] { list_.setRowMark(int(row), mark); });
    };
    // On the runner's thread, in list order.
    const auto finished = [this, run](std::size_t row) {
        const bool failed = run->started[row] != 0 && !run->outcomes[row].written;
        if (failed)
            run->stop = true;
        Post([this, row, failed, outcome = run->outcomes[row]] { RowFinished(int(row), failed, outcome); });
    };
    const int jobCount = jobs_;
    worker_ = std::thread([this, run, jobs = std::move(jobs), work, finished, jobCount] {
        bool complete = false;
        try {
            // Rows that touch a common file run in list order, one after the
            // other. Found here, off the window's thread: it asks the file
            // system about every row.
            const auto chains = batch::ChainFilesSharingAFile(jobs);
            const std::size_t ran = batch::RunChains(
                chains, jobCount, work, finished, [](std::size_t) {}, &run->stop);
            complete = ran == run->paths.size();
        } catch (...) {
            // No thread or no memory for the runner: the batch is not complete.
        }
        Post([this, complete] { BatchEnded(complete); });
    });
    // Marked as running only once its thread exists: a thread that cannot be
    // made throws above and leaves nothing locked. The thread's posts run
    // after this handler returns.
    running_ = Running::Batch;
    list_.setRowsLocked(true);
    list_.ClearRowMarks();
    progress_.setMaximum(count);
    batch_ = run;
}

void ResizeCommands::StopBatch()
{
    if (!isBatchRunning())
        return;
    batch_->stopAsked = true;
    batch_->stop = true;
}

void ResizeCommands::RowFinished(int row, bool failed, const batch::FileResult& outcome)
{
    if (!batch_ || batch_->failureShown)
        return; // after the first failure in list order, the rest is not counted
    if (!failed) {
        if (!batch_->stopAsked)
            progress_.setValue(row + 1);
        return;
    }
    batch_->failureShown = true;
    batch_->failedRow = row;
    ShowFailedRow(row);
    ReportFailure(batch_->paths[std::size_t(row)], outcome);
}

void ResizeCommands::ShowFailedRow(int row)
{
    // Show the user which row stopped the command.
    list_.selectRow(row);
    progress_.setValue(0);
}

void ResizeCommands::ReportFailure(const std::string& path, const batch::FileResult& outcome)
{
    if (reportFailure_)
        reportFailure_(FileError(path, outcome.message, outcome.codecText));
}

void ResizeCommands::Finish()
{
    if (worker_.joinable())
        worker_.join();
    list_.setRowsLocked(false);
    running_ = Running::Nothing;
}

void ResizeCommands::BatchEnded(bool complete)
{
    const std::shared_ptr<Batch> run = std::move(batch_);
    Finish();
    // A stop (asked for, or after a failure) leaves the batch incomplete.
    const bool completed = complete && !run->stop;
    if (completed)
        list_.ClearList();
    else {
        list_.ClearRowMarks();
        // The reported row stays marked as failed until the next batch.
        if (run->failedRow >= 0)
            list_.setRowMark(run->failedRow, RowMark::Failed);
    }
    if (completed || !run->failureShown)
        progress_.setValue(0);
    // The window shows the batch as ended ("Resize" again) before the modal
    // completion box waits for the user.
    if (ended_)
        ended_();
    if (completed)
        boxes_.information(QStringLiteral("Resize operation completed"));
}

void ResizeCommands::SpeedButton5Click()
{
    if (isBusy())
        return;
    const int selected = list_.selectedRow();
    if (selected < 0)
        return;
    // The folder may be refused (EnsurePrivateFolder) before anything is locked.
    const std::string folder = previewFolder_();
    const QString before = previewLabel_.text();
    const std::string path = list_.row(selected).path;
    worker_ = std::thread([this, selected, path, folder, before, resizeFile = resizeFile_] {
        const batch::FileResult outcome = ResizeWithJob(
            resizeFile, [&] { return PreviewJobFor(path, options_.CurrentResizeOptions(), folder, lowColourScreen_); });
        Post([this, selected, path, outcome, before] { PreviewEnded(selected, path, outcome, before); });
    });
    running_ = Running::Preview;
    list_.setRowsLocked(true);
    previewLabel_.setText(QStringLiteral("Calculating"));
}

void ResizeCommands::PreviewEnded(int row, const std::string& path, const batch::FileResult& outcome,
                                  const QString& before)
{
    Finish();
    if (outcome.written) {
        previewLabel_.setText(QString::fromStdString(KilobyteText(outcome.bytes)));
    } else {
        ShowFailedRow(row);
        previewLabel_.setText(before); // the error report says what happened
        ReportFailure(path, outcome);
    }
    if (ended_)
        ended_();
}

void ResizeCommands::Removeselectedimage1Click()
{
    if (isBusy())
        return;
    list_.RemoveRow(list_.selectedRow());
}

void ResizeCommands::Removeallimages1Click()
{
    if (isBusy())
        return;
    if (boxes_.warningYesNo(QStringLiteral("Are you sure you want to clear the list?")))
        list_.ClearList();
}

void ResizeCommands::Checkallimages1Click() { list_.SetAllTicked(true); }

void ResizeCommands::Uncheckallimages1Click() { list_.SetAllTicked(false); }

} // namespace kestrova
