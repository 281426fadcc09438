#pragma once

#include "batchpresenter.h"
#include "commandhooks.h"
#include "previewcommand.h"

#include "batch/plan.h"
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
    using ResizeFile = PreviewCommand::ResizeFile;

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
    // The options of the running batch, as they were when it started; null
    // when no batch runs.
    const ResizeOptions* batchOptions() const;

    // Where the failure that ends a batch or a preview goes: it names the
    // file, and a batch's box also names the files written with a warning.
    void setFailureReport(CommandNotices::FailureReport report) { notices_.failure = std::move(report); }
    // Called when a batch or a preview has ended, after its boxes.
    void setEndNotice(std::function<void()> notice) { notices_.ended = std::move(notice); }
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
    void setResizeFile(ResizeFile resizeFile);

    // "Resize": starts resizing every ticked row, each with the options
    // current when the batch starts; side by side, the rows with the most work (by their
    // pixels and bytes in the list) start first. When every ticked row is
    // done, empties the list and reports completion. The first failure in list order stops the batch:
    // no file starts after it, the running ones finish, the failing row is
    // selected (and keeps its failed mark until the next batch), the progress
    // bar goes back to 0 and, once the running files are done, the failure
    // is reported in one box with the files written with a warning.
    // When the options say to go on after a failure (FailureChoice::GoOn), a
    // failed row stops nothing: every other ticked row is resized, the rows
    // written leave the list, the failed ones stay marked (each saying why on
    // hover) and one box lists them at the end.
    // The batch is refused before any file as batch::PlanBatch says (into an
    // output folder, two ticked rows that would write one name there are
    // listed in one box).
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
    void setPreviewDisplay(PreviewDisplay* display) { preview_.setDisplay(display); }
    // While the preview window is open, makes the preview of the selected row
    // again with the current options, in the background: the list stays
    // unlocked, a batch or "Calculate" can start, and a newer refresh replaces
    // an older one. During "Calculate" it waits for its end.
    void RefreshPreview() { preview_.refresh(); }

private:
    enum class Running { Nothing, Batch, Preview };
    struct Batch;

    // The batch the list's rows and the current options make.
    batch::BatchRequest RequestOfTheList() const;
    // Runs `task` on the window's thread, from any thread.
    void Post(std::function<void()> task);
    // On the batch's thread: plans `run`, then resizes its rows, telling the window's thread.
    void RunBatch(const std::shared_ptr<Batch>& run, const batch::BatchRequest& request);
    // On the window's thread: one row's outcome, in list order.
    void RowFinished(int row, bool ran, const batch::FileResult& outcome);
    // On the window's thread, in the order the files start and end: the row
    // runs, or is done with `mark`.
    void FileStarted(int row);
    void FileEnded(int row, RowMark mark);
    void ShowRunningRow(std::optional<int> row);
    void ShowProgress();
    void BatchEnded(bool complete);
    // On the window's thread: the plan of `run` refused it before any file.
    void BatchRefused(const Batch& run);
    // Joins the worker and unlocks the list.
    void Finish();
    void ShowFailedRow(int row);

    ResizeOptionModel& options_;
    ImageListModel& list_;
    ProgressDisplay& progress_;
    const bool lowColourScreen_;
    ResizeFile resizeFile_;
    int jobs_;
    CommandNotices notices_;
    std::function<void(int)> runningRow_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    BatchPresenter presenter_;
    // Lives on the window's thread: the workers post to it.
    QObject windowThread_;
    Running running_ = Running::Nothing;
    std::shared_ptr<Batch> batch_;
    // The batch's thread: it plans the batch and runs batch::RunChains, which
    // owns the threads that resize the files.
    std::thread worker_;
    // Last, so that it goes first: its worker reads the members above.
    PreviewCommand preview_;
};

} // namespace kestrova
