#include "resizecommands.h"

#include "batch/chains.h"
#include "batch/outputfolder.h"
#include "batch/refusals.h"
#include "batch/runner.h"
#include "commands/fileerror.h"
#include "commands/listedtext.h"
#include "commands/problemwording.h"
#include "engine/files/paths.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

// Whether the size rules may make the result differ from "the shorter side at
// the quality chosen": then the preview says what they chose.
bool SizeRulesInUse(const ResizeOptionModel& options)
{
    return options.sizing().rule != SizeRule::ShorterSide || options.sizing().noEnlarge || options.neverBigger() ||
           options.fileSizeLimited();
}

// Forms the job when the file starts, with the options of that moment, and
// resizes; never throws.
batch::FileResult ResizeWithJob(const ResizeCommands::ResizeFile& resizeFile, const std::function<ResizeJob()>& job)
{
    return batch::WithFailuresCaught([&] { return resizeFile(job()); });
}

// Why files cannot be saved as `options` say, or "" when they can: a suffix
// that would replace or misplace every file. Into an output folder an empty
// suffix names the results as their sources, which is allowed there as long
// as the folder holds none of them (see SourceInOutputFolder).
std::string OutputProblem(const ResizeOptions& options)
{
    if (options.mode != OutputMode::WithSuffix)
        return {};
    if (!options.outputFolder.empty() && options.suffix.empty())
        return {};
    return SuffixProblem(options.suffix);
}

QString FromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Whether one of `jobs` has its source in the output folder, where an empty
// suffix would make its result replace it (or, for "a.jpeg", "a.jpg").
bool SourceInOutputFolder(const std::vector<ResizeJob>& jobs, const std::string& outputFolder)
{
    std::vector<std::string> output = batch::FileIdentities(WithoutTrailingSlash(outputFolder));
    std::sort(output.begin(), output.end());
    std::map<std::string, bool> seen; // each source folder once
    for (const ResizeJob& job : jobs) {
        const std::string folder = ExtractFilePath(job.source);
        const auto [at, added] = seen.emplace(folder, false);
        if (!added)
            continue;
        for (const std::string& identity : batch::FileIdentities(WithoutTrailingSlash(folder)))
            if (std::binary_search(output.begin(), output.end(), identity))
                return true;
    }
    return false;
}

// The message that refuses a batch into a folder where results of `jobs`
// would share a name, listing each name with the sources that would write it.
QString SameResultText(const std::vector<ResizeJob>& jobs, const std::vector<batch::Refusal>& refusals)
{
    std::map<std::size_t, std::vector<std::size_t>> sharing; // the first writer of a name, and the later ones
    for (std::size_t i = 0; i < refusals.size(); ++i)
        if (refusals[i].kind == batch::Refusal::Kind::SameResult)
            sharing[refusals[i].other].push_back(i);
    QStringList lines;
    for (const auto& [first, later] : sharing) {
        QString line = FromFileSystem(jobs[first].destination.name) + QStringLiteral(": \"") +
                       FromFileSystem(jobs[first].source) + QLatin1Char('"');
        for (std::size_t k = 0; k < later.size(); ++k)
            line += (k + 1 == later.size() ? QStringLiteral(" and \"") : QStringLiteral(", \"")) +
                    FromFileSystem(jobs[later[k]].source) + QLatin1Char('"');
        lines << line;
    }
    return ListedText(
        QCoreApplication::translate("ResizeCommands",
                                    "Some images would be saved under the same name in \"%1\", one replacing the "
                                    "other, so no image was resized. Untick all but one image of each name:")
            .arg(FromFileSystem(WithoutTrailingSlash(jobs.front().options.outputFolder))),
        lines);
}

// A failed file's reason as the user reads it, in the window's language.
std::string FailureReason(const batch::FileResult& outcome) { return FailureReasonText(outcome.failure).toStdString(); }

// The notice after a stopped batch.
QString StoppedText(int resized)
{
    if (resized == 0)
        return QCoreApplication::translate("ResizeCommands",
                                           "Resize stopped: no image was resized; every image is still in the list");
    if (resized == 1)
        return QCoreApplication::translate("ResizeCommands",
                                           "Resize stopped: 1 image was resized; the others are still in the list");
    return QCoreApplication::translate("ResizeCommands",
                                       "Resize stopped: %1 images were resized; the others are still in the list")
        .arg(resized);
}

// A span of time as a person says it: "40 s", "3 min 5 s", "2 h 10 min".
QString DurationText(std::chrono::seconds span)
{
    const long long total = std::max<long long>(0, span.count());
    if (total < 60)
        return QCoreApplication::translate("ResizeCommands", "%1 s").arg(total);
    if (total < 3600)
        return QCoreApplication::translate("ResizeCommands", "%1 min %2 s").arg(total / 60).arg(total % 60);
    return QCoreApplication::translate("ResizeCommands", "%1 h %2 min").arg(total / 3600).arg(total % 3600 / 60);
}

// Bytes as kilobytes, or as megabytes with one decimal from 10 MB on.
QString BytesText(std::uint64_t bytes)
{
    if (bytes < 10u * 1024 * 1024)
        return KbLabelRoundedDown(bytes);
    return QCoreApplication::translate("ResizeCommands", "%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// The time left is told only after this long, when the pace of the files
// done says something.
constexpr std::chrono::seconds kTimeLeftAfter{3};

} // namespace

// What a batch's threads share with the window's thread. The rows cannot
// change while it runs (the list is locked); their ticks can.
struct ResizeCommands::Batch {
    explicit Batch(std::size_t count) : refused(count), ticked(count), outcomes(count), started(count, 0) {}

    std::vector<std::string> paths;
    // Where each row is written, settled when the batch starts.
    std::vector<Destination> destinations;
    // Why a row must not be resized ("" when it may): its result would replace
    // another ticked row's file, or it is the same file as an earlier one.
    // Settled by the batch's thread before any row starts.
    std::vector<std::string> refused;
    // Set on the window's thread as the ticks change, read by the workers.
    std::vector<std::atomic<bool>> ticked;
    // Written by the worker of a row, read by the runner once it is done.
    std::vector<batch::FileResult> outcomes;
    std::vector<char> started; // by the worker of a row; not vector<bool>, whose bits share bytes
    // No row starts after this one: the lowest failed row seen by any worker.
    // A row before it still runs, and may turn out to be the first failure.
    std::atomic<std::size_t> firstFailed{SIZE_MAX};
    std::atomic<bool> stop{false};
    // A ticked row was passed over because of a stop or a failure.
    std::atomic<bool> passedOver{false};
    // A failed row does not stop the batch: it stays in the list, and the
    // failures are listed together at the end. Settled when the batch starts.
    bool goOn = false;
    bool stopAsked = false;    // window's thread: "Stop" or a close
    bool failureShown = false; // window's thread
    int failedRow = -1;        // window's thread: the row reported
    // Window's thread, going on after failures: the rows that failed, in list
    // order, and why.
    std::vector<std::pair<int, std::string>> failures;
    // Window's thread, for the progress bar: when the batch started, the
    // files done (in any order) and the ticked rows not done yet.
    std::chrono::steady_clock::time_point startedAt;
    int filesDone = 0;
    int ticksLeft = 0;
    std::vector<char> done;
    std::set<int> runningRows; // the rows being resized now
    int shownRunningRow = -1;  // the first of them, as last told
    int shownMaximum = -1;     // the progress bar's, as last set
    int shownValue = 0;        // the bar is at 0 between batches
    // Each row's file size as listed, for the completion box.
    std::vector<std::uint64_t> sourceBytes;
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
                     [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         // Only ticks count; the rows' marks change all through a batch.
                         if (!batch_ || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
                             return;
                         bool countChanged = false;
                         for (int row = first.row(); row <= last.row() && row < list_.count(); ++row) {
                             const bool ticked = list_.row(row).ticked;
                             if (batch_->ticked[std::size_t(row)].exchange(ticked) != ticked &&
                                 batch_->done[std::size_t(row)] == 0) {
                                 batch_->ticksLeft += ticked ? 1 : -1;
                                 countChanged = true;
                             }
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

void ResizeCommands::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&windowThread_, std::move(task), Qt::QueuedConnection);
}

void ResizeCommands::SpeedButton1Click()
{
    if (isBusy())
        return;
    if (list_.count() < 1) {
        boxes_.error(QCoreApplication::translate("ResizeCommands", "There is no images in the list to resize"));
        return;
    }
    const ResizeOptions chosen = options_.CurrentResizeOptions();
    // Every option counts as the batch starts: every row's destination is
    // settled here, for the chains and the writes alike.
    if (const std::string problem = OutputProblem(chosen); !problem.empty()) {
        boxes_.error(QString::fromStdString(problem));
        return;
    }

    const int count = list_.count();
    auto run = std::make_shared<Batch>(std::size_t(count));
    run->goOn = options_.failureChoice() == FailureChoice::GoOn;
    std::vector<ResizeJob> jobs;
    std::vector<double> work;
    for (int row = 0; row < count; ++row) {
        const ImageRow& listed = list_.row(row);
        run->paths.push_back(listed.path);
        run->ticked[std::size_t(row)] = listed.ticked;
        run->sourceBytes.push_back(listed.bytes);
        if (listed.ticked)
            ++run->ticksLeft;
        jobs.push_back(JobFor(listed.path, chosen, lowColourScreen_));
        run->destinations.push_back(jobs.back().destination);
        work.push_back(batch::ExpectedWork(std::uint64_t(listed.width) * std::uint64_t(listed.height), listed.bytes,
                                           listed.progressive));
    }

    const auto resizeRow = [this, run, chosen, resizeFile = resizeFile_](std::size_t row) {
        if (!run->ticked[row])
            return;
        if (run->stop || row > run->firstFailed) {
            run->passedOver = true;
            return;
        }
        run->started[row] = 1;
        Post([this, row] { FileStarted(int(row)); });
        batch::FileResult& outcome = run->outcomes[row];
        outcome = ResizeWithJob(resizeFile, [&] {
            if (!run->refused[row].empty())
                throw Error(run->refused[row]);
            // Every row gets the options of the batch's start: a change made
            // meanwhile would land on whichever files started after it.
            ResizeJob job = JobFor(run->paths[row], chosen, lowColourScreen_);
            job.destination = run->destinations[row];
            return job;
        });
        if (!outcome.written && !run->goOn) {
            std::size_t seen = run->firstFailed;
            while (row < seen && !run->firstFailed.compare_exchange_weak(seen, row)) {
            }
        }
        const RowMark mark = !outcome.written                  ? RowMark::Failed
                             : outcome.result.warnings.empty() ? RowMark::Done
                                                               : RowMark::Warned;
        Post([this, row, mark] { FileEnded(int(row), mark); });
    };
    // On the runner's thread, in list order.
    const auto finished = [this, run](std::size_t row) {
        const bool failed = run->started[row] != 0 && !run->outcomes[row].written;
        if (failed && !run->goOn)
            run->stop = true;
        Post([this, row, failed, outcome = run->outcomes[row]] { RowFinished(int(row), failed, outcome); });
    };
    const int jobCount = jobs_;
    const std::string outputFolder = chosen.outputFolder;
    const bool emptySuffix = chosen.suffix.empty();
    worker_ = std::thread([this, run, jobs = std::move(jobs), work = std::move(work), resizeRow, finished, jobCount,
                           outputFolder, emptySuffix] {
        bool complete = false;
        QString refusal; // why the whole batch was refused before any file
        try {
            // Found here, off the window's thread: it asks the file system
            // about every row, once.
            const std::vector<batch::JobFiles> files = batch::FilesOf(jobs);
            // The batch is the rows ticked as it starts: no result may
            // replace another of their files, and a file ticked twice is
            // resized once.
            std::vector<ResizeJob> tickedJobs;
            std::vector<batch::JobFiles> tickedFiles;
            std::vector<std::size_t> tickedRows;
            for (std::size_t row = 0; row < jobs.size(); ++row) {
                if (run->ticked[row]) {
                    tickedJobs.push_back(jobs[row]);
                    tickedFiles.push_back(files[row]);
                    tickedRows.push_back(row);
                }
            }
            const std::vector<batch::Refusal> refused = batch::JobRefusals(tickedJobs, tickedFiles);
            for (std::size_t i = 0; i < tickedRows.size(); ++i)
                run->refused[tickedRows[i]] = refused[i].message;
            if (!outputFolder.empty())
                refusal = OutputFolderRefusal(tickedJobs, refused, outputFolder, emptySuffix);
            if (!refusal.isEmpty()) {
                Post([this, refusal] { BatchRefused(refusal); });
                return;
            }
            // Rows that touch a common file run in list order, one after the
            // other. Side by side, the most work starts first, so the threads
            // run out of work at about the same time.
            auto chains = batch::ChainFilesSharingAFile(files);
            if (jobCount > 1)
                batch::StartLargestFirst(chains, work);
            const std::size_t ran = batch::RunChains(
                chains, jobCount, resizeRow, finished, [](std::size_t) {}, &run->stop);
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
    run->done.assign(std::size_t(count), 0);
    run->startedAt = clock_();
    batch_ = run;
    ShowProgress();
}

QString ResizeCommands::OutputFolderRefusal(const std::vector<ResizeJob>& tickedJobs,
                                            const std::vector<batch::Refusal>& refusals, const std::string& folder,
                                            bool emptySuffix)
{
    if (tickedJobs.empty())
        return {};
    // Beside the sources an empty suffix replaces each of them: as when
    // saving with a suffix, the batch is refused.
    if (emptySuffix && SourceInOutputFolder(tickedJobs, folder))
        return QString::fromStdString(SuffixProblem(""));
    if (std::any_of(refusals.begin(), refusals.end(),
                    [](const batch::Refusal& refusal) { return refusal.kind == batch::Refusal::Kind::SameResult; }))
        return SameResultText(tickedJobs, refusals);
    try {
        batch::PrepareOutputFolder(folder);
    } catch (const Error& error) {
        return WindowWording(FailureOf(error)) +
               QCoreApplication::translate(
                   "ResizeCommands", ". No image was resized. Choose another folder under \"Advanced options\", or "
                                     "untick \"Save into folder\" to save beside the originals.");
    }
    return {};
}

void ResizeCommands::BatchRefused(const QString& refusal)
{
    batch_.reset();
    Finish();
    list_.ClearRowMarks();
    progress_.setValue(0);
    progress_.setStatusText(QString());
    if (ended_)
        ended_();
    boxes_.error(refusal);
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
    if (failed && batch_->goOn) {
        const std::string reason = FailureReason(outcome);
        batch_->failures.emplace_back(row, reason);
        list_.setRowFailure(row, reason);
        failed = false; // counted as done
    }
    if (!failed) {
        if (outcome.written)
            list_.setRowNote(row, batch::ResultSizeText(outcome.result) + ", " + KbTextRoundedDown(outcome.bytes));
        return;
    }
    batch_->failureShown = true;
    batch_->failedRow = row;
    ShowFailedRow(row);
    progress_.setStatusText(QString());
    ReportFailure(batch_->paths[std::size_t(row)], outcome);
}

void ResizeCommands::FileStarted(int row)
{
    list_.setRowMark(row, RowMark::Running);
    if (!batch_)
        return;
    batch_->runningRows.insert(row);
    ShowFirstRunningRow();
}

void ResizeCommands::FileEnded(int row, RowMark mark)
{
    list_.setRowMark(row, mark);
    if (!batch_)
        return;
    Batch& run = *batch_;
    run.runningRows.erase(row);
    ShowFirstRunningRow();
    // A failure that stops the batch is no file done: the bar goes back to 0.
    if (run.done[std::size_t(row)] != 0 || (mark == RowMark::Failed && !run.goOn))
        return;
    run.done[std::size_t(row)] = 1;
    ++run.filesDone;
    if (run.ticked[std::size_t(row)])
        --run.ticksLeft;
    ShowProgress();
}

void ResizeCommands::ShowProgress()
{
    Batch& run = *batch_;
    // Once a failure stops the batch, or "Stop" is asked, the bar shows no
    // more progress.
    if (run.failureShown || run.stopAsked)
        return;
    // Every file done counts, in whatever order the files end.
    const int all = run.filesDone + std::max(0, run.ticksLeft);
    if (std::max(1, all) != run.shownMaximum)
        progress_.setMaximum(run.shownMaximum = std::max(1, all));
    if (run.filesDone != run.shownValue)
        progress_.setValue(run.shownValue = run.filesDone);
    QString text = QCoreApplication::translate("ResizeCommands", "%1 of %2").arg(run.filesDone).arg(all);
    const auto elapsed = clock_() - run.startedAt;
    if (run.filesDone > 0 && run.filesDone < all && elapsed >= kTimeLeftAfter) {
        const double perFile = std::chrono::duration<double>(elapsed).count() / run.filesDone;
        const auto left = std::chrono::seconds(std::llround(std::ceil(perFile * (all - run.filesDone))));
        text = QCoreApplication::translate("ResizeCommands", "%1 of %2, about %3 left")
                   .arg(run.filesDone)
                   .arg(all)
                   .arg(DurationText(left));
    }
    progress_.setStatusText(text);
}

void ResizeCommands::ShowFirstRunningRow()
{
    Batch& run = *batch_;
    const int first = run.runningRows.empty() ? -1 : *run.runningRows.begin();
    // Between two files the list stays where it is.
    if (first < 0 || first == run.shownRunningRow)
        return;
    run.shownRunningRow = first;
    if (runningRow_)
        runningRow_(first);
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
        reportFailure_(FileError(path, outcome.failure));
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
    const bool failed = run->failureShown;
    const bool wentOnPastFailures = !run->failures.empty();
    // Every row ran: a stop asked for after the last one started changes nothing.
    const bool completed = complete && !failed && !wentOnPastFailures && !run->passedOver;
    const bool stopped = !failed && (!complete || run->passedOver);
    int resized = 0;
    if (completed) {
        list_.ClearList();
    } else {
        list_.ClearRowMarks();
        // After a stop or a failure, the rows written leave the list, as they
        // do when a batch completes: a second "Resize" must not shrink them
        // again.
        int failedRow = run->failedRow;
        std::vector<std::pair<int, std::string>> failures = run->failures;
        for (int row = int(run->paths.size()) - 1; row >= 0; --row) {
            if (run->outcomes[std::size_t(row)].written) {
                list_.RemoveRow(row);
                ++resized;
                if (row < failedRow)
                    --failedRow;
                for (auto& failure : failures)
                    if (row < failure.first)
                        --failure.first;
            }
        }
        // The reported row stays selected and marked as failed until the next batch.
        if (failedRow >= 0) {
            list_.setRowMark(failedRow, RowMark::Failed);
            list_.selectRow(failedRow);
        }
        // So do the rows passed over after their failure, each saying why.
        for (const auto& [row, reason] : failures)
            list_.setRowFailure(row, reason);
        if (!failures.empty())
            list_.selectRow(failures.front().first);
    }
    if (!failed)
        progress_.setValue(0);
    progress_.setStatusText(QString());
    if (runningRow_)
        runningRow_(-1);
    // The window shows the batch as ended ("Resize" again) before the modal
    // box waits for the user.
    if (ended_)
        ended_();
    // The files written with a warning are named under the batch's own message.
    const QString warnings = WarningsNote(*run);
    const QString afterMessage = warnings.isEmpty() ? QString() : QStringLiteral("\n\n") + warnings;
    if (completed)
        boxes_.information(QCoreApplication::translate("ResizeCommands", "Resize operation completed") +
                           QStringLiteral("\n\n") + CompletedText(*run) + afterMessage);
    else if (wentOnPastFailures)
        boxes_.error(FailuresText(*run) + (stopped ? QStringLiteral("\n\n") + StoppedText(resized) : QString()) +
                     afterMessage);
    else if (stopped)
        boxes_.information(StoppedText(resized) + afterMessage);
    else if (!warnings.isEmpty())
        boxes_.information(warnings);
}

QString ResizeCommands::CompletedText(const Batch& run) const
{
    int written = 0;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    for (std::size_t row = 0; row < run.outcomes.size(); ++row) {
        if (run.started[row] == 0 || !run.outcomes[row].written)
            continue;
        ++written;
        before += run.sourceBytes[row];
        after += run.outcomes[row].bytes;
    }
    const QString took = DurationText(
        std::chrono::duration_cast<std::chrono::seconds>(clock_() - run.startedAt + std::chrono::milliseconds(500)));
    if (written == 0)
        return QCoreApplication::translate("ResizeCommands", "No image was written.");
    if (written == 1)
        return QCoreApplication::translate("ResizeCommands", "1 image was written in %1: %2 before, %3 now.")
            .arg(took, BytesText(before), BytesText(after));
    return QCoreApplication::translate("ResizeCommands", "%1 images were written in %2: %3 before, %4 now.")
        .arg(written)
        .arg(took, BytesText(before), BytesText(after));
}

QString ResizeCommands::WarningsNote(const Batch& run)
{
    QString note;
    for (std::size_t row = 0; row < run.outcomes.size(); ++row) {
        const batch::FileResult& outcome = run.outcomes[row];
        if (run.started[row] == 0 || !outcome.written)
            continue;
        for (const std::string& warning : outcome.result.warnings)
            note += QStringLiteral("\n") + QString::fromStdString(ExtractFileName(run.paths[row]) + ": " + warning);
    }
    return note.isEmpty() ? note : QCoreApplication::translate("ResizeCommands", "Written with a warning:") + note;
}

QString ResizeCommands::FailuresText(const Batch& run)
{
    QStringList lines;
    for (const auto& [row, reason] : run.failures)
        lines << FromFileSystem(ExtractFileName(run.paths[std::size_t(row)])) + QStringLiteral(": ") +
                     QString::fromStdString(reason);
    const qsizetype count = lines.size();
    return ListedText(
        count == 1
            ? QCoreApplication::translate("ResizeCommands", "1 image could not be resized; it stays in the list:")
            : QCoreApplication::translate("ResizeCommands", "%1 images could not be resized; they stay in the list:")
                  .arg(count),
        lines);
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
    const bool sizeSaid = SizeRulesInUse(options_);
    // Always delivered: it unlocks the list. No other preview is asked for
    // while it runs (RefreshPreview waits), and a refresh running now is
    // followed by it, so the refresh's outcome is dropped.
    RequestPreview(
        path, folder,
        [this, selected, path, before, sizeSaid](
            const batch::FileResult& outcome, const std::optional<PreviewShown>& shown, const QString& pictureFailure) {
            PreviewEnded(selected, path, outcome, before, sizeSaid, shown, pictureFailure);
        },
        NewestRequestRunner::Delivery::Always);
    running_ = Running::Preview;
    list_.setRowsLocked(true);
    previewLabel_.setText(QCoreApplication::translate("ResizeCommands", "Calculating"));
}

void ResizeCommands::RequestPreview(const std::string& path, const std::string& folder, PreviewOutcome ended,
                                    NewestRequestRunner::Delivery delivery)
{
    const bool withPicture = previewDisplay_ != nullptr;
    previews_.request(
        [this, path, folder, withPicture, ended = std::move(ended),
         resizeFile = resizeFile_]() -> std::function<void()> {
            // What the resize hands its encoder is the original at the result's size.
            std::optional<EncodedPicture> encoded;
            const batch::FileResult outcome = ResizeWithJob(resizeFile, [&] {
                ResizeJob job = PreviewJobFor(path, options_.CurrentResizeOptions(), folder, lowColourScreen_);
                if (withPicture)
                    job.encoding = [&encoded](const Image24& picture, int orientation) {
                        encoded = EncodedPicture{picture, orientation};
                    };
                return job;
            });
            std::optional<PreviewShown> shown;
            QString pictureFailure;
            if (outcome.written && withPicture) {
                try {
                    shown =
                        PreviewShown{ReadPreviewPictures(outcome.result.written, path, encoded ? &*encoded : nullptr),
                                     FromFileSystem(ExtractFileName(path)), outcome.result.quality, outcome.bytes};
                } catch (const std::exception& error) {
                    pictureFailure = WindowWording(FailureOf(error));
                }
            }
            return
                [ended, outcome, shown = std::move(shown), pictureFailure] { ended(outcome, shown, pictureFailure); };
        },
        delivery);
}

void ResizeCommands::PreviewEnded(int row, const std::string& path, const batch::FileResult& outcome,
                                  const QString& before, bool sizeSaid, const std::optional<PreviewShown>& shown,
                                  const QString& pictureFailure)
{
    Finish();
    if (outcome.written) {
        previewLabel_.setText(PreviewSizeText(outcome, sizeSaid));
        ShowPreviewPicture(shown, pictureFailure);
    } else {
        ShowFailedRow(row);
        // Going on past failures, the row is marked as a batch would leave it.
        if (options_.failureChoice() == FailureChoice::GoOn)
            list_.setRowFailure(row, FailureReason(outcome));
        previewLabel_.setText(before); // the error report says what happened
        if (previewDisplay_ && previewDisplay_->isOpen())
            previewDisplay_->showFailure(PreviewFailureText(path, outcome));
        ReportFailure(path, outcome);
    }
    if (ended_)
        ended_();
    if (std::exchange(refreshWanted_, false))
        RefreshPreview();
}

void ResizeCommands::RefreshPreview()
{
    if (!previewDisplay_ || !previewDisplay_->isOpen())
        return;
    if (running_ == Running::Preview) {
        refreshWanted_ = true;
        return;
    }
    const int selected = list_.selectedRow();
    if (selected < 0)
        return;
    std::string folder;
    try {
        folder = previewFolder_();
    } catch (const std::exception& error) {
        previewDisplay_->showFailure(QString::fromLocal8Bit(error.what()));
        return;
    }
    const std::string path = list_.row(selected).path;
    const bool sizeSaid = SizeRulesInUse(options_);
    RequestPreview(
        path, folder,
        [this, path, sizeSaid](const batch::FileResult& outcome, const std::optional<PreviewShown>& shown,
                               const QString& pictureFailure) {
            RefreshEnded(path, outcome, sizeSaid, shown, pictureFailure);
        },
        NewestRequestRunner::Delivery::WhileNewest);
}

void ResizeCommands::RefreshEnded(const std::string& path, const batch::FileResult& outcome, bool sizeSaid,
                                  const std::optional<PreviewShown>& shown, const QString& pictureFailure)
{
    // In the background a failure is no box: the window says it, and the
    // label keeps the last size.
    if (!outcome.written) {
        if (previewDisplay_)
            previewDisplay_->showFailure(PreviewFailureText(path, outcome));
        return;
    }
    previewLabel_.setText(PreviewSizeText(outcome, sizeSaid));
    ShowPreviewPicture(shown, pictureFailure);
}

void ResizeCommands::ShowPreviewPicture(const std::optional<PreviewShown>& shown, const QString& pictureFailure)
{
    if (!previewDisplay_)
        return;
    if (shown)
        previewDisplay_->showPicture(*shown);
    else
        previewDisplay_->showFailure(pictureFailure);
}

QString ResizeCommands::PreviewSizeText(const batch::FileResult& outcome, bool sizeSaid)
{
    // The size alone, as always, unless the size rules chose more than the
    // size: then what they chose, and the dimensions under it.
    const ResizeResult& result = outcome.result;
    QString text = KbLabelRoundedDown(outcome.bytes);
    if (sizeSaid) {
        if (result.kept)
            text += QCoreApplication::translate("ResizeCommands", ", kept");
        else if (result.qualityChosen)
            text += QCoreApplication::translate("ResizeCommands", ", quality %1").arg(result.quality);
        text += QStringLiteral("\n%1 x %2").arg(result.target.width).arg(result.target.height);
    }
    return text;
}

QString ResizeCommands::PreviewFailureText(const std::string& path, const batch::FileResult& outcome)
{
    return FromFileSystem(ExtractFileName(path)) + QStringLiteral(": ") +
           QString::fromStdString(FailureReason(outcome));
}

} // namespace kestrova
