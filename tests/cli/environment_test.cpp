// kestrova-cli in the environments a launcher or a script may give it.
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// The exit status of `command` run by the shell, or -1 when it did not exit.
int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::vector<std::uint8_t>> FilesIn(const fs::path& folder)
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = testkit::ReadBytes(entry.path().string());
    return files;
}

// Photos of odd sizes with unreadable files among them, so that lines go to both
// standard output and standard error while files are being written.
std::string MakeBatch(const fs::path& folder)
{
    fs::create_directory(folder);
    std::string names;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "p" + std::to_string(10 + i) + ".jpg";
        if (i % 3 == 1)
            WriteBytes((folder / name).string(), {'n', 'o', 'p', 'e'});
        else
            WriteBytes((folder / name).string(), EncodeFixture({31 + i, 47 - i}));
        names += " " + name;
    }
    return names;
}

TEST(CliEnvironment, ClosedStandardStreamsLeaveTheWrittenFilesAlone)
{
    testkit::TempDir dir;
    const std::string names = MakeBatch(dir.path() / "open");
    MakeBatch(dir.path() / "closed");
    const std::string program = "'" KESTROVA_CLI "' --jobs 2 --size 23" + names;

    EXPECT_EQ(Shell("cd '" + dir.file("open") + "' && " + program + " >/dev/null 2>&1 </dev/null"), 1);
    // Closed as some launchers start a program: a file opened by the program
    // would otherwise take the number of standard output or error.
    EXPECT_EQ(Shell("cd '" + dir.file("closed") + "' && " + program + " <&- >&- 2>&-"), 1);

    const auto expected = FilesIn(dir.path() / "open");
    EXPECT_EQ(expected.size(), 24u + 16u);
    EXPECT_TRUE(FilesIn(dir.path() / "closed") == expected)
        << "a written file differs from the same run's with streams open";
}

// The crash-safe write's order: the new file reaches the disk before it takes
// a name and then the old one's name, and the folder, holding the new name, after that.
TEST(CliEnvironment, WriteSyncsTheFileThenRenamesThenSyncsTheFolder)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({41, 29}));
    const std::string trace = dir.file("trace");
    const std::string errors = dir.file("strace-errors");
    // LeakSanitizer, when built in, stops threads with ptrace, which a traced
    // process cannot.
    const int status =
        Shell("cd '" + dir.file("") +
              "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -y -qq -e signal=none -o '" + trace +
              "' -e trace=fsync,fdatasync,rename,renameat,renameat2 '" KESTROVA_CLI
              "' --overwrite --size 17 p.jpg >/dev/null 2>'" +
              errors + "'");
    ASSERT_NE(status, 127) << "strace is missing (scripts/install-deps installs it)";
    const auto errorBytes = testkit::ReadBytes(errors);
    const std::string errorText(errorBytes.begin(), errorBytes.end());
    if (status != 0 && errorText.find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace cannot trace here: " << errorText;
    ASSERT_EQ(status, 0) << errorText;
    std::ifstream in(trace);

    const std::string folder = fs::canonical(dir.path()).string();
    // The new file, while it is written, has either its hidden name or none at all.
    const std::regex syncOfTemporary(R"(f(data)?sync\(\d+<)" + folder +
                                     R"((/\.kestrova-\w{6}>|/#\d+>\(deleted\))\) = 0)");
    const std::regex rename(R"(rename(at2?)?\(.*\.kestrova-\w{6}.*p\.jpg.*\) = 0)");
    const std::regex syncOfFolder(R"(f(data)?sync\(\d+<)" + folder + R"(>\) = 0)");
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, syncOfTemporary))
            steps.push_back("sync of the new file");
        else if (std::regex_search(line, rename))
            steps.push_back("rename over the old file");
        else if (std::regex_search(line, syncOfFolder))
            steps.push_back("sync of the folder");
        else
            steps.push_back(line);
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"sync of the new file", "rename over the old file", "sync of the folder"}));
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).width, 24);
}

// The real program with a failure injected into one system call by strace: a
// photo whose owner or extended attributes cannot be carried over is left as it
// was, with a message, and the run ends with status 1.
TEST(CliEnvironment, AttributesThatCannotBeKeptLeaveThePhotoAlone)
{
    struct Case {
        const char* call;
        const char* error;
        bool anotherOwner; // the photo belongs to nobody (set up as root)
        const char* message;
    };
    const Case cases[] = {
        {"flistxattr", "EIO", false, "Its extended attributes cannot be read: Input/output error"},
        {"fgetxattr", "EIO", false, "Its extended attributes cannot be read: Input/output error"},
        {"fsetxattr", "ENOSPC", false,
         "Its extended attribute \"user.comment\" cannot be kept: No space left on device"},
        {"fchown", "EPERM", true, "Its owner and group cannot be kept: Operation not permitted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.anotherOwner && ::geteuid() != 0) {
            std::cout << "skipped " << c.call << ": only root can give a file to another user\n";
            continue;
        }
        testkit::TempDir dir;
        const std::string photo = dir.file("p.jpg");
        const auto original = EncodeFixture({41, 29});
        WriteBytes(photo, original);
        if (::setxattr(photo.c_str(), "user.comment", "kept", 4, 0) != 0)
            GTEST_SKIP() << "the filesystem takes no user attributes";
        if (c.anotherOwner) {
            ASSERT_EQ(::chown(photo.c_str(), 65534, 65534), 0);
        }
        const std::string errors = dir.file("errors");
        const int status = Shell("cd '" + dir.path().string() + "' && strace -f -qq -o /dev/null -e inject=" + c.call +
                                 ":error=" + c.error +
                                 " '" KESTROVA_CLI "' --overwrite --size 17 p.jpg >/dev/null 2>'" + errors + "'");
        ASSERT_NE(status, 127) << "strace is missing (scripts/install-deps installs it)";
        const auto errorBytes = testkit::ReadBytes(errors);
        const std::string errorText(errorBytes.begin(), errorBytes.end());
        if (errorText.find("ptrace") != std::string::npos)
            GTEST_SKIP() << "strace cannot trace here: " << errorText;
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errorText, std::string("./p.jpg: Cannot write file \"./p.jpg\". ") + c.message + "\n");
        EXPECT_EQ(testkit::ReadBytes(photo), original);
        char value[16] = {};
        EXPECT_EQ(::getxattr(photo.c_str(), "user.comment", value, sizeof value), 4);
        fs::remove(errors);
        EXPECT_EQ(FilesIn(dir.path()).size(), 1u) << "no temporary file is left";
    }
}

// The preview folder without $TMPDIR or $XDG_RUNTIME_DIR, in a /tmp of the
// test's own (a private mount namespace), so that what another user might have
// put there can be put there.
TEST(CliEnvironment, PreviewWithoutTmpdirUsesOnlyAPrivateFolderOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a /tmp of its own";
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({41, 29}));
    const std::string folder = "/tmp/kestrova-0/";
    struct Case {
        const char* what;
        std::string setup; // shell commands run in the fresh /tmp
        int exitCode;
        std::string error; // a text standard error must hold
    };
    const Case cases[] = {
        {"missing", "true", 0, ""},
        {"ours, but open to others", "mkdir -m 755 /tmp/kestrova-0", 0, ""},
        {"a link", "mkdir /tmp/elsewhere && ln -s /tmp/elsewhere /tmp/kestrova-0", 1,
         "Cannot use the temporary folder \"" + folder + "\". It is a symbolic link"},
        {"another user's", "mkdir -m 700 /tmp/kestrova-0 && chown 65534 /tmp/kestrova-0", 1,
         "Cannot use the temporary folder \"" + folder + "\". It belongs to another user"},
    };
    for (const auto& c : cases) {
        // The current folder stays the test's own after the new /tmp hides it.
        const int status = Shell("cd '" + dir.file("") + "' && unshare --mount --propagation private sh -c '" +
                                 "mount -t tmpfs tmpfs /tmp && " + c.setup +
                                 " && env -u TMPDIR -u XDG_RUNTIME_DIR " KESTROVA_CLI
                                 " --preview --size 10 p.jpg >out 2>err; code=$?; stat -c %a:%u " +
                                 folder + " >folder; exit $code'" + " 2>unshare-errors");
        const auto text = [&](const char* name) {
            const auto bytes = testkit::ReadBytes(dir.file(name));
            return std::string(bytes.begin(), bytes.end());
        };
        if (status != c.exitCode && !text("unshare-errors").empty())
            GTEST_SKIP() << "no private /tmp here: " << text("unshare-errors");
        EXPECT_EQ(status, c.exitCode) << c.what << ": " << text("err");
        EXPECT_NE(text("err").find(c.error), std::string::npos) << c.what << ": " << text("err");
        if (c.exitCode == 0) {
            EXPECT_EQ(text("folder"), "700:0\n") << c.what;
            EXPECT_EQ(text("out"), "0 Kb\n") << c.what;
        }
    }
}

} // namespace
} // namespace kestrova
