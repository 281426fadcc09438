#include "tempfile.h"

#include "paths.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>

namespace kestrova {

namespace {

[[noreturn]] void ThrowSystemError(int errnum, const char* call)
{
    throw std::system_error(errnum, std::generic_category(), call);
}

// A name no other file in the folder is likely to have: ".kestrova-" and six
// letters or digits, as mkstemp would make (mkstemp itself takes a whole path).
std::string RandomTemporaryName()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = ".kestrova-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

TemporaryFileCalls& Calls() { return CurrentTemporaryFileCalls(); }

// What a *listxattr or *getxattr call fills in, asked for its size first;
// nothing when the call fails.
template <typename Call> std::optional<std::vector<char>> AttributeBytes(Call call)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<char> bytes(std::size_t(size) + 1); // never empty, so data() is a buffer
        const ssize_t got = call(bytes.data(), bytes.size() - 1);
        if (got >= 0) {
            bytes.resize(std::size_t(got));
            return bytes;
        }
        if (errno != ERANGE) // ERANGE: it grew in between; ask again
            return std::nullopt;
    }
    return std::nullopt;
}

// Copies every extended attribute `from` has that `to` will take. An attribute
// the filesystem or the process's rights refuse is left out.
void CopyExtendedAttributes(int from, int to)
{
    const auto names =
        AttributeBytes([&](char* list, std::size_t size) { return Calls().flistxattr(from, list, size); });
    if (!names)
        return;
    // The list is a run of names, each ending with a NUL.
    for (const char* name = names->data(); name < names->data() + names->size(); name += std::strlen(name) + 1) {
        const auto value =
            AttributeBytes([&](char* buffer, std::size_t size) { return Calls().fgetxattr(from, name, buffer, size); });
        if (value)
            Calls().fsetxattr(to, name, value->data(), value->size(), 0);
    }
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

} // namespace

TemporaryFileCalls SystemTemporaryFileCalls()
{
    TemporaryFileCalls calls;
    calls.openOld = [](int folder, const char* name) {
        return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    };
    calls.fchown = ::fchown;
    calls.flistxattr = ::flistxattr;
    calls.fgetxattr = ::fgetxattr;
    calls.fsetxattr = ::fsetxattr;
    calls.fsync = ::fsync;
    return calls;
}

TemporaryFileCalls& CurrentTemporaryFileCalls()
{
    static TemporaryFileCalls calls = SystemTemporaryFileCalls();
    return calls;
}

ListedTemporaryFile::ListedTemporaryFile(const std::string& path) noexcept : slot_(-1)
{
    if (path.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kTemporaryFileSlots; ++i) {
        TemporaryFileSlot& slot = temporaryFiles[i];
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Claimed)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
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
            slot.state.store(Listed);
        }
    }
}

TemporaryFile::TemporaryFile(const std::string& target) : targetName_(ExtractFileName(target))
{
    const std::string folder = ExtractFilePath(target);
    folder_.reset(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder_.get() < 0)
        ThrowSystemError(errno, "open");
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = RandomTemporaryName();
        // Listed before it exists, so that an ending process never leaves it behind.
        listed_.emplace(folder + name);
        const int fd =
            ::openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file_.reset(fd);
            name_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            ThrowSystemError(errno, "openat");
    }
    ThrowSystemError(EEXIST, "openat");
}

TemporaryFile::~TemporaryFile()
{
    if (!committed_)
        ::unlinkat(folder_.get(), name_.c_str(), 0);
}

void TemporaryFile::takeOverAttributes()
{
    struct stat old {};
    if (::fstatat(folder_.get(), targetName_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode))
        return;
    // An ordinary user may not give a file away, but may give it a group of its
    // own; where neither is allowed, the new file stays the user's.
    if (Calls().fchown(file_.get(), old.st_uid, old.st_gid) != 0 && errno == EPERM)
        Calls().fchown(file_.get(), uid_t(-1), old.st_gid);
    // After the owner: a change of owner may clear the set-user-ID and set-group-ID bits.
    if (::fchmod(file_.get(), old.st_mode & 07777) != 0)
        ThrowSystemError(errno, "fchmod");
    // Opened without following a link, and without blocking should a FIFO take
    // the file's place in the meantime. A file the user cannot read keeps its
    // extended attributes to itself.
    const FileDescriptor oldFile(Calls().openOld(folder_.get(), targetName_.c_str()));
    if (oldFile.get() >= 0)
        CopyExtendedAttributes(oldFile.get(), file_.get());
}

void TemporaryFile::write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(file_.get(), bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowSystemError(errno, "write");
        }
        if (written == 0)
            ThrowSystemError(ENOSPC, "write");
        done += std::size_t(written);
    }
}

void TemporaryFile::commit()
{
    if (Calls().fsync(file_.get()) != 0)
        ThrowSystemError(errno, "fsync");
    if (file_.close() != 0)
        ThrowSystemError(errno, "close");
    if (::renameat(folder_.get(), name_.c_str(), folder_.get(), targetName_.c_str()) != 0)
        ThrowSystemError(errno, "renameat");
    committed_ = true;
    listed_.reset();
    // The file is in place by now; a folder that cannot be flushed (some
    // filesystems refuse) changes nothing about that.
    const FileDescriptor folder(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace kestrova
