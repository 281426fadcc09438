#include "resizecommands.h"

#include "batch/runner.h"
#include "commands/fileerror.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cstdint>
#include <utility>

namespace kestrova {

// What a batch's threads share with the window's thread. The rows cannot
// change while it runs (the list is locked); their ticks can.
struct ResizeCommands::Batch {
    Batch(std::vector<std::string> rowPaths, std::vector<batch::SessionRow> rows, bool goOnAfterFailures,
          std::chrono::steady_clock::time_point startedAt, ResizeFile resize)
        : paths(std::move(rowPaths)), ticked(paths.size()), outcomes(paths.size()), started(paths.size(), 0),
          resizeFile(std::move(resize)), goOn(goOnAfterFailures), session(std::move(rows), goOn, startedAt)
    {
        for (std::size_t row = 0; row < paths.size(); ++row)
            ticked[row] = session.ticked(row);
    }

    const std::vector<std::string> paths;
    // Settled by the batch's thread before any row starts: every row's job
    // (with the options of the batch's start: a change made meanwhile would
    // land on whichever files started after it), and why a row must not run.
    batch::BatchPlan plan;
    // Set on the window's thread as the ticks change, read by the workers.
    std::vector<std::atomic<bool>> ticked;
    // Written by the worker of a row, read by the runner once it is done.
    std::vector<batch::FileResult> outcomes;
    std::vector<char> started; // by the worker of a row; not vector<bool>, whose bits share bytes
    const ResizeFile resizeFile;
    // No row starts after this one: the lowest failed row seen by any worker.
    // A row before it still runs, and may turn out to be the first failure.
    std::atomic<std::size_t> firstFailed{SIZE_MAX};
    std::atomic<bool> stop{false};
    // A ticked row was passed over because of a stop or a failure.
    std::atomic<bool> passedOver{false};
    // A failed row does not stop the batch: it stays in the list, and the
    // failures are listed together at the end.
    const bool goOn;
    // The window's thread's counts.
    batch::Session session;
};

ResizeCommands::ResizeCommands(ResizeOptionModel& options, ImageListModel& list, MessageBoxes& boxes,
                               ProgressDisplay& progress, TextDisplay& previewLabel, bool lowColourScreen,
                               std::function<std::string()> previewFolder, ResizeFile resizeFile)
    : options_(options), list_(list), progress_(progress), lowColourScreen_(lowColourScreen), resizeFile_(resizeFile),
      jobs_(batch::AvailableProcessors()), presenter_(boxes, progress),
      preview_(options, list, progress, previewLabel, lowColourScreen, std::move(previewFolder), std::move(resizeFile),
               notices_, [this] { Finish(); })
{
    // Ticks stay live during a batch: the workers read them when a row starts.
    QObject::connect(&list_, &QAbstractItemModel::dataChanged, &windowThread_,
                     [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         // Only ticks count; the rows' marks change all through a batch.
                         if (!batch_ || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
                             return;
                         bool countChanged = false;
                         for (int row = first.row(); row <= last.row() && row < list_.count(); ++row) {
                             const bool ticked = list_.row(row).ticked;
                             batch_->ticked[std::size_t(row)] = ticked;
                             countChanged = batch_->session.setTicked(std::size_t(row), ticked) || countChanged;
                         }
                         if (countChanged)
                             ShowProgress();
                     });
}

ResizeCommands::~ResizeCommands()
{
    if (batch_)
        batch_->stop = true;
    if (worker_.joinable())
        worker_.join();
}

void ResizeCommands::setResizeFile(ResizeFile resizeFile)
{
    preview_.setResizeFile(resizeFile);
    resizeFile_ = std::move(resizeFile);
}

void ResizeCommands::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&windowThread_, std::move(task), Qt::QueuedConnection);
}

batch::BatchRequest ResizeCommands::RequestOfTheList() const
{
    batch::BatchRequest request;
    request.options = options_.CurrentResizeOptions();
    request.lowColourScreen = lowColourScreen_;
    request.jobs = jobs_;
    request.sharedNamesRefuseTheBatch = true;
    for (int row = 0; row < list_.count(); ++row) {
        const ImageRow& listed = list_.row(row);
        request.sources.push_back({listed.path,
                                   {},
                                   listed.ticked,
                                   batch::ExpectedWork(std::uint64_t(listed.width) * std::uint64_t(listed.height),
                                                       listed.bytes, listed.progressive)});
    }
    return request;
}

void ResizeCommands::SpeedButton1Click()
{
    if (isBusy())
        return;
    if (list_.count() < 1) {
        presenter_.showNoImages();
        return;
    }
    // Every option counts as the batch starts, for the chains and the writes alike.
    batch::BatchRequest request = RequestOfTheList();
    if (const std::string problem = batch::OutputProblem(request.options); !problem.empty()) {
        presenter_.showProblem(problem);
        return;
    }
    std::vector<std::string> paths;
    std::vector<batch::SessionRow> rows;
    for (const batch::PlannedSource& source : request.sources) {
        paths.push_back(source.path);
        rows.push_back({source.included, list_.row(int(rows.size())).bytes});
    }
    auto run = std::make_shared<Batch>(std::move(paths), std::move(rows),
                                       options_.failureChoice() == FailureChoice::GoOn, clock_(), resizeFile_);
    worker_ = std::thread([this, run, request = std::move(request)] { RunBatch(run, request); });
    // Marked as running only once its thread exists: a thread that cannot be
    // made throws above and leaves nothing locked. The thread's posts run
    // after this handler returns.
    running_ = Running::Batch;
    list_.setRowsLocked(true);
    list_.ClearRowMarks();
    batch_ = run;
    presenter_.started();
    ShowProgress();
}

void ResizeCommands::RunBatch(const std::shared_ptr<Batch>& run, const batch::BatchRequest& request)
{
    bool complete = false;
    try {
        // Planned here, off the window's thread: it asks the file system
        // about every row, once.
        run->plan = batch::PlanBatch(request);
        if (run->plan.problem.kind != batch::BatchProblem::Kind::None) {
            Post([this, run] { BatchRefused(*run); });
            return;
        }
        const std::size_t ran = batch::RunChains(
            run->plan.chains, request.jobs, [this, run](std::size_t row) { ResizeRow(*run, row); },
            // On the runner's thread, in list order.
            [this, run](std::size_t row) {
                const bool started = run->started[row] != 0;
                if (started && !run->outcomes[row].written && !run->goOn)
                    run->stop = true;
                Post([this, row, started, outcome = run->outcomes[row]] { RowFinished(int(row), started, outcome); });
            },
            [](std::size_t) {}, &run->stop);
        complete = ran == run->paths.size();
    } catch (...) {
        // No thread or no memory for the runner: the batch is not complete.
    }
    Post([this, complete] { BatchEnded(complete); });
}

void ResizeCommands::ResizeRow(Batch& run, std::size_t row)
{
    if (!run.ticked[row])
        return;
    if (run.stop || row > run.firstFailed) {
        run.passedOver = true;
        return;
    }
    run.started[row] = 1;
    Post([this, row] { FileStarted(int(row)); });
    batch::FileResult& outcome = run.outcomes[row];
    outcome = batch::WithFailuresCaught([&] {
        if (const batch::Refusal& refusal = run.plan.refusals[row]; refusal.kind != batch::Refusal::Kind::None)
            throw Error(refusal.message);
        return run.resizeFile(run.plan.jobs[row]);
    });
    if (!outcome.written && !run.goOn) {
        std::size_t seen = run.firstFailed;
        while (row < seen && !run.firstFailed.compare_exchange_weak(seen, row)) {
        }
    }
    const RowMark mark = !outcome.written                  ? RowMark::Failed
                         : outcome.result.warnings.empty() ? RowMark::Done
                                                           : RowMark::Warned;
    Post([this, row, mark] { FileEnded(int(row), mark); });
}

void ResizeCommands::BatchRefused(const Batch& run)
{
    const batch::BatchPlan plan = run.plan;
    batch_.reset();
    Finish();
    list_.ClearRowMarks();
    presenter_.clearProgress(false);
    if (notices_.ended)
        notices_.ended();
    presenter_.showRefusal(plan);
}

void ResizeCommands::StopBatch()
{
    if (!isBatchRunning())
        return;
    batch_->session.stopAsked();
    batch_->stop = true;
}

void ResizeCommands::RowFinished(int row, bool ran, const batch::FileResult& outcome)
{
    if (!batch_)
        return;
    switch (batch_->session.rowFinished(std::size_t(row), ran, outcome)) {
    case batch::RowVerdict::Ignored:
    case batch::RowVerdict::NothingToSay:
        return;
    case batch::RowVerdict::Written:
        list_.setRowNote(row, WrittenNote(outcome));
        return;
    case batch::RowVerdict::FailedGoingOn:
        list_.setRowFailure(row, FailureReason(outcome));
        return;
    case batch::RowVerdict::StopsTheBatch:
        ShowFailedRow(row);
        progress_.setStatusText(QString());
        notices_.report(batch_->paths[std::size_t(row)], outcome);
        return;
    }
}

void ResizeCommands::FileStarted(int row)
{
    list_.setRowMark(row, RowMark::Running);
    if (batch_)
        ShowRunningRow(batch_->session.fileStarted(std::size_t(row)));
}

void ResizeCommands::FileEnded(int row, RowMark mark)
{
    list_.setRowMark(row, mark);
    if (!batch_)
        return;
    const batch::Session::FileEnding ending = batch_->session.fileEnded(std::size_t(row), mark == RowMark::Failed);
    ShowRunningRow(ending.firstRunning);
    if (ending.counted)
        ShowProgress();
}

void ResizeCommands::ShowRunningRow(std::optional<int> row)
{
    if (row && runningRow_)
        runningRow_(*row);
}

void ResizeCommands::ShowProgress() { presenter_.showProgress(batch_->session.progress(clock_())); }

void ResizeCommands::ShowFailedRow(int row)
{
    // Show the user which row stopped the command.
    list_.selectRow(row);
    progress_.setValue(0);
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
    const batch::SessionEnd end = run->session.end(complete, run->passedOver, run->outcomes, run->started, clock_());
    if (end.completed) {
        list_.ClearList();
    } else {
        list_.ClearRowMarks();
        for (const int row : end.removedRows)
            list_.RemoveRow(row);
        // The reported row stays selected and marked as failed until the next batch.
        if (end.failedRow >= 0) {
            list_.setRowMark(end.failedRow, RowMark::Failed);
            list_.selectRow(end.failedRow);
        }
        // So do the rows passed over after their failure, each saying why.
        for (const auto& [row, batchRow] : end.failures)
            list_.setRowFailure(row, FailureReason(run->outcomes[std::size_t(batchRow)]));
        if (!end.failures.empty())
            list_.selectRow(end.failures.front().first);
    }
    presenter_.clearProgress(end.failed);
    if (runningRow_)
        runningRow_(-1);
    // The window shows the batch as ended ("Resize" again) before the modal
    // box waits for the user.
    if (notices_.ended)
        notices_.ended();
    presenter_.showEnd(end, run->paths, run->outcomes);
}

void ResizeCommands::SpeedButton5Click()
{
    if (isBusy() || !preview_.calculate())
        return;
    running_ = Running::Preview;
    list_.setRowsLocked(true);
}

} // namespace kestrova
