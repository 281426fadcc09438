#pragma once

#include "commandhooks.h"
#include "newestrequest.h"

#include "batch/refusals.h"
#include "batch/resizeone.h"
#include "engine/resize.h"
#include "imagelist/imagelistmodel.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrova {

class FileError;
class ResizeOptionModel;

// The commands of the main window that resize the image list's files: the
// batch resize ("Resize") and the file size preview ("Calculate"). The list's
// popup menu is ListCommands, which asks isBusy() before removing rows.
//
// A batch and a preview resize on worker threads; the commands return at once
// and the window's thread goes on with its events. Everything they show (the
// progress bar, the rows' marks, the label, the boxes, the failure report)
// happens on the window's thread, through its event loop. Until they end,
// isBusy() is true, the list's rows are locked (adding, removing and clearing
// rows do nothing) and the commands below that would start another batch or
// preview return without doing anything. Ticks stay live and apply to the
// rows that start after them; every option (size, quality, filter, where the
// files go) is settled when the batch starts, so that every file of a batch
// comes out alike. The preview window's background refreshes (RefreshPreview)
// are not "busy": they lock nothing and stop no command.
class ResizeCommands {
public:
    // Resizes one file; called on worker threads, several at once.
    using ResizeFile = std::function<batch::FileResult(const ResizeJob&)>;

    // `lowColourScreen`: the screen shows 8 bits per pixel or fewer, so colour
    // files are quantised when decoded. `previewFolder` gives the folder of the
    // preview file, asked for at each preview. All references must outlive
    // this object, which is made and used on the window's thread.
    ResizeCommands(ResizeOptionModel& options, ImageListModel& list, MessageBoxes& boxes, ProgressDisplay& progress,
                   TextDisplay& previewLabel, bool lowColourScreen, std::function<std::string()> previewFolder,
                   ResizeFile resizeFile = batch::ResizeOne);
    // Stops a running batch and waits for its running files.
    ~ResizeCommands();
    ResizeCommands(const ResizeCommands&) = delete;
    ResizeCommands& operator=(const ResizeCommands&) = delete;

    bool isBusy() const { return running_ != Running::Nothing; }
    bool isBatchRunning() const { return running_ == Running::Batch; }

    // Where the failure that ends a batch or a preview goes: it names the file.
    void setFailureReport(std::function<void(const FileError&)> report) { reportFailure_ = std::move(report); }
    // Called when a batch or a preview has ended, after its boxes.
    void setEndNotice(std::function<void()> notice) { ended_ = std::move(notice); }
    // Told the first row of a running batch that is being resized, on the
    // window's thread, each time it changes; -1 when the batch has ended.
    void setRunningRowNotice(std::function<void(int)> notice) { runningRow_ = std::move(notice); }
    // Where the batch takes the time from, for the time left and the time
    // taken (tests set their own).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // How many files a batch resizes side by side: the processor count unless set.
    void setJobs(int jobs) { jobs_ = jobs; }
    // Replaces the resize of one file (for tests); only while nothing runs.
    void setResizeFile(ResizeFile resizeFile) { resizeFile_ = std::move(resizeFile); }

    // "Resize": starts resizing every ticked row, each with the options
    // current when the batch starts; side by side, the rows with the most work (by their
    // pixels and bytes in the list) start first. When every ticked row is
    // done, empties the list and reports completion. The first failure in list order stops the batch:
    // no file starts after it, the running ones finish, the failing row is
    // selected (and keeps its failed mark until the next batch), the progress
    // bar goes back to 0 and the failure is reported.
    // When the options say to go on after a failure (FailureChoice::GoOn), a
    // failed row stops nothing: every other ticked row is resized, the rows
    // written leave the list, the failed ones stay marked (each saying why on
    // hover) and one box lists them at the end.
    // Into an output folder, the batch is refused before any file when the
    // suffix is empty and the folder holds a ticked row's file, when two
    // ticked rows would write one name there (one box lists them), or when the
    // folder cannot be made or written (PrepareOutputFolder).
    void SpeedButton1Click();
    // "Stop": no further file starts; the running ones finish, the rows written
    // leave the list, the others stay, the progress bar goes back to 0 and a
    // notice says how many were resized.
    void StopBatch();
    // "Calculate": resizes the selected row (ticked or not) into the temporary
    // preview file and shows that file's size in the preview label, and the
    // file's picture in the preview window when there is one.
    void SpeedButton5Click();
    // Where "Calculate" shows its picture; none unless set.
    void setPreviewDisplay(PreviewDisplay* display) { previewDisplay_ = display; }
    // While the preview window is open, makes the preview of the selected row
    // again with the current options, in the background: the list stays
    // unlocked, a batch or "Calculate" can start, and a newer refresh replaces
    // an older one. During "Calculate" it waits for its end.
    void RefreshPreview();

private:
    enum class Running { Nothing, Batch, Preview };
    struct Batch;

    // Runs `task` on the window's thread, from any thread.
    void Post(std::function<void()> task);
    // On the window's thread: one row's outcome, in list order.
    void RowFinished(int row, bool failed, const batch::FileResult& outcome);
    // On the window's thread, in the order the files start and end: the row
    // runs, or is done with `mark`.
    void FileStarted(int row);
    void FileEnded(int row, RowMark mark);
    // Shows the count of files done, and the time left once it can be told.
    void ShowProgress();
    // Tells the first running row, when it changed.
    void ShowFirstRunningRow();
    // The sentences of the completion box after its first line.
    QString CompletedText(const Batch& run) const;
    void BatchEnded(bool complete);
    // On the window's thread: the batch was refused before any file, for `refusal`.
    void BatchRefused(const QString& refusal);
    // Why a batch into `folder` must not start, or "": see SpeedButton1Click.
    // On the batch's thread.
    static QString OutputFolderRefusal(const std::vector<ResizeJob>& tickedJobs,
                                       const std::vector<batch::Refusal>& refusals, const std::string& folder,
                                       bool emptySuffix);
    // The files of `run` written with warnings, a line each, or "".
    static QString WarningsNote(const Batch& run);
    // The rows of `run` that failed while it went on, a line each with why.
    static QString FailuresText(const Batch& run);
    // With `sizeSaid`, the label says what the size rules chose besides the size.
    void PreviewEnded(int row, const std::string& path, const batch::FileResult& outcome, const QString& before,
                      bool sizeSaid, const std::optional<PreviewShown>& shown, const QString& pictureFailure);
    // On the window's thread: a background refresh's outcome, when it is the newest.
    void RefreshEnded(const std::string& path, const batch::FileResult& outcome, bool sizeSaid,
                      const std::optional<PreviewShown>& shown, const QString& pictureFailure);
    // Resizes `path` into the preview file in `folder` on the preview thread,
    // then reads its pictures when the window is to show them; `ended` gets
    // the outcome on the window's thread.
    using PreviewOutcome = std::function<void(const batch::FileResult& outcome,
                                              const std::optional<PreviewShown>& shown, const QString& pictureFailure)>;
    void RequestPreview(const std::string& path, const std::string& folder, PreviewOutcome ended,
                        NewestRequestRunner::Delivery delivery);
    // Hands the preview window its picture, or why there is none.
    void ShowPreviewPicture(const std::optional<PreviewShown>& shown, const QString& pictureFailure);
    // The preview label's text for a preview file written.
    static QString PreviewSizeText(const batch::FileResult& outcome, bool sizeSaid);
    // A preview's failure as the window says it: the file's name and why.
    static QString PreviewFailureText(const std::string& path, const batch::FileResult& outcome);
    // Joins the worker and unlocks the list.
    void Finish();
    void ShowFailedRow(int row);
    void ReportFailure(const std::string& path, const batch::FileResult& outcome);

    ResizeOptionModel& options_;
    ImageListModel& list_;
    MessageBoxes& boxes_;
    ProgressDisplay& progress_;
    TextDisplay& previewLabel_;
    const bool lowColourScreen_;
    const std::function<std::string()> previewFolder_;
    ResizeFile resizeFile_;
    int jobs_;
    std::function<void(const FileError&)> reportFailure_;
    std::function<void()> ended_;
    std::function<void(int)> runningRow_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    // Lives on the window's thread: the workers post to it.
    QObject windowThread_;
    Running running_ = Running::Nothing;
    std::shared_ptr<Batch> batch_;
    std::thread worker_;
    PreviewDisplay* previewDisplay_ = nullptr;
    // A refresh asked for while "Calculate" ran: made when it ends.
    bool refreshWanted_ = false;
    // Last, so that it goes first: its worker reads the members above.
    NewestRequestRunner previews_;
};

} // namespace kestrova
