#include "resizecommands.h"

#include "commands/fileerror.h"
#include "engine/filewrite.h"
#include "engine/paths.h"
#include "engine/resize.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"

namespace kestrova {

// Marks a command as running and locks the list's rows for as long as it
// lasts, also when it ends with an exception.
class ResizeCommands::BusyScope {
public:
    explicit BusyScope(ResizeCommands& commands) : commands_(commands)
    {
        commands_.busy_ = true;
        commands_.list_.setRowsLocked(true);
    }
    ~BusyScope()
    {
        commands_.list_.setRowsLocked(false);
        commands_.busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ResizeCommands& commands_;
};

ResizeCommands::ResizeCommands(ResizeOptionModel& options, ImageListModel& list, MessageBoxes& boxes,
                               ProgressDisplay& progress, EventPump& events, TextDisplay& previewLabel,
                               bool lowColourScreen, std::function<std::string()> previewFolder)
    : options_(options), list_(list), boxes_(boxes), progress_(progress), events_(events), previewLabel_(previewLabel),
      lowColourScreen_(lowColourScreen), previewFolder_(std::move(previewFolder))
{
}

void ResizeCommands::SpeedButton1Click()
{
    if (busy_)
        return;
    if (list_.count() < 1) {
        boxes_.error(QStringLiteral("There is no images in the list to resize"));
        return;
    }
    if (const ResizeOptions chosen = options_.CurrentResizeOptions(); chosen.mode == OutputMode::WithSuffix) {
        // Checked before any file: such a suffix would replace or misplace every one.
        if (const std::string problem = SuffixProblem(chosen.suffix); !problem.empty()) {
            boxes_.error(QString::fromStdString(problem));
            return;
        }
    }
    {
        BusyScope running(*this);
        const int count = list_.count();
        progress_.setMaximum(count);
        for (int index = 0; index < count; ++index) {
            events_.runPendingEvents();
            if (list_.row(index).ticked)
                ResizeRow(index, false);
            progress_.setValue(index + 1);
        }
        progress_.setValue(0);
    }
    list_.ClearList();
    boxes_.information(QStringLiteral("Resize operation completed"));
}

void ResizeCommands::SpeedButton5Click()
{
    if (busy_ || list_.selectedRow() < 0)
        return;
    BusyScope running(*this);
    events_.runPendingEvents();
    const QString before = previewLabel_.text();
    previewLabel_.setText(QStringLiteral("Calculating"));
    // The selection may have moved while events ran; rows cannot have gone.
    const int selected = list_.selectedRow();
    if (selected < 0)
        return;
    ResizeResult result;
    try {
        result = ResizeRow(selected, true);
    } catch (...) {
        previewLabel_.setText(before); // the error report says what happened
        throw;
    }
    const std::uint64_t bytes = FileSizeOf(result.written);
    previewLabel_.setText(QString::fromStdString(KilobyteText(bytes)));
}

ResizeResult ResizeCommands::ResizeRow(int row, bool preview)
{
    const std::string& path = list_.row(row).path;
    try {
        return NamingFile(path, [&] {
            const ResizeOptions options = options_.CurrentResizeOptions();
            return ResizeImageFile(preview ? PreviewJobFor(path, options, previewFolder_(), lowColourScreen_)
                                           : JobFor(path, options, lowColourScreen_));
        });
    } catch (...) {
        // Show the user which row stopped the command.
        list_.selectRow(row);
        progress_.setValue(0);
        throw;
    }
}

void ResizeCommands::Removeselectedimage1Click()
{
    if (busy_)
        return;
    list_.RemoveRow(list_.selectedRow());
}

void ResizeCommands::Removeallimages1Click()
{
    if (busy_)
        return;
    if (boxes_.warningYesNo(QStringLiteral("Are you sure you want to clear the list?")))
        list_.ClearList();
}

void ResizeCommands::Checkallimages1Click() { list_.SetAllTicked(true); }

void ResizeCommands::Uncheckallimages1Click() { list_.SetAllTicked(false); }

} // namespace kestrova
