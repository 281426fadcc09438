#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Reads a whole regular file of at most `maxBytes`. Throws Error "Cannot open file
// "%s". %s" when it cannot be opened or read, is not a regular file (a FIFO, a
// device or a socket, opened without waiting for a writer: "Not a regular file"),
// or is larger ("File too large"). When the file does not begin with
// `signature`, reading stops after its first bytes and they are returned, so
// that the caller's parser names the fault without the rest being read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path,
                                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max(),
                                        std::string_view signature = {});

// The size of the file at `path` in bytes, or 0 when there is no such file
// (a folder also gives 0).
std::uint64_t FileSizeOf(const std::string& path);

// Whether the two paths name one entry of one folder: the same name in the same
// folder, however the folder is spelt. A file and a link to it are two entries.
bool SameDirectoryEntry(const std::string& a, const std::string& b);

// Replaces `path` with `bytes` so that no reader ever sees a half-written file and
// a failure leaves the old file exactly as it was: the bytes go to a new file in
// the same folder, are flushed, and the new file is renamed over `path`. An
// existing file keeps its permission bits; a symbolic link at `path` is replaced,
// not followed. Throws Error "Cannot create file "%s". %s" and the like.
void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes);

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

// Makes `folder` and any missing parents. Throws Error "Unable to create directory"
// (followed by the folder when there is one) when it cannot.
void ForceDirectories(const std::string& folder);

} // namespace kestrova
