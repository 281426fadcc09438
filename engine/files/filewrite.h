#pragma once

#include "engine/files/filedescriptor.h"
#include "engine/files/fileidentity.h"

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Opens an existing regular file of at most `maxBytes` for reading. Throws
// Error "Cannot open file "%s". %s" when it cannot be opened, is a folder, is
// not a regular file (a FIFO, a device or a socket, opened without waiting for
// a writer: "Not a regular file"), or is larger ("File too large").
struct OpenedFile {
    FileDescriptor descriptor;
    std::uint64_t size = 0;   // its size when it was opened
    FileIdentity identity;    // the file it was when opened
    std::time_t modified = 0; // its modification time when it was opened
};
OpenedFile OpenRegularFile(const std::string& path, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// Reads a whole regular file of at most `maxBytes`. Throws Error "Cannot open file
// "%s". %s" when it cannot be opened or read, is not a regular file (a FIFO, a
// device or a socket, opened without waiting for a writer: "Not a regular file"),
// or is larger ("File too large"). When the file does not begin with
// `signature`, reading stops after its first bytes and they are returned, so
// that the caller's parser names the fault without the rest being read.
// `identity`, when given, receives which file was read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path,
                                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max(),
                                        std::string_view signature = {}, FileIdentity* identity = nullptr);

// ReadWholeFile on a file OpenRegularFile opened (`path` names it in errors),
// from the descriptor's offset.
std::vector<std::uint8_t> ReadOpenedFile(const OpenedFile& opened, const std::string& path, std::uint64_t maxBytes,
                                         std::string_view signature = {});

// The size of the file at `path` in bytes, or 0 when there is no such file
// (a folder also gives 0).
std::uint64_t FileSizeOf(const std::string& path);

// Whether the two paths name one entry of one folder: the same name in the same
// folder, however the folder is spelt. A file and a link to it are two entries.
bool SameDirectoryEntry(const std::string& a, const std::string& b);

// Replaces `path` with `bytes` so that no reader ever sees a half-written file and
// a failure leaves the old file exactly as it was: the bytes go to a new file in
// the same folder (TemporaryFile), are flushed, and the new file is renamed over
// `path`. A symbolic link at `path` is followed to the file it leads to, which is
// replaced, and stays a link. An existing file keeps its owner and group, its
// permission bits and its extended attributes and ACLs (but for security labels,
// which the system gives); when any of them cannot be read or given, the file is
// not replaced. Other hard links to the file keep the old contents. Throws Error:
// "Cannot create file "%s". %s" when the new file cannot be made, "Cannot write
// file "%s". %s" when it cannot be filled or put in place, or the link leads to
// nothing, round in a loop or to something other than a regular file.
// `condition` says what the file at `path` must be when it is replaced: the file
// that was read ("The file "%s" was moved or replaced while it was being
// resized; it was not overwritten"), or any file but that one ("Cannot write file
// "%s". It leads to the photo being resized, which was not changed"), or none
// at all ("Cannot write file "%s". A file of that name exists already, and it
// was not replaced"). With
// `condition.ownFileOnly` a link at `path` is not followed: a link, anything but
// a regular file, or another user's file there is left as it is ("Cannot write
// file "%s". It is a symbolic link", "Not a regular file", "It belongs to
// another user"). With `condition.intoTrash` the file replaced goes into the
// user's Trash first (TrashEntry), which fails the replacement with its Error
// where no Trash on the file's own file system can be used.
void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         const ReplaceCondition& condition = {});

// Makes `folder` and any missing parents. Throws Error "Unable to create directory"
// (followed by the folder when there is one) when it cannot.
void ForceDirectories(const std::string& folder);

// Makes `folder` with mode 0700 if it is missing, then makes sure it is a folder
// of the user's own (not a link, not another user's) and closed to everyone else.
// Throws Error "Cannot use the temporary folder "%s". %s" when it is not.
void EnsurePrivateFolder(const std::string& folder);

// The folder for the preview file, always ending with '/': $TMPDIR when set, else
// $XDG_RUNTIME_DIR when set, else the user's private /tmp/kestrova-<uid>, made
// if missing (EnsurePrivateFolder, whose Error it throws).
std::string TempFolder();

} // namespace kestrova
