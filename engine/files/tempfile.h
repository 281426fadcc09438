#pragma once

#include "engine/files/filedescriptor.h"
#include "engine/files/fileidentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// Lists the path of a temporary file for as long as the object lives, so that
// RemoveListedTemporaryFiles() can remove it when the process must end at once.
// List the path before the file is made and drop it after the file is renamed
// or removed. The list holds a fixed number of paths (of up to PATH_MAX bytes);
// past that a path is not listed. Safe from any thread.
class ListedTemporaryFile {
public:
    explicit ListedTemporaryFile(const std::string& path) noexcept;
    ~ListedTemporaryFile();
    ListedTemporaryFile(const ListedTemporaryFile&) = delete;
    ListedTemporaryFile& operator=(const ListedTemporaryFile&) = delete;

private:
    int slot_;
};

// Removes every listed temporary file. Async-signal-safe (atomics, nanosleep
// and unlink only): for a signal handler that ends the process. From its
// first call no listed path gets a file any more (TemporaryFile throws
// instead), and it first waits, up to a second, for the paths other threads
// are giving a file at that moment, so that no file can appear under a path
// after it was removed.
void RemoveListedTemporaryFiles() noexcept;
// Whether RemoveListedTemporaryFiles() has begun: the process is ending.
bool TemporaryFilesEnding() noexcept;

// The system calls through which TemporaryFile makes its file, carries the old
// file's attributes over and flushes it. A test replaces one to make it fail,
// or to act between two steps, and puts the system's back afterwards; the
// program changes them only through the command line's test seam for named
// temporary files.
struct TemporaryFileCalls {
    // Opens a new file with no name in `folder` (O_TMPFILE), or gives -1 where
    // the filesystem makes none.
    std::function<int(int folder)> openUnnamed;
    // Gives the unnamed file `fd` the name `name` in `folder` straight from its
    // descriptor (linkat with AT_EMPTY_PATH), which older kernels allow only
    // with CAP_DAC_READ_SEARCH; where it fails, the name is given through /proc.
    std::function<int(int fd, int folder, const char* name)> linkUnnamed;
    // Opens the file at `name` in `folder` for reading its extended attributes.
    std::function<int(int folder, const char* name)> openOld;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<ssize_t(int fd, char* list, std::size_t size)> flistxattr;
    std::function<ssize_t(int fd, const char* name, void* value, std::size_t size)> fgetxattr;
    std::function<int(int fd, const char* name, const void* value, std::size_t size, int flags)> fsetxattr;
    std::function<int(int fd)> fsync;
};
// The system's own calls.
TemporaryFileCalls SystemTemporaryFileCalls();
// The calls every TemporaryFile makes: the system's unless a test has set others.
TemporaryFileCalls& CurrentTemporaryFileCalls();

// What about the old file could not be carried over, and why: "Its owner and
// group cannot be kept: Operation not permitted".
class AttributesNotKept : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file at the target is not what the commit's condition asks for; nothing
// was replaced.
class TargetChanged : public std::runtime_error {
public:
    explicit TargetChanged(ReplaceCondition::Kind kind) : std::runtime_error("the target changed"), kind_(kind) {}
    ReplaceCondition::Kind kind() const { return kind_; }

private:
    ReplaceCondition::Kind kind_;
};

// The file at the target is not one an ownFileOnly commit may replace; the
// text says what it is: "It is a symbolic link", "Not a regular file", "It
// belongs to another user". Nothing was replaced.
class TargetRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new file beside `target` that takes the target's place only when committed,
// so that no reader ever sees a half-written file and a failure leaves the old
// file as it was. Where the filesystem allows it the file has no name while it
// is written (O_TMPFILE), so that even a process killed outright leaves nothing
// behind; it is named only just before it is renamed over the target.
// Elsewhere it is made under its name at once. The name is short and fixed in
// length (".kestrova-XXXXXX", hidden from file managers and the folder scan),
// and every call works relative to the folder's descriptor, so a target whose
// name or path is as long as the system allows still works. `target` must not
// be a symbolic link: the link itself would be replaced. Each failed call
// throws std::system_error; a file not committed is removed when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Gives the new file what belongs to a regular file now at the target: its
    // owner and group, its permission bits, and its extended attributes (POSIX
    // ACLs among them) but for security labels (security.*), which the system
    // gives each new file itself. Throws AttributesNotKept when any of them
    // cannot be read or given. Nothing at the target, a link, or anything else
    // but a regular file gives nothing.
    void takeOverAttributes();

    void write(const std::vector<std::uint8_t>& bytes);

    // Checks that the file at the target, not followed if it is a link, is what
    // `condition` asks for: throws TargetRefused for one an ownFileOnly
    // condition does not replace, TargetChanged for the file read or not.
    void checkTarget(const ReplaceCondition& condition) const;

    // Flushes the file to the disk, names it if it has no name yet, checks the
    // target (checkTarget) as late as can be, renames the file over it, then
    // flushes the folder so that the new name survives a crash too.
    void commit(const ReplaceCondition& condition = {});

    // The file's own name inside the target's folder; empty while it has none.
    const std::string& name() const { return name_; }

private:
    void giveName();

    std::optional<ListedTemporaryFile> listed_; // outlives the file's name
    FileDescriptor folder_;                     // O_PATH: works even in a folder the user may not list
    std::string folderPath_;
    std::string targetName_;
    std::string name_;
    FileDescriptor file_;
    bool committed_ = false;
};

} // namespace kestrova
