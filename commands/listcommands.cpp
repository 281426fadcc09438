/*
 * Passes the popup menu's clicks on to the image list: both removals ask listBusy_ first and
 * return while it says yes, whereas ticking goes straight through.
 */
#include "listcommands.h"

#include "imagelist/imagelistmodel.h"

#include <QCoreApplication>

#include <utility>

namespace kestrova {

ListCommands::ListCommands(ImageListModel& list, MessageBoxes& boxes, ListBusy listBusy)
    : list_(list), boxes_(boxes), listBusy_(std::move(listBusy))
{
}

void ListCommands::Removeselectedimage1Click()
{
    if (listBusy_())
        return;
    list_.RemoveRow(list_.selectedRow());
}

void ListCommands::Removeallimages1Click()
{
    // Tested before the question, so that a busy list brings up no box.
    if (listBusy_())
        return;
    if (boxes_.warningYesNo(QCoreApplication::translate("ListCommands", "Are you sure you want to clear the list?")))
        list_.ClearList();
}

void ListCommands::Checkallimages1Click() { list_.SetAllTicked(true); }

void ListCommands::Uncheckallimages1Click() { list_.SetAllTicked(false); }

} // namespace kestrova
