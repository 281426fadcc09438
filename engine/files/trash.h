#pragma once

#include "engine/files/fileidentity.h"

#include <ctime>
#include <functional>
#include <string>

namespace kestrova {

// The user's Trash as the desktop's file managers keep it: a folder with
// files/ (the trashed files under their trashed names) and info/ (one
// NAME.trashinfo for each, saying where it was and when), from which their
// "Restore" puts a file back.

// The steps of putting an original into the Trash as its result replaces it;
// a test stops the process at each to find the photo whole every time.
enum class TrashStep {
    ResultWritten,  // the result is in a temporary file beside the original
    InfoWritten,    // info/NAME.trashinfo is on the disk
    OriginalLinked, // the original is also files/NAME in the Trash
    ResultInPlace,  // the result has the original's name
};
// Called at each step: the tests' seam, empty for the program.
std::function<void(TrashStep)>& TrashStepHook();
// Calls the hook, if any, at `step`.
void ReachTrashStep(TrashStep step);

// The Trash folder (ending with '/') for the file at `path` on its file
// system: $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash) when the
// file is on the home folder's file system, else TopTrashFolder of the top
// folder of the file's own. Made if missing. Throws Error "Cannot keep "%s"
// in the Trash. %s" when none can be used: a file moved into a Trash on
// another file system would be copied, not linked.
std::string TrashFolderFor(const std::string& path);

// The Trash of the file system whose top folder is `topdir`: $topdir/.Trash/UID
// when $topdir/.Trash is a sticky folder and no link (made if missing), else
// $topdir/.Trash-UID, made if missing and then checked to be the user's own
// folder, not a link. Returns "" when neither can be used, with the reason in
// `why`.
std::string TopTrashFolder(const std::string& topdir, std::string* why = nullptr);

// The contents of a .trashinfo for the file at the absolute path `path`,
// trashed at local time `when`: Path percent-encoded as a URI's path is.
std::string TrashInfoText(const std::string& path, std::time_t when);

// The original at `path` put into `trashFolder` ahead of being replaced: its
// info/NAME.trashinfo written first (made with O_EXCL, under a name that no
// other entry has), then the file linked as files/NAME, and checked to be the
// file `original` says. Until keep(), the entry is taken out again when the
// object goes, and the original is where it was. Throws Error "Cannot keep
// "%s" in the Trash. %s" with nothing left behind.
class TrashEntry {
public:
    TrashEntry(const std::string& path, const std::string& trashFolder, const FileIdentity& original);
    ~TrashEntry();
    TrashEntry(const TrashEntry&) = delete;
    TrashEntry& operator=(const TrashEntry&) = delete;

    // The original's name is gone: the Trash keeps it.
    void keep() { kept_ = true; }
    const std::string& trashedFile() const { return file_; }
    const std::string& infoFile() const { return info_; }

private:
    std::string file_;
    std::string info_;
    bool kept_ = false;
};

} // namespace kestrova
