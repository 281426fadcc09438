#include "engine/files/filewrite.h"
#include "engine/files/tempfile.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/privileges.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <map>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::MessageOf;
using testkit::ReadBytes;
using testkit::WriteBytes;

// Everything a file has besides its bytes that a replacement must keep.
struct FileAttributes {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> extended; // every attribute the file lists, with its value

    bool operator==(const FileAttributes& other) const
    {
        return owner == other.owner && group == other.group && mode == other.mode && extended == other.extended;
    }
};

std::ostream& operator<<(std::ostream& out, const FileAttributes& attributes)
{
    out << "owner " << attributes.owner << ", group " << attributes.group << ", mode 0" << std::oct << attributes.mode
        << std::dec;
    for (const auto& [name, value] : attributes.extended)
        out << ", " << name << " (" << value.size() << " bytes)";
    return out;
}

FileAttributes AttributesOf(const std::string& path)
{
    FileAttributes attributes;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    attributes.owner = info.st_uid;
    attributes.group = info.st_gid;
    attributes.mode = info.st_mode & 07777;
    char names[65536];
    const ssize_t length = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[65536];
        const ssize_t size = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
        attributes.extended[names + at] = size < 0 ? "(unreadable)" : std::string(value, std::size_t(size));
    }
    return attributes;
}

// Each setup step gives "" when done, or why the filesystem would not take it.
using Setup = std::function<std::string(const std::string& path)>;

Setup Mode(mode_t mode)
{
    return [=](const std::string& path) { return ::chmod(path.c_str(), mode) == 0 ? "" : "chmod failed"; };
}

Setup Owner(uid_t owner, gid_t group)
{
    return [=](const std::string& path) {
        if (!testkit::RunningAsRoot())
            return "only root can give a file to another user";
        return ::chown(path.c_str(), owner, group) == 0 ? "" : "chown failed";
    };
}

Setup Attribute(const std::string& name, const std::string& value)
{
    return [=](const std::string& path) -> std::string {
        if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0)
            return "";
        return "the filesystem takes no " + name + ": " + std::strerror(errno);
    };
}

Setup Acl(const std::string& entries)
{
    return [=](const std::string& path) -> std::string {
        const int status = std::system(("setfacl -m '" + entries + "' '" + path + "' 2>/dev/null").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            throw std::runtime_error("setfacl is missing (scripts/install-deps installs the acl package)");
        return status == 0 ? "" : "the filesystem takes no ACLs";
    };
}

struct AttributeCase {
    const char* name;
    std::vector<Setup> setup;
};

std::ostream& operator<<(std::ostream& out, const AttributeCase& c) { return out << c.name; }

class OverwriteKeeps : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(OverwriteKeeps, WhatBelongsToTheFile)
{
    testkit::TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, EncodeFixture({37, 23}));
    for (const auto& step : GetParam().setup)
        if (const std::string refused = step(photo); !refused.empty())
            GTEST_SKIP() << refused;
    const FileAttributes before = AttributesOf(photo);

    ResizeOptions options;
    options.mode = OutputMode::Overwrite;
    options.size = 11;
    ResizeImageFile(JobFor(photo, options));
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(photo)).height, 11);
    EXPECT_EQ(AttributesOf(photo), before);
}

const std::string kBinaryValue("\0\1\xff text", 8);

INSTANTIATE_TEST_SUITE_P(
    Table, OverwriteKeeps,
    ::testing::Values(AttributeCase{"PermissionBits", {Mode(0640)}},
                      AttributeCase{"AnotherUsersPrivatePhoto",
                                    {Owner(testkit::kNobodyUser, testkit::kNobodyGroup), Mode(0600)}},
                      AttributeCase{"AnotherGroup", {Owner(0, testkit::kNobodyGroup), Mode(0660)}},
                      AttributeCase{"UserAttributes",
                                    {Attribute("user.comment", "Nordic light"), Attribute("user.raw", kBinaryValue)}},
                      // The mask (r--) differs from the owning group's bits (rw-) it shows as.
                      AttributeCase{"Acl", {Mode(0660), Acl("u:nobody:rw,g::rw,m::r")}},
                      AttributeCase{"AclAndAttributesOfAnotherUsersFile",
                                    {Owner(testkit::kNobodyUser, 0), Mode(0604), Acl("g:65534:r"),
                                     Attribute("user.comment", "kept")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names in `folder`, hidden ones too.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The system calls a test has replaced, put back when it ends.
class InjectedCalls {
public:
    InjectedCalls() = default;
    ~InjectedCalls() { CurrentTemporaryFileCalls() = SystemTemporaryFileCalls(); }
    InjectedCalls(const InjectedCalls&) = delete;
    InjectedCalls& operator=(const InjectedCalls&) = delete;
    TemporaryFileCalls& operator*() { return CurrentTemporaryFileCalls(); }
};

ResizeOptions OverwriteOptions()
{
    ResizeOptions options;
    options.mode = OutputMode::Overwrite;
    options.size = 11;
    return options;
}

// An ordinary user cannot give a file away: replacing another user's file in a
// shared folder would make it theirs, so the file is left as it was.
TEST(ReplaceFileContents, AnOrdinaryUserCannotReplaceAnotherUsersFile)
{
    if (!testkit::RunningAsRoot())
        GTEST_SKIP() << "needs root to set up another user's file";
    testkit::TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // a shared folder
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, {'o', 'l', 'd'});
    ::chmod(photo.c_str(), 0666);
    const FileAttributes before = AttributesOf(photo);

    const std::string message = testkit::AsUnprivilegedUser([&] {
        return MessageOf([&] { ReplaceFileContents(photo, {'n', 'e', 'w'}); });
    });
    EXPECT_EQ(message,
              "Cannot write file \"" + photo + "\". Its owner and group cannot be kept: Operation not permitted");
    EXPECT_EQ(ReadBytes(photo), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(AttributesOf(photo), before);
    EXPECT_EQ(NamesIn(dir.path().string()), std::set<std::string>{"photo.jpg"}) << "no temporary file is left";
}

// The common case for an ordinary user: their own file, in a folder they may
// write, keeps everything it had. The new file, made without a name, gets one
// through /proc, as the user may not link a descriptor directly.
TEST(ReplaceFileContents, AnOrdinaryUserReplacesTheirOwnFileWithItsAttributes)
{
    if (!testkit::RunningAsRoot())
        GTEST_SKIP() << "needs root to become another, ordinary user";
    testkit::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string photo = dir.file("photo.jpg");

    const std::string message = testkit::AsUnprivilegedUser([&] {
        WriteBytes(photo, {'o', 'l', 'd'});
        ::chmod(photo.c_str(), 0640);
        if (const std::string refused = Attribute("user.comment", "kept")(photo); !refused.empty())
            return refused;
        return MessageOf([&] { ReplaceFileContents(photo, {'n', 'e', 'w'}); });
    });
    if (message.rfind("the filesystem takes no", 0) == 0)
        GTEST_SKIP() << message;
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(ReadBytes(photo), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    FileAttributes expected;
    expected.owner = testkit::kNobodyUser;
    expected.group = testkit::kNobodyGroup;
    expected.mode = 0640;
    expected.extended["user.comment"] = "kept";
    EXPECT_EQ(AttributesOf(photo), expected);
    EXPECT_EQ(NamesIn(dir.path().string()), std::set<std::string>{"photo.jpg"});
}

// A call that fails with `errnum`, for the injected faults below.
template <typename Result, typename... Arguments> std::function<Result(Arguments...)> Failing(int errnum)
{
    return [errnum](Arguments...) -> Result {
        errno = errnum;
        return -1;
    };
}

struct AttributeFault {
    const char* name;
    std::vector<Setup> setup;
    std::function<void(TemporaryFileCalls&)> inject;
    const char* reason; // after "Cannot write file "<photo>". "
};

std::ostream& operator<<(std::ostream& out, const AttributeFault& c) { return out << c.name; }

// A setxattr that fails for the attribute `failing` only.
std::function<int(int, const char*, const void*, std::size_t, int)> SetFailingFor(const std::string& failing,
                                                                                  int errnum)
{
    return [=](int fd, const char* name, const void* value, std::size_t size, int flags) {
        if (name == failing) {
            errno = errnum;
            return -1;
        }
        return ::fsetxattr(fd, name, value, size, flags);
    };
}

class AttributesNotKept : public ::testing::TestWithParam<AttributeFault> {};

// What the old file has besides its bytes cannot be read or given to the new
// file: the photo is not replaced, and the message says what would be lost.
TEST_P(AttributesNotKept, LeaveThePhotoAsItWas)
{
    const AttributeFault& c = GetParam();
    testkit::TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    const auto original = EncodeFixture({37, 23});
    WriteBytes(photo, original);
    for (const auto& step : c.setup)
        if (const std::string refused = step(photo); !refused.empty())
            GTEST_SKIP() << refused;
    const FileAttributes before = AttributesOf(photo);

    InjectedCalls calls;
    c.inject(*calls);
    const std::string message = MessageOf([&] { ResizeImageFile(JobFor(photo, OverwriteOptions())); });
    EXPECT_EQ(message, "Cannot write file \"" + photo + "\". " + c.reason);
    EXPECT_EQ(ReadBytes(photo), original);
    EXPECT_EQ(AttributesOf(photo), before);
    EXPECT_EQ(NamesIn(dir.path().string()), std::set<std::string>{"photo.jpg"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttributesNotKept,
    ::testing::Values(
        // As with "ulimit -n": no descriptor is left to open the old file with.
        AttributeFault{"NoDescriptorLeftToReadThem",
                       {Attribute("user.comment", "Nordic light")},
                       [](TemporaryFileCalls& calls) { calls.openOld = Failing<int, int, const char*>(EMFILE); },
                       "Its extended attributes cannot be read: Too many open files"},
        AttributeFault{
            "TheirListCannotBeRead",
            {Attribute("user.comment", "Nordic light")},
            [](TemporaryFileCalls& calls) { calls.flistxattr = Failing<ssize_t, int, char*, std::size_t>(EIO); },
            "Its extended attributes cannot be read: Input/output error"},
        AttributeFault{"AValueCannotBeRead",
                       {Attribute("user.comment", "Nordic light")},
                       [](TemporaryFileCalls& calls) {
                           calls.fgetxattr = Failing<ssize_t, int, const char*, void*, std::size_t>(EIO);
                       },
                       "Its extended attributes cannot be read: Input/output error"},
        AttributeFault{"AnAttributeCannotBeSet",
                       {Attribute("user.comment", "Nordic light")},
                       [](TemporaryFileCalls& calls) { calls.fsetxattr = SetFailingFor("user.comment", ENOSPC); },
                       "Its extended attribute \"user.comment\" cannot be kept: No space left on device"},
        AttributeFault{
            "TheAclCannotBeSet",
            {Mode(0660), Acl("u:nobody:rw,g::rw,m::r")},
            [](TemporaryFileCalls& calls) { calls.fsetxattr = SetFailingFor("system.posix_acl_access", EOPNOTSUPP); },
            "Its access control list cannot be kept: Operation not supported"},
        AttributeFault{"TheOwnerCannotBeGiven",
                       {Owner(testkit::kNobodyUser, testkit::kNobodyGroup), Mode(0600)},
                       [](TemporaryFileCalls& calls) { calls.fchown = Failing<int, int, uid_t, gid_t>(EPERM); },
                       "Its owner and group cannot be kept: Operation not permitted"}),
    [](const auto& info) { return std::string(info.param.name); });

// Symbolic links: the file a link leads to is replaced and the link stays.
struct LinkCase {
    const char* name;
    OutputMode mode;
    // Makes the links in the folder; gives the path to resize.
    std::function<std::string(const testkit::TempDir& dir)> setUp;
    const char* replaced; // the file that must take the result, or nullptr
    const char* message;  // after "Cannot write file "<folder>/", or nullptr
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.name; }

class SymbolicLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SymbolicLinks, AreFollowedAndKept)
{
    const LinkCase& c = GetParam();
    testkit::TempDir dir;
    fs::create_directory(dir.file("real"));
    const auto original = EncodeFixture({37, 23});
    WriteBytes(dir.file("real/photo.jpg"), original);
    ::chmod(dir.file("real/photo.jpg").c_str(), 0640);
    WriteBytes(dir.file("real/other.jpg"), original);
    const std::string source = c.setUp(dir);
    std::map<std::string, std::string> links; // each link and where it leads
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.is_symlink())
            links[entry.path().string()] = fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    const FileAttributes before = AttributesOf(dir.file("real/photo.jpg"));

    ResizeOptions options = OverwriteOptions();
    options.mode = c.mode;
    const std::string message = MessageOf([&] { ResizeImageFile(JobFor(source, options)); });

    if (c.message)
        EXPECT_EQ(message, "Cannot write file \"" + dir.path().string() + "/" + c.message);
    else
        EXPECT_EQ(message, "(no error)");
    std::map<std::string, std::string> linksAfter;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string path = entry.path().string();
        if (entry.is_symlink()) {
            linksAfter[path] = fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            continue;
        } else if (c.replaced && path == dir.file(c.replaced)) {
            EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(path)).height, 11) << path;
        } else {
            ASSERT_EQ(files.count(path), 1u) << "a file was made: " << path;
            EXPECT_EQ(ReadBytes(path), files[path]) << path << " was changed";
        }
    }
    EXPECT_EQ(linksAfter, links) << "every link stays as it was";
    EXPECT_EQ(AttributesOf(dir.file("real/photo.jpg")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SymbolicLinks,
    ::testing::Values(LinkCase{"OverwrittenThroughALink", OutputMode::Overwrite,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink("real/photo.jpg", dir.file("link.jpg"));
                                   return dir.file("link.jpg");
                               },
                               "real/photo.jpg", nullptr},
                      LinkCase{"OverwrittenThroughTwoLinks", OutputMode::Overwrite,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink(dir.file("real/photo.jpg"), dir.file("real/first.jpg"));
                                   fs::create_symlink("real/first.jpg", dir.file("second.jpg"));
                                   return dir.file("second.jpg");
                               },
                               "real/photo.jpg", nullptr},
                      LinkCase{"SuffixNameLinkedToAnotherFile", OutputMode::WithSuffix,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink("other.jpg", dir.file("real/photo_small.jpg"));
                                   return dir.file("real/photo.jpg");
                               },
                               "real/other.jpg", nullptr},
                      LinkCase{"SuffixNameLinkedToThePhotoItself", OutputMode::WithSuffix,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink("photo.jpg", dir.file("real/photo_small.jpg"));
                                   return dir.file("real/photo.jpg");
                               },
                               nullptr,
                               "real/photo_small.jpg\". It leads to the photo being resized, which was not changed"},
                      LinkCase{"SuffixNameLinkedToNothing", OutputMode::WithSuffix,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink("gone.jpg", dir.file("real/photo_small.jpg"));
                                   return dir.file("real/photo.jpg");
                               },
                               nullptr, "real/photo_small.jpg\". It is a symbolic link to a file that does not exist"},
                      LinkCase{"SuffixNameLinkedToItself", OutputMode::WithSuffix,
                               [](const testkit::TempDir& dir) {
                                   fs::create_symlink("photo_small.jpg", dir.file("real/photo_small.jpg"));
                                   return dir.file("real/photo.jpg");
                               },
                               nullptr, "real/photo_small.jpg\". Too many levels of symbolic links"},
                      LinkCase{"SuffixNameLinkedToAFolder", OutputMode::WithSuffix,
                               [](const testkit::TempDir& dir) {
                                   fs::create_directory(dir.file("real/album"));
                                   fs::create_symlink("album", dir.file("real/photo_small.jpg"));
                                   return dir.file("real/photo.jpg");
                               },
                               nullptr, "real/photo_small.jpg\". Not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a name in a shared folder is, not followed: its type and attributes,
// where it leads if it is a link, its bytes if it is a file.
struct EntryState {
    fs::file_type type = fs::file_type::none;
    FileAttributes attributes;
    std::string linkTarget;
    std::vector<std::uint8_t> bytes;

    bool operator==(const EntryState& other) const
    {
        return type == other.type && attributes == other.attributes && linkTarget == other.linkTarget &&
               bytes == other.bytes;
    }
};

std::ostream& operator<<(std::ostream& out, const EntryState& state)
{
    return out << "type " << int(state.type) << ", " << state.attributes << ", link to \"" << state.linkTarget << "\", "
               << state.bytes.size() << " bytes";
}

EntryState StateOf(const std::string& path)
{
    EntryState state{fs::symlink_status(path).type(), AttributesOf(path), {}, {}};
    if (state.type == fs::file_type::symlink)
        state.linkTarget = fs::read_symlink(path).string();
    else if (state.type == fs::file_type::regular)
        state.bytes = ReadBytes(path);
    return state;
}

// What someone else may have put at the preview file's name in a shared
// temporary folder (TMPDIR=/shared/tmp): the preview replaces none of it, nor
// writes through it.
struct PlantedAtPreview {
    const char* name;
    // Makes the entry at `at`; `other` is a file of the user's elsewhere.
    std::function<void(const std::string& at, const std::string& other)> plant;
    const char* why;
    bool needsRoot; // to make a file of another user
};

// A photo, another file of the user's, and a shared temporary folder where
// the photo's preview goes.
struct SharedTemporaryFolder {
    testkit::TempDir dir;
    std::string photo = dir.file("photo.jpg");
    std::string other = dir.file("notes.txt");
    std::string tmp = dir.file("shared/");
    std::string at = tmp + kPreviewFileName;

    SharedTemporaryFolder()
    {
        WriteBytes(photo, EncodeFixture({37, 23}));
        WriteBytes(other, {'m', 'i', 'n', 'e'});
        fs::create_directory(tmp);
    }
    // The preview's error message, or "(no error)".
    std::string preview() const
    {
        return MessageOf([&] { ResizeImageFile(PreviewJobFor(photo, OverwriteOptions(), tmp)); });
    }
    // The other file as it was, and no temporary file left beside the name.
    void expectLeftAsItWas() const
    {
        EXPECT_EQ(ReadBytes(other), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
        EXPECT_EQ(NamesIn(tmp), std::set<std::string>{kPreviewFileName}) << "no temporary file is left";
    }
};

class PreviewFileInASharedFolder : public ::testing::TestWithParam<PlantedAtPreview> {};

TEST_P(PreviewFileInASharedFolder, LeavesWhatIsPlantedAtItsName)
{
    const PlantedAtPreview& c = GetParam();
    if (c.needsRoot && !testkit::RunningAsRoot())
        GTEST_SKIP() << "needs root to give a file to another user";
    const SharedTemporaryFolder shared;
    c.plant(shared.at, shared.other);
    const EntryState before = StateOf(shared.at);

    EXPECT_EQ(shared.preview(), "Cannot write file \"" + shared.at + "\". " + c.why);
    EXPECT_EQ(StateOf(shared.at), before);
    shared.expectLeftAsItWas();
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PreviewFileInASharedFolder,
    ::testing::Values(
        PlantedAtPreview{"LinkToAnotherFileOfTheUser",
                         [](const std::string& at, const std::string& other) { fs::create_symlink(other, at); },
                         "It is a symbolic link", false},
        PlantedAtPreview{
            "LinkToNothing",
            [](const std::string& at, const std::string& other) { fs::create_symlink(other + ".missing", at); },
            "It is a symbolic link", false},
        PlantedAtPreview{"Folder",
                         [](const std::string& at, const std::string&) {
                             fs::create_directory(at);
                             WriteBytes(at + "/inside", {'i', 'n'});
                         },
                         "Not a regular file", false},
        PlantedAtPreview{"Fifo", [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0666); },
                         "Not a regular file", false},
        PlantedAtPreview{"AnotherUsersFile",
                         [](const std::string& at, const std::string&) {
                             WriteBytes(at, {'t', 'h', 'e', 'i', 'r', 's'});
                             ::chmod(at.c_str(), 0666);
                             if (::chown(at.c_str(), testkit::kNobodyUser, testkit::kNobodyGroup) != 0)
                                 throw std::runtime_error("chown failed");
                         },
                         "It belongs to another user", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The check is made again just before the rename: a link planted while the
// preview is written is left as it is.
TEST(PreviewFile, ALinkPlantedWhileItIsWrittenIsLeft)
{
    const SharedTemporaryFolder shared;
    const std::string& at = shared.at;
    WriteBytes(at, {'o', 'l', 'd'}); // the user's own earlier preview

    InjectedCalls calls;
    (*calls).fsync = [&](int fd) {
        if (fs::is_regular_file(fs::symlink_status(at))) {
            fs::remove(at);
            fs::create_symlink(shared.other, at);
        }
        return ::fsync(fd);
    };

    EXPECT_EQ(shared.preview(), "Cannot write file \"" + at + "\". It is a symbolic link");
    EXPECT_EQ(fs::read_symlink(at).string(), shared.other);
    shared.expectLeftAsItWas();
}

// Someone renames the photo, or saves another file under its name, while it is
// being resized: the result replaces neither, and no copy appears under the old name.
TEST(ReplaceFileContents, AFileMovedWhileItIsResizedIsNotReplaced)
{
    for (const bool replacedByAnother : {false, true}) {
        SCOPED_TRACE(replacedByAnother ? "another file took its name" : "moved away");
        testkit::TempDir dir;
        const std::string photo = dir.file("photo.jpg");
        const auto original = EncodeFixture({37, 23});
        WriteBytes(photo, original);
        ::chmod(photo.c_str(), 0600);
        const std::vector<std::uint8_t> newer{'n', 'e', 'w', 'e', 'r'};

        InjectedCalls calls;
        bool moved = false;
        (*calls).fsync = [&](int fd) {
            if (!moved) {
                fs::rename(photo, dir.file("moved.jpg"));
                if (replacedByAnother)
                    WriteBytes(photo, newer);
                moved = true;
            }
            return ::fsync(fd);
        };
        const std::string message = MessageOf([&] { ResizeImageFile(JobFor(photo, OverwriteOptions())); });

        EXPECT_EQ(message, "The file \"" + photo +
                               "\" was moved or replaced while it was being resized; it was not overwritten");
        EXPECT_EQ(ReadBytes(dir.file("moved.jpg")), original);
        EXPECT_EQ(AttributesOf(dir.file("moved.jpg")).mode, 0600u);
        if (replacedByAnother) {
            EXPECT_EQ(ReadBytes(photo), newer);
            EXPECT_EQ(NamesIn(dir.path().string()), (std::set<std::string>{"moved.jpg", "photo.jpg"}));
        } else {
            EXPECT_EQ(NamesIn(dir.path().string()), std::set<std::string>{"moved.jpg"});
        }
    }
}

// Long names and deep paths: the new file's own name must fit wherever the
// destination's does.
struct LongNameCase {
    const char* name;
    OutputMode mode;
    bool deep;                    // the destination's path is PATH_MAX - 1 bytes long
    std::size_t sourceNameLength; // when not deep: the destination's name is 255 bytes
};

std::ostream& operator<<(std::ostream& out, const LongNameCase& c) { return out << c.name; }

// A folder under `base` whose path is exactly `length` bytes long.
std::string FolderOfPathLength(const std::string& base, std::size_t length)
{
    std::string folder = base;
    while (folder.size() < length) {
        const std::size_t left = length - folder.size();
        const std::size_t part = left > 250 ? 200 : left - 1; // a part is '/' and a name
        folder += "/" + std::string(part, 'd');
    }
    fs::create_directories(folder);
    return folder;
}

class LongDestination : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongDestination, IsWritten)
{
    const LongNameCase& c = GetParam();
    testkit::TempDir dir;
    const std::string tail = c.mode == OutputMode::Overwrite ? "p.jpg" : "p_small.jpg";
    const std::string folder =
        c.deep ? FolderOfPathLength(dir.path().string(), PATH_MAX - 1 - tail.size() - 1) : dir.path().string();
    const std::string source = folder + "/" + (c.deep ? "p.jpg" : std::string(c.sourceNameLength - 4, 'n') + ".jpg");
    WriteBytes(source, EncodeFixture({29, 31}));
    ResizeOptions options;
    options.mode = c.mode;
    options.size = 13;

    const ResizeResult result = ResizeImageFile(JobFor(source, options));
    if (c.deep)
        EXPECT_EQ(result.written.size(), std::size_t(PATH_MAX - 1));
    else
        EXPECT_EQ(fs::path(result.written).filename().string().size(), 255u);
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(result.written)).width, 13);
    const auto entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(entries, c.mode == OutputMode::Overwrite ? 1 : 2) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Table, LongDestination,
                         ::testing::Values(LongNameCase{"OverwrittenNameOf255Bytes", OutputMode::Overwrite, false, 255},
                                           LongNameCase{"SuffixNameOf255Bytes", OutputMode::WithSuffix, false, 249},
                                           LongNameCase{"OverwrittenDeepPath", OutputMode::Overwrite, true, 0},
                                           LongNameCase{"SuffixDeepPath", OutputMode::WithSuffix, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mode a new file is made with: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t umask = ::umask(0);
    ::umask(umask);
    return 0666 & ~umask;
}

// Where the filesystem has no unnamed files, the new file has its hidden name
// from the start.
TEST(TemporaryFile, ANamedFileIsRemovedUnlessCommitted)
{
    InjectedCalls calls;
    (*calls).openUnnamed = Failing<int, int>(EOPNOTSUPP);
    testkit::TempDir dir;
    const std::string target = dir.file("target.jpg");
    {
        TemporaryFile file(target);
        EXPECT_EQ(file.name().size(), 16u);
        EXPECT_EQ(file.name().rfind(".kestrova-", 0), 0u);
        file.write({'x'});
        EXPECT_TRUE(fs::exists(dir.file(file.name())));
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));

    std::string name;
    {
        TemporaryFile file(target);
        name = file.name();
        file.write({'y', 'z'});
        file.commit();
    }
    EXPECT_FALSE(fs::exists(dir.file(name)));
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{'y', 'z'}));
    EXPECT_EQ(AttributesOf(target).mode, NewFileMode());
}

// Where the filesystem allows it, the new file has no name while it is
// written, so nothing can be left behind; it is named only as it is committed,
// and ends up as the named one would.
TEST(TemporaryFile, HasNoNameUntilItIsCommitted)
{
    {
        testkit::TempDir probeDir;
        const int probe = ::open(probeDir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (probe < 0)
            GTEST_SKIP() << "the filesystem makes no unnamed files: " << std::strerror(errno);
        ::close(probe);
    }
    for (const bool throughProc : {false, true}) {
        SCOPED_TRACE(throughProc ? "named through /proc, as older kernels need" : "named from its descriptor");
        InjectedCalls calls;
        if (throughProc)
            (*calls).linkUnnamed = Failing<int, int, int, const char*>(ENOENT);
        testkit::TempDir dir;
        const std::string target = dir.file("target.jpg");
        {
            TemporaryFile file(target);
            file.write({'x'});
            EXPECT_EQ(file.name(), "");
            EXPECT_TRUE(fs::is_empty(dir.path()));
        }
        EXPECT_TRUE(fs::is_empty(dir.path()));

        std::string name;
        {
            TemporaryFile file(target);
            file.write({'y', 'z'});
            file.commit();
            name = file.name();
        }
        EXPECT_EQ(name.rfind(".kestrova-", 0), 0u);
        EXPECT_EQ(NamesIn(dir.path().string()), std::set<std::string>{"target.jpg"});
        EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{'y', 'z'}));
        EXPECT_EQ(AttributesOf(target).mode, NewFileMode());
    }
}

TEST(EnsurePrivateFolder, MakesOrAcceptsOnlyTheUsersOwnFolder)
{
    testkit::TempDir dir;
    const std::string missing = dir.file("missing");
    const std::string open = dir.file("open");
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    const std::string elsewhere = dir.file("elsewhere");
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    const std::string link = dir.file("link");
    fs::create_symlink(elsewhere, link);
    const std::string file = dir.file("file");
    WriteBytes(file, {'x'});
    std::string foreign = "/"; // root's: another user's for anyone else
    if (testkit::RunningAsRoot()) {
        foreign = dir.file("foreign");
        fs::create_directory(foreign);
        ::chown(foreign.c_str(), testkit::kNobodyUser, testkit::kNobodyGroup);
    }

    struct Case {
        std::string folder;
        std::string message; // "(no error)": accepted, and then the user's alone
    };
    const auto refused = [](const std::string& folder, const std::string& why) {
        return "Cannot use the temporary folder \"" + folder + "\". " + why;
    };
    const Case cases[] = {
        {missing, "(no error)"},
        {open, "(no error)"},
        {link, refused(link, "It is a symbolic link")},
        {link + "/", refused(link + "/", "It is a symbolic link")},
        {file, refused(file, "Not a directory")},
        {foreign, refused(foreign, "It belongs to another user")},
        {dir.file("file/below"), refused(dir.file("file/below"), "Not a directory")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf([&] { EnsurePrivateFolder(c.folder); }), c.message) << c.folder;
        if (c.message == "(no error)") {
            struct stat info {};
            ASSERT_EQ(::lstat(c.folder.c_str(), &info), 0) << c.folder;
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.folder;
            EXPECT_EQ(info.st_mode & 07777, 0700u) << c.folder;
            EXPECT_EQ(info.st_uid, ::geteuid()) << c.folder;
        }
    }
    struct stat info {};
    ::stat(elsewhere.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0755u) << "a link's target is left as it was";
}

// A process ending at a second stop signal removes its temporary files from
// the handler while other threads go on. One of them may be giving a listed
// path its file at that moment: the removal waits for it, so the file cannot
// appear after its path was passed. Run in a child, since the removal ends
// the making of temporary files for good.
TEST(TemporaryFile, NoFileAppearsAfterTheListedOnesWereRemoved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testkit::TempDir dir;
    const std::string target = dir.file("target.jpg");
    const auto check = [&] {
        std::promise<void> naming;
        std::promise<void> go;
        std::shared_future<void> goSaid = go.get_future().share();
        std::promise<void> never;
        std::shared_future<void> neverSaid = never.get_future().share();
        // Holds the writer in the middle of giving its file a name, then for
        // good once the name exists, as a thread the process ends under.
        CurrentTemporaryFileCalls().linkUnnamed = [&](int fd, int folder, const char* name) {
            naming.set_value();
            goSaid.wait();
            const int linked = SystemTemporaryFileCalls().linkUnnamed(fd, folder, name);
            neverSaid.wait();
            return linked;
        };
        std::thread writer([&] {
            TemporaryFile file(target);
            file.write({'x'});
            file.commit();
        });
        writer.detach();
        naming.get_future().wait();
        std::thread handler([] { RemoveListedTemporaryFiles(); });
        while (!TemporaryFilesEnding())
            std::this_thread::yield();
        go.set_value();
        handler.join();
        const std::set<std::string> left = NamesIn(dir.path().string());
        std::_Exit(left.empty() ? 0 : 1);
    };
    {
        testkit::TempDir probeDir;
        const int probe = ::open(probeDir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (probe < 0)
            GTEST_SKIP() << "the filesystem makes no unnamed files: " << std::strerror(errno);
        ::close(probe);
    }
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kestrova
