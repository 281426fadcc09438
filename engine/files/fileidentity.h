#pragma once

#include <cstdint>
#include <sys/stat.h>

namespace kestrova {

// Which file a name led to: the same device and inode number mean the same
// file, whatever it is called now.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    static FileIdentity Of(const struct stat& info) { return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)}; }
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// What the file at a destination must be when the new file takes its place,
// measured against the file that was read to make it.
struct ReplaceCondition {
    enum class Kind {
        Any,
        TheFileRead,    // the file is rewritten in place: it must still be there
        NotTheFileRead, // the result goes elsewhere: it must never land on the file read
        NothingThere    // the result goes only where no file is, and replaces nothing
    };
    Kind kind = Kind::Any;
    FileIdentity fileRead;
    // For a file of a fixed name in a folder others may write in (the preview
    // in the temporary folder): a symbolic link there is never followed, and
    // nothing but a regular file of the user's own is ever replaced.
    bool ownFileOnly = false;
    // The file replaced is first put into the user's Trash (TrashEntry), from
    // which the file manager restores it.
    bool intoTrash = false;
};

} // namespace kestrova
