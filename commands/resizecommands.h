#pragma once

#include "commandhooks.h"

#include "engine/resize.h"

#include <functional>
#include <string>

namespace kestrova {

class ImageListModel;
class ResizeOptionModel;

// The commands of the main window that act on the image list: the batch
// resize ("Resize"), the file size preview ("Calculate") and the list's popup
// menu. Errors are not caught here: an exception leaves the command where it
// happened and the window's error report shows it.
//
// A batch and a preview let pending window events run while they work. Until
// they return, isBusy() is true, the list's rows are locked (adding, removing
// and clearing rows do nothing) and the commands below that would start another
// batch or preview, or remove rows, return without doing anything. Option
// changes and ticks stay live and apply to the rows processed after them.
class ResizeCommands {
public:
    // `lowColourScreen`: the screen shows 8 bits per pixel or fewer, so colour
    // files are quantised when decoded. `previewFolder` gives the folder of the
    // preview file, asked for at each preview. All references must outlive this object.
    ResizeCommands(ResizeOptionModel& options, ImageListModel& list, MessageBoxes& boxes, ProgressDisplay& progress,
                   EventPump& events, TextDisplay& previewLabel, bool lowColourScreen,
                   std::function<std::string()> previewFolder);
    ResizeCommands(const ResizeCommands&) = delete;
    ResizeCommands& operator=(const ResizeCommands&) = delete;

    bool isBusy() const { return busy_; }

    // "Resize": resizes every ticked row with the options current when the row
    // is reached, then empties the list and reports completion.
    void SpeedButton1Click();
    // "Calculate": resizes the selected row (ticked or not) into the temporary
    // preview file and shows that file's size in the preview label.
    void SpeedButton5Click();

    // "Remove selected image": removes the selected row, if any.
    void Removeselectedimage1Click();
    // "Remove all images": asks first, then removes every row.
    void Removeallimages1Click();
    // "Check all images" / "Uncheck all images".
    void Checkallimages1Click();
    void Uncheckallimages1Click();

private:
    class BusyScope;

    // Resizes the file of `row` (into the preview file when `preview`). A
    // failure comes out as a FileError naming the file, with the row selected
    // and the progress bar back at 0.
    ResizeResult ResizeRow(int row, bool preview);

    ResizeOptionModel& options_;
    ImageListModel& list_;
    MessageBoxes& boxes_;
    ProgressDisplay& progress_;
    EventPump& events_;
    TextDisplay& previewLabel_;
    const bool lowColourScreen_;
    const std::function<std::string()> previewFolder_;
    bool busy_ = false;
};

} // namespace kestrova
