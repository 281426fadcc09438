// What the command line's tests share: running kestrova-cli in a folder,
// in the background or on a terminal, and reading back what it wrote.
#pragma once

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <pty.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs kestrova-cli with `arguments` (already shell-quoted) inside `folder`,
// through `launcher` when given (a command that runs the one after it).
inline CliRun RunCli(const std::string& folder, const std::string& arguments, const std::string& launcher = "")
{
    const std::string errFile = folder + "/.stderr";
    const std::string command =
        "cd '" + folder + "' && " + launcher + " '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile + "'";
    CliRun run{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = testkit::ReadBytes(errFile);
    run.err.assign(err.begin(), err.end());
    fs::remove(errFile);
    return run;
}

// Runs kestrova-cli like RunCli, but with its standard error on a terminal of
// its own; `err` holds what the terminal showed.
inline CliRun RunCliOnTerminal(const std::string& folder, const std::string& arguments)
{
    const std::string outFile = folder + "/.stdout";
    const std::string command = "cd '" + folder + "' && exec '" KESTROVA_CLI "' " + arguments + " >'" + outFile + "'";
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    CliRun run{-1, {}, {}};
    if (child < 0)
        return run;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(terminal, buffer.data(), buffer.size());
        if (got > 0)
            run.err.append(buffer.data(), std::size_t(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break; // the program has closed the terminal
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto out = testkit::ReadBytes(outFile);
    run.out.assign(out.begin(), out.end());
    fs::remove(outFile);
    return run;
}

// Every file under `folder` with its bytes, by its path inside the folder.
inline std::map<std::string, std::vector<std::uint8_t>> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = testkit::ReadBytes(entry.path().string());
    return contents;
}

// The files of `folder` below it, with the width and height of each.
inline std::map<std::string, std::pair<int, int>> PhotoSizes(const fs::path& folder)
{
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& [name, bytes] : FolderContents(folder)) {
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(bytes);
        sizes[name] = {facts.width, facts.height};
    }
    return sizes;
}

// A tree of photos: two levels of sub-folders, a hidden folder, a link to a
// folder outside, a photo beside it given by name.
inline fs::path MakePhotoTree(const testkit::TempDir& dir)
{
    const fs::path tree = dir.path() / "tree";
    fs::create_directories(tree / "2023" / "summer");
    fs::create_directories(tree / ".thumbnails");
    fs::create_directories(dir.path() / "elsewhere");
    testkit::WriteBytes((tree / "top.jpg").string(), testkit::EncodeFixture({41, 23}));
    testkit::WriteBytes((tree / "2023" / "mid.JPG").string(), testkit::EncodeFixture({23, 41}));
    testkit::WriteBytes((tree / "2023" / "summer" / "deep.jpg").string(), testkit::EncodeFixture({37, 37}));
    testkit::WriteBytes((tree / ".thumbnails" / "hidden.jpg").string(), testkit::EncodeFixture({16, 16}));
    testkit::WriteBytes((dir.path() / "elsewhere" / "linked.jpg").string(), testkit::EncodeFixture({16, 16}));
    fs::create_directory_symlink("../elsewhere", tree / "link");
    testkit::WriteBytes(dir.file("single.jpg"), testkit::EncodeFixture({29, 19}));
    return tree;
}

// kestrova-cli started in the background inside `folder` with its standard
// output on the descriptor `out` and its standard error in a file.
class CliProcess {
public:
    CliProcess(const std::string& folder, const std::string& arguments, int out) : errFile_(folder + "/.stderr")
    {
        const std::string command =
            "cd '" + folder + "' && exec '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile_ + "'";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out, STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~CliProcess()
    {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the end; the status as waitpid gives it.
    int wait()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        return status;
    }
    std::string err() const
    {
        const auto bytes = testkit::ReadBytes(errFile_);
        return {bytes.begin(), bytes.end()};
    }

private:
    std::string errFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// The names in `folder`, without the test's own ".stderr".
inline std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != ".stderr")
            names.insert(entry.path().filename().string());
    return names;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kestrova
