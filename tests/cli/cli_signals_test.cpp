// What is printed, and how signals and a closed pipe stop a batch.
#include "cli_fixtures.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

TEST(Cli, QuietPrintsOnlyErrors)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("good.jpg"), EncodeFixture({40, 30}));
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    const CliRun run = RunCli(dir.path().string(), "--quiet --size 10 good.jpg bad.jpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n");
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("good_small.jpg"))).height, 10);
}

TEST(Cli, ShowsProgressOnlyOnATerminal)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("a.jpg"), EncodeFixture({40, 30}));
    WriteBytes(dir.file("b.jpg"), EncodeFixture({30, 40}));
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    const std::string arguments = "--size 10 a.jpg bad.jpg b.jpg";

    const CliRun piped = RunCli(dir.path().string(), arguments);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.err, "./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n");

    const CliRun shown = RunCliOnTerminal(dir.path().string(), arguments);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.out, piped.out);
    EXPECT_NE(shown.err.find("./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\r\n"),
              std::string::npos)
        << shown.err;
    EXPECT_NE(shown.err.find("3 of 3 files, "), std::string::npos) << shown.err;
    // The line is erased at the end: the last thing on the terminal clears it.
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K") << shown.err;
}

// A reader that has gone: the printing stops with one message, the files are
// all resized.
TEST(Cli, AClosedPipeStopsThePrintingNotTheBatch)
{
    testkit::TempDir dir;
    std::string arguments;
    for (const char* name : {"a", "b", "c"}) {
        WriteBytes(dir.file(std::string(name) + ".jpg"), EncodeFixture({40, 30}));
        arguments += std::string(" ") + name + ".jpg";
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    CliProcess cli(dir.path().string(), arguments, pipeEnds[1]);
    ::close(pipeEnds[1]);
    const int status = cli.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(cli.err(), "kestrova-cli: cannot write to standard output: Broken pipe\n");
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(fs::exists(dir.file(std::string(name) + "_small.jpg"))) << name;
}

// What `fd` gives up to and including its first line, or to its end.
std::string ReadUntilLineOrEnd(int fd)
{
    std::string text;
    char byte = 0;
    while (text.find('\n') == std::string::npos) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text += byte;
    }
    return text;
}

// What `fd` gives up to its end.
std::string ReadToEnd(int fd)
{
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer.data(), std::size_t(got));
    }
}

// Stops the child `pid` and waits until it has stopped.
bool Stop(pid_t pid)
{
    ::kill(pid, SIGSTOP);
    int status = 0;
    while (::waitpid(pid, &status, WUNTRACED) < 0)
        if (errno != EINTR)
            return false;
    return WIFSTOPPED(status);
}

// Waits until `signal` is no longer pending for the process `pid` (it has
// been taken) or the process has gone. /proc shows the pending signals as
// hexadecimal masks; the process is asked again at once, never after a pause.
bool WaitUntilNotPending(pid_t pid, int signal)
{
    const std::uint64_t bit = std::uint64_t(1) << (signal - 1);
    for (;;) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        if (!status)
            return true;
        bool pending = false;
        bool read = false;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
                pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
                read = true;
            }
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos)
                return true; // ended
        }
        if (read && !pending)
            return true;
        std::this_thread::yield();
    }
}

// Whether the process `pid` has a temporary file open for writing in `folder`:
// one named ".kestrova-..." or one with no name yet, which shows as "#<inode> (deleted)".
// False once the process has ended.
bool WritesATemporaryFileIn(pid_t pid, const std::string& folder)
{
    std::error_code error;
    fs::directory_iterator descriptors("/proc/" + std::to_string(pid) + "/fd", error);
    for (; !error && descriptors != fs::directory_iterator(); descriptors.increment(error)) {
        std::error_code unreadable;
        const std::string file = fs::read_symlink(descriptors->path(), unreadable).string();
        if (file.rfind(folder + "/.kestrova-", 0) == 0 || file.rfind(folder + "/#", 0) == 0)
            return true;
    }
    return false;
}

// Whether the process `pid` has ended (it may wait to be reaped).
bool HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return !(stat >> pidField >> name >> state) || state == "Z";
}

// Stops the process `pid` at a moment when it writes a file under a hidden
// name in `folder` (so the name is on disk), polling for it while it runs.
// False when the process ended first (it is left to be waited for).
bool StopWhileATemporaryFileIsOnDisk(pid_t pid, const std::string& folder)
{
    for (;;) {
        while (!WritesATemporaryFileIn(pid, folder))
            if (HasEnded(pid))
                return false;
        ::kill(pid, SIGSTOP);
        siginfo_t info{};
        // Looked at without taking an end, which the caller's wait takes.
        while (::waitid(P_PID, id_t(pid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
            if (errno != EINTR)
                return false;
        if (info.si_code != CLD_STOPPED)
            return false;
        int status = 0;
        ::waitpid(pid, &status, WUNTRACED); // takes the stop just seen
        for (const auto& name : NamesIn(folder))
            if (name.rfind(".kestrova-", 0) == 0)
                return true;
        ::kill(pid, SIGCONT); // renamed in between: try again
    }
}

// Sends `signal` to each thread of the stopped process `pid`: each takes it
// before it runs on, so no thread finishes its file before the signal acts.
void SignalEveryThread(pid_t pid, int signal)
{
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        ::tgkill(pid, std::stoi(task.path().filename().string()), signal);
}

// A real batch, signalled once its first file is done (the terminal closed,
// Ctrl+C, Ctrl+\\ or kill): the files in progress finish, no new one starts,
// the log holds a line for every file written, and no temporary file stays. A
// second signal ends it at once, still without temporary files, and every
// original is whole or fully replaced. The program writes under hidden names
// here (its test seam), and the second signal comes while such a file is on
// disk, to every thread, so that only the stop's own removal can take it away.
TEST(Cli, SignalsStopABatchCleanly)
{
    if (!fs::exists("/proc/self/task"))
        GTEST_SKIP() << "needs /proc to see the files a process is writing";
    const auto photo = EncodeFixture({801, 601});
    constexpr int kFiles = 16;
    struct Case {
        const char* name;
        int signal;
        bool twice;
        int exitCode; // after one signal
    };
    const Case cases[] = {
        {"SIGINT", SIGINT, false, 130},   {"SIGTERM", SIGTERM, false, 143}, {"SIGHUP", SIGHUP, false, 129},
        {"SIGQUIT", SIGQUIT, false, 131}, {"SIGINT", SIGINT, true, 130},    {"SIGTERM", SIGTERM, true, 143},
        {"SIGHUP", SIGHUP, true, 129},    {"SIGQUIT", SIGQUIT, true, 131},
    };
    // Inherited by the program; unset however the test ends.
    ::setenv("KESTROVA_TEST_NAMED_TEMPORARY_FILES", "1", 1);
    const std::unique_ptr<const char, void (*)(const char*)> namedFiles("KESTROVA_TEST_NAMED_TEMPORARY_FILES",
                                                                        [](const char* name) { ::unsetenv(name); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.twice ? " twice" : ""));
        // A batch may end before a second signal finds a file being written: then it runs again.
        bool secondSignalSent = false;
        const int attempts = c.twice ? 20 : 1;
        for (int attempt = 0; attempt < attempts && !secondSignalSent; ++attempt) {
            testkit::TempDir dir;
            const std::string album = dir.file("album");
            fs::create_directory(album);
            for (int i = 0; i < kFiles; ++i)
                WriteBytes(album + "/p" + std::to_string(100 + i) + ".jpg", photo);
            int log[2];
            ASSERT_EQ(::pipe2(log, O_CLOEXEC), 0);
            CliProcess cli(dir.path().string(), "--jobs 2 --size 300 --overwrite album", log[1]);
            ::close(log[1]);
            // Signalled once the log shows its first line, while held still, so
            // that the signal surely comes in the middle of the batch.
            std::string output = ReadUntilLineOrEnd(log[0]);
            ASSERT_NE(output.find('\n'), std::string::npos) << "no line came";
            ASSERT_TRUE(Stop(cli.pid()));
            ::kill(cli.pid(), c.signal);
            ::kill(cli.pid(), SIGCONT);
            if (c.twice) {
                // Sent together, the kernel would merge the two into one.
                ASSERT_TRUE(WaitUntilNotPending(cli.pid(), c.signal));
                if (StopWhileATemporaryFileIsOnDisk(cli.pid(), album)) {
                    SignalEveryThread(cli.pid(), c.signal);
                    ::kill(cli.pid(), SIGCONT);
                    secondSignalSent = true;
                }
            }
            output += ReadToEnd(log[0]);
            ::close(log[0]);
            const int status = cli.wait();
            const auto lines = Lines(output);

            int replaced = 0;
            for (const auto& name : NamesIn(album)) {
                EXPECT_EQ(name.front() == '.', false) << "a temporary file stayed: " << name;
                if (name.front() == '.')
                    continue;
                const int width = testkit::ReadJpegFacts(testkit::ReadBytes(album + "/" + name)).width;
                EXPECT_TRUE(width == 801 || width == 400) << name << " is neither whole nor replaced";
                replaced += width == 400;
            }
            if (c.twice && secondSignalSent) {
                ASSERT_TRUE(WIFSIGNALED(status)) << "the second signal did not end the program";
                EXPECT_EQ(WTERMSIG(status), c.signal);
                EXPECT_GE(replaced, int(lines.size()));
                continue;
            }
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
            EXPECT_EQ(replaced, int(lines.size())) << "every file written has its line";
            EXPECT_LT(replaced, kFiles) << "the batch went on after the signal";
            const std::string summary = "kestrova-cli: stopped by " + std::string(c.name) + "; " +
                                        std::to_string(kFiles - replaced) + " of " + std::to_string(kFiles) +
                                        " files were not resized\n";
            EXPECT_EQ(cli.err(), summary);
        }
        if (c.twice) {
            EXPECT_TRUE(secondSignalSent) << "no batch was still writing a file when the second signal was due";
        }
    }
}

// Killed outright (SIGKILL can be neither caught nor handled) while it writes a
// file: every photo is whole or fully replaced, and no temporary file stays.
TEST(Cli, AKilledBatchLeavesNoTemporaryFile)
{
    if (!fs::exists("/proc/self/fd"))
        GTEST_SKIP() << "needs /proc to see the files a process is writing";
    {
        // Elsewhere the new file has its hidden name while it is written.
        testkit::TempDir probe;
        const int unnamed = ::open(probe.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed < 0)
            GTEST_SKIP() << "the filesystem makes no unnamed files: " << std::strerror(errno);
        ::close(unnamed);
    }
    const auto photo = EncodeFixture({801, 601});
    constexpr int kFiles = 16;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testkit::TempDir dir;
        const std::string album = dir.file("album");
        fs::create_directory(album);
        for (int i = 0; i < kFiles; ++i)
            WriteBytes(album + "/p" + std::to_string(100 + i) + ".jpg", photo);
        const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(out, 0);
        CliProcess cli(dir.path().string(), "--jobs 2 --size 300 --overwrite album", out);
        ::close(out);
        bool writing = false;
        while (!(writing = WritesATemporaryFileIn(cli.pid(), album)) && !HasEnded(cli.pid()))
            std::this_thread::yield();
        ASSERT_TRUE(writing) << "the batch ended before a file was seen being written";
        ::kill(cli.pid(), SIGKILL);
        const int status = cli.wait();
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const auto& name : NamesIn(album)) {
            EXPECT_NE(name.front(), '.') << "a temporary file stayed: " << name;
            if (name.front() == '.')
                continue;
            const int width = testkit::ReadJpegFacts(testkit::ReadBytes(album + "/" + name)).width;
            EXPECT_TRUE(width == 801 || width == 400) << name << " is neither whole nor replaced";
        }
    }
}

} // namespace
} // namespace kestrova
