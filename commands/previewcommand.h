#pragma once

#include "commandhooks.h"
#include "newestrequest.h"

#include "batch/resizeone.h"
#include "engine/resize.h"
#include "imagelist/imagelistmodel.h"

#include <functional>
#include <optional>
#include <string>

namespace kestrova {

class FileError;
class ResizeOptionModel;

// Where the end of a command and its failure go, as the window set them.
struct CommandNotices {
    // The failure that ends a batch or a preview: it names the file; `note`
    // is what else the box says (the files a batch wrote with a warning), or "".
    using FailureReport = std::function<void(const FileError& error, const QString& note)>;
    FailureReport failure;
    // A batch or a preview has ended, after its boxes.
    std::function<void()> ended;
    void report(const std::string& path, const batch::FileResult& outcome, const QString& note = {}) const;
};

// The file size preview: "Calculate" resizes the selected row into the
// temporary preview file and shows that file's size in the preview label,
// and its picture in the preview window when there is one; while that window
// is open, the preview is made again in the background as the options or
// the selected row change. Made and used on the window's thread; the resize
// runs on a worker thread of its own.
class PreviewCommand {
public:
    using ResizeFile = std::function<batch::FileResult(const ResizeJob&)>;

    // `released` is called first when "Calculate" ends: the owner unlocks the
    // list. The other references must outlive this object.
    PreviewCommand(ResizeOptionModel& options, ImageListModel& list, ProgressDisplay& progress,
                   TextDisplay& previewLabel, bool lowColourScreen, std::function<std::string()> previewFolder,
                   ResizeFile resizeFile, const CommandNotices& notices, std::function<void()> released);
    PreviewCommand(const PreviewCommand&) = delete;
    PreviewCommand& operator=(const PreviewCommand&) = delete;

    // "Calculate" for the selected row; false when there is none. Throws when
    // the preview folder is refused, before anything starts. Once it returns
    // true it runs until `released`.
    bool calculate();
    // Makes the preview again while the preview window is open: see RefreshPreview.
    void refresh();
    void setDisplay(PreviewDisplay* display) { display_ = display; }
    void setResizeFile(ResizeFile resizeFile) { resizeFile_ = std::move(resizeFile); }

private:
    // What one preview gave, on the window's thread.
    struct Outcome {
        batch::FileResult file;
        std::optional<PreviewShown> shown;
        QString pictureFailure;
    };
    using Ended = std::function<void(const Outcome&)>;
    // Resizes `path` into the preview file in `folder` on the preview thread,
    // then reads its pictures when the window is to show them.
    void request(const std::string& path, const std::string& folder, Ended ended,
                 NewestRequestRunner::Delivery delivery);
    void calculated(int row, const std::string& path, const Outcome& outcome, const QString& before, bool sizeSaid);
    void refreshed(const std::string& path, const Outcome& outcome, bool sizeSaid);
    void showPicture(const Outcome& outcome);

    ResizeOptionModel& options_;
    ImageListModel& list_;
    ProgressDisplay& progress_;
    TextDisplay& label_;
    const bool lowColourScreen_;
    const std::function<std::string()> previewFolder_;
    ResizeFile resizeFile_;
    const CommandNotices& notices_;
    const std::function<void()> released_;
    PreviewDisplay* display_ = nullptr;
    bool calculating_ = false;
    // A refresh asked for while "Calculate" ran: made when it ends.
    bool refreshWanted_ = false;
    // Last, so that it goes first: its worker reads the members above.
    NewestRequestRunner previews_;
};

} // namespace kestrova
