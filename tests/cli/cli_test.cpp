#include "engine/paths.h"
#include "engine/resize.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs kestrova-cli with `arguments` (already shell-quoted) inside `folder`.
CliRun RunCli(const std::string& folder, const std::string& arguments)
{
    const std::string errFile = folder + "/.stderr";
    const std::string command = "cd '" + folder + "' && '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile + "'";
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
CliRun RunCliOnTerminal(const std::string& folder, const std::string& arguments)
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
std::map<std::string, std::vector<std::uint8_t>> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = testkit::ReadBytes(entry.path().string());
    return contents;
}

TEST(Cli, ResizesFilesAndFoldersInOrderAndGoesOnAfterAFailure)
{
    testkit::TempDir dir;
    fs::create_directory(dir.file("album"));
    WriteBytes(dir.file("album/b.jpg"), EncodeFixture({60, 40}));
    WriteBytes(dir.file("album/a.JPG"), EncodeFixture({40, 60}));
    WriteBytes(dir.file("album/c.jpeg"), EncodeFixture({40, 40})); // not taken from a folder
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    WriteBytes(dir.file("single.jpeg"), EncodeFixture({30, 30}));

    const CliRun run = RunCli(dir.path().string(), "--size 20 --suffix _s album bad.jpg single.jpeg");
    EXPECT_EQ(run.exitCode, 1);
    const auto kb = [&](const char* name) { return KilobyteText(fs::file_size(dir.file(name))); };
    EXPECT_EQ(run.out, "album/a.JPG: 40 x 60 -> album/a_s.jpg (20 x 30), " + kb("album/a_s.jpg") + "\n" +
                           "album/b.jpg: 60 x 40 -> album/b_s.jpg (30 x 20), " + kb("album/b_s.jpg") + "\n" +
                           "./single.jpeg: 30 x 30 -> ./single_s.jpg (20 x 20), " + kb("single_s.jpg") + "\n");
    EXPECT_EQ(run.err, "./bad.jpg: JPEG error #53\n");
    EXPECT_TRUE(fs::exists(dir.file("album/a_s.jpg")));
    EXPECT_FALSE(fs::exists(dir.file("album/c_s.jpg")));
}

TEST(Cli, OverwriteAndPreview)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({80, 40}));
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 --overwrite p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(preview.out, "0 Kb\n");
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(tmp + "/tmpImage.jpg")).width, 20);
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).width, 80);

    const CliRun overwrite = RunCli(dir.path().string(), "--overwrite --size 20 p.jpg");
    EXPECT_EQ(overwrite.exitCode, 0);
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).width, 40);
}

TEST(Cli, BadInputsGetTheirMessageOrTheirPicture)
{
    testkit::TempDir dir;
    std::string arguments = "--size 40";
    std::string expectedOut;
    std::string expectedErr;
    const auto inputs = testkit::BadInputs();
    for (const auto& input : inputs) {
        WriteBytes(dir.file(input.name), input.bytes);
        arguments += " '" + input.name + "'";
    }
    const CliRun run = RunCli(dir.path().string(), arguments);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        const std::string resized = removeext(input.name) + "_small.jpg";
        if (!input.message.empty()) {
            expectedErr += "./" + input.name + ": " + input.message + "\n";
            EXPECT_FALSE(fs::exists(dir.file(resized)));
            continue;
        }
        const auto source = testkit::ReadJpegFacts(input.bytes);
        const auto written = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file(resized)));
        const TargetSize target = TargetSizeFor(source.width, source.height, 40);
        EXPECT_EQ(written.width, target.width);
        EXPECT_EQ(written.height, target.height);
        expectedOut += "./" + input.name + ": " + std::to_string(source.width) + " x " + std::to_string(source.height) +
                       " -> ./" + resized + " (" + std::to_string(target.width) + " x " +
                       std::to_string(target.height) + "), " + KilobyteText(fs::file_size(dir.file(resized))) + "\n";
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    EXPECT_EQ(run.err, expectedErr);
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({8, 8}));
    for (const char* arguments : {"", "--size 0 p.jpg", "--quality 101 p.jpg", "--overwrite --suffix x p.jpg",
                                  "--preview p.jpg p.jpg", "--bogus p.jpg"}) {
        const CliRun run = RunCli(dir.path().string(), arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
    }
    const CliRun help = RunCli(dir.path().string(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--quality"), std::string::npos);
}

TEST(Cli, ParallelRunsEqualTheOneByOneRun)
{
    testkit::TempDir dir;
    const fs::path model = dir.path() / "model";
    fs::create_directories(model / "sub");
    const auto put = [&](const std::string& name, const testkit::JpegFixture& fixture) {
        WriteBytes((model / name).string(), EncodeFixture(fixture));
    };
    // Large files come before small ones that touch the same file, so that side
    // by side the later, smaller file would be done first.
    put("beach.jpeg", {1600, 1200});
    put("beach.jpg", {40, 60}); // the same destination: the later file wins
    put("big.jpg", {1200, 900});
    put("big_small.jpg", {30, 30});  // read after big.jpg has replaced it
    put("x_small.jpg", {1200, 900}); // read before x.jpg replaces it
    put("x.jpg", {60, 40});
    put("twice.jpg", {1200, 900});
    std::string others;
    for (int i = 0; i < 6; ++i) {
        put("p" + std::to_string(i) + ".jpg", {300 + 10 * i, 200});
        others += " p" + std::to_string(i) + ".jpg";
    }
    WriteBytes((model / "bad.jpg").string(), {'n', 'o', 'p', 'e'});

    const std::string batches[] = {
        "--size 20 beach.jpeg beach.jpg big.jpg big_small.jpg x_small.jpg x.jpg bad.jpg" + others,
        "--overwrite --size 20 twice.jpg" + others + " sub/../twice.jpg",
    };
    for (std::size_t batch = 0; batch < std::size(batches); ++batch) {
        const std::string& arguments = batches[batch];
        SCOPED_TRACE(arguments);
        std::map<int, CliRun> runs;
        std::map<int, std::map<std::string, std::vector<std::uint8_t>>> results;
        for (const int jobs : {1, 4}) {
            const fs::path folder = dir.path() / ("batch" + std::to_string(batch) + "-jobs" + std::to_string(jobs));
            fs::copy(model, folder, fs::copy_options::recursive);
            runs[jobs] = RunCli(folder.string(), "--jobs " + std::to_string(jobs) + " " + arguments);
            results[jobs] = FolderContents(folder);
        }
        EXPECT_EQ(runs[4].exitCode, runs[1].exitCode);
        EXPECT_EQ(runs[4].out, runs[1].out);
        EXPECT_EQ(runs[4].err, runs[1].err);
        EXPECT_TRUE(results[4] == results[1]);
    }

    // What the files given one by one make of the shared files.
    const fs::path done = dir.path() / "batch0-jobs1";
    const auto sizeOf = [&](const char* name) {
        const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes((done / name).string()));
        return std::make_pair(facts.width, facts.height);
    };
    const TargetSize once = TargetSizeFor(1200, 900, 20);
    const TargetSize again = TargetSizeFor(once.width, once.height, 20);
    EXPECT_EQ(sizeOf("beach_small.jpg"), std::make_pair(20, 30));
    EXPECT_EQ(sizeOf("big_small_small.jpg"), std::make_pair(again.width, again.height));
    EXPECT_EQ(sizeOf("x_small_small.jpg"), std::make_pair(once.width, once.height));
    EXPECT_EQ(sizeOf("x_small.jpg"), std::make_pair(30, 20));
}

TEST(Cli, QuietPrintsOnlyErrors)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("good.jpg"), EncodeFixture({40, 30}));
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    const CliRun run = RunCli(dir.path().string(), "--quiet --size 10 good.jpg bad.jpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "./bad.jpg: JPEG error #53\n");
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
    EXPECT_EQ(piped.err, "./bad.jpg: JPEG error #53\n");

    const CliRun shown = RunCliOnTerminal(dir.path().string(), arguments);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.out, piped.out);
    EXPECT_NE(shown.err.find("./bad.jpg: JPEG error #53"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("3 of 3 files, "), std::string::npos) << shown.err;
    // The line is erased at the end: the last thing on the terminal clears it.
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K") << shown.err;
}

} // namespace
} // namespace kestrova
