/*
 * Reads whole files under a size limit, replaces a file's contents through a temporary file beside
 * it, and makes folders. A replacement goes through creation, mode, bytes, flush, close and rename
 * in that order, so the old file stays whole under its name until the last step. Each temporary
 * path is entered in a fixed table of slots before its file is made, and
 * RemoveListedTemporaryFiles() walks that table to unlink what is left. The table is shared by all
 * threads without a lock: each slot's atomic state says who may touch its path.
 */
#include "filewrite.h"

#include "errors.h"
#include "paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace {

// A file descriptor closed on every exit path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, reporting the result (a delayed write error shows up here).
    int close()
    {
        const int result = ::close(fd_);
        // Forgotten even when close fails, so the destructor cannot close the same number again
        // after another thread has been given it for a different file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

[[noreturn]] void Fail(const char* what, const std::string& path, int errnum)
{
    throw Error(std::string(what) + " \"" + path + "\". " + SystemErrorText(errnum));
}

// The paths of the temporary files that exist now. A slot goes Free -> Claimed
// (its path being copied) -> Listed -> Free; the signal handler takes a Listed
// slot to Removing while it unlinks, so the path cannot change under it.
enum SlotState : int { Free, Claimed, Listed, Removing };
struct TemporaryFileSlot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");
constexpr int kTemporaryFileSlots = 256; // more than the files written at one time
TemporaryFileSlot temporaryFiles[kTemporaryFileSlots];

// Opens a new, uniquely named file beside `path`. The name starts with a dot so
// that file managers and the folder scan leave it alone while it exists.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath, std::optional<ListedTemporaryFile>& listed)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string stem = ExtractFilePath(path) + "." + ExtractFileName(path) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(random() % 1000000000u) + ".tmp";
        // Listed before the open, so the file never exists unlisted. On a retry, emplace first
        // destroys the previous entry and so frees its slot.
        listed.emplace(tempPath);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is worth another try; any other error returns at once with errno still
        // set for the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Throws the errno as an int, which ReplaceFileContents catches to clean up. A write may take only
// part: if 4 of 10 bytes go out, the next call starts at offset 4 with 6 left.
void WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw errno;
        }
        // Without this, a write that takes nothing and reports no error would keep the loop going
        // for ever.
        if (written == 0)
            throw ENOSPC;
        done += std::size_t(written);
    }
}

void SyncFolder(const std::string& folder)
{
    // A failure here is not reported: the rename has already happened, and only its survival of a
    // crash is at stake.
    const FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

// A file that does not begin with `signature` is no error: reading stops and the bytes read so far
// are returned, so the caller must check the signature itself. An empty signature matches
// everything. A file of exactly `maxBytes` is accepted.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string_view signature)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        Fail("Cannot open file", path, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        Fail("Cannot open file", path, errno);
    if (S_ISDIR(info.st_mode))
        Fail("Cannot open file", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw Error("Cannot open file \"" + path + "\". Not a regular file");
    if (std::uint64_t(info.st_size) > maxBytes)
        Fail("Cannot open file", path, EFBIG);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail("Cannot open file", path, errno);

    std::vector<std::uint8_t> data;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot open file", path, errno);
        }
        if (got == 0)
            break;
        if (data.size() + std::size_t(got) > maxBytes) // it grew while being read
            Fail("Cannot open file", path, EFBIG);
        const bool first = data.empty();
        data.insert(data.end(), chunk, chunk + got);
        // Reads can be short, so only the part of the signature that has arrived is compared:
        // after 3 bytes of an 8-byte signature, those 3 must match and reading goes on.
        const std::size_t compared = std::min(data.size(), signature.size());
        if (!std::equal(signature.begin(), signature.begin() + compared, data.begin(),
                        [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; }))
            break;
        // Reserved only after the first chunk has matched, so a large file of the wrong kind costs
        // no more than that chunk.
        if (first)
            data.reserve(std::max(data.size(), std::size_t(info.st_size)));
    }
    return data;
}

// Gives 0 for a missing file and for a folder as well as for an empty file, so 0 does not prove
// that the file exists.
std::uint64_t FileSizeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return std::uint64_t(info.st_size);
}

// Compares the name byte for byte and the folder by device and inode, so two spellings of one
// folder match, while two hard links with different names do not. The file itself need not exist;
// a folder that cannot be examined gives false.
bool SameDirectoryEntry(const std::string& a, const std::string& b)
{
    if (ExtractFileName(a) != ExtractFileName(b))
        return false;
    const std::string folderA = ExtractFilePath(a);
    const std::string folderB = ExtractFilePath(b);
    if (folderA == folderB)
        return true;
    struct stat infoA {};
    struct stat infoB {};
    return ::stat(folderA.empty() ? "." : folderA.c_str(), &infoA) == 0 &&
           ::stat(folderB.empty() ? "." : folderB.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string tempPath;
    std::optional<ListedTemporaryFile> listed; // outlives the file's name
    FileDescriptor file(CreateTemporaryBeside(path, tempPath, listed));
    if (file.get() < 0)
        Fail("Cannot create file", path, errno);

    try {
        struct stat old {};
        // The mode is set before any byte is written, so the contents never sit under wider
        // permissions than the old file had. A read-only mode does not stop the writing, because
        // the descriptor is already open.
        if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            if (::fchmod(file.get(), old.st_mode & 07777) != 0)
                throw errno;
        WriteAll(file.get(), bytes);
        // Flushed before the rename; otherwise a crash could leave the new name on a file whose
        // bytes never reached the disk.
        if (::fsync(file.get()) != 0)
            throw errno;
        if (file.close() != 0)
            throw errno;
        if (::rename(tempPath.c_str(), path.c_str()) != 0)
            throw errno;
    } catch (int errnum) {
        ::unlink(tempPath.c_str());
        Fail("Cannot write file", path, errnum);
    }
    SyncFolder(ExtractFilePath(path));
}

ListedTemporaryFile::ListedTemporaryFile(const std::string& path) noexcept : slot_(-1)
{
    // The slot also holds the terminating zero, so the longest path that fits has PATH_MAX - 1
    // characters.
    if (path.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kTemporaryFileSlots; ++i) {
        TemporaryFileSlot& slot = temporaryFiles[i];
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Claimed)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            // Only now can the handler take the slot; while it was Claimed, a half-copied path was
            // passed over.
            slot.state.store(Listed);
            slot_ = i;
            return;
        }
    }
}

ListedTemporaryFile::~ListedTemporaryFile()
{
    if (slot_ < 0)
        return;
    std::atomic<int>& state = temporaryFiles[slot_].state;
    // A signal handler on another thread may be removing the file right now.
    for (int expected = Listed; !state.compare_exchange_weak(expected, Free); expected = Listed)
        ;
}

void RemoveListedTemporaryFiles() noexcept
{
    for (TemporaryFileSlot& slot : temporaryFiles) {
        int expected = Listed;
        if (slot.state.compare_exchange_strong(expected, Removing)) {
            ::unlink(slot.path);
            // Handed back as Listed, not Free: the owner still holds the slot, and its destructor
            // waits for exactly this state.
            slot.state.store(Listed);
        }
    }
}

void ForceDirectories(const std::string& folder)
{
    if (folder.empty())
        throw Error("Unable to create directory");
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();

    struct stat info {};
    if (dir == "/" || (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return;
    const std::string parent = ExtractFilePath(dir);
    // Parents are made first, by recursion that ends at a folder that exists, at "/" or at a path
    // with no parent part.
    if (!parent.empty() && parent != dir)
        ForceDirectories(parent);
    // EEXIST is let through because another process may have made the folder since the check
    // above; the stat below then makes sure that it is a folder and not a file.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        throw Error("Unable to create directory " + dir + ". " + SystemErrorText(errno));
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw Error("Unable to create directory " + dir + ". " + SystemErrorText(ENOTDIR));
}

} // namespace kestrova
