#include "engine/paths.h"
#include "engine/resize.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::EncodeFixture;
using testing::WriteBytes;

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
    const auto err = testing::ReadBytes(errFile);
    run.err.assign(err.begin(), err.end());
    fs::remove(errFile);
    return run;
}

TEST(Cli, ResizesFilesAndFoldersInOrderAndGoesOnAfterAFailure)
{
    testing::TempDir dir;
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
    testing::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({80, 40}));
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 --overwrite p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(preview.out, "0 Kb\n");
    EXPECT_EQ(testing::ReadJpegFacts(testing::ReadBytes(tmp + "/tmpImage.jpg")).width, 20);
    EXPECT_EQ(testing::ReadJpegFacts(testing::ReadBytes(dir.file("p.jpg"))).width, 80);

    const CliRun overwrite = RunCli(dir.path().string(), "--overwrite --size 20 p.jpg");
    EXPECT_EQ(overwrite.exitCode, 0);
    EXPECT_EQ(testing::ReadJpegFacts(testing::ReadBytes(dir.file("p.jpg"))).width, 40);
}

TEST(Cli, BadInputsGetTheirMessageOrTheirPicture)
{
    testing::TempDir dir;
    std::string arguments = "--size 40";
    std::string expectedOut;
    std::string expectedErr;
    const auto inputs = testing::BadInputs();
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
        const auto source = testing::ReadJpegFacts(input.bytes);
        const auto written = testing::ReadJpegFacts(testing::ReadBytes(dir.file(resized)));
        const TargetSize target = TargetSizeFor(source.width, source.height, 40);
        EXPECT_EQ(written.width, target.width);
        EXPECT_EQ(written.height, target.height);
        expectedOut += "./" + input.name + ": " + std::to_string(source.width) + " x " +
                       std::to_string(source.height) + " -> ./" + resized + " (" + std::to_string(target.width) +
                       " x " + std::to_string(target.height) + "), " +
                       KilobyteText(fs::file_size(dir.file(resized))) + "\n";
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    EXPECT_EQ(run.err, expectedErr);
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    testing::TempDir dir;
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

} // namespace
} // namespace kestrova
