#pragma once

#include "filedescriptor.h"

#include <cstdint>
#include <functional>
#include <optional>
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

// Removes every listed temporary file. Async-signal-safe (atomics and unlink
// only): for a signal handler that ends the process.
void RemoveListedTemporaryFiles() noexcept;

// The system calls through which TemporaryFile carries a file's attributes over
// and flushes it. A test replaces one to make it fail, or to act between two
// steps, and puts the system's back afterwards; the program never changes them.
struct TemporaryFileCalls {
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

// A new file beside `target` that takes the target's place only when committed,
// so that no reader ever sees a half-written file and a failure leaves the old
// file as it was. Its name is short and fixed in length (".kestrova-XXXXXX",
// hidden from file managers and the folder scan), and every call works relative
// to the folder's descriptor, so a target whose name or path is as long as the
// system allows still works. Each failed call throws std::system_error; a file
// not committed is removed when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Gives the new file what belongs to a regular file now at the target: its
    // owner and group as far as the process may set them, its permission bits,
    // and its extended attributes (POSIX ACLs among them) as far as the
    // filesystem takes them. A link or anything else at the target gives nothing.
    void takeOverAttributes();

    void write(const std::vector<std::uint8_t>& bytes);

    // Flushes the file to the disk, renames it over the target, then flushes the
    // folder so that the new name survives a crash too.
    void commit();

    // The file's own name inside the target's folder.
    const std::string& name() const { return name_; }

private:
    std::optional<ListedTemporaryFile> listed_; // outlives the file's name
    FileDescriptor folder_;                     // O_PATH: works even in a folder the user may not list
    std::string targetName_;
    std::string name_;
    FileDescriptor file_;
    bool committed_ = false;
};

} // namespace kestrova
