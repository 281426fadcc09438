#include "previewcommand.h"

#include "commands/problemwording.h"

#include "batchpresenter.h"

#include "commands/fileerror.h"
#include "engine/files/paths.h"
#include "options/resizeoptionmodel.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace kestrova {

namespace {

// Whether the size rules may make the result differ from "the shorter side at
// the quality chosen": then the preview says what they chose.
bool SizeRulesInUse(const ResizeOptionModel& options)
{
    const ResizeOptions& chosen = options.choices();
    return chosen.sizing.rule != SizeRule::ShorterSide || chosen.sizing.noEnlarge || chosen.neverBigger ||
           options.fileSizeLimited();
}

// The preview label's text for a preview file written.
QString PreviewSizeText(const batch::FileResult& outcome, bool sizeSaid)
{
    // The size alone unless the size rules chose more than the size: then
    // what they chose, and the dimensions under it.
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

// A preview's failure as the window says it: the file's name and why.
QString PreviewFailureText(const std::string& path, const batch::FileResult& outcome)
{
    return FromFileSystem(ExtractFileName(path)) + QStringLiteral(": ") +
           QString::fromStdString(FailureReason(outcome));
}

} // namespace

void CommandNotices::report(const std::string& path, const batch::FileResult& outcome, const QString& note) const
{
    if (failure)
        failure(FileError(path, outcome.failure), note);
}

PreviewCommand::PreviewCommand(ResizeOptionModel& options, ImageListModel& list, ProgressDisplay& progress,
                               TextDisplay& previewLabel, bool lowColourScreen,
                               std::function<std::string()> previewFolder, ResizeFile resizeFile,
                               const CommandNotices& notices, std::function<void()> released)
    : options_(options), list_(list), progress_(progress), label_(previewLabel), lowColourScreen_(lowColourScreen),
      previewFolder_(std::move(previewFolder)), resizeFile_(std::move(resizeFile)), notices_(notices),
      released_(std::move(released))
{
}

bool PreviewCommand::calculate()
{
    const int selected = list_.selectedRow();
    if (selected < 0)
        return false;
    // The folder may be refused (EnsurePrivateFolder) before anything is locked.
    const std::string folder = previewFolder_();
    const QString before = label_.text();
    const std::string path = list_.row(selected).path;
    const bool sizeSaid = SizeRulesInUse(options_);
    // Always delivered: it unlocks the list. No other preview is asked for
    // while it runs (refresh waits), and a refresh running now is followed
    // by it, so the refresh's outcome is dropped.
    request(
        path, folder,
        [this, selected, path, before, sizeSaid](const Outcome& outcome) {
            calculated(selected, path, outcome, before, sizeSaid);
        },
        NewestRequestRunner::Delivery::Always);
    calculating_ = true;
    label_.setText(QCoreApplication::translate("ResizeCommands", "Calculating"));
    return true;
}

void PreviewCommand::request(const std::string& path, const std::string& folder, Ended ended,
                             NewestRequestRunner::Delivery delivery)
{
    const bool withPicture = display_ != nullptr;
    previews_.request(
        [this, path, folder, withPicture, ended = std::move(ended),
         resizeFile = resizeFile_]() -> std::function<void()> {
            // What the resize hands its encoder is the original at the result's size.
            std::optional<EncodedPicture> encoded;
            Outcome outcome;
            // The job is formed here, with the options of this moment.
            outcome.file = batch::WithFailuresCaught([&] {
                ResizeJob job = PreviewJobFor(path, options_.CurrentResizeOptions(), folder, lowColourScreen_);
                if (withPicture)
                    job.encoding = [&encoded](const Image24& picture, int orientation) {
                        encoded = EncodedPicture{picture, orientation};
                    };
                return resizeFile(job);
            });
            if (outcome.file.written && withPicture) {
                try {
                    outcome.shown = PreviewShown{
                        ReadPreviewPictures(outcome.file.result.written, path, encoded ? &*encoded : nullptr),
                        FromFileSystem(ExtractFileName(path)), outcome.file.result.quality, outcome.file.bytes};
                } catch (const std::exception& error) {
                    outcome.pictureFailure = WindowWording(FailureOf(error));
                }
            }
            return [ended, outcome = std::move(outcome)] { ended(outcome); };
        },
        delivery);
}

void PreviewCommand::calculated(int row, const std::string& path, const Outcome& outcome, const QString& before,
                                bool sizeSaid)
{
    calculating_ = false;
    released_();
    if (outcome.file.written) {
        label_.setText(PreviewSizeText(outcome.file, sizeSaid));
        showPicture(outcome);
    } else {
        // Show the user which row stopped the command.
        list_.selectRow(row);
        progress_.setValue(0);
        // Going on past failures, the row is marked as a batch would leave it.
        if (options_.failureChoice() == FailureChoice::GoOn)
            list_.setRowFailure(row, FailureReason(outcome.file));
        label_.setText(before); // the error report says what happened
        if (display_ && display_->isOpen())
            display_->showFailure(PreviewFailureText(path, outcome.file));
        notices_.report(path, outcome.file);
    }
    if (notices_.ended)
        notices_.ended();
    if (std::exchange(refreshWanted_, false))
        refresh();
}

void PreviewCommand::refresh()
{
    if (!display_ || !display_->isOpen())
        return;
    if (calculating_) {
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
        display_->showFailure(WindowWording(FailureOf(error)));
        return;
    }
    const std::string path = list_.row(selected).path;
    const bool sizeSaid = SizeRulesInUse(options_);
    request(
        path, folder, [this, path, sizeSaid](const Outcome& outcome) { refreshed(path, outcome, sizeSaid); },
        NewestRequestRunner::Delivery::WhileNewest);
}

void PreviewCommand::refreshed(const std::string& path, const Outcome& outcome, bool sizeSaid)
{
    // In the background a failure is no box: the window says it, and the
    // label keeps the last size.
    if (!outcome.file.written) {
        if (display_)
            display_->showFailure(PreviewFailureText(path, outcome.file));
        return;
    }
    label_.setText(PreviewSizeText(outcome.file, sizeSaid));
    showPicture(outcome);
}

void PreviewCommand::showPicture(const Outcome& outcome)
{
    if (!display_)
        return;
    if (outcome.shown)
        display_->showPicture(*outcome.shown);
    else
        display_->showFailure(outcome.pictureFailure);
}

} // namespace kestrova
