// Failures, their messages and the exit codes.
#include "cli_fixtures.h"

#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"
#include "support/tiffheif_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// All the inputs go through one run, so a refused file must not keep the later ones from being
// resized. The expected output is put together in input order, with results and messages kept
// apart as the two streams are.
TEST(Cli, BadInputsGetTheirMessageOrTheirPicture)
{
    testkit::TempDir dir;
    std::string arguments = "--size 40";
    std::string expectedOut;
    std::string expectedErr;
    const auto inputs = testkit::BadInputs();
    for (const auto& input : inputs) {
        WriteBytes(dir.file(input.name), input.bytes);
        // The names are quoted for the shell that runs the command line.
        arguments += " '" + input.name + "'";
    }
    const CliRun run = RunCli(dir.path().string(), arguments);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        const std::string resized = removeext(input.name) + "_small.jpg";
        // An input with a message is refused and leaves no result. One without is still written,
        // and its description, if it has one, then tells the damage in a warning.
        if (!input.message.empty()) {
            expectedErr += "./" + input.name + ": " + input.message + " (" + input.description + ")\n";
            EXPECT_FALSE(fs::exists(dir.file(resized)));
            continue;
        }
        if (!input.description.empty())
            expectedErr += "./" + input.name + ": warning: the file is damaged (" + input.description +
                           "): the result may show a grey or smeared area\n";
        if (!input.warning.empty())
            expectedErr += "./" + input.name + ": warning: " + input.warning + "\n";
        // The source size is read from the test's own bytes and the result size from the written
        // file, so neither relies on what the program printed.
        const auto source = testkit::ReadJpegFacts(input.bytes);
        const auto written = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file(resized)));
        const TargetSize target = TargetSizeFor(source.width, source.height, 40);
        EXPECT_EQ(written.width, target.width);
        EXPECT_EQ(written.height, target.height);
        // The size in KB is taken from the file just written, as the length of the encoded result
        // is not known beforehand.
        expectedOut += "./" + input.name + ": " + std::to_string(source.width) + " x " + std::to_string(source.height) +
                       " -> ./" + resized + " (" + std::to_string(target.width) + " x " +
                       std::to_string(target.height) + "), " + KbTextRoundedDown(fs::file_size(dir.file(resized))) + "\n";
    }
    // Refused inputs make the whole run exit with 1, although others were written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    EXPECT_EQ(run.err, expectedErr);
}

// A progressive fixture followed by empty copies of its first scan header,
// `scans` scans in all, declaring `side` x `side` pixels.
std::vector<std::uint8_t> ManyEmptyScans(int scans, int side)
{
    testkit::JpegFixture progressive{32, 32};
    progressive.progressive = true;
    const auto photo = EncodeFixture(progressive);
    // 0xDA marks the start of a scan, so this is the offset of the first scan header.
    const std::size_t sos = testkit::MarkerOffset(photo, 0xDA);
    // The length is stored high byte first and counts its own two bytes but not the two of the
    // marker. Length bytes 0x00 0x0C, for example, give 2 + 12 = 14 bytes to copy.
    const std::size_t header = 2 + ((std::size_t(photo[sos + 2]) << 8) | photo[sos + 3]);
    // Keeps all that comes before the first scan, tables included, and changes only the size
    // declared in the frame header.
    auto bytes = testkit::WithFrameSize({photo.begin(), photo.begin() + std::ptrdiff_t(sos)}, side, side);
    // Only the header is repeated, with no coded data after it, so each scan costs a few bytes of
    // file but may cost the decoder a pass over the whole declared picture.
    for (int i = 0; i < scans; ++i)
        bytes.insert(bytes.end(), photo.begin() + std::ptrdiff_t(sos), photo.begin() + std::ptrdiff_t(sos + header));
    // The end-of-image marker closes the file, so that it is not reported as cut short.
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// Hostile and damaged files: each is written with a warning line on standard
// error or refused with its error, and exits as the manual says (a warning
// alone keeps 0).
TEST(Cli, HostileAndDamagedFilesAreWrittenWithAWarningOrRefused)
{
    const auto photo = EncodeFixture({64, 96});
    const std::size_t scanStart = testkit::MarkerOffset(photo, 0xDA);
    // Cuts halfway between the first scan and the end of the file, so the headers stay whole and
    // part of the picture can be decoded. With the scan at 600 in a file of 1000 bytes, 800 bytes
    // would be left.
    const std::vector<std::uint8_t> cut(photo.begin(), photo.begin() + std::ptrdiff_t((scanStart + photo.size()) / 2));
    // The coded data of a 16 x 16 picture under a header that declares 65500 on each side.
    const auto bomb = testkit::WithFrameSize(EncodeFixture({16, 16}), 65500, 65500);
    const std::string damaged = "the result may show a grey or smeared area";
    std::vector<std::uint8_t> junkProfile(4000);
    // The bytes look random but are the same in every run, as the cast keeps the low eight bits: i
    // = 20 gives 260 + 2 = 262, stored as 6.
    for (std::size_t i = 0; i < junkProfile.size(); ++i)
        junkProfile[i] = std::uint8_t(i * 13 + i / 7);
    // The length is given because the header ends in a zero byte, at which a string built from the
    // bare literal would stop; 29 is 28 characters and that zero.
    const std::string xmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
    // The inner element is never closed, which makes the text malformed XML behind a valid header.
    const std::string garbageXmp = xmpHeader + "<x:xmpmeta><unclosed></x:xmpmeta>";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string arguments; // the file is f.jpg
        std::string err;       // standard error, the lines in order
        // Whether f_small.jpg must exist afterwards; it is false for a preview that succeeds as
        // well as for a refusal.
        bool written;
        int exitCode;
    };
    // The same damage has different outcomes. A normal run writes the result and warns, even with
    // --quiet, while --overwrite refuses and exits with 1, because the original would be lost.
    // Malformed XMP is only worth a warning when metadata is to be kept; without --metadata all,
    // nothing is said about it.
    const Case cases[] = {
        {"cut short", cut, "f.jpg",
         "./f.jpg: warning: the file is damaged (Premature end of JPEG file): " + damaged + "\n", true, 0},
        {"cut short, quiet", cut, "--quiet f.jpg",
         "./f.jpg: warning: the file is damaged (Premature end of JPEG file): " + damaged + "\n", true, 0},
        {"cut short, preview", cut, "--preview f.jpg",
         "./f.jpg: warning: the file is damaged (Premature end of JPEG file): " + damaged + "\n", false, 0},
        {"65500 x 65500 declared on a few hundred bytes", bomb, "f.jpg",
         "./f.jpg: warning: the file is damaged (Corrupt JPEG data: premature end of data segment): " + damaged + "\n",
         true, 0},
        {"the same, lanczos", bomb, "--filter lanczos f.jpg",
         "./f.jpg: warning: the file is damaged (Corrupt JPEG data: premature end of data segment): " + damaged + "\n",
         true, 0},
        {"the same, overwrite", bomb, "--overwrite f.jpg",
         "./f.jpg: The file \"./f.jpg\" is damaged (Corrupt JPEG data: premature end of data segment); it was not "
         "overwritten\n",
         false, 1},
        {"2000 empty progressive scans", ManyEmptyScans(2000, 4000), "f.jpg",
         "./f.jpg: Progressive JPEG image has more than 500 scans; no photo needs that many, so the file was not "
         "decoded\n",
         false, 1},
        {"a colour profile of random bytes", testkit::WithSegments(photo, testkit::IccSegments(junkProfile, 65519)),
         "f.jpg", "./f.jpg: warning: the colour profile was left out: it cannot be read\n", true, 0},
        {"malformed XMP, all kept", testkit::WithSegments(photo, {{0xE1, {garbageXmp.begin(), garbageXmp.end()}}}),
         "--metadata all f.jpg", "./f.jpg: warning: the XMP information was left out: it is not well-formed XML\n",
         true, 0},
        {"malformed XMP, none kept", testkit::WithSegments(photo, {{0xE1, {garbageXmp.begin(), garbageXmp.end()}}}),
         "f.jpg", "", true, 0},
        {"a whole photo", photo, "f.jpg", "", true, 0},
        // Other formats (told by their first bytes, whatever the name) say their damage the same way.
        {"a tiled TIFF whose last tiles are missing", testkit::TiledTiffWithMissingTiles(64, 48, 4), "f.jpg",
         "./f.jpg: warning: the file is damaged (Read error at row 48, col 16, tile 8; got 0 bytes, expected 779): " +
             damaged + "\n",
         true, 0},
        {"a palette TIFF whose strip is cut in half", testkit::PaletteTiffWithStripCut(64, 48, 0.5), "f.jpg",
         "./f.jpg: warning: the file is damaged (ZLib error): " + damaged + "\n", true, 0},
        {"a TIFF of 30000 samples a pixel", testkit::TiffWithSamplesPerPixel(65000, 30000), "f.jpg",
         "./f.jpg: Cannot read \"./f.jpg\" as a TIFF image: its pixels have 30000 samples each, and at most 64 can "
         "be read\n",
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that a result left by an earlier one cannot pass for
        // this one's.
        testkit::TempDir dir;
        WriteBytes(dir.file("f.jpg"), c.bytes);
        const CliRun run = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(fs::exists(dir.file("f_small.jpg")), c.written);
        EXPECT_EQ(testkit::ReadBytes(dir.file("f.jpg")), c.bytes) << "no case here may change its source";
        // Matching at position 0 only tests whether the arguments begin with the option.
        const bool quiet = c.arguments.rfind("--quiet", 0) == 0;
        // Standard output is empty exactly when the run was quiet or failed; a warning alone does
        // not hold back the result line.
        EXPECT_EQ(run.out.empty(), quiet || c.exitCode != 0) << run.out;
    }
}

// Only the exit code and the presence of a message are checked here; the wording of several usage
// errors is compared in the test after this one.
TEST(Cli, UsageErrorsExitWithTwo)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({8, 8}));
    // The shell reads these strings, so '' passes an empty value, <&- closes standard input and <
    // . makes it a folder. In "--filter p.jpg" the file name stands where the filter's name
    // belongs.
    for (const char* arguments :
         {"", "--size 0 p.jpg", "--quality 101 p.jpg", "--overwrite --suffix x p.jpg", "--preview p.jpg p.jpg",
          "--bogus p.jpg", "--overwrite --output-dir out p.jpg", "--files-from no-such-list", "--filter cubic p.jpg",
          "--filter p.jpg", "--metadata gps p.jpg", "-o '' p.jpg", "--output-dir= p.jpg", "--files-from .",
          "--files-from - <&-", "--files-from - < ."}) {
        const CliRun run = RunCli(dir.path().string(), arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
    }
    // Asking for help is no error: it exits with 0 and its text goes to standard output.
    const CliRun help = RunCli(dir.path().string(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--quality"), std::string::npos);
}

// Odd inputs, odd suffixes and odd standard output end at once, with a message
// that names the problem, and write nothing they should not.
TEST(Cli, OddInputsAndArgumentsEndCleanly)
{
    // Ends the expected message of each case that exits with 2; failures of single files, which
    // exit with 1, go without it.
    const std::string usage = "Run with --help for more information.\n";
    struct Case {
        const char* what;
        // Left null where a.jpg and b.jpg are enough.
        std::function<void(testkit::TempDir&)> setUp; // besides a.jpg and b.jpg
        std::string arguments;
        int exitCode;
        // Only the starts are compared, because each line ends with the size of the encoded file.
        std::vector<std::string> outStarts; // the start of each line of standard output
        std::string err;
        // The names the run must add to the folder, and no others.
        std::set<std::string> created;
    };
    // Makes a set-up step for a file of the given size that begins with "RIFF". The name and size
    // are captured by value, as the step runs after this call has returned.
    const auto sparse = [](const char* name, std::uint64_t size) {
        return [=](testkit::TempDir& dir) {
            WriteBytes(dir.file(name), {'R', 'I', 'F', 'F'});
            fs::resize_file(dir.file(name), size); // takes no disk space
        };
    };
    // The sizes sit around the limits. A file of exactly MaxJpegFileBytes() is opened and refused
    // for its first bytes, and one byte more is refused for its size. --size sets the shorter
    // side: 40 x 30 at 60000 gives 80000 x 60000, past the 65500 limit, while 48000 gives 64000 x
    // 48000, which fits but needs 9,216,000,000 bytes at three bytes a pixel.
    const Case cases[] = {
        {"a FIFO among files, side by side",
         [](testkit::TempDir& dir) { ::mkfifo(dir.file("fifo.jpg").c_str(), 0600); },
         "--jobs 2 a.jpg fifo.jpg b.jpg",
         1,
         {"./a.jpg: 40 x 30 -> ./a_small.jpg (", "./b.jpg: 40 x 30 -> ./b_small.jpg ("},
         "./fifo.jpg: Cannot open file \"./fifo.jpg\". Not a regular file\n",
         {"a_small.jpg", "b_small.jpg"}},
        {"a device that never ends",
         nullptr,
         "/dev/zero a.jpg",
         1,
         {"./a.jpg: "},
         "/dev/zero: Cannot open file \"/dev/zero\". Not a regular file\n",
         {"a_small.jpg"}},
        {"a file larger than any photo",
         sparse("huge.jpg", MaxJpegFileBytes() + 1),
         "huge.jpg",
         1,
         {},
         "./huge.jpg: Cannot open file \"./huge.jpg\". File too large\n",
         {}},
        {"a large file that is no JPEG",
         sparse("riff.jpg", MaxJpegFileBytes()),
         "riff.jpg",
         1,
         {},
         "./riff.jpg: JPEG error #53 (Not a JPEG file: starts with 0x52 0x49)\n",
         {}},
        {"a size past the format's limit",
         nullptr,
         "--size 60000 a.jpg",
         1,
         {},
         "./a.jpg: JPEG error #41 (Maximum supported image dimension is 65500 pixels: the result (80000 x 60000) "
         "would pass the limit)\n",
         {}},
        {"a result within the format's sides but past the memory for one picture",
         nullptr,
         "--size 48000 a.jpg",
         1,
         {},
         "./a.jpg: The result (64000 x 48000) would " + testkit::PastMemoryLimit(64000ull * 48000 * 3) +
             "; choose a smaller size\n",
         {}},
        {"a result past the memory limit given",
         nullptr,
         "--memory-limit 1024 --size 48000 a.jpg",
         1,
         {},
         "./a.jpg: The result (64000 x 48000) would need more memory than the program may use for one picture "
         "(8790 MB, where the limit is 1024 MB, as --memory-limit sets it); choose a smaller size\n",
         {}},
        {"an empty suffix",
         nullptr,
         "--suffix '' a.jpg",
         2,
         {},
         "--suffix: The suffix is empty: each resized file would replace its original\n" + usage,
         {}},
        {"a suffix with '/'",
         nullptr,
         "--suffix /../x a.jpg",
         2,
         {},
         "--suffix: The suffix \"/../x\" contains '/': the resized files would go to another folder\n" + usage,
         {}},
        {"a preview with --overwrite",
         nullptr,
         "--preview --overwrite a.jpg",
         2,
         {},
         "--overwrite excludes --preview\n" + usage,
         {}},
        {"a preview with --suffix",
         nullptr,
         "--preview --suffix _x a.jpg",
         2,
         {},
         "--suffix excludes --preview\n" + usage,
         {}},
        {"a size that is no number",
         nullptr,
         "--size abc a.jpg",
         2,
         {},
         "--size: \"abc\" is not a whole number\n" + usage,
         {}},
        {"a file name that looks like an option",
         nullptr,
         "a.jpg -x.jpg",
         2,
         {},
         "kestrova-cli: Unknown option \"-x.jpg\". To name a file that begins with '-', put -- before it: "
         "kestrova-cli -- -x.jpg\n" +
             usage,
         {}},
        {"after --, a name that begins with '-'",
         [](testkit::TempDir& dir) {
             // The name begins with '-', so it is taken as a file only because the arguments put
             // -- before it.
             WriteBytes(dir.file("-x.jpg"), EncodeFixture({40, 30}));
         },
         "-- -x.jpg",
         0,
         {"./-x.jpg: 40 x 30 -> ./-x_small.jpg ("},
         "",
         {"-x_small.jpg"}},
        {"names with control characters",
         [](testkit::TempDir& dir) {
             // The expected output shows such a name in shell quoting, with the newline written as
             // an escape. A raw newline would split the result line in two and upset the count of
             // lines below.
             WriteBytes(dir.file("c\nd.jpg"), EncodeFixture({40, 30}));
             // The first two bytes, 'n' and 'o', are the 0x6e 0x6f quoted in the expected message.
             WriteBytes(dir.file("e\tf.jpg"), {'n', 'o', 'p', 'e'});
         },
         "\"$(printf 'c\\nd.jpg')\" \"$(printf 'e\\tf.jpg')\"",
         1,
         {"'./c'$'\\n''d.jpg': 40 x 30 -> './c'$'\\n''d_small.jpg' ("},
         "'./e'$'\\t''f.jpg': JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n",
         {"c\nd_small.jpg"}},
        {"standard output on a full device",
         nullptr,
         "a.jpg b.jpg >/dev/full",
         1,
         {},
         "kestrova-cli: cannot write to standard output: No space left on device\n",
         {"a_small.jpg", "b_small.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        WriteBytes(dir.file("a.jpg"), EncodeFixture({40, 30}));
        WriteBytes(dir.file("b.jpg"), EncodeFixture({40, 30}));
        // Calling an empty std::function throws, so the null steps are passed over.
        if (c.setUp)
            c.setUp(dir);
        // Taken after the set-up and before the run, so the comparison at the end finds a stray
        // temporary file or a missing source as well as a missing result.
        std::set<std::string> expected = NamesIn(dir.path());
        expected.insert(c.created.begin(), c.created.end());

        // When the 20 seconds run out, timeout exits with 124, a code that no case expects.
        const CliRun run = RunCli(dir.path().string(), c.arguments, "timeout 20"); // a hang fails
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        const auto lines = Lines(run.out);
        // Asserted because the loop below indexes both lists by the same number; a mismatch ends
        // the test, leaving the later cases unrun.
        ASSERT_EQ(lines.size(), c.outStarts.size()) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.outStarts[i].size()), c.outStarts[i]);
        // Files can be written even in a run that exits with 1: with standard output on a full
        // device both results must exist, although their lines could not be printed.
        EXPECT_EQ(NamesIn(dir.path()), expected);
    }
}

} // namespace
} // namespace kestrova
