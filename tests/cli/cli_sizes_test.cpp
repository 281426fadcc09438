// What the size, quality and picture options make of the files.
#include "cli_fixtures.h"

#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/jpegdecode.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// The program gets p.jpg and the engine, called in this process, gets an identical reference.jpg.
// Their results must agree byte for byte, so an option that the program parsed but did not hand on
// shows up as a difference.
TEST(Cli, UprightAndMetadataReachTheEngine)
{
    testkit::TempDir dir;
    // Stored 70 x 30, shown 30 x 70; with a camera's EXIF.
    const auto photo = testkit::WithSegments(EncodeFixture({70, 30}), {{0xE1, testkit::CameraExif(6, 70, 30)}});
    // Two copies of one photo, so that the program's result and the engine's have names of their
    // own, p_small.jpg and reference_small.jpg.
    WriteBytes(dir.file("p.jpg"), photo);
    WriteBytes(dir.file("reference.jpg"), photo);
    struct Case {
        const char* arguments;
        bool upright;
        MetadataMode metadata;
        const char* dimensions;
    };
    // Size 10 sets the shorter side: 70 x 30 scaled by 10 / 30 is 23.3 x 10, written as 23 x 10,
    // and turned upright the numbers swap to 10 x 23. Each round writes over the results of the
    // round before.
    for (const Case& c :
         {Case{"", false, MetadataMode::None, "(23 x 10)"}, Case{"--upright", true, MetadataMode::None, "(10 x 23)"},
          Case{"--metadata nolocation", false, MetadataMode::NoLocation, "(23 x 10)"},
          Case{"--upright --metadata all", true, MetadataMode::All, "(10 x 23)"}}) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(dir.path().string(), std::string("--size 10 ") + c.arguments + " p.jpg");
        EXPECT_EQ(run.exitCode, 0);
        // The kilobytes come from the file just written, so the whole line can be compared without
        // a fixed size that would depend on the JPEG encoder.
        EXPECT_EQ(run.out, "./p.jpg: 70 x 30 -> ./p_small.jpg " + std::string(c.dimensions) + ", " +
                               KbTextRoundedDown(fs::file_size(dir.file("p_small.jpg"))) + "\n");
        ResizeOptions options;
        options.size = 10;
        options.upright = c.upright;
        options.metadata = c.metadata;
        ResizeImageFile(JobFor(dir.file("reference.jpg"), options));
        EXPECT_EQ(testkit::ReadBytes(dir.file("p_small.jpg")), testkit::ReadBytes(dir.file("reference_small.jpg")));
    }
}

// The expected bytes are made in this process by DecodeResized and EncodeToMemory with the filter
// named, then compared with what the program wrote for each choice of --filter, and with the
// preview.
TEST(Cli, FilterChoosesTheResamplerAndThePreviewHonoursIt)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({251, 167}));
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(dir.file("p.jpg")));
    // The 80 has to match the quality the program uses when none is given, since none of the runs
    // below passes --quality.
    const auto expected = [&](ResampleFilter filter) {
        return JpegImageFile::EncodeToMemory(DecodeResized(file, 30, false, filter), 80);
    };

    // Three suffixes keep the three results side by side: _b without a filter, _e with bilinear
    // asked for and _l with lanczos. That _b equals _e shows which filter is the default.
    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --suffix _b p.jpg").exitCode, 0);
    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --filter bilinear --suffix _e p.jpg").exitCode, 0);
    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --filter lanczos --suffix _l p.jpg").exitCode, 0);
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_b.jpg")), expected(ResampleFilter::Bilinear));
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_e.jpg")), expected(ResampleFilter::Bilinear));
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_l.jpg")), expected(ResampleFilter::Lanczos));
    // Without this check the comparisons above would prove nothing if both filters happened to
    // give the same bytes for this photo.
    EXPECT_NE(expected(ResampleFilter::Lanczos), expected(ResampleFilter::Bilinear));

    // The test does not create this folder itself, yet the preview is read back from inside it
    // below.
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 30 --filter lanczos p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(testkit::ReadBytes(tmp + "/tmpImage.jpg"), expected(ResampleFilter::Lanczos));
}

// Each bad value or forbidden pair must end with exit code 2 and a message that holds the given
// text. The photo is valid and present, so the arguments alone can be the reason for the failure.
TEST(Cli, SizeRuleValuesAndClashesAreUsageErrorsThatNameThem)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({8, 8}));
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--box 0x5 p.jpg", "Invalid box 0 x 5"},
        {"--box 640 p.jpg", "\"640\" is not a box"},
        {"--scale 0 p.jpg", "Invalid percentage 0"},
        {"--scale 1500 p.jpg", "Invalid percentage 1500"},
        {"--scale half p.jpg", "\"half\" is not a decimal number"},
        {"--megapixels 0 p.jpg", "Invalid megapixel count 0"},
        {"--side diagonal p.jpg", "diagonal"},
        {"--max-kb 0 p.jpg", "--max-kb"},
        {"--min-quality 101 p.jpg", "--min-quality"},
        {"--box 10x10 --scale 50 p.jpg", "excludes"},
        {"--size 10 --megapixels 1 p.jpg", "excludes"},
        {"--side long --box 10x10 p.jpg", "excludes"},
        {"--scale 50 --megapixels 1 p.jpg", "excludes"},
        {"--quality auto:huge p.jpg", "\"auto:huge\" is not a quality"},
        {"--quality 101 p.jpg", "Quality 101 is outside 0 to 100"},
        {"--chroma 422 p.jpg", "422"},
        {"--linear p.jpg", "--linear and --sharpen work with --filter lanczos only"},
        {"--sharpen light p.jpg", "--linear and --sharpen work with --filter lanczos only"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // A part of the message is enough here. On a failure the full standard error is shown
        // beside the arguments.
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": " << run.err;
    }
    // Checked once after the loop: a single case that resized the photo before it complained would
    // have left this file.
    EXPECT_FALSE(fs::exists(dir.file("p_small.jpg")));
}

// Each line says the dimensions written; the quality when the size target
// chose it; "kept" when the source was smaller than its result.
TEST(Cli, EachLineSaysWhatTheSizeRulesChose)
{
    // Each case compares the printed line with the files on disk: the source's dimensions, the
    // result's dimensions and its kilobytes are read back, not taken from the line.
    testkit::TempDir dir;
    WriteBytes(dir.file("wide.jpg"), EncodeFixture({97, 61}));
    WriteBytes(dir.file("tall.jpg"), EncodeFixture({61, 97}));
    // Stored at quality 10, so that encoding it again at quality 100 in the same dimensions gives
    // a larger file and --never-bigger has a reason to keep the source.
    testkit::JpegFixture tiny{31, 17};
    tiny.quality = 10;
    WriteBytes(dir.file("tiny.jpg"), EncodeFixture(tiny));
    const auto size = [&](const char* name) {
        const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file(name)));
        return std::to_string(facts.width) + " x " + std::to_string(facts.height);
    };
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // The other side follows the proportions and is rounded: 97 x 61 with a long side of 40 gives
    // 61 * 40 / 97 = 25.2, so 25. Half of 61 x 97 is 30.5 x 48.5, written as 31 x 49. For 0.001
    // megapixels, 1000 pixels, the scaled sides 39.9 x 25.1 become 39 x 25, which is 975 pixels.
    const struct {
        const char* arguments;
        const char* file;
        const char* dimensions;
        const char* chosen; // what follows the dimensions in the parentheses
    } cases[] = {
        {"--side long --size 40", "wide.jpg", "40 x 25", ""},
        {"--side long --size 40", "tall.jpg", "25 x 40", ""},
        {"--side width --size 40", "tall.jpg", "40 x 64", ""},
        {"--side height --size 40", "wide.jpg", "64 x 40", ""},
        {"--box 30x30", "wide.jpg", "30 x 19", ""},
        {"--scale 50", "tall.jpg", "31 x 49", ""},
        {"--megapixels 0.001", "wide.jpg", "39 x 25", ""},
        {"--size 200 --no-enlarge", "wide.jpg", "97 x 61", ""},
        {"--size 20 --max-kb 1", "wide.jpg", "32 x 20", ", quality "},
        {"--size 17 --quality 100 --never-bigger", "tiny.jpg", "31 x 17", ", kept"},
        {"--size 20 --quality auto:small --optimize", "wide.jpg", "32 x 20", ", quality "},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(dir.path().string(), std::string(c.arguments) + " " + c.file);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
        std::string result = c.file;
        result.replace(result.find(".jpg"), 4, "_small.jpg");
        const std::string line = run.out;
        // Ends right after the chosen text, without the closing parenthesis, because in the
        // quality cases a number that the table does not know comes next.
        const std::string expected =
            "./" + std::string(c.file) + ": " + size(c.file) + " -> ./" + result + " (" + c.dimensions + c.chosen;
        EXPECT_EQ(line.substr(0, expected.size()), expected) << c.arguments;
        EXPECT_EQ(size(result.c_str()), c.dimensions) << c.arguments;
        EXPECT_NE(line.find("), " + kb(result.c_str()) + "\n"), std::string::npos) << line;
        if (std::string(c.chosen) == ", quality ") {
            // The number starts where the expected prefix ends, and stoi stops at the closing
            // parenthesis. This works only if the prefix matched, which was checked just above.
            const int quality = std::stoi(line.substr(expected.size()));
            // Two cases print a quality: one chosen to fit 1 KB, the other chosen by auto:small.
            // The first also has to keep the file within 1024 bytes, and each has its own range.
            const bool sizeTarget = std::string(c.arguments).find("--max-kb 1") != std::string::npos;
            if (sizeTarget) {
                EXPECT_LE(fs::file_size(dir.file(result)), 1024u) << c.arguments;
            }
            EXPECT_GE(quality, sizeTarget ? 30 : 10) << line;
            EXPECT_LE(quality, sizeTarget ? 80 : 100) << line;
        }
        if (std::string(c.chosen) == ", kept") {
            // Kept means the source's very bytes under the result's name, not a new encoding of
            // them.
            EXPECT_EQ(testkit::ReadBytes(dir.file(result)), testkit::ReadBytes(dir.file(c.file)));
        }
        // Several cases write wide_small.jpg. A leftover from an earlier case could otherwise
        // stand in for a result that was not written.
        fs::remove(dir.file(result));
    }
}

// A size limit without a quality asked chooses the highest quality that fits,
// up to 100; a quality given, on the command line or in a preset, stays the
// ceiling, the command line's over the preset's.
TEST(Cli, ASizeLimitWithoutAQualityChoosesUpTo100)
{
    testkit::TempDir dir;
    // At size 40 this becomes 64 x 40 (97 * 40 / 61 = 63.6), so small that 900 KB is never the
    // bound. What the line names is therefore the ceiling itself.
    WriteBytes(dir.file("p.jpg"), EncodeFixture({97, 61}));
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    std::ofstream(presets + "limited.preset") << "size = 40\nmax-kb = 900\n";
    std::ofstream(presets + "capped.preset") << "size = 40\nmax-kb = 900\nquality = 70\n";
    // Passed as RunCli's launcher: the shell takes an assignment in front of a command as a
    // variable for that command alone, so this process keeps its own environment.
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";
    const struct {
        const char* arguments;
        int quality; // as the line names it
    } cases[] = {
        {"--size 40 --max-kb 900", 100},
        {"--size 40 --max-kb 900 --quality 70", 70},
        {"--size 40 --max-kb 900 --quality 90", 90},
        {"--preset limited", 100},
        {"--preset capped", 70},
        {"--preset capped --quality 85", 85},
        {"--preset limited --quality 60", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(dir.path().string(), std::string(c.arguments) + " p.jpg", withConfig);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string said = "(64 x 40, quality ";
        const std::size_t at = run.out.find(said);
        // Has to stop the case here: without a match, the position used below would be
        // meaningless.
        ASSERT_NE(at, std::string::npos) << run.out;
        EXPECT_EQ(std::stoi(run.out.substr(at + said.size())), c.quality) << run.out;
    }
    // Without a limit the default quality, 80, stays: the same file as asked for it.
    ASSERT_EQ(RunCli(dir.path().string(), "--size 40 p.jpg").exitCode, 0);
    // Read before the next run, which writes its result to the same name.
    const auto byDefault = testkit::ReadBytes(dir.file("p_small.jpg"));
    ASSERT_EQ(RunCli(dir.path().string(), "--size 40 --quality 80 p.jpg").exitCode, 0);
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_small.jpg")), byDefault);
}

// --srgb, or a preset's srgb, gives a Display P3 photo sRGB's profile and
// pixels; without it the photo's profile stays.
TEST(Cli, SrgbReachesTheEngineFromTheOptionAndThePreset)
{
    testkit::TempDir dir;
    const std::vector<std::uint8_t> p3 = testkit::WideRgbProfile();
    // The photo carries the wide profile in its own segments, so a result's profile tells whether
    // the program converted the photo or left its colours as they were.
    WriteBytes(dir.file("p.jpg"), testkit::WithSegments(EncodeFixture({40, 30}), testkit::IccSegments(p3, 60000)));
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    std::ofstream(presets + "web.preset") << "srgb = true\n";
    std::ofstream(presets + "print.preset") << "srgb = false\n";
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";
    // Every call writes p_small.jpg again, so the bytes are read at once and returned, and the
    // results of several runs can then be compared.
    const auto resized = [&](const std::string& arguments) {
        const CliRun run = RunCli(dir.path().string(), arguments + " p.jpg", withConfig);
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
        return testkit::ReadBytes(dir.file("p_small.jpg"));
    };
    const auto profileOf = [](const std::vector<std::uint8_t>& jpeg) {
        JpegImageFile file;
        file.LoadFromMemory(jpeg);
        return file.IccProfile();
    };
    const std::vector<std::uint8_t> converted = resized("--srgb");
    // Two checks, because a result with no profile at all would also differ from the photo's.
    EXPECT_NE(profileOf(converted), p3);
    EXPECT_FALSE(profileOf(converted).empty());
    EXPECT_EQ(resized("--preset web"), converted);
    // The preset says false and the command line says --srgb: the option wins, with the same bytes
    // as the option alone.
    EXPECT_EQ(resized("--preset print --srgb"), converted);
    EXPECT_EQ(profileOf(resized("")), p3);
    EXPECT_EQ(profileOf(resized("--preset print")), p3);
}

// Several sizes: a line for each result, each the bytes of a run at its size
// alone; a pattern that gives two sizes one name refuses the run before any
// file, and so does replacing the originals.
TEST(Cli, SizesWriteALineForEachResult)
{
    testkit::TempDir dir;
    // Shorter sides of 30 and 12 give 45 x 30 and 18 x 12. The lines come in the order of the
    // list, and the names take the size as their ending.
    WriteBytes(dir.file("p.jpg"), EncodeFixture({90, 60}));
    const CliRun run = RunCli(dir.path().string(), "--sizes 30,12 p.jpg");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "./p.jpg: 90 x 60 -> ./p_30.jpg (45 x 30), " +
                           KbTextRoundedDown(fs::file_size(dir.file("p_30.jpg"))) + "\n" +
                           "./p.jpg: 90 x 60 -> ./p_12.jpg (18 x 12), " +
                           KbTextRoundedDown(fs::file_size(dir.file("p_12.jpg"))) + "\n");
    // --name alone keeps the single runs away from the files of the first run, so both can be read
    // and compared.
    for (const char* size : {"30", "12"}) {
        ASSERT_EQ(RunCli(dir.path().string(), std::string("--size ") + size + " --name alone p.jpg").exitCode, 0);
        EXPECT_EQ(testkit::ReadBytes(dir.file("alone.jpg")),
                  testkit::ReadBytes(dir.file("p_" + std::string(size) + ".jpg")));
        // Removed so that the second size cannot be compared with the first size's file.
        fs::remove(dir.file("alone.jpg"));
    }

    struct Refused {
        const char* arguments;
        const char* err;
    };
    // Here the whole error text is compared, including the hint that follows it. The first pattern
    // lacks {size}, so sizes 30 and 12 would both be saved as p-small.jpg.
    for (const Refused& c : {
             Refused{
                 "--sizes 30,12 --name '{name}-small' p.jpg",
                 "--sizes: The name pattern \"{name}-small\" gives the sizes 30 and 12 of \"./p.jpg\" the same name "
                 "\"./p-small.jpg\": put {size} into it\nRun with --help for more information.\n"},
             Refused{"--sizes 30,12 --overwrite p.jpg",
                     "--sizes: Several sizes cannot replace the originals: save them beside, named by a pattern with "
                     "{size}\nRun with --help for more information.\n"},
             Refused{"--sizes 30,30 p.jpg",
                     "--sizes: The size 30 is listed twice\nRun with --help for more information.\n"},
         }) {
        SCOPED_TRACE(c.arguments);
        // Taken again for each case, so that a change to the original is blamed on the case that
        // made it.
        const auto before = testkit::ReadBytes(dir.file("p.jpg"));
        const CliRun refused = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err, c.err);
        EXPECT_FALSE(fs::exists(dir.file("p-small.jpg")));
        EXPECT_EQ(testkit::ReadBytes(dir.file("p.jpg")), before);
    }
}

} // namespace
} // namespace kestrova
