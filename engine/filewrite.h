#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// A file descriptor closed on every exit path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, reporting the result (a delayed write error shows up here).
    int close();

private:
    int fd_;
};

// Opens an existing file for reading. Throws Error "Cannot open file "%s". %s"
// when it cannot be opened or is a folder.
FileDescriptor OpenRegularFile(const std::string& path);

// Reads a whole file. Throws Error "Cannot open file "%s". %s" when it cannot be
// opened or read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// The size of the file at `path` in bytes, or 0 when there is no such file
// (a folder also gives 0).
std::uint64_t FileSizeOf(const std::string& path);

// Replaces `path` with `bytes` so that no reader ever sees a half-written file and
// a failure leaves the old file exactly as it was: the bytes go to a new file in
// the same folder, are flushed, and the new file is renamed over `path`. An
// existing file keeps its permission bits; a symbolic link at `path` is replaced,
// not followed. Throws Error "Cannot create file "%s". %s" and the like.
void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Makes `folder` and any missing parents. Throws Error "Unable to create directory"
// (followed by the folder when there is one) when it cannot.
void ForceDirectories(const std::string& folder);

} // namespace kestrova
