#pragma once

#include "commandhooks.h"

#include "batch/plan.h"
#include "batch/resizeone.h"
#include "batch/session.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The window's words for a batch: the progress bar's count and time left,
// the box that refuses a batch, and the boxes that close one. It decides
// nothing; batch::Session and batch::BatchPlan do.
class BatchPresenter {
public:
    BatchPresenter(MessageBoxes& boxes, ProgressDisplay& progress) : boxes_(boxes), progress_(progress) {}

    // A new batch with `options` starts: the bar is at 0 with no maximum set yet.
    void started(const ResizeOptions& options);
    // Shows `progress` on the bar, setting only what changed; nothing when
    // there is none to show.
    void showProgress(const std::optional<batch::SessionProgress>& progress);
    // The bar says nothing more; it goes back to 0 unless `keepPosition`.
    void clearProgress(bool keepPosition);

    // The box that says the list is empty.
    void showNoImages();
    // The box that refuses a batch for `problem`, the engine's sentence.
    void showProblem(const std::string& problem);
    // The box that refuses `plan` as a whole.
    void showRefusal(const batch::BatchPlan& plan);
    // The box that closes a batch that came to `end` without a failure that
    // stopped it, or none when there is nothing to say. `paths` and
    // `outcomes` are the batch's rows.
    void showEnd(const batch::SessionEnd& end, const std::vector<std::string>& paths,
                 const std::vector<batch::FileResult>& outcomes);
    // The files written with a warning, a line each under a heading, or "".
    static QString warningsNote(const batch::SessionEnd& end, const std::vector<std::string>& paths,
                                const std::vector<batch::FileResult>& outcomes);

private:
    MessageBoxes& boxes_;
    ProgressDisplay& progress_;
    int shownMaximum_ = -1; // the bar's, as last set
    int shownValue_ = 0;    // the bar is at 0 between batches
    QString wentTo_;        // where the running batch's files go
};

// A failed file's reason as the user reads it: the message, and libjpeg's own
// description of a codec failure.
std::string FailureReason(const batch::FileResult& outcome);

// What a written row says on hover: its dimensions, what the size rules
// chose, and its size ("1333 x 1000, quality 62, 120 KB").
std::string WrittenNote(const batch::FileResult& outcome);

// A file name or path as the file system spells it, for the window.
QString FromFileSystem(const std::string& path);

} // namespace kestrova
