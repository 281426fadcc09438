/*
 * Opens, reads and replaces files, and makes the folders they go into. A read takes size, identity
 * and time from the open descriptor, so that they describe the very file whose bytes follow; that
 * identity can come back in a ReplaceCondition to tell whether the target is still the same file.
 * Replacing settles the real target first, gives a TemporaryFile its attributes and then its
 * bytes, and renames it into place last.
 */
#include "engine/files/filewrite.h"

#include "engine/base/errors.h"
#include "engine/files/filedescriptor.h"
#include "engine/files/paths.h"
#include "engine/files/tempfile.h"
#include "engine/files/trash.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

// Takes errno as an argument, so that its value is fixed before building the exception can change
// it.
[[noreturn]] void Fail(const char* what, const std::string& path, int errnum)
{
    throw SystemCallError(what, path, std::error_code(errnum, std::generic_category()));
}

// The file that replacing `path` rewrites: `path` itself, or the file its
// symbolic links lead to, so that the links stay links.
std::string FileToReplace(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path; // a new file, or no link; a fault here shows when it is written
    // Given a null buffer, realpath allocates the result with malloc, hence the release through
    // free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        // The link itself was just seen by lstat, so what is missing is something it leads to.
        if (errno == ENOENT)
            throw Error(Problem{ProblemKind::CannotWriteFile, {path}, {{ProblemKind::LinkToNothing, {}, {}}}});
        Fail("Cannot write file", path, errno);
    }
    // Until here `info` describes the link, not the file at its end.
    if (::stat(resolved.get(), &info) != 0)
        Fail("Cannot write file", path, errno);
    if (!S_ISREG(info.st_mode))
        throw Error(Problem{ProblemKind::CannotWriteFile, {path}, {{ProblemKind::NotARegularFile, {}, {}}}});
    return resolved.get();
}

} // namespace

OpenedFile OpenRegularFile(const std::string& path, std::uint64_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        Fail("Cannot open file", path, errno);
    struct stat info {};
    // Asked of the descriptor, as the name may lead to another file by now.
    if (::fstat(file.get(), &info) != 0)
        Fail("Cannot open file", path, errno);
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode))
        Fail("Cannot open file", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw Error(Problem{ProblemKind::CannotOpenFile, {path}, {{ProblemKind::NotARegularFile, {}, {}}}});
    if (std::uint64_t(info.st_size) > maxBytes)
        Fail("Cannot open file", path, EFBIG);
    // Only the open needed O_NONBLOCK; the other status flags are kept.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail("Cannot open file", path, errno);
    return {std::move(file), std::uint64_t(info.st_size), FileIdentity::Of(info), info.st_mtime};
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string_view signature,
                                        FileIdentity* identity)
{
    const OpenedFile opened = OpenRegularFile(path, maxBytes);
    // Set before the reading starts, so the caller has it even when the read throws.
    if (identity)
        *identity = opened.identity;
    return ReadOpenedFile(opened, path, maxBytes, signature);
}

std::vector<std::uint8_t> ReadOpenedFile(const OpenedFile& opened, const std::string& path, std::uint64_t maxBytes,
                                         std::string_view signature)
{
    const FileDescriptor& file = opened.descriptor;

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
        // Checked before the chunk is added: with a limit of 100000, 65536 bytes pass, and 40000
        // more fail at 105536.
        if (data.size() + std::size_t(got) > maxBytes) // it grew while being read
            Fail("Cannot open file", path, EFBIG);
        const bool first = data.empty();
        data.insert(data.end(), chunk, chunk + got);
        // A read may return less than the signature: if 2 of 3 bytes have come, 2 are compared now
        // and all 3 after the next read. An empty signature matches everything.
        const std::size_t compared = std::min(data.size(), signature.size());
        // The cast matters where char is signed: 0xFF would be -1 there and never equal the byte
        // 255.
        if (!std::equal(signature.begin(), signature.begin() + compared, data.begin(),
                        [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; }))
            break;
        // Room for the whole file is set aside only once its start has matched, so a file of the
        // wrong kind costs one chunk.
        if (first)
            data.reserve(std::max(data.size(), std::size_t(opened.size)));
    }
    return data;
}

std::uint64_t FileSizeOf(const std::string& path)
{
    struct stat info {};
    // A link gives the size of the file it leads to; any failure of stat counts as no file.
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return std::uint64_t(info.st_size);
}

bool SameDirectoryEntry(const std::string& a, const std::string& b)
{
    if (ExtractFileName(a) != ExtractFileName(b))
        return false;
    const std::string folderA = ExtractFilePath(a);
    const std::string folderB = ExtractFilePath(b);
    // Equal spellings need no system call, so this also holds for a folder that does not exist.
    if (folderA == folderB)
        return true;
    struct stat infoA {};
    struct stat infoB {};
    // For "a.jpg" and "./a.jpg" the folders are "" and "./"; both lead to the current folder, so
    // the entries are the same. A folder that cannot be examined gives false.
    return ::stat(folderA.empty() ? "." : folderA.c_str(), &infoA) == 0 &&
           ::stat(folderB.empty() ? "." : folderB.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         const ReplaceCondition& condition)
{
    // With ownFileOnly the name stays unresolved, so that checkTarget meets a link itself and can
    // refuse it.
    const std::string target = condition.ownFileOnly ? path : FileToReplace(path);
    // Names the stage reached, for the handlers below; it changes once the temporary file exists.
    const char* failure = "Cannot create file";
    try {
        TemporaryFile file(target);
        failure = "Cannot write file";
        // Before the attributes are taken over: another user's file gives none.
        if (condition.ownFileOnly)
            file.checkTarget(condition);
        // Done before the write, so that the bytes of a private file never sit under the wider
        // default mode.
        file.takeOverAttributes();
        file.write(bytes);
        // Each step leaves the photo whole at its name or in the Trash.
        std::optional<TrashEntry> trashed;
        // Comes after the write, so that a full disk is noticed while the old file is still
        // untouched.
        if (condition.intoTrash) {
            ReachTrashStep(TrashStep::ResultWritten);
            trashed.emplace(target, TrashFolderFor(target), condition.fileRead);
        }
        file.commit(condition);
        if (trashed) {
            trashed->keep();
            ReachTrashStep(TrashStep::ResultInPlace);
        }
    } catch (const TargetChanged& changed) {
        if (changed.kind() == ReplaceCondition::Kind::NothingThere)
            throw Error("Cannot write file \"" + path +
                        "\". A file of that name exists already, and it was not replaced");
        if (changed.kind() == ReplaceCondition::Kind::TheFileRead)
            throw Error(Problem{ProblemKind::MovedWhileResized, {path}, {}});
        // NotTheFileRead is the one kind left: Any never raises TargetChanged.
        throw Error(Problem{ProblemKind::CannotWriteFile, {path}, {{ProblemKind::LeadsToTheSource, {}, {}}}});
    } catch (const TargetRefused& refusal) {
        throw Error("Cannot write file \"" + path + "\". " + refusal.what());
    } catch (const AttributesNotKept& refusal) {
        throw Error(std::string(failure) + " \"" + path + "\". " + refusal.what());
    } catch (const std::system_error& error) {
        Fail(failure, path, error.code().value());
    }
}

void ForceDirectories(const std::string& folder)
{
    if (folder.empty())
        throw Error("Unable to create directory");
    // With its slash, "/a/b/" would be its own ExtractFilePath, and the parent would never be
    // reached.
    const std::string dir = WithoutTrailingSlash(folder);

    struct stat info {};
    if (dir == "/" || (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return;
    const std::string parent = ExtractFilePath(dir);
    // With only /a there, "/a/b/c" goes up to "/a/", then makes /a/b and /a/b/c on the way back. A
    // bare name has no parent and is made in the current folder.
    if (!parent.empty() && parent != dir)
        ForceDirectories(parent);
    const auto fail = [&](int errnum) {
        const std::error_code code(errnum, std::generic_category());
        throw SystemCallError(Problem{ProblemKind::CannotCreateDirectory, {dir, code.message()}, {}},
                              "Unable to create directory", dir, code);
    };
    // EEXIST may mean that another process made the folder first, or that a file has the name; the
    // stat below decides.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        fail(errno);
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        fail(ENOTDIR);
}

void EnsurePrivateFolder(const std::string& folder)
{
    static constexpr const char* kOperation = "Cannot use the temporary folder";
    const auto refuse = [&](ProblemKind why) {
        throw Error(Problem{ProblemKind::CannotUseTemporaryFolder, {folder}, {{why, {}, {}}}});
    };
    const auto fail = [&](int errnum) {
        throw SystemCallError(kOperation, folder, std::error_code(errnum, std::generic_category()));
    };
    const std::string name = WithoutTrailingSlash(folder);
    if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
        fail(errno);
    // Checked on what the name now is, not on what mkdir may have made: another
    // user can have put anything there first.
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0)
        fail(errno);
    if (S_ISLNK(info.st_mode))
        refuse(ProblemKind::SymbolicLink);
    if (!S_ISDIR(info.st_mode))
        fail(ENOTDIR);
    // Mode 0700 keeps out everyone but the owner, so the owner has to be this user.
    if (info.st_uid != ::geteuid())
        refuse(ProblemKind::AnotherUsersFolder);
    // chmod follows links, so it must come after the checks above.
    if ((info.st_mode & 07777) != 0700 && ::chmod(name.c_str(), 0700) != 0)
        fail(errno);
}

std::string TempFolder()
{
    // An empty variable counts as unset; WithTrailingSlash would turn it into "/".
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir)
        return WithTrailingSlash(tmpdir);
    // The shared /tmp is no place for a file of a fixed name: another user's file
    // of that name would be in the way, or a link of theirs followed.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return WithTrailingSlash(runtime);
    const std::string folder = "/tmp/kestrova-" + std::to_string(::geteuid()) + "/";
    EnsurePrivateFolder(folder);
    return folder;
}

} // namespace kestrova
