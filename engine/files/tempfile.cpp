#include "engine/files/tempfile.h"

#include "engine/base/errors.h"
#include "engine/files/paths.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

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

[[noreturn]] void Refuse(const std::string& what, int errnum)
{
    throw AttributesNotKept(what + ": " + std::generic_category().message(errnum));
}

bool StartsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// How a message names the extended attribute `name`.
std::string AttributeWhat(const char* name)
{
    if (StartsWith(name, "system.posix_acl_"))
        return "Its access control list";
    return std::string("Its extended attribute \"") + name + "\"";
}

// Copies every extended attribute `from` has to `to`, but for security labels
// (security.*: SELinux or Smack contexts, file capabilities), which the system
// gives each new file itself and an ordinary process may not set. An ordinary
// user sees no trusted.* attributes at all. Throws AttributesNotKept when one
// cannot be read or set.
void CopyExtendedAttributes(int from, int to)
{
    const auto names =
        AttributeBytes([&](char* list, std::size_t size) { return Calls().flistxattr(from, list, size); });
    if (!names) {
        if (errno == ENOTSUP) // a filesystem without extended attributes: there are none
            return;
        Refuse("Its extended attributes cannot be read", errno);
    }
    // The list is a run of names, each ending with a NUL.
    for (const char* name = names->data(); name < names->data() + names->size(); name += std::strlen(name) + 1) {
        if (StartsWith(name, "security."))
            continue;
        const auto value =
            AttributeBytes([&](char* buffer, std::size_t size) { return Calls().fgetxattr(from, name, buffer, size); });
        if (!value) {
            if (errno == ENODATA) // removed since the list was read
                continue;
            Refuse("Its extended attributes cannot be read", errno);
        }
        if (Calls().fsetxattr(to, name, value->data(), value->size(), 0) != 0)
            Refuse(AttributeWhat(name) + " cannot be kept", errno);
    }
}

// Gives the unnamed file `fd` the name `name` in `folder`.
int LinkUnnamedFile(int fd, int folder, const std::string& name)
{
    // Straight from the descriptor where the kernel allows it; anyone may go
    // through /proc.
    if (Calls().linkUnnamed(fd, folder, name.c_str()) == 0)
        return 0;
    if (errno == EEXIST)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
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

// A listed path gets its file (openat or linkat) in a section the removal
// waits for: a file made just after the removal passed its path would stay.
std::atomic<bool> temporaryFilesEnding{false};
std::atomic<int> namingInFlight{0};
// The sections of this thread, which its own signal handler must not wait for.
__attribute__((tls_model("initial-exec"))) thread_local volatile std::sig_atomic_t namingOnThisThread = 0;

// One thread's section in which a listed path gets its file.
class NamingSection {
public:
    NamingSection()
    {
        namingOnThisThread = 1;
        namingInFlight.fetch_add(1);
        if (temporaryFilesEnding.load()) {
            Leave();
            ThrowSystemError(ECANCELED, "openat");
        }
    }
    ~NamingSection() { Leave(); }
    NamingSection(const NamingSection&) = delete;
    NamingSection& operator=(const NamingSection&) = delete;

private:
    static void Leave()
    {
        namingInFlight.fetch_sub(1);
        namingOnThisThread = 0;
    }
};

} // namespace

TemporaryFileCalls SystemTemporaryFileCalls()
{
    TemporaryFileCalls calls;
    // Made with the same mode as a named file: 0666 less the umask.
    calls.openUnnamed = [](int folder) { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); };
    calls.linkUnnamed = [](int fd, int folder, const char* name) {
        return ::linkat(fd, "", folder, name, AT_EMPTY_PATH);
    };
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

bool TemporaryFilesEnding() noexcept { return temporaryFilesEnding.load(); }

void RemoveListedTemporaryFiles() noexcept
{
    const auto waitUntil = [](auto&& done) {
        // Bounded: a thread whose own handler runs inside its section never leaves it.
        for (int waited = 0; !done() && waited < 1000; ++waited) {
            const timespec millisecond{0, 1000000};
            ::nanosleep(&millisecond, nullptr);
        }
    };
    temporaryFilesEnding.store(true);
    const int own = namingOnThisThread;
    waitUntil([own] { return namingInFlight.load() <= own; });
    for (TemporaryFileSlot& slot : temporaryFiles) {
        int expected = Listed;
        if (slot.state.compare_exchange_strong(expected, Removing)) {
            ::unlink(slot.path);
            slot.state.store(Listed);
        } else if (expected == Removing) {
            // Another thread's handler is removing it: when this one ends the
            // process, the file must be gone.
            waitUntil([&slot] { return slot.state.load() != Removing; });
        }
    }
}

TemporaryFile::TemporaryFile(const std::string& target)
    : folderPath_(ExtractFilePath(target)), targetName_(ExtractFileName(target))
{
    folder_.reset(::open(folderPath_.empty() ? "." : folderPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder_.get() < 0)
        ThrowSystemError(errno, "open");
    // An unnamed file gets its name through /proc; without it, the named file
    // is made at once. Any failure (a filesystem without O_TMPFILE: EOPNOTSUPP,
    // an older kernel: EISDIR or EINVAL) falls back on the named file, which
    // then reports a lasting fault itself.
    if (::access("/proc/self/fd", F_OK) == 0) {
        const int fd = Calls().openUnnamed(folder_.get());
        if (fd >= 0) {
            file_.reset(fd);
            return;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = RandomTemporaryName();
        // Listed before it exists, so that an ending process never leaves it behind.
        const NamingSection naming;
        listed_.emplace(folderPath_ + name);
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
    if (!committed_ && !name_.empty())
        ::unlinkat(folder_.get(), name_.c_str(), 0);
}

void TemporaryFile::takeOverAttributes()
{
    struct stat old {};
    if (::fstatat(folder_.get(), targetName_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) // a new file
            return;
        ThrowSystemError(errno, "fstatat");
    }
    if (!S_ISREG(old.st_mode))
        return;
    struct stat made {};
    if (::fstat(file_.get(), &made) != 0)
        ThrowSystemError(errno, "fstat");
    // Asked only when they differ: a filesystem without owners (FAT) refuses
    // any change, but has none to make either. An ordinary user may not give
    // a file away, so another user's file is not taken over as theirs.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        Calls().fchown(file_.get(), old.st_uid, old.st_gid) != 0)
        Refuse("Its owner and group cannot be kept", errno);
    // After the owner: a change of owner may clear the set-user-ID and set-group-ID bits.
    if (::fchmod(file_.get(), old.st_mode & 07777) != 0)
        Refuse("Its permissions cannot be kept", errno);
    // Opened without following a link, and without blocking should a FIFO take
    // the file's place in the meantime.
    const FileDescriptor oldFile(Calls().openOld(folder_.get(), targetName_.c_str()));
    if (oldFile.get() < 0)
        Refuse("Its extended attributes cannot be read", errno);
    CopyExtendedAttributes(oldFile.get(), file_.get());
    // What the file now has, as the system may drop a bit without a word (the
    // set-group-ID bit, for a group the user is not in).
    if (::fstat(file_.get(), &made) != 0)
        ThrowSystemError(errno, "fstat");
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        Refuse("Its owner and group cannot be kept", EPERM);
    if ((made.st_mode & 07777) != (old.st_mode & 07777))
        Refuse("Its permissions cannot be kept", EPERM);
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

void TemporaryFile::giveName()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = RandomTemporaryName();
        const NamingSection naming;
        listed_.emplace(folderPath_ + name);
        if (LinkUnnamedFile(file_.get(), folder_.get(), name) == 0) {
            name_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            ThrowSystemError(errno, "linkat");
    }
    ThrowSystemError(EEXIST, "linkat");
}

void TemporaryFile::checkTarget(const ReplaceCondition& condition) const
{
    if (condition.kind == ReplaceCondition::Kind::Any && !condition.ownFileOnly)
        return;
    struct stat now {};
    const bool exists = ::fstatat(folder_.get(), targetName_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        ThrowSystemError(errno, "fstatat");
    if (condition.ownFileOnly && exists) {
        if (S_ISLNK(now.st_mode))
            throw TargetRefused("It is a symbolic link");
        if (!S_ISREG(now.st_mode))
            throw TargetRefused("Not a regular file");
        if (now.st_uid != ::geteuid())
            throw TargetRefused("It belongs to another user");
    }
    if (condition.kind == ReplaceCondition::Kind::Any)
        return;
    if (condition.kind == ReplaceCondition::Kind::NothingThere) {
        if (exists)
            throw TargetChanged(condition.kind);
        return;
    }
    const bool isFileRead = exists && FileIdentity::Of(now) == condition.fileRead;
    if (isFileRead != (condition.kind == ReplaceCondition::Kind::TheFileRead))
        throw TargetChanged(condition.kind);
}

void TemporaryFile::commit(const ReplaceCondition& condition)
{
    if (Calls().fsync(file_.get()) != 0)
        ThrowSystemError(errno, "fsync");
    if (name_.empty())
        giveName();
    if (file_.close() != 0)
        ThrowSystemError(errno, "close");
    // As late as can be, so that the file cannot be moved away unnoticed in
    // all the time the new one took to write.
    checkTarget(condition);
    // Where nothing may be replaced, a file that came in the meantime stays.
    const unsigned flags = condition.kind == ReplaceCondition::Kind::NothingThere ? RENAME_NOREPLACE : 0;
    const int renamed = flags != 0
                            ? ::renameat2(folder_.get(), name_.c_str(), folder_.get(), targetName_.c_str(), flags)
                            : ::renameat(folder_.get(), name_.c_str(), folder_.get(), targetName_.c_str());
    if (renamed != 0) {
        if (errno == EEXIST && flags != 0)
            throw TargetChanged(condition.kind);
        ThrowSystemError(errno, "renameat");
    }
    committed_ = true;
    listed_.reset();
    // The file is in place by now; a folder that cannot be flushed (some
    // filesystems refuse) changes nothing about that.
    const FileDescriptor folder(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace kestrova
