#pragma once

#include "commandhooks.h"

#include <functional>

namespace kestrova {

class ImageListModel;

// The image list's popup menu: removing rows and ticking them all.
//
// While a batch or a preview runs, the list's rows are in use: the removals
// return without doing anything. Ticks stay live, so ticking works at any time.
class ListCommands {
public:
    // Whether a batch or a preview is using the list's rows now.
    using ListBusy = std::function<bool()>;

    // `list` and `boxes` must outlive this object, which is made and used on
    // the window's thread.
    ListCommands(ImageListModel& list, MessageBoxes& boxes, ListBusy listBusy);

    // "Remove selected image": removes the selected row, if any.
    void Removeselectedimage1Click();
    // "Remove all images": asks first, then removes every row.
    void Removeallimages1Click();
    // "Check all images" / "Uncheck all images".
    void Checkallimages1Click();
    void Uncheckallimages1Click();

private:
    ImageListModel& list_;
    MessageBoxes& boxes_;
    const ListBusy listBusy_;
};

} // namespace kestrova
