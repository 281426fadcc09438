// Presets on the command line: their choices, and the options given winning over them.
#include "cli_fixtures.h"

#include "engine/files/paths.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// A preset saved in the user's configuration gives its choices; the options
// given on the command line win over them, key by key.
TEST(Cli, APresetGivesItsChoicesAndTheOptionsGivenWin)
{
    testkit::TempDir dir;
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    std::ofstream(presets + "web.preset") << "# long side 20\nsize = 20\nside = long\nquality = 50\nsuffix = _web\n";
    WriteBytes(dir.file("p.jpg"), EncodeFixture({61, 41}));
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };

    CliRun run = RunCli(dir.path().string(), "--preset web p.jpg", withConfig);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "./p.jpg: 61 x 41 -> ./p_web.jpg (20 x 13), " + kb("p_web.jpg") + "\n");
    // The same file as the same choices given as options.
    run = RunCli(dir.path().string(), "--size 20 --side long --quality 50 --suffix _same p.jpg");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_web.jpg")), testkit::ReadBytes(dir.file("p_same.jpg")));

    const struct {
        const char* arguments;
        const char* line; // after "./p.jpg: 61 x 41 -> "
        const char* written;
    } cases[] = {
        {"--size 30", "./p_web.jpg (30 x 20)", "p_web.jpg"},    // the preset's side stays
        {"--side short", "./p_web.jpg (30 x 20)", "p_web.jpg"}, // the preset's size stays
        {"--box 10x10", "./p_web.jpg (10 x 7)", "p_web.jpg"},   // another rule altogether
        {"--suffix _mine", "./p_mine.jpg (20 x 13)", "p_mine.jpg"},
        {"--quality 90 --suffix _q90", "./p_q90.jpg (20 x 13)", "p_q90.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        run = RunCli(dir.path().string(), std::string("--preset web ") + c.arguments + " p.jpg", withConfig);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, std::string("./p.jpg: 61 x 41 -> ") + c.line + ", " + kb(c.written) + "\n");
    }
    // The quality given won: the file differs from the preset's quality 50.
    EXPECT_NE(testkit::ReadBytes(dir.file("p_q90.jpg")), testkit::ReadBytes(dir.file("p_same.jpg")));
}

// A preset that overwrites: an output folder, a suffix or a preview given on
// the command line each choose where the result goes instead.
TEST(Cli, WhereTheResultsGoOnTheCommandLineWinsOverAPresetThatOverwrites)
{
    testkit::TempDir dir;
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    std::ofstream(presets + "replace.preset") << "size = 10\noutput = overwrite\n";
    const auto source = EncodeFixture({31, 23});
    WriteBytes(dir.file("p.jpg"), source);
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";

    for (const char* arguments : {"--output-dir out", "--suffix _s", "--preview"}) {
        SCOPED_TRACE(arguments);
        const CliRun run =
            RunCli(dir.path().string(), std::string("--preset replace ") + arguments + " p.jpg", withConfig);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(testkit::ReadBytes(dir.file("p.jpg")), source);
    }
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("out/p_small.jpg"))).height, 10);
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p_s.jpg"))).height, 10);

    const CliRun run = RunCli(dir.path().string(), "--preset replace p.jpg", withConfig);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).height, 10);
}

TEST(Cli, AMissingBadOrMisnamedPresetIsAUsageErrorThatNamesIt)
{
    testkit::TempDir dir;
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    std::ofstream(presets + "bad.preset") << "size = 20\nquality = high\n";
    fs::create_symlink("loop.preset", presets + "loop.preset");
    WriteBytes(dir.file("p.jpg"), EncodeFixture({21, 13}));
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";
    const struct {
        const char* name;
        std::string error;
    } cases[] = {
        {"none", "No preset named \"none\" (no file \"" + presets + "none.preset\")"},
        {"bad", presets + "bad.preset:2: quality: \"high\" is not a quality: give 0 to 100, or auto, auto:high, "
                          "auto:normal or auto:small"},
        {"../bad", "A preset's name cannot hold '/'"},
        {"", "A preset needs a name"},
        {"loop", "Cannot open file \"" + presets + "loop.preset\". Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(dir.path().string(), std::string("--preset '") + c.name + "' p.jpg", withConfig);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "kestrova-cli: --preset: " + c.error + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir.file("p_small.jpg")));
}

} // namespace
} // namespace kestrova
