#include "engine/files/trash.h"

#include "engine/base/errors.h"
#include "engine/files/filedescriptor.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

// Enough for any clash of names a user's Trash holds, and a bound on the tries.
constexpr int kMaxTrashNameTries = 1000;

[[noreturn]] void CannotKeep(const std::string& path, const std::string& why)
{
    throw Error("Cannot keep \"" + path + "\" in the Trash. " + why);
}

std::string SystemText(int errnum) { return std::generic_category().message(errnum); }

// The absolute path of `path` through its folder's real path; the name itself
// is kept (it is a file, not a link: links are resolved before a file is replaced).
std::string AbsolutePath(const std::string& path)
{
    const std::string folder = ExtractFilePath(path);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.empty() ? "." : folder.c_str(), nullptr),
                                                           &std::free);
    if (!real)
        CannotKeep(path, SystemText(errno));
    return WithTrailingSlash(real.get()) + ExtractFileName(path);
}

// Makes `folder` with mode 0700 if missing; "" when it is then a folder and no
// link, else why not.
std::string MakeTrashPart(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "The folder \"" + folder + "\" cannot be made: " + SystemText(errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return "The folder \"" + folder + "\" cannot be used: " + SystemText(errno);
    if (S_ISLNK(info.st_mode))
        return "The folder \"" + folder + "\" is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return "\"" + folder + "\" is not a folder";
    return {};
}

// Makes `trash` and its files/ and info/ folders; "" when they can be used.
std::string MakeTrash(const std::string& trash)
{
    for (const std::string& part : {trash, trash + "files", trash + "info"})
        if (std::string problem = MakeTrashPart(WithoutTrailingSlash(part)); !problem.empty())
            return problem;
    if (::access((trash + "files").c_str(), W_OK | X_OK) != 0 || ::access((trash + "info").c_str(), W_OK | X_OK) != 0)
        return "The Trash \"" + trash + "\" cannot be written: " + SystemText(errno);
    return {};
}

std::string DataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return WithTrailingSlash(data);
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::geteuid()))
            home = user->pw_dir;
    return WithTrailingSlash(home ? home : "/") + ".local/share/";
}

// The device of `path`, or of the nearest of its parents that exists.
dev_t DeviceOfNearest(std::string path)
{
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0 && path != "/")
        path = ExtractFilePath(WithoutTrailingSlash(path));
    return info.st_dev;
}

// The top folder of the file system that holds the folder `folder` (absolute).
std::string TopFolderOf(std::string folder, dev_t device)
{
    folder = WithoutTrailingSlash(folder);
    while (folder != "/" && !folder.empty()) {
        const std::string parent = WithoutTrailingSlash(ExtractFilePath(folder));
        struct stat info {};
        if (::stat(parent.empty() ? "/" : parent.c_str(), &info) != 0 || info.st_dev != device)
            break;
        folder = parent.empty() ? "/" : parent;
    }
    return WithTrailingSlash(folder);
}

void SyncFolder(const std::string& folder)
{
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0)
        ::fsync(descriptor.get());
}

// "photo.jpg", "photo.2.jpg", "photo.3.jpg", ...
std::string TrashedName(const std::string& name, int attempt)
{
    if (attempt == 1)
        return name;
    const std::string stem = removeext(name);
    return stem + "." + std::to_string(attempt) + name.substr(stem.size());
}

} // namespace

std::function<void(TrashStep)>& TrashStepHook()
{
    static std::function<void(TrashStep)> hook;
    return hook;
}

void ReachTrashStep(TrashStep step)
{
    if (const auto& hook = TrashStepHook())
        hook(step);
}

std::string TopTrashFolder(const std::string& topdir, std::string* why)
{
    const std::string top = WithTrailingSlash(topdir);
    const std::string uid = std::to_string(::geteuid());
    std::string problem;
    struct stat shared {};
    // A shared .Trash that anyone could have swapped for a link, or that lets
    // users remove each other's folders, is passed over.
    if (::lstat((top + ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        const std::string own = top + ".Trash/" + uid + "/";
        problem = MakeTrash(own);
        struct stat info {};
        if (problem.empty() && ::lstat(WithoutTrailingSlash(own).c_str(), &info) == 0 && info.st_uid == ::geteuid())
            return own;
    }
    const std::string own = top + ".Trash-" + uid + "/";
    problem = MakeTrash(own);
    struct stat info {};
    if (problem.empty() && ::lstat(WithoutTrailingSlash(own).c_str(), &info) == 0 && info.st_uid != ::geteuid())
        problem = "The Trash \"" + own + "\" belongs to another user";
    if (problem.empty())
        return own;
    if (why)
        *why = problem;
    return {};
}

std::string TrashFolderFor(const std::string& path)
{
    const std::string absolute = AbsolutePath(path);
    struct stat file {};
    if (::lstat(absolute.c_str(), &file) != 0)
        CannotKeep(path, SystemText(errno));
    const std::string home = DataHome() + "Trash/";
    std::string trash;
    std::string problem;
    if (DeviceOfNearest(home) == file.st_dev) {
        ForceDirectories(DataHome());
        problem = MakeTrash(home);
        trash = problem.empty() ? home : "";
    } else {
        trash = TopTrashFolder(TopFolderOf(ExtractFilePath(absolute), file.st_dev), &problem);
    }
    if (trash.empty())
        CannotKeep(path, problem);
    // A Trash that is a link to elsewhere would take a copy, not the file.
    struct stat files {};
    if (::stat((trash + "files").c_str(), &files) != 0 || files.st_dev != file.st_dev)
        CannotKeep(path, "The Trash \"" + trash + "\" is on another file system, and the file was not moved");
    return trash;
}

std::string TrashInfoText(const std::string& path, std::time_t when)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != '\0' && std::strchr("/-._~", c));
        if (plain)
            encoded += c;
        else
            encoded += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=" + date + "\n";
}

TrashEntry::TrashEntry(const std::string& path, const std::string& trashFolder, const FileIdentity& original)
{
    const std::string absolute = AbsolutePath(path);
    const std::string text = TrashInfoText(absolute, std::time(nullptr));
    const std::string name = ExtractFileName(absolute);
    for (int attempt = 1; attempt <= kMaxTrashNameTries; ++attempt) {
        const std::string trashed = TrashedName(name, attempt);
        const std::string info = trashFolder + "info/" + trashed + ".trashinfo";
        const std::string file = trashFolder + "files/" + trashed;
        // The info file comes first, made new: whoever makes it owns the name.
        FileDescriptor made(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (made.get() < 0) {
            if (errno == EEXIST)
                continue;
            CannotKeep(path, "Its entry \"" + info + "\" cannot be made: " + SystemText(errno));
        }
        const auto fail = [&](const std::string& why) {
            ::unlink(info.c_str());
            CannotKeep(path, why);
        };
        if (::write(made.get(), text.data(), text.size()) != ssize_t(text.size()) || ::fsync(made.get()) != 0 ||
            made.close() != 0)
            fail("Its entry \"" + info + "\" cannot be written: " + SystemText(errno ? errno : ENOSPC));
        SyncFolder(trashFolder + "info");
        ReachTrashStep(TrashStep::InfoWritten);
        if (::link(absolute.c_str(), file.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST) { // a file trashed without its info
                ::unlink(info.c_str());
                continue;
            }
            fail(error == EXDEV
                     ? "The Trash \"" + trashFolder + "\" is on another file system, and the file was not moved"
                     : "It cannot be put into \"" + trashFolder + "files\": " + SystemText(error));
        }
        struct stat linked {};
        if (::lstat(file.c_str(), &linked) != 0 || FileIdentity::Of(linked) != original) {
            ::unlink(file.c_str());
            fail("It was moved or replaced while it was being resized; it was not overwritten");
        }
        SyncFolder(trashFolder + "files");
        file_ = file;
        info_ = info;
        ReachTrashStep(TrashStep::OriginalLinked);
        return;
    }
    CannotKeep(path, "The Trash holds " + std::to_string(kMaxTrashNameTries) + " files of its name already");
}

TrashEntry::~TrashEntry()
{
    if (kept_)
        return;
    // The file first: an info file without its file is passed over by file
    // managers, a file without its info could not be restored.
    ::unlink(file_.c_str());
    ::unlink(info_.c_str());
}

} // namespace kestrova
