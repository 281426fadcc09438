#include "resizecommands.h"

#include "batch/runner.h"
#include "batch/sharedrun.h"
#include "commands/fileerror.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace kestrova {

namespace {

std::vector<batch::SessionRow> SessionRows(const ImageListModel& list)
{
    std::vector<batch::SessionRow> rows;
    for (int row = 0; row < list.count(); ++row)
        rows.push_back({list.row(row).ticked, list.row(row).bytes});
    return rows;
}

std::vector<bool> TicksOf(const std::vector<batch::SessionRow>& rows)
{
    std::vector<bool> ticks;
    for (const batch::SessionRow& row : rows)
        ticks.push_back(row.ticked);
    return ticks;
}

} // namespace

// A running batch of the list's rows as it starts: what its threads share,
// and the window's thread's counts.
struct ResizeCommands::Batch {
    Batch(const ImageListModel& list, const std::vector<batch::SessionRow>& rows, ResizeOptions startOptions,
          bool goOnAfterFailures, std::chrono::steady_clock::time_point startedAt, ResizeFile resizeFile)
        : options(std::move(startOptions)), shared(TicksOf(rows), goOnAfterFailures, std::move(resizeFile)),
          session(rows, goOnAfterFailures, startedAt)
    {
        for (int row = 0; row < list.count(); ++row)
            paths.push_back(list.row(row).path);
    }

    std::vector<std::string> paths;
    const ResizeOptions options;
    batch::SharedRun shared;
    batch::Session session;
    // The failure that stopped the batch, reported once the running files are done; -1 for none.
    int reportedRow = -1;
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
                             batch_->shared.setTicked(std::size_t(row), ticked);
                             countChanged = batch_->session.setTicked(std::size_t(row), ticked) || countChanged;
                         }
                         if (countChanged)
                             ShowProgress();
                     });
}

const ResizeOptions* ResizeCommands::batchOptions() const { return batch_ ? &batch_->options : nullptr; }

ResizeCommands::~ResizeCommands()
{
    if (batch_)
        batch_->shared.stop();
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
    auto run = std::make_shared<Batch>(list_, SessionRows(list_), request.options,
                                       options_.failureChoice() == FailureChoice::GoOn, clock_(), resizeFile_);
    worker_ = std::thread([this, run, request = std::move(request)] { RunBatch(run, request); });
    // Marked as running only once its thread exists: a thread that cannot be
    // made throws above and leaves nothing locked. The thread's posts run
    // after this handler returns.
    running_ = Running::Batch;
    list_.setRowsLocked(true);
    list_.ClearRowMarks();
    batch_ = run;
    presenter_.started(run->options);
    ShowProgress();
}

void ResizeCommands::RunBatch(const std::shared_ptr<Batch>& run, const batch::BatchRequest& request)
{
    batch::SharedRun::Events events;
    events.started = [this](std::size_t row) { Post([this, row] { FileStarted(int(row)); }); };
    events.ended = [this](std::size_t row, const batch::FileResult& outcome) {
        const RowMark mark = !outcome.written                  ? RowMark::Failed
                             : outcome.result.warnings.empty() ? RowMark::Done
                                                               : RowMark::Warned;
        Post([this, row, mark] { FileEnded(int(row), mark); });
    };
    events.finished = [this](std::size_t row, bool ran, const batch::FileResult& outcome) {
        Post([this, row, ran, outcome] { RowFinished(int(row), ran, outcome); });
    };
    // Planned on this thread, off the window's: it asks the file system about every row, once.
    const batch::SharedRun::End end = run->shared.Run(request, events);
    if (end == batch::SharedRun::End::Refused)
        Post([this, run] { BatchRefused(*run); });
    else
        Post([this, complete = end == batch::SharedRun::End::Complete] { BatchEnded(complete); });
}

void ResizeCommands::BatchRefused(const Batch& run)
{
    const batch::BatchPlan plan = run.shared.plan();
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
    batch_->shared.stop();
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
        batch_->reportedRow = row;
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
    const batch::SharedRun& shared = run->shared;
    const batch::SessionEnd end =
        run->session.end(complete, shared.passedOver(), shared.outcomes(), shared.ran(), clock_());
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
            list_.setRowFailure(row, FailureReason(shared.outcomes()[std::size_t(batchRow)]));
        if (!end.failures.empty())
            list_.selectRow(end.failures.front().first);
    }
    presenter_.clearProgress(end.failed);
    if (runningRow_)
        runningRow_(-1);
    // The failure that stopped the batch, with the files written with a
    // warning, in one box; shown before the batch is told as ended, so that
    // a close asked for meanwhile waits for it, as it did while files ran.
    if (run->reportedRow >= 0) {
        const std::size_t row = std::size_t(run->reportedRow);
        notices_.report(run->paths[row], shared.outcomes()[row],
                        BatchPresenter::warningsNote(end, run->paths, shared.outcomes()));
    }
    // Otherwise the window shows the batch as ended ("Resize" again) before
    // the modal box waits for the user.
    if (notices_.ended)
        notices_.ended();
    if (run->reportedRow < 0)
        presenter_.showEnd(end, run->paths, shared.outcomes());
}

void ResizeCommands::SpeedButton5Click()
{
    if (isBusy() || !preview_.calculate())
        return;
    running_ = Running::Preview;
    list_.setRowsLocked(true);
}

} // namespace kestrova
