/*
 * Runs the built kestrova-cli as a shell would and checks its exit code, its two output streams
 * and the files it leaves in a temporary folder. RunCli and RunCliOnTerminal wait for the end and
 * return a CliRun, while CliProcess starts the program in the background for tests that signal it,
 * kill it or close its output. Expected pictures come from the engine called in this process, or
 * from reading the written JPEG back. The signal tests find their moment through /proc and rely on
 * an order: stop the process, send the signal, let it run on.
 */
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpegdecode.h"
#include "support/photo_fixtures.h"
#include "support/tiffheif_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <pty.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// What one finished run left: RunCli and RunCliOnTerminal fill it in the same way, so tests can
// compare a run on a pipe with one on a terminal.
struct CliRun {
    // 0 for success, 1 when something could not be done and 2 for a usage error, as the tests here
    // expect. -1 stands for an end by a signal, or a process that could not be started.
    int exitCode;
    std::string out;
    std::string err;
};

// Runs kestrova-cli with `arguments` (already shell-quoted) inside `folder`,
// through `launcher` when given (a command that runs the one after it).
CliRun RunCli(const std::string& folder, const std::string& arguments, const std::string& launcher = "")
{
    // popen hands back one stream only, so standard error goes through a hidden file in the test's
    // folder.
    const std::string errFile = folder + "/.stderr";
    // The launcher stands after the cd and before the program, so it can be a variable assignment,
    // "timeout 20" or setpriv. The arguments are pasted in as they are, which lets a test add its
    // own redirection such as "< list" or ">/dev/full". The folder is in single quotes and so must
    // not contain one.
    const std::string command =
        "cd '" + folder + "' && " + launcher + " '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile + "'";
    CliRun run{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // Reads until the pipe is closed, before pclose waits. The other way round, a program with
    // much to print would block on a full pipe and never end.
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), got);
    // The status is that of the shell popen started, in the form waitpid gives, so it has to be
    // taken apart before it is an exit code.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = testkit::ReadBytes(errFile);
    run.err.assign(err.begin(), err.end());
    // Removed so that tests which compare a folder before and after a run see no file of the
    // helper's own.
    fs::remove(errFile);
    return run;
}

// Runs kestrova-cli like RunCli, but with its standard error on a terminal of
// its own; `err` holds what the terminal showed.
CliRun RunCliOnTerminal(const std::string& folder, const std::string& arguments)
{
    // The reverse of RunCli: standard output goes to the file here, because the terminal is wanted
    // for standard error.
    const std::string outFile = folder + "/.stdout";
    // exec replaces the shell by the program, so the status waited for below is the program's own.
    const std::string command = "cd '" + folder + "' && exec '" KESTROVA_CLI "' " + arguments + " >'" + outFile + "'";
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error. The redirection in
    // the command then takes standard output off it again.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    // The child must leave through exec or _exit: if it returned from here, a second copy of the
    // test program would run on.
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Starts as a failure, so that a fork that did not work returns -1 and empty texts instead of
    // what looks like a success.
    CliRun run{-1, {}, {}};
    if (child < 0)
        return run;
    std::array<char, 4096> buffer{};
    // Reading goes on until the other side is closed, and the child is waited for afterwards, so a
    // full terminal buffer cannot hold it up.
    for (;;) {
        // On Linux, reading a terminal whose program has gone fails with an error instead of
        // giving 0. Any error but an interrupted call is therefore taken as the end.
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
    // Two of these maps are equal when the same files exist with the same bytes, which makes one
    // comparison enough to show that nothing was added, lost or changed.
    std::map<std::string, std::vector<std::uint8_t>> contents;
    // The iterator does not enter folders reached through a symbolic link, so a link inside the
    // folder adds nothing from outside it.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = testkit::ReadBytes(entry.path().string());
    return contents;
}

// One batch mixes a folder, a broken file and a file given by name. The broken file costs the run
// its exit code 0, yet single.jpeg after it is still resized.
TEST(Cli, ResizesFilesAndFoldersInOrderAndGoesOnAfterAFailure)
{
    testkit::TempDir dir;
    fs::create_directory(dir.file("album"));
    WriteBytes(dir.file("album/b.jpg"), EncodeFixture({60, 40}));
    // Written after b.jpg, but its line has to come first: a folder's photos are taken in name
    // order. The capital extension counts as .jpg.
    WriteBytes(dir.file("album/a.JPG"), EncodeFixture({40, 60}));
    WriteBytes(dir.file("album/c.jpeg"), EncodeFixture({40, 40})); // not taken from a folder
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    WriteBytes(dir.file("single.jpeg"), EncodeFixture({30, 30}));

    const CliRun run = RunCli(dir.path().string(), "--size 20 --suffix _s album bad.jpg single.jpeg");
    EXPECT_EQ(run.exitCode, 1);
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // Size 20 is the shorter side: 40 x 60 becomes 20 x 30 and 60 x 40 becomes 30 x 20. A .jpeg
    // file given by name is taken, although the one in the folder is not.
    EXPECT_EQ(run.out, "album/a.JPG: 40 x 60 -> album/a_s.jpg (20 x 30), " + kb("album/a_s.jpg") + "\n" +
                           "album/b.jpg: 60 x 40 -> album/b_s.jpg (30 x 20), " + kb("album/b_s.jpg") + "\n" +
                           "./single.jpeg: 30 x 30 -> ./single_s.jpg (20 x 20), " + kb("single_s.jpg") + "\n");
    // 0x6e and 0x6f are the letters n and o, the first two bytes written to bad.jpg above.
    EXPECT_EQ(run.err, "./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n");
    EXPECT_TRUE(fs::exists(dir.file("album/a_s.jpg")));
    EXPECT_FALSE(fs::exists(dir.file("album/c_s.jpg")));
}

// A phone's folder mixes formats: each becomes a JPEG named .jpg, and
// overwriting leaves the sources in other formats alone.
TEST(Cli, ResizesEveryFormatOfAFolderIntoJpegs)
{
    testkit::TempDir dir;
    fs::create_directory(dir.file("phone"));
    testkit::FormatFixture fixture;
    fixture.width = 60;
    fixture.height = 40;
    WriteBytes(dir.file("phone/IMG_1.heic"), testkit::EncodeHeif(fixture));
    WriteBytes(dir.file("phone/screen.PNG"), testkit::EncodePng(fixture));
    WriteBytes(dir.file("phone/web.webp"), testkit::EncodeWebP(fixture));
    // Set after the other three pictures were encoded from the same fixture, so it applies to the
    // TIFF alone.
    fixture.orientation = 6; // shown 40 x 60
    WriteBytes(dir.file("phone/scan.tif"), testkit::EncodeTiff(fixture));
    WriteBytes(dir.file("phone/z.jpg"), EncodeFixture({60, 40}));

    CliRun run = RunCli(dir.path().string(), "--size 20 --upright phone");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // The names come in byte order, capitals before small letters: IMG_1, scan, screen, web, z.
    // The line shows the TIFF's stored 60 x 40 as its source, while the result is upright, 20 x
    // 30.
    EXPECT_EQ(run.out,
              "phone/IMG_1.heic: 60 x 40 -> phone/IMG_1_small.jpg (30 x 20), " + kb("phone/IMG_1_small.jpg") + "\n" +
                  "phone/scan.tif: 60 x 40 -> phone/scan_small.jpg (20 x 30), " + kb("phone/scan_small.jpg") + "\n" +
                  "phone/screen.PNG: 60 x 40 -> phone/screen_small.jpg (30 x 20), " + kb("phone/screen_small.jpg") +
                  "\n" + "phone/web.webp: 60 x 40 -> phone/web_small.jpg (30 x 20), " + kb("phone/web_small.jpg") +
                  "\n" + "phone/z.jpg: 60 x 40 -> phone/z_small.jpg (30 x 20), " + kb("phone/z_small.jpg") + "\n");
    // The written file itself is asked as well, since the line alone would not show that the turn
    // was really made.
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("phone/scan_small.jpg"))).width, 20);

    const auto png = testkit::ReadBytes(dir.file("phone/screen.PNG"));
    // Takes the name that web.webp would get when overwritten. The four bytes are no picture, so
    // any write to the file would be noticed.
    WriteBytes(dir.file("phone/web.jpg"), {'m', 'i', 'n', 'e'});
    // The first file succeeds as 15 x 10 under screen.jpg and the second fails, so the run ends
    // with 1 but still prints the first file's line.
    run = RunCli(dir.path().string(), "--size 10 --overwrite phone/screen.PNG phone/web.webp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "phone/screen.PNG: 60 x 40 -> phone/screen.jpg (15 x 10), " + kb("phone/screen.jpg") + "\n");
    EXPECT_EQ(run.err, "phone/web.webp: Cannot save \"phone/web.webp\" as \"phone/web.jpg\": a file of that name "
                       "exists already, and it was not replaced\n");
    EXPECT_EQ(testkit::ReadBytes(dir.file("phone/screen.PNG")), png);
    EXPECT_EQ(testkit::ReadBytes(dir.file("phone/web.jpg")), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
}

// Overwriting puts each result on its source's own name or where no file is:
// a photo named as another format gets NAME.jpg, and an existing file of that
// name stops it whatever the photo holds, a JPEG too, kept as it is or not.
TEST(Cli, OverwritingReplacesNoFileButTheSource)
{
    const auto user = EncodeFixture({50, 30});
    const auto jpeg = EncodeFixture({40, 30});
    const auto png = testkit::EncodePng({});
    struct Case {
        const char* source;
        // A reference, so the pictures above must live as long as the table, which they do as
        // locals of the same test.
        const std::vector<std::uint8_t>& bytes;
        const char* options;
    };
    // Five of the cases store JPEG bytes under another format's extension, the last a real PNG.
    // The fifth asks for --never-bigger with a large size, to cover the path where the source's
    // bytes might be kept instead of encoded again.
    const Case cases[] = {
        {"p/x.png", jpeg, ""},
        {"p/x.heic", jpeg, ""},
        {"p/x.webp", jpeg, ""},
        {"p/x.tif", jpeg, ""},
        {"p/x.png", jpeg, "--never-bigger --size 200 --quality 100 "},
        {"p/x.png", png, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + c.source);
        testkit::TempDir dir;
        fs::create_directory(dir.file("p"));
        WriteBytes(dir.file(c.source), c.bytes);
        WriteBytes(dir.file("p/x.jpg"), user); // the user's own photo
        // Holds both the source and the user's x.jpg, so the comparison after the run covers the
        // two at once.
        const auto before = FolderContents(dir.path());

        CliRun run = RunCli(dir.path().string(), "--overwrite " + std::string(c.options) + c.source);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.source) + ": Cannot save \"" + c.source +
                               "\" as \"p/x.jpg\": a file of that name exists already, and it was not replaced\n");
        EXPECT_TRUE(FolderContents(dir.path()) == before);

        // Where no file has the name, the result takes it.
        fs::remove(dir.file("p/x.jpg"));
        // The same kind of run now succeeds, which shows that the existing x.jpg was the reason
        // for the refusal.
        run = RunCli(dir.path().string(), "--overwrite --size 10 " + std::string(c.source));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p/x.jpg"))).height, 10);
        // Even with --overwrite the source stays, because its result has another name.
        EXPECT_EQ(testkit::ReadBytes(dir.file(c.source)), c.bytes);
    }
}

// A bridge test: p.jpg goes through the command line and reference.jpg through ResizeImageFile
// with the options set by hand. Equal bytes mean that --upright and --metadata arrive as the
// ResizeOptions listed in the case.
TEST(Cli, UprightAndMetadataReachTheEngine)
{
    testkit::TempDir dir;
    // Stored 70 x 30, shown 30 x 70; with a camera's EXIF.
    const auto photo = testkit::WithSegments(EncodeFixture({70, 30}), {{0xE1, testkit::CameraExif(6, 70, 30)}});
    WriteBytes(dir.file("p.jpg"), photo);
    WriteBytes(dir.file("reference.jpg"), photo);
    struct Case {
        const char* arguments;
        bool upright;
        MetadataMode metadata;
        const char* dimensions;
    };
    // The empty first case fixes the defaults, not upright and MetadataMode::None. The others
    // change one of the two choices or both, so a mix-up between them cannot cancel out.
    for (const Case& c :
         {Case{"", false, MetadataMode::None, "(23 x 10)"}, Case{"--upright", true, MetadataMode::None, "(10 x 23)"},
          Case{"--metadata nolocation", false, MetadataMode::NoLocation, "(23 x 10)"},
          Case{"--upright --metadata all", true, MetadataMode::All, "(10 x 23)"}}) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(dir.path().string(), std::string("--size 10 ") + c.arguments + " p.jpg");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "./p.jpg: 70 x 30 -> ./p_small.jpg " + std::string(c.dimensions) + ", " +
                               KbTextRoundedDown(fs::file_size(dir.file("p_small.jpg"))) + "\n");
        ResizeOptions options;
        options.size = 10;
        options.upright = c.upright;
        options.metadata = c.metadata;
        ResizeImageFile(JobFor(dir.file("reference.jpg"), options));
        // Dimensions alone would not show what became of the EXIF data, so the files are compared
        // whole.
        EXPECT_EQ(testkit::ReadBytes(dir.file("p_small.jpg")), testkit::ReadBytes(dir.file("reference_small.jpg")));
    }
}

TEST(Cli, OverwriteAndPreview)
{
    testkit::TempDir dir;
    // 80 x 40 at size 10 is a preview of 20 x 10, and at size 20 an overwritten file of 40 x 20.
    // The widths below tell the two runs and the untouched source apart.
    WriteBytes(dir.file("p.jpg"), EncodeFixture({80, 40}));
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    // A preview prints just the size of its file. This one is smaller than a kilobyte, and
    // rounding down makes it 0.
    EXPECT_EQ(preview.out, "0 Kb\n");
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(tmp + "/tmpImage.jpg")).width, 20);
    // Checked between the two runs, because the second one replaces this file on purpose.
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).width, 80);

    const CliRun overwrite = RunCli(dir.path().string(), "--overwrite --size 20 p.jpg");
    EXPECT_EQ(overwrite.exitCode, 0);
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p.jpg"))).width, 40);
}

// In a shared temporary folder, a link someone put at the preview file's name
// is left as it is, and the file it leads to too.
TEST(Cli, PreviewNeverWritesThroughALinkAtItsName)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({80, 40}));
    WriteBytes(dir.file("thesis.txt"), {'m', 'i', 'n', 'e'});
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    // The link leads to a file that exists and may be written, so a program that simply opened the
    // preview's name would replace the text behind it.
    fs::create_symlink(dir.file("thesis.txt"), shared + "/tmpImage.jpg");

    // The variable goes in front of the command instead of into this process, so nothing has to be
    // undone afterwards.
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 p.jpg", "TMPDIR='" + shared + "'");

    EXPECT_EQ(preview.exitCode, 1);
    EXPECT_EQ(preview.out, "");
    EXPECT_EQ(preview.err, "./p.jpg: Cannot write file \"" + shared + "/tmpImage.jpg\". It is a symbolic link\n");
    EXPECT_EQ(testkit::ReadBytes(dir.file("thesis.txt")), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
    // The link is still a link with its old target: it was neither followed nor replaced by a
    // picture.
    EXPECT_EQ(fs::read_symlink(shared + "/tmpImage.jpg").string(), dir.file("thesis.txt"));
}

// Compares each result with a picture made in this process by the named filter. 251 x 167 at size
// 30 is 45 x 30, and neither side divides evenly, so the filters have real work to do.
TEST(Cli, FilterChoosesTheResamplerAndThePreviewHonoursIt)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({251, 167}));
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(dir.file("p.jpg")));
    // Quality 80 stands for the program's default, since the runs below give none. A change of
    // that default would make this test fail too.
    const auto expected = [&](ResampleFilter filter) {
        return JpegImageFile::EncodeToMemory(DecodeResized(file, 30, false, filter), 80);
    };

    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --suffix _b p.jpg").exitCode, 0);
    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --filter bilinear --suffix _e p.jpg").exitCode, 0);
    ASSERT_EQ(RunCli(dir.path().string(), "--size 30 --filter lanczos --suffix _l p.jpg").exitCode, 0);
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_b.jpg")), expected(ResampleFilter::Bilinear));
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_e.jpg")), expected(ResampleFilter::Bilinear));
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_l.jpg")), expected(ResampleFilter::Lanczos));
    // Shows that the photo can tell the filters apart. If both gave equal bytes, the checks above
    // would pass with --filter ignored.
    EXPECT_NE(expected(ResampleFilter::Lanczos), expected(ResampleFilter::Bilinear));

    // Only a path: the folder is not made here, and the preview is expected inside it.
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 30 --filter lanczos p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(testkit::ReadBytes(tmp + "/tmpImage.jpg"), expected(ResampleFilter::Lanczos));
}

// All the inputs go into a single command. The two expected streams are then built up input by
// input in the same order, so the order of the messages and lines is checked as well as their
// text.
TEST(Cli, BadInputsGetTheirMessageOrTheirPicture)
{
    testkit::TempDir dir;
    std::string arguments = "--size 40";
    std::string expectedOut;
    std::string expectedErr;
    const auto inputs = testkit::BadInputs();
    for (const auto& input : inputs) {
        WriteBytes(dir.file(input.name), input.bytes);
        // Single quotes keep a name with spaces or other shell characters in one piece.
        arguments += " '" + input.name + "'";
    }
    const CliRun run = RunCli(dir.path().string(), arguments);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        const std::string resized = removeext(input.name) + "_small.jpg";
        // An input with a message is one that must be refused: it adds its error, leaves no result
        // and puts no line on standard output.
        if (!input.message.empty()) {
            expectedErr += "./" + input.name + ": " + input.message + " (" + input.description + ")\n";
            EXPECT_FALSE(fs::exists(dir.file(resized)));
            continue;
        }
        // Without a message, a description means damage that can still be decoded. Such a file
        // gets this warning, then any warning of its own, and is written all the same.
        if (!input.description.empty())
            expectedErr += "./" + input.name + ": warning: the file is damaged (" + input.description +
                           "): the result may show a grey or smeared area\n";
        if (!input.warning.empty())
            expectedErr += "./" + input.name + ": warning: " + input.warning + "\n";
        const auto source = testkit::ReadJpegFacts(input.bytes);
        const auto written = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file(resized)));
        // The engine's own rule gives the expected dimensions, so the inputs may be of any shape
        // without a second list of results.
        const TargetSize target = TargetSizeFor(source.width, source.height, 40);
        EXPECT_EQ(written.width, target.width);
        EXPECT_EQ(written.height, target.height);
        expectedOut += "./" + input.name + ": " + std::to_string(source.width) + " x " + std::to_string(source.height) +
                       " -> ./" + resized + " (" + std::to_string(target.width) + " x " +
                       std::to_string(target.height) + "), " + KbTextRoundedDown(fs::file_size(dir.file(resized))) +
                       "\n";
    }
    // 1 because some of the inputs are refused. The texts are compared after the loop, when they
    // are complete.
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
    // The first start-of-scan marker, 0xFF 0xDA. What stands before it, the tables and the frame
    // header, is kept once, and what follows is repeated.
    const std::size_t sos = testkit::MarkerOffset(photo, 0xDA);
    // A segment is its two marker bytes and a length of two bytes, high byte first, that counts
    // itself. A length of 0x00 0x0C gives 2 + 12 = 14 bytes to copy.
    const std::size_t header = 2 + ((std::size_t(photo[sos + 2]) << 8) | photo[sos + 3]);
    // The frame header is changed to the large dimensions while the file stays small, so the work
    // asked of a decoder has no relation to the file's size.
    auto bytes = testkit::WithFrameSize({photo.begin(), photo.begin() + std::ptrdiff_t(sos)}, side, side);
    // Copies the scan's header without the picture data behind it, so each scan is valid to begin
    // and has nothing in it.
    for (int i = 0; i < scans; ++i)
        bytes.insert(bytes.end(), photo.begin() + std::ptrdiff_t(sos), photo.begin() + std::ptrdiff_t(sos + header));
    // The end-of-image marker, so that the file is complete and the number of scans is the thing
    // to complain about.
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
    // Cuts halfway between the start of the scan and the end of the file: with a scan at byte 600
    // of 1000, 800 bytes stay. The headers are whole and part of the picture data is missing.
    const std::vector<std::uint8_t> cut(photo.begin(), photo.begin() + std::ptrdiff_t((scanStart + photo.size()) / 2));
    // A real 16 x 16 photo whose header claims 65500 x 65500, so its data runs out almost at once.
    const auto bomb = testkit::WithFrameSize(EncodeFixture({16, 16}), 65500, 65500);
    const std::string damaged = "the result may show a grey or smeared area";
    std::vector<std::uint8_t> junkProfile(4000);
    // Bytes from a formula and not from a random source, so each run of the test uses the same
    // profile. Byte 20 is 20 * 13 + 20 / 7 = 262, which wraps to 6.
    for (std::size_t i = 0; i < junkProfile.size(); ++i)
        junkProfile[i] = std::uint8_t(i * 13 + i / 7);
    // The length is given because the header ends with a zero byte: 28 characters and the zero
    // make 29. Without it the string would stop before that byte.
    const std::string xmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
    const std::string garbageXmp = xmpHeader + "<x:xmpmeta><unclosed></x:xmpmeta>";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string arguments; // the file is f.jpg
        std::string err;       // standard error, the lines in order
        // Says whether f_small.jpg must exist. It is false for the preview, although that run
        // succeeds, because its picture goes elsewhere.
        bool written;
        int exitCode;
    };
    // The same bytes come back with other options on purpose. Damage is a warning when a new file
    // is written but an error with --overwrite, and --quiet does not hide the warning. Malformed
    // XMP matters only when the metadata is to be kept.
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
        // A folder for each case, so that an f_small.jpg from one case cannot count for the next.
        testkit::TempDir dir;
        WriteBytes(dir.file("f.jpg"), c.bytes);
        const CliRun run = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(fs::exists(dir.file("f_small.jpg")), c.written);
        EXPECT_EQ(testkit::ReadBytes(dir.file("f.jpg")), c.bytes) << "no case here may change its source";
        // rfind with position 0 looks at the start of the text only, so this asks whether the
        // arguments begin with --quiet.
        const bool quiet = c.arguments.rfind("--quiet", 0) == 0;
        // Standard output must be empty in exactly two situations, a quiet run or a failed one.
        // With a single file in the batch a failure leaves no line to print.
        EXPECT_EQ(run.out.empty(), quiet || c.exitCode != 0) << run.out;
    }
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({8, 8}));
    // The list covers missing arguments, values out of range, options that exclude each other and
    // lists that cannot be read. "--filter p.jpg" takes the photo's name as the filter. "<&-"
    // closes standard input and "< ." makes it a folder, and both must be reported instead of read
    // as an empty list.
    for (const char* arguments :
         {"", "--size 0 p.jpg", "--quality 101 p.jpg", "--overwrite --suffix x p.jpg", "--preview p.jpg p.jpg",
          "--bogus p.jpg", "--overwrite --output-dir out p.jpg", "--files-from no-such-list", "--filter cubic p.jpg",
          "--filter p.jpg", "--metadata gps p.jpg", "-o '' p.jpg", "--output-dir= p.jpg", "--files-from .",
          "--files-from - <&-", "--files-from - < ."}) {
        const CliRun run = RunCli(dir.path().string(), arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
    }
    // Help that was asked for is no error: exit code 0, and the text on standard output.
    const CliRun help = RunCli(dir.path().string(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--quality"), std::string::npos);
}

TEST(Cli, SizeRuleValuesAndClashesAreUsageErrorsThatNameThem)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({8, 8}));
    // The text expected in each message names the bad value or the option. For pairs that cannot
    // be combined the word "excludes" is enough, whichever of the two is named first.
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
        // 2 and not 1: the command itself is wrong, as opposed to a photo that could not be
        // resized.
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": " << run.err;
    }
    // None of the cases may have resized the photo before it was refused.
    EXPECT_FALSE(fs::exists(dir.file("p_small.jpg")));
}

// Each line says the dimensions written; the quality when the size target
// chose it; "kept" when the source was smaller than its result.
TEST(Cli, EachLineSaysWhatTheSizeRulesChose)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("wide.jpg"), EncodeFixture({97, 61}));
    WriteBytes(dir.file("tall.jpg"), EncodeFixture({61, 97}));
    // The tall photo is the wide one with its sides exchanged, so --side long must mirror the
    // result: 40 x 25 and 25 x 40. A rule that always took the width would fail on one of them.
    testkit::JpegFixture tiny{31, 17};
    tiny.quality = 10;
    WriteBytes(dir.file("tiny.jpg"), EncodeFixture(tiny));
    // Reads the JPEG itself, so the dimensions in the printed line are held against the file and
    // not only against the table.
    const auto size = [&](const char* name) {
        const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file(name)));
        return std::to_string(facts.width) + " x " + std::to_string(facts.height);
    };
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // --side width on 61 x 97 gives 97 * 40 / 61 = 63.6, so 40 x 64. The 30 x 30 box is filled by
    // the longer side and leaves 61 * 30 / 97 = 18.9, so 19. With --no-enlarge the size 200
    // changes nothing. Size 20 gives 97 * 20 / 61 = 31.8, so 32 x 20.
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
        // The closing parenthesis is left out, since a quality case continues with a number first.
        // The end of the line is checked on its own below.
        const std::string expected =
            "./" + std::string(c.file) + ": " + size(c.file) + " -> ./" + result + " (" + c.dimensions + c.chosen;
        EXPECT_EQ(line.substr(0, expected.size()), expected) << c.arguments;
        EXPECT_EQ(size(result.c_str()), c.dimensions) << c.arguments;
        EXPECT_NE(line.find("), " + kb(result.c_str()) + "\n"), std::string::npos) << line;
        if (std::string(c.chosen) == ", quality ") {
            // Parses the digits that follow ", quality " and stops at the parenthesis after them.
            const int quality = std::stoi(line.substr(expected.size()));
            const bool sizeTarget = std::string(c.arguments).find("--max-kb 1") != std::string::npos;
            if (sizeTarget) {
                EXPECT_LE(fs::file_size(dir.file(result)), 1024u) << c.arguments;
            }
            EXPECT_GE(quality, sizeTarget ? 30 : 10) << line;
            EXPECT_LE(quality, sizeTarget ? 80 : 100) << line;
        }
        if (std::string(c.chosen) == ", kept") {
            // The source is already 31 x 17 with a shorter side of 17, so nothing needs resizing
            // and the smaller original is copied as it is.
            EXPECT_EQ(testkit::ReadBytes(dir.file(result)), testkit::ReadBytes(dir.file(c.file)));
        }
        // The next case on the same photo writes to this name again and must not find an old
        // result there.
        fs::remove(dir.file(result));
    }
}

TEST(Cli, ParallelRunsEqualTheOneByOneRun)
{
    testkit::TempDir dir;
    const fs::path model = dir.path() / "model";
    // The folder stays empty. It is there so that "sub/../twice.jpg" in the second batch leads to
    // a real file.
    fs::create_directories(model / "sub");
    const auto put = [&](const std::string& name, const testkit::JpegFixture& fixture) {
        WriteBytes((model / name).string(), EncodeFixture(fixture));
    };
    // Large files come before small ones that touch the same file, so that side
    // by side the later, smaller file would be done first.
    put("beach.jpeg", {1600, 1200});
    put("beach.jpg", {40, 60}); // the same destination: the later file fails
    put("big.jpg", {1200, 900});
    put("big_small.jpg", {30, 30});  // a source that big.jpg's result may not replace
    put("x_small.jpg", {1200, 900}); // read before x.jpg, whose result may not replace it
    put("x.jpg", {60, 40});
    put("twice.jpg", {1200, 900});
    std::string others;
    // Six more photos, 300 to 350 pixels wide, give four jobs something to share out, so that the
    // finishing order can really differ from the order given.
    for (int i = 0; i < 6; ++i) {
        put("p" + std::to_string(i) + ".jpg", {300 + 10 * i, 200});
        others += " p" + std::to_string(i) + ".jpg";
    }
    WriteBytes((model / "bad.jpg").string(), {'n', 'o', 'p', 'e'});

    // The first batch writes beside the sources and holds the files whose results collide. The
    // second overwrites, and names twice.jpg at the start and again at the end through another
    // path.
    const std::string batches[] = {
        "--size 20 beach.jpeg beach.jpg big.jpg big_small.jpg x_small.jpg x.jpg bad.jpg" + others,
        "--overwrite --size 20 twice.jpg" + others + " sub/../twice.jpg",
    };
    for (std::size_t batch = 0; batch < std::size(batches); ++batch) {
        const std::string& arguments = batches[batch];
        SCOPED_TRACE(arguments);
        std::map<int, CliRun> runs;
        std::map<int, std::map<std::string, std::vector<std::uint8_t>>> results;
        // The run with one job is the reference and the one with four is compared with it. Each
        // works on its own copy of the model, so neither sees the other's files.
        for (const int jobs : {1, 4}) {
            const fs::path folder = dir.path() / ("batch" + std::to_string(batch) + "-jobs" + std::to_string(jobs));
            fs::copy(model, folder, fs::copy_options::recursive);
            // The paths are relative to the folder the program runs in, so the folder's name does
            // not appear in the output and the texts can be equal.
            runs[jobs] = RunCli(folder.string(), "--jobs " + std::to_string(jobs) + " " + arguments);
            results[jobs] = FolderContents(folder);
        }
        EXPECT_EQ(runs[4].exitCode, runs[1].exitCode);
        EXPECT_EQ(runs[4].out, runs[1].out);
        EXPECT_EQ(runs[4].err, runs[1].err);
        EXPECT_TRUE(results[4] == results[1]);
    }

    // What the files given one by one make of the shared files: the sources
    // that other results would replace are kept and resized themselves.
    const auto sizeOf = [&](const char* folder, const char* name) {
        const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes((dir.path() / folder / name).string()));
        return std::make_pair(facts.width, facts.height);
    };
    // Both come to 27 x 20: 1200 x 900 and 1600 x 1200 have the same proportions, and 20 * 4 / 3 =
    // 26.7. The later beach.jpg, 40 x 60, would have given 20 x 30, so the two sources of
    // beach_small.jpg can still be told apart.
    const TargetSize once = TargetSizeFor(1200, 900, 20);
    const TargetSize beach = TargetSizeFor(1600, 1200, 20); // the earlier file's result
    EXPECT_EQ(sizeOf("batch0-jobs1", "beach_small.jpg"), std::make_pair(beach.width, beach.height));
    // Still the 30 x 30 source and not big.jpg's result. Its own result has the suffix twice.
    EXPECT_EQ(sizeOf("batch0-jobs1", "big_small.jpg"), std::make_pair(30, 30));
    EXPECT_EQ(sizeOf("batch0-jobs1", "big_small_small.jpg"), std::make_pair(20, 20));
    EXPECT_EQ(sizeOf("batch0-jobs1", "x_small.jpg"), std::make_pair(1200, 900));
    EXPECT_EQ(sizeOf("batch0-jobs1", "x_small_small.jpg"), std::make_pair(once.width, once.height));
    EXPECT_EQ(sizeOf("batch1-jobs1", "twice.jpg"), std::make_pair(once.width, once.height)); // shrunk once
}

TEST(Cli, QuietPrintsOnlyErrors)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("good.jpg"), EncodeFixture({40, 30}));
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    // The good file comes first and succeeds, so its missing line is due to --quiet. The error of
    // the bad one still has to appear.
    const CliRun run = RunCli(dir.path().string(), "--quiet --size 10 good.jpg bad.jpg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n");
    // Quiet concerns the printing alone: the result is there.
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("good_small.jpg"))).height, 10);
}

TEST(Cli, ShowsProgressOnlyOnATerminal)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("a.jpg"), EncodeFixture({40, 30}));
    WriteBytes(dir.file("b.jpg"), EncodeFixture({30, 40}));
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    const std::string arguments = "--size 10 a.jpg bad.jpg b.jpg";

    // Here standard error is a file, so the error line is expected alone, with no trace of a
    // progress line. This run is also the reference for standard output below.
    const CliRun piped = RunCli(dir.path().string(), arguments);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.err, "./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\n");

    const CliRun shown = RunCliOnTerminal(dir.path().string(), arguments);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.out, piped.out);
    // The terminal turns each newline into a carriage return and a newline, hence \r\n here and \n
    // in the run above.
    EXPECT_NE(shown.err.find("./bad.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)\r\n"),
              std::string::npos)
        << shown.err;
    // The broken file counts as done as well, so the count reaches 3 of 3 with two results
    // written.
    EXPECT_NE(shown.err.find("3 of 3 files, "), std::string::npos) << shown.err;
    // The line is erased at the end: the last thing on the terminal clears it.
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K") << shown.err;
}

// The files of `folder` below it, with the width and height of each.
std::map<std::string, std::pair<int, int>> PhotoSizes(const fs::path& folder)
{
    std::map<std::string, std::pair<int, int>> sizes;
    // Each file is read as a JPEG, so this is for folders that hold nothing but results. The keys
    // are paths such as "2023/mid_small.jpg", which shows where a result went.
    for (const auto& [name, bytes] : FolderContents(folder)) {
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(bytes);
        sizes[name] = {facts.width, facts.height};
    }
    return sizes;
}

// A tree of photos: two levels of sub-folders, a hidden folder, a link to a
// folder outside, a photo beside it given by name.
fs::path MakePhotoTree(const testkit::TempDir& dir)
{
    const fs::path tree = dir.path() / "tree";
    fs::create_directories(tree / "2023" / "summer");
    fs::create_directories(tree / ".thumbnails");
    fs::create_directories(dir.path() / "elsewhere");
    // The shapes differ so that a result tells its source: at size 10 these become 18 x 10, 10 x
    // 18, 10 x 10 and, for single.jpg, 15 x 10. The hidden and the linked photo should not appear
    // at all.
    WriteBytes((tree / "top.jpg").string(), EncodeFixture({41, 23}));
    WriteBytes((tree / "2023" / "mid.JPG").string(), EncodeFixture({23, 41}));
    WriteBytes((tree / "2023" / "summer" / "deep.jpg").string(), EncodeFixture({37, 37}));
    WriteBytes((tree / ".thumbnails" / "hidden.jpg").string(), EncodeFixture({16, 16}));
    WriteBytes((dir.path() / "elsewhere" / "linked.jpg").string(), EncodeFixture({16, 16}));
    // A relative target is resolved from the folder that holds the link, so "../elsewhere" is the
    // folder beside the tree.
    fs::create_directory_symlink("../elsewhere", tree / "link");
    WriteBytes(dir.file("single.jpg"), EncodeFixture({29, 19}));
    return tree;
}

TEST(Cli, RecursiveOutputDirMirrorsEachFolderAndTakesFilesStraightIn)
{
    struct Case {
        const char* arguments;
        std::map<std::string, std::pair<int, int>> out; // below "out"
    };
    // Without --recursive only the photo at the top of the tree is taken. With it the sub-folders
    // are rebuilt below out, while a file given by name lands directly in out.
    const Case cases[] = {
        {"--size 10 --output-dir out tree single.jpg", {{"top_small.jpg", {18, 10}}, {"single_small.jpg", {15, 10}}}},
        {"--size 10 --recursive --output-dir out tree single.jpg",
         {{"top_small.jpg", {18, 10}},
          {"2023/mid_small.jpg", {10, 18}},
          {"2023/summer/deep_small.jpg", {10, 10}},
          {"single_small.jpg", {15, 10}}}},
        // Below a sub-folder given itself, the structure starts there.
        {"--size 10 -r -o out/ tree/2023 --suffix _x", {{"mid_x.jpg", {10, 18}}, {"summer/deep_x.jpg", {10, 10}}}},
    };
    for (const Case& c : cases) {
        testkit::TempDir dir;
        const fs::path tree = MakePhotoTree(dir);
        const auto before = FolderContents(tree);
        const CliRun run = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.err, "") << c.arguments;
        // The whole map is compared, so a photo taken from the hidden folder or through the link
        // would fail the test, as a missing one would.
        EXPECT_EQ(PhotoSizes(dir.path() / "out"), c.out) << c.arguments;
        EXPECT_EQ(FolderContents(tree), before) << c.arguments; // nothing written beside the sources
    }
}

// An output folder inside the tree is not taken as photos, however often the
// same command runs.
TEST(Cli, AnOutputFolderInsideTheTreeIsNeverScanned)
{
    testkit::TempDir dir;
    MakePhotoTree(dir);
    // The same place spelled in two ways. The second, with "./", a double slash and one at the
    // end, fails if the folder is recognised by comparing the texts as given.
    for (const char* arguments : {"--size 10 -r -o tree/small tree", "--size 10 -r -o ./tree//small/ tree"}) {
        // The second round is the real test: only then does the output folder hold pictures, which
        // would turn up as names like top_small_small.jpg if they were scanned.
        for (int run = 0; run < 2; ++run) {
            const CliRun result = RunCli(dir.path().string(), arguments);
            EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.err;
        }
        EXPECT_EQ(PhotoSizes(dir.path() / "tree" / "small"),
                  (std::map<std::string, std::pair<int, int>>{{"top_small.jpg", {18, 10}},
                                                              {"2023/mid_small.jpg", {10, 18}},
                                                              {"2023/summer/deep_small.jpg", {10, 10}}}))
            << arguments;
        // Clears the results so that the other spelling starts from an empty place too.
        fs::remove_all(dir.path() / "tree" / "small");
    }
}

TEST(Cli, RecursiveWithoutOutputDirWritesBesideEachSource)
{
    testkit::TempDir dir;
    const fs::path tree = MakePhotoTree(dir);
    const CliRun run = RunCli(dir.path().string(), "--size 10 --recursive tree");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto out = run.out;
    EXPECT_NE(out.find("tree/2023/summer/deep.jpg: 37 x 37 -> tree/2023/summer/deep_small.jpg"), std::string::npos)
        << out;
    // With no output folder a result stands beside its source, at each level of the tree.
    EXPECT_TRUE(fs::exists(tree / "2023" / "mid_small.jpg"));
    // The hidden folder and the linked one are passed over in this mode as well, where a result
    // would land in a folder the user did not name.
    EXPECT_FALSE(fs::exists(tree / ".thumbnails" / "hidden_small.jpg"));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "linked_small.jpg"));
}

TEST(Cli, FilesFromReadsLinesOrNulSeparatedPathsAndKeepsTheirFoldersBelowTheOutputDir)
{
    struct Case {
        std::string list;
        const char* arguments;
    };
    using namespace std::string_literals;
    // A name with a space, and (only possible with NUL separators) a newline.
    const Case cases[] = {
        {"tree/top.jpg\n./tree/2023/summer/deep.jpg\r\n\ntree/we ird.jpg\n", "--files-from list"},
        {"tree/top.jpg\n./tree/2023/summer/deep.jpg\ntree/we ird.jpg", "--files-from - < list"},
        {"tree/top.jpg\0./tree/2023/summer/deep.jpg\0tree/we\nird.jpg\0"s, "-0 --files-from - < list"},
        {"tree/top.jpg\0./tree/2023/summer/deep.jpg\0tree/we\nird.jpg"s, "--null --files-from list"},
    };
    for (const Case& c : cases) {
        testkit::TempDir dir;
        const fs::path tree = MakePhotoTree(dir);
        // The name has to match the list in use: a list separated by zero bytes names the photo
        // with a newline, the others the one with a space.
        const std::string odd = c.list.find('\0') == std::string::npos ? "we ird" : "we\nird";
        WriteBytes((tree / (odd + ".jpg")).string(), EncodeFixture({19, 29}));
        WriteBytes(dir.file("list"), std::vector<std::uint8_t>(c.list.begin(), c.list.end()));
        // The arguments may hold "< list", which the shell behind RunCli carries out, so the same
        // list is read once as a file and once from standard input.
        const CliRun run = RunCli(dir.path().string(), std::string("--size 10 -o out ") + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        // Paths from a list keep their folders below out, so it is tree/top_small.jpg here, where
        // the folder given as an argument made top_small.jpg. The "./" in front of one entry
        // leaves no trace. 19 x 29 becomes 10 x 15.
        const std::map<std::string, std::pair<int, int>> expected = {{"tree/top_small.jpg", {18, 10}},
                                                                     {"tree/2023/summer/deep_small.jpg", {10, 10}},
                                                                     {"tree/" + odd + "_small.jpg", {10, 15}}};
        EXPECT_EQ(PhotoSizes(dir.path() / "out"), expected) << c.arguments;
    }
}

TEST(Cli, FilesFromAddsToThePathsGivenAndWritesBesideTheSourcesWithoutOutputDir)
{
    testkit::TempDir dir;
    const fs::path tree = MakePhotoTree(dir);
    // The list names a folder and not a photo, so this also shows that an entry is searched like
    // an argument.
    const std::string list = "tree/2023\n";
    WriteBytes(dir.file("list"), std::vector<std::uint8_t>(list.begin(), list.end()));
    const CliRun run = RunCli(dir.path().string(), "--size 10 single.jpg --files-from - < list");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Position 0, not merely found somewhere: the photo given as an argument has to be the first
    // line printed.
    EXPECT_EQ(run.out.find("./single.jpg: "), 0u) << run.out; // the arguments come first
    EXPECT_NE(run.out.find("tree/2023/mid.JPG: 23 x 41 -> tree/2023/mid_small.jpg"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(dir.file("single_small.jpg")));
}

// kestrova-cli started in the background inside `folder` with its standard
// output on the descriptor `out` and its standard error in a file.
class CliProcess {
public:
    // Starts the program and returns at once. The shell is replaced through exec, so pid() is the
    // program itself and a signal sent to it does not stop at a shell. The caller keeps its own
    // copy of out and has to close it, or a pipe's reader would never see the end.
    CliProcess(const std::string& folder, const std::string& arguments, int out) : errFile_(folder + "/.stderr")
    {
        const std::string command =
            "cd '" + folder + "' && exec '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile_ + "'";
        pid_ = ::fork();
        // The child puts out in place of its standard output and then either becomes the shell or
        // leaves with 127, so it never returns into the test.
        if (pid_ == 0) {
            ::dup2(out, STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Covers a test that leaves early through a failed ASSERT: the program is killed and reaped
    // instead of running on in a folder that is being taken away. The check for a positive pid
    // matters, since kill with -1 would address every process this user may signal.
    ~CliProcess()
    {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    // A copy would kill and wait for the same child a second time.
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the end; the status as waitpid gives it.
    int wait()
    {
        // Repeats the call when a signal interrupts it. To be called once: afterwards the child is
        // reaped, its number may be given to another process, and waited_ keeps the destructor
        // from using it.
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        return status;
    }
    std::string err() const
    {
        // Complete only after wait(), since the program may still be writing before that.
        const auto bytes = testkit::ReadBytes(errFile_);
        return {bytes.begin(), bytes.end()};
    }

private:
    std::string errFile_;
    // -1 also when the fork failed, a value the destructor leaves alone.
    pid_t pid_ = -1;
    bool waited_ = false;
};

// The names in `folder`, without the test's own ".stderr".
std::set<std::string> NamesIn(const fs::path& folder)
{
    // Lists one level, folders included. The error file is left out because CliProcess keeps it in
    // the folder, while RunCli deletes its own.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != ".stderr")
            names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string& text)
{
    // A newline at the end does not start another line: "a\nb\n" gives two entries, and an empty
    // text gives none.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Odd inputs, odd suffixes and odd standard output end at once, with a message
// that names the problem, and write nothing they should not.
TEST(Cli, OddInputsAndArgumentsEndCleanly)
{
    const std::string usage = "Run with --help for more information.\n";
    struct Case {
        const char* what;
        // May be null, for cases that need nothing besides the two photos.
        std::function<void(testkit::TempDir&)> setUp; // besides a.jpg and b.jpg
        std::string arguments;
        int exitCode;
        // Starts only, because the size of the file follows. The number of lines has to match
        // exactly.
        std::vector<std::string> outStarts; // the start of each line of standard output
        std::string err;
        // Names that must be new afterwards, whatever stood in the folder before. An unexpected
        // extra file fails the case.
        std::set<std::string> created;
    };
    const auto sparse = [](const char* name, std::uint64_t size) {
        // Captures by value, since the function is called long after name and size have gone out
        // of scope.
        return [=](testkit::TempDir& dir) {
            // The first two letters are the 0x52 0x49 that the message for the large file quotes.
            WriteBytes(dir.file(name), {'R', 'I', 'F', 'F'});
            fs::resize_file(dir.file(name), size); // takes no disk space
        };
    };
    // The limits are tried from both sides: one byte over the file limit is refused for its size,
    // exactly the limit for its content. For 40 x 30, size 60000 means 80000 x 60000, past 65500 a
    // side. Size 48000 means 64000 x 48000, which passes that check but needs 64000 * 48000 * 3 =
    // 9216000000 bytes, 8789.06 MB, reported as 8790.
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
             WriteBytes(dir.file("-x.jpg"), EncodeFixture({40, 30}));
         },
         "-- -x.jpg",
         0,
         {"./-x.jpg: 40 x 30 -> ./-x_small.jpg ("},
         "",
         {"-x_small.jpg"}},
        {"names with control characters",
         [](testkit::TempDir& dir) {
             // Control characters must not reach the terminal as they are: the expected lines show
             // these names quoted in the shell's own $'...' form.
             WriteBytes(dir.file("c\nd.jpg"), EncodeFixture({40, 30}));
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
        if (c.setUp)
            c.setUp(dir);
        // Built from what is there before the run, so files made by setUp need not be listed again
        // in the case.
        std::set<std::string> expected = NamesIn(dir.path());
        expected.insert(c.created.begin(), c.created.end());

        // A program that blocks, on the FIFO for example, is ended after 20 seconds and gives an
        // exit code that no case expects.
        const CliRun run = RunCli(dir.path().string(), c.arguments, "timeout 20"); // a hang fails
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        const auto lines = Lines(run.out);
        // Has to stop the case when the counts differ, since the loop below uses one index for
        // both lists.
        ASSERT_EQ(lines.size(), c.outStarts.size()) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.outStarts[i].size()), c.outStarts[i]);
        EXPECT_EQ(NamesIn(dir.path()), expected);
    }
}

TEST(Cli, AFolderThatCannotBeListedIsReportedAndTheRestIsResized)
{
    struct Case {
        const char* arguments;
        std::string err;
        std::set<std::string> written; // results, below the test's folder
    };
    // In the recursive cases sub3 comes after the locked sub2, so its result shows that the search
    // went on. The folder is named in the message the way the command reached it.
    const Case cases[] = {
        {"locked", "locked: Cannot open folder \"locked\". Permission denied\n", {}},
        {"-r t",
         "t/sub2: Cannot open folder \"t/sub2\". Permission denied\n",
         {"t/a_small.jpg", "t/sub1/b_small.jpg", "t/sub3/c_small.jpg"}},
        {"-r t/ locked",
         "t/sub2: Cannot open folder \"t/sub2\". Permission denied\n"
         "locked: Cannot open folder \"locked\". Permission denied\n",
         {"t/a_small.jpg", "t/sub1/b_small.jpg", "t/sub3/c_small.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        testkit::TempDir dir;
        for (const char* folder : {"locked", "t/sub1", "t/sub2", "t/sub3"})
            fs::create_directories(dir.file(folder));
        for (const char* photo : {"locked/x.jpg", "t/a.jpg", "t/sub1/b.jpg", "t/sub2/y.jpg", "t/sub3/c.jpg"})
            WriteBytes(dir.file(photo), EncodeFixture({40, 30}));
        // Enter but not list: for its owner, and for everyone else; root ignores
        // it, so as root the program runs as nobody, in folders everyone may write.
        const bool root = ::geteuid() == 0;
        // Folders that the program must write to. As root they are opened to everyone, because the
        // program then runs as another user, who does not own them.
        for (const char* folder : {"", "/t", "/t/sub1", "/t/sub3"})
            ::chmod((dir.path().string() + folder).c_str(), root ? 0777 : 0755);
        // 0311 gives the owner write and enter, others enter only, and nobody the right to list.
        for (const char* folder : {"locked", "t/sub2"})
            ::chmod(dir.file(folder).c_str(), 0311);
        const CliRun run =
            RunCli(dir.path().string(), c.arguments, root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "");
        // The rights are given back before anything else, because the walk below has to list these
        // folders as well.
        for (const char* folder : {"locked", "t/sub2"})
            ::chmod(dir.file(folder).c_str(), 0700);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        std::set<std::string> written;
        // Collects results anywhere below the folder, so one written in the wrong place is noticed
        // too.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename().string().find("_small") != std::string::npos)
                written.insert(fs::relative(entry.path(), dir.path()).string());
        EXPECT_EQ(written, c.written);
    }
}

// A run that finds no photo says so for each folder given, and fails; a
// folder without photos beside others that have some is no fault.
TEST(Cli, ARunThatFindsNoPhotoSaysSoForEachFolder)
{
    struct Case {
        const char* arguments;
        int exitCode;
        std::string err;
        std::set<std::string> written;
    };
    // The folder jpeg does hold a picture, but .jpeg is not taken from a folder, so it counts as
    // having no photo. Each folder is named as it was typed, with its slash. One photo found
    // anywhere in the batch is enough for exit code 0 and no message.
    const Case cases[] = {
        {"empty", 1, "kestrova-cli: no photo found in \"empty\"\n", {}},
        {"jpeg", 1, "kestrova-cli: no photo found in \"jpeg\"\n", {}},
        {"empty jpeg/",
         1,
         "kestrova-cli: no photo found in \"empty\"\nkestrova-cli: no photo found in \"jpeg/\"\n",
         {}},
        {"-r tree", 1, "kestrova-cli: no photo found in \"tree\"\n", {}},
        {"--preview empty", 1, "kestrova-cli: no photo found in \"empty\"\n", {}},
        {"empty photos", 0, "", {"photos/a_small.jpg"}},
        {"-r photos", 0, "", {"photos/a_small.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        testkit::TempDir dir;
        for (const char* folder : {"empty", "jpeg", "tree/a/b", "photos/none"})
            fs::create_directories(dir.file(folder));
        WriteBytes(dir.file("jpeg/x.jpeg"), EncodeFixture({40, 30}));
        WriteBytes(dir.file("tree/a/b/y.jpeg"), EncodeFixture({40, 30}));
        WriteBytes(dir.file("photos/a.jpg"), EncodeFixture({40, 30}));

        // --quiet shows that the message counts as an error and is printed regardless. The private
        // TMPDIR keeps the preview case out of the real temporary folder.
        const CliRun run =
            RunCli(dir.path().string(), std::string("--quiet ") + c.arguments, "TMPDIR='" + dir.file("tmp") + "'");

        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        std::set<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename().string().find("_small") != std::string::npos)
                written.insert(fs::relative(entry.path(), dir.path()).string());
        EXPECT_EQ(written, c.written);
    }
}

// A result never replaces a file that is another source of the batch, whether
// that file is read before or after it, nor another result of the batch, in
// an output folder or beside the sources (a phone's IMG_1.HEIC and IMG_1.JPG,
// a.jpg and a.JPG): the later file fails, naming the earlier one. The same
// file given twice is resized once.
TEST(Cli, NoResultReplacesAnotherFileOfTheBatch)
{
    struct Case {
        const char* what;
        std::string arguments;
        std::string err;
        // Widths identify the source that won. Two candidates for one name are given different
        // widths, so the first file's result cannot be confused with the later one's.
        std::map<std::string, int> written; // the files made, below the test's folder, and their widths
        // Empty by default, so the cases that replace no source can leave it out. It names the one
        // file that is allowed to change.
        std::string overwritten = {};       // the source replaced, shrunk once
    };
    const std::string replaced = "\"d/a_small.jpg\", which is also in this batch; \"d/a.jpg\" was not resized\n";
    // Builds the message for two sources that want one result. The later file is the one that
    // fails, and it is named at the start and again at the end.
    const auto sameResult = [](const std::string& result, const std::string& first, const std::string& later) {
        return later + ": The result \"" + result + "\" is already written by \"" + first + "\" in this batch; \"" +
               later + "\" was not resized\n";
    };
    // The order in the command decides who wins between two results, but not between a result and
    // a source: d/a.jpg is refused whether d/a_small.jpg stands before or after it. In the folder
    // m the HEIC comes first by name, so the other two both report it.
    const Case cases[] = {
        {"a folder holding both", "d", "d/a.jpg: The result would replace " + replaced, {{"d/a_small_small.jpg", 15}}},
        {"both by name, the other read first",
         "d/a_small.jpg d/a.jpg",
         "d/a.jpg: The result would replace " + replaced,
         {{"d/a_small_small.jpg", 15}}},
        {"both by name, the other read after",
         "d/a.jpg d/a_small.jpg",
         "d/a.jpg: The result would replace " + replaced,
         {{"d/a_small_small.jpg", 15}}},
        {"two results on one name in an output folder",
         "-o out a/x.jpg b/x.jpg",
         sameResult("out/x_small.jpg", "a/x.jpg", "b/x.jpg"),
         {{"out/x_small.jpg", 13}}},
        {"two folders into one output folder",
         "-o out a b",
         sameResult("out/x_small.jpg", "a/x.jpg", "b/x.jpg"),
         {{"out/x_small.jpg", 13}}},
        {"a phone's pair beside each other",
         "p/IMG_1234.HEIC p/IMG_1234.JPG",
         sameResult("p/IMG_1234_small.jpg", "p/IMG_1234.HEIC", "p/IMG_1234.JPG"),
         {{"p/IMG_1234_small.jpg", 15}}},
        {"one name in two letter cases",
         "c/a.JPG c/a.jpg",
         sameResult("c/a_small.jpg", "c/a.JPG", "c/a.jpg"),
         {{"c/a_small.jpg", 15}}},
        {".jpeg and .jpg",
         "c/a.jpeg c/a.jpg",
         sameResult("c/a_small.jpg", "c/a.jpeg", "c/a.jpg"),
         {{"c/a_small.jpg", 20}}},
        {"a folder of one name in three formats",
         "m",
         sameResult("m/a_small.jpg", "m/a.heic", "m/a.jpg") + sameResult("m/a_small.jpg", "m/a.heic", "m/a.png"),
         {{"m/a_small.jpg", 15}}},
        {"two formats overwritten into one JPEG",
         "--overwrite q/y.heic q/y.png",
         sameResult("q/y.jpg", "q/y.heic", "q/y.png"),
         {{"q/y.jpg", 15}}},
        {"a PNG overwritten beside a JPEG of the batch that has its result's name",
         "--overwrite q/x.png q/x.jpg",
         "q/x.png: The result would replace \"q/x.jpg\", which is also in this batch; \"q/x.png\" was not resized\n",
         {},
         "q/x.jpg"},
        {"the same file twice, overwritten",
         "--overwrite a/x.jpg b/../a/x.jpg",
         "b/../a/x.jpg: \"b/../a/x.jpg\" is the same file as \"a/x.jpg\", which is already in this batch; it is "
         "resized once\n",
         {},
         "a/x.jpg"},
    };
    // The height stays 30, so size 10 divides the width by three: 40 gives 13, 45 gives 15, 50
    // gives 17 and 60 gives 20. With out/x_small.jpg at 13 it was a/x.jpg that was written, and
    // not b/x.jpg at 17.
    const auto jpeg = [](int width) { return EncodeFixture({width, 30}); };
    testkit::FormatFixture fixture;
    fixture.width = 60;
    fixture.height = 40;
    const auto heif = testkit::EncodeHeif(fixture);
    fixture.width = 40;
    fixture.height = 30;
    const auto png = testkit::EncodePng(fixture);
    for (const Case& c : cases) {
        // The same expectations for one job and for three: which file wins must follow from the
        // order given and not from which finishes first.
        for (const char* jobs : {"--jobs 1 ", "--jobs 3 "}) {
            SCOPED_TRACE(std::string(c.what) + ", " + jobs);
            testkit::TempDir dir;
            for (const char* folder : {"a", "b", "c", "d", "m", "p", "q"})
                fs::create_directory(dir.file(folder));
            WriteBytes(dir.file("d/a.jpg"), jpeg(40));
            WriteBytes(dir.file("d/a_small.jpg"), EncodeFixture({30, 20})); // the user's own photo
            WriteBytes(dir.file("a/x.jpg"), jpeg(40));
            WriteBytes(dir.file("b/x.jpg"), jpeg(50));
            WriteBytes(dir.file("c/a.jpg"), jpeg(40));
            WriteBytes(dir.file("c/a.JPG"), jpeg(45));
            WriteBytes(dir.file("c/a.jpeg"), jpeg(60));
            WriteBytes(dir.file("m/a.heic"), heif);
            WriteBytes(dir.file("m/a.jpg"), jpeg(40));
            WriteBytes(dir.file("m/a.png"), png);
            WriteBytes(dir.file("p/IMG_1234.HEIC"), heif);
            WriteBytes(dir.file("p/IMG_1234.JPG"), jpeg(50));
            WriteBytes(dir.file("q/y.heic"), heif);
            WriteBytes(dir.file("q/y.png"), png);
            WriteBytes(dir.file("q/x.png"), png);
            WriteBytes(dir.file("q/x.jpg"), jpeg(40));
            const auto before = FolderContents(dir.path());

            const CliRun run = RunCli(dir.path().string(), jobs + std::string("--size 10 ") + c.arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.err);
            std::map<std::string, int> written;
            const auto after = FolderContents(dir.path());
            // Each file falls into one of three groups: new ones are collected with their widths,
            // the one named as overwritten is checked further down, and the rest must have kept
            // their bytes.
            for (const auto& [name, bytes] : after) {
                const auto old = before.find(name);
                if (old == before.end()) {
                    written[name] = testkit::ReadJpegFacts(bytes).width;
                } else if (name != c.overwritten) {
                    EXPECT_EQ(bytes, old->second) << name << " changed";
                }
            }
            EXPECT_EQ(written, c.written);
            if (!c.overwritten.empty()) { // shrunk once: 40 x 30 -> 13 x 10
                EXPECT_EQ(testkit::ReadJpegFacts(after.at(c.overwritten)).width, 13);
            }
        }
    }
}

// A reader that has gone: the printing stops with one message, the files are
// all resized.
TEST(Cli, AClosedPipeStopsThePrintingNotTheBatch)
{
    testkit::TempDir dir;
    // Three photos, so that there is work left after the first line fails to print.
    std::string arguments;
    for (const char* name : {"a", "b", "c"}) {
        WriteBytes(dir.file(std::string(name) + ".jpg"), EncodeFixture({40, 30}));
        arguments += std::string(" ") + name + ".jpg";
    }
    // The reading end is closed before the program starts, so its very first write meets a broken
    // pipe and the test does not depend on timing.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    CliProcess cli(dir.path().string(), arguments, pipeEnds[1]);
    ::close(pipeEnds[1]);
    const int status = cli.wait();
    // By default SIGPIPE ends a process at such a write. A normal exit shows that the program gets
    // past it and reports the failure itself.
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
    // One byte at a time, so nothing behind the newline is taken from the pipe. The rest stays
    // there for ReadToEnd.
    while (text.find('\n') == std::string::npos) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // An error other than an interrupted call is treated like the end, and the caller sees
        // that the text holds no newline.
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
    // Returns once the last writing end is closed. The test must therefore have closed its own
    // copy, or this would wait for ever.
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
    // kill returns before the stop has taken effect, so the stop itself is waited for. WUNTRACED
    // makes waitpid report it, where otherwise it would report only an end.
    int status = 0;
    while (::waitpid(pid, &status, WUNTRACED) < 0)
        if (errno != EINTR)
            return false;
    // False when the child had already ended. Its status has then been taken here.
    return WIFSTOPPED(status);
}

// Waits until `signal` is no longer pending for the process `pid` (it has
// been taken) or the process has gone. /proc shows the pending signals as
// hexadecimal masks; the process is asked again at once, never after a pause.
bool WaitUntilNotPending(pid_t pid, int signal)
{
    // Signal n is bit n - 1 in these masks: SIGINT, 2, is 0x2 and SIGTERM, 15, is 0x4000.
    const std::uint64_t bit = std::uint64_t(1) << (signal - 1);
    for (;;) {
        // Opened again in each round, because the text is a picture of the moment at which it is
        // read.
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        if (!status)
            return true;
        bool pending = false;
        bool read = false;
        for (std::string line; std::getline(status, line);) {
            // A signal can wait for one thread (SigPnd) or for the process as a whole (ShdPnd),
            // and either counts. Both labels are seven characters long, so the hexadecimal number
            // follows from position 7.
            if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
                pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
                read = true;
            }
            // A process that has ended but was not yet waited for keeps its entry in /proc, so a
            // missing file alone would not reveal the end.
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos)
                return true; // ended
        }
        // Without a mask seen nothing is known, so the question is asked again instead of taking
        // silence for a signal that was delivered.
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
    // The program runs on while it is looked at, so descriptors and even the whole folder may
    // vanish. Error codes are used in place of exceptions, and an error ends the search.
    std::error_code error;
    fs::directory_iterator descriptors("/proc/" + std::to_string(pid) + "/fd", error);
    for (; !error && descriptors != fs::directory_iterator(); descriptors.increment(error)) {
        std::error_code unreadable;
        // A descriptor closed in the meantime gives an empty path, which matches neither pattern.
        const std::string file = fs::read_symlink(descriptors->path(), unreadable).string();
        // The links in /proc hold full paths, so the folder has to be given in the same form,
        // absolute and without symbolic links in it.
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
    // The line begins with the number, the name in parentheses and the state letter. Reading it
    // word by word works because the program's name has no space. A file that cannot be read means
    // that the process has gone.
    return !(stat >> pidField >> name >> state) || state == "Z";
}

// Stops the process `pid` at a moment when it writes a file under a hidden
// name in `folder` (so the name is on disk), polling for it while it runs.
// False when the process ended first (it is left to be waited for).
bool StopWhileATemporaryFileIsOnDisk(pid_t pid, const std::string& folder)
{
    for (;;) {
        // Asks without a pause, because a file may be open for a very short time only. The second
        // question ends the loop when the batch is over.
        while (!WritesATemporaryFileIn(pid, folder))
            if (HasEnded(pid))
                return false;
        ::kill(pid, SIGSTOP);
        // WNOWAIT leaves the status in place. If the process ended instead of stopping, the
        // caller's wait() still gets its real status.
        siginfo_t info{};
        // Looked at without taking an end, which the caller's wait takes.
        while (::waitid(P_PID, id_t(pid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
            if (errno != EINTR)
                return false;
        if (info.si_code != CLD_STOPPED)
            return false;
        // Without this the stop would stay unread, and in the next round waitid would report the
        // old one before the new one has happened.
        int status = 0;
        ::waitpid(pid, &status, WUNTRACED); // takes the stop just seen
        // Between the look at /proc and the stop the file may have got its final name. Only now,
        // with the process at rest, does a look at the folder settle it. On true the process is
        // left stopped, and the caller has to continue it.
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
    // kill addresses the process, and any one of its threads may take the signal while the others
    // run on. The process is stopped, so its list of threads does not change during the loop.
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
    // 801 x 601 at size 300 becomes 400 x 300, so a width of 801 marks an untouched file and 400 a
    // replaced one. Any other width, or a file that cannot be read, would be a damaged photo.
    const auto photo = EncodeFixture({801, 601});
    // Enough files that two jobs are still busy when the first line appears.
    constexpr int kFiles = 16;
    struct Case {
        const char* name;
        int signal;
        bool twice;
        int exitCode; // after one signal
    };
    // The exit codes are 128 plus the signal's number: 2 gives 130, 15 gives 143, 1 gives 129 and
    // 3 gives 131.
    const Case cases[] = {
        {"SIGINT", SIGINT, false, 130},   {"SIGTERM", SIGTERM, false, 143}, {"SIGHUP", SIGHUP, false, 129},
        {"SIGQUIT", SIGQUIT, false, 131}, {"SIGINT", SIGINT, true, 130},    {"SIGTERM", SIGTERM, true, 143},
        {"SIGHUP", SIGHUP, true, 129},    {"SIGQUIT", SIGQUIT, true, 131},
    };
    // Inherited by the program; unset however the test ends.
    ::setenv("KESTROVA_TEST_NAMED_TEMPORARY_FILES", "1", 1);
    // Used for its deleter alone, which removes the variable from the environment even when an
    // ASSERT leaves the test early.
    const std::unique_ptr<const char, void (*)(const char*)> namedFiles("KESTROVA_TEST_NAMED_TEMPORARY_FILES",
                                                                        [](const char* name) { ::unsetenv(name); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.twice ? " twice" : ""));
        // A batch may end before a second signal finds a file being written: then it runs again.
        bool secondSignalSent = false;
        // One signal needs no luck, so it gets one attempt. The second has to meet a file being
        // written, and the loop ends as soon as it has.
        const int attempts = c.twice ? 20 : 1;
        for (int attempt = 0; attempt < attempts && !secondSignalSent; ++attempt) {
            testkit::TempDir dir;
            const std::string album = dir.file("album");
            fs::create_directory(album);
            for (int i = 0; i < kFiles; ++i)
                WriteBytes(album + "/p" + std::to_string(100 + i) + ".jpg", photo);
            // With O_CLOEXEC the program keeps just the copy made as its standard output. If it
            // also held the originals, its own copy of the reading end would stay open too.
            int log[2];
            ASSERT_EQ(::pipe2(log, O_CLOEXEC), 0);
            CliProcess cli(dir.path().string(), "--jobs 2 --size 300 --overwrite album", log[1]);
            ::close(log[1]);
            // Signalled once the log shows its first line, while held still, so
            // that the signal surely comes in the middle of the batch.
            std::string output = ReadUntilLineOrEnd(log[0]);
            ASSERT_NE(output.find('\n'), std::string::npos) << "no line came";
            // Stopped first, signalled second, continued third: the signal is already pending when
            // the program runs again, so the batch cannot finish before it arrives.
            ASSERT_TRUE(Stop(cli.pid()));
            ::kill(cli.pid(), c.signal);
            ::kill(cli.pid(), SIGCONT);
            if (c.twice) {
                // Sent together, the kernel would merge the two into one.
                ASSERT_TRUE(WaitUntilNotPending(cli.pid(), c.signal));
                // False when the batch ended first. The attempt is then checked below as a run
                // with a single signal, and the next one begins.
                if (StopWhileATemporaryFileIsOnDisk(cli.pid(), album)) {
                    SignalEveryThread(cli.pid(), c.signal);
                    ::kill(cli.pid(), SIGCONT);
                    secondSignalSent = true;
                }
            }
            // Everything is read before the program is waited for, so it cannot block on a full
            // pipe, and the lines printed after the signal are counted too.
            output += ReadToEnd(log[0]);
            ::close(log[0]);
            const int status = cli.wait();
            const auto lines = Lines(output);

            int replaced = 0;
            for (const auto& name : NamesIn(album)) {
                // The name is checked before the file is read as a photo, so a leftover is
                // reported as such and not as a damaged picture.
                EXPECT_EQ(name.front() == '.', false) << "a temporary file stayed: " << name;
                if (name.front() == '.')
                    continue;
                const int width = testkit::ReadJpegFacts(testkit::ReadBytes(album + "/" + name)).width;
                EXPECT_TRUE(width == 801 || width == 400) << name << " is neither whole nor replaced";
                // Adds 1 for a replaced file and 0 for a whole one.
                replaced += width == 400;
            }
            if (c.twice && secondSignalSent) {
                // After the second signal the program must have died of it, and not exited with a
                // code as after the first.
                ASSERT_TRUE(WIFSIGNALED(status)) << "the second signal did not end the program";
                EXPECT_EQ(WTERMSIG(status), c.signal);
                // Not equal, because the end may fall between replacing a file and printing its
                // line. A line without its file would still be an error.
                EXPECT_GE(replaced, int(lines.size()));
                continue;
            }
            ASSERT_TRUE(WIFEXITED(status));
            // Also reached by the attempts that wanted a second signal but found the batch
            // finished. They had one signal, so the same code applies.
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
            EXPECT_EQ(replaced, int(lines.size())) << "every file written has its line";
            EXPECT_LT(replaced, kFiles) << "the batch went on after the signal";
            // With 3 files replaced it reads "13 of 16 files were not resized". As the whole of
            // standard error, it also shows that no photo failed on the way.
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
        // Asks the filesystem directly, in the folder where the test's files will be. A file
        // opened this way has no name and vanishes with its last descriptor, which is what the
        // test relies on, since a killed program can remove nothing itself.
        const int unnamed = ::open(probe.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed < 0)
            GTEST_SKIP() << "the filesystem makes no unnamed files: " << std::strerror(errno);
        ::close(unnamed);
    }
    const auto photo = EncodeFixture({801, 601});
    constexpr int kFiles = 16;
    // The kill lands at a different point of the writing each time, so several rounds cover more
    // of them than one.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testkit::TempDir dir;
        const std::string album = dir.file("album");
        fs::create_directory(album);
        for (int i = 0; i < kFiles; ++i)
            WriteBytes(album + "/p" + std::to_string(100 + i) + ".jpg", photo);
        // The printed lines are of no interest here, and a pipe would have to be emptied while the
        // test watches /proc.
        const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(out, 0);
        CliProcess cli(dir.path().string(), "--jobs 2 --size 300 --overwrite album", out);
        ::close(out);
        bool writing = false;
        // The assignment inside the condition keeps the last answer, so after the loop writing
        // tells whether a file was seen or the batch simply ended.
        while (!(writing = WritesATemporaryFileIn(cli.pid(), album)) && !HasEnded(cli.pid()))
            std::this_thread::yield();
        ASSERT_TRUE(writing) << "the batch ended before a file was seen being written";
        ::kill(cli.pid(), SIGKILL);
        const int status = cli.wait();
        // Ended by the signal and not by itself, so the kill did reach a running batch.
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const auto& name : NamesIn(album)) {
            EXPECT_NE(name.front(), '.') << "a temporary file stayed: " << name;
            if (name.front() == '.')
                continue;
            // A replaced file is complete at its final name from the first moment, so even now
            // just the two widths 801 and 400 can occur.
            const int width = testkit::ReadJpegFacts(testkit::ReadBytes(album + "/" + name)).width;
            EXPECT_TRUE(width == 801 || width == 400) << name << " is neither whole nor replaced";
        }
    }
}

// A preset saved in the user's configuration gives its choices; the options
// given on the command line win over them, key by key.
TEST(Cli, APresetGivesItsChoicesAndTheOptionsGivenWin)
{
    testkit::TempDir dir;
    const std::string presets = dir.file("config/kestrova/presets/");
    fs::create_directories(presets);
    // The file holds a comment line and one choice a line. Size 20 on the long side makes 61 x 41
    // into 20 x 13, where the short side would have given 30 x 20.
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
    // Dimensions would not reveal the quality, so the preset's file is compared with one made from
    // the same choices as options.
    EXPECT_EQ(testkit::ReadBytes(dir.file("p_web.jpg")), testkit::ReadBytes(dir.file("p_same.jpg")));

    // Each case replaces one choice and leaves the others. A long side of 30 gives 41 * 30 / 61 =
    // 20.2, so 30 x 20. A short side of 20 gives 61 * 20 / 41 = 29.8, so 30 x 20 again. The box
    // replaces size and side together: 10 x 6.7, written as 10 x 7.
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
    // Has no suffix or folder of its own, just the instruction to replace the source.
    std::ofstream(presets + "replace.preset") << "size = 10\noutput = overwrite\n";
    const auto source = EncodeFixture({31, 23});
    WriteBytes(dir.file("p.jpg"), source);
    const std::string withConfig = "XDG_CONFIG_HOME='" + dir.file("config") + "'";

    for (const char* arguments : {"--output-dir out", "--suffix _s", "--preview"}) {
        SCOPED_TRACE(arguments);
        const CliRun run =
            RunCli(dir.path().string(), std::string("--preset replace ") + arguments + " p.jpg", withConfig);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Checked after each of the three runs, so a run that overwrote the photo is named by the
        // trace.
        EXPECT_EQ(testkit::ReadBytes(dir.file("p.jpg")), source);
    }
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("out/p_small.jpg"))).height, 10);
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p_s.jpg"))).height, 10);

    // Run last, because it replaces the photo. It shows that the preset really does overwrite,
    // without which the checks above would mean little.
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
    // A link to itself: the name exists, but opening it fails with an error of its own, which must
    // not be reported as a missing preset.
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
        // The quotes matter for the empty name: without them the shell would drop it and the
        // photo's name would be taken as the preset.
        const CliRun run = RunCli(dir.path().string(), std::string("--preset '") + c.name + "' p.jpg", withConfig);
        EXPECT_EQ(run.exitCode, 2);
        // The whole of standard error is compared, so these errors come without the line about
        // --help that other usage errors end with.
        EXPECT_EQ(run.err, "kestrova-cli: --preset: " + c.error + "\n");
        EXPECT_EQ(run.out, "");
    }
    // A preset that cannot be used stops the run, so the photo was not resized with default
    // choices instead.
    EXPECT_FALSE(fs::exists(dir.file("p_small.jpg")));
}

} // namespace
} // namespace kestrova
