// Which files the paths and lists given stand for, in which order.
#include "cli_fixtures.h"

#include "engine/files/paths.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

// Pins three rules with one run: arguments keep their order, a folder's photos come sorted by name
// (a.JPG before b.jpg, though written after it), and a file that fails in the middle costs the
// exit code but not the files after it.
TEST(Cli, ResizesFilesAndFoldersInOrderAndGoesOnAfterAFailure)
{
    testkit::TempDir dir;
    fs::create_directory(dir.file("album"));
    WriteBytes(dir.file("album/b.jpg"), EncodeFixture({60, 40}));
    WriteBytes(dir.file("album/a.JPG"), EncodeFixture({40, 60}));
    WriteBytes(dir.file("album/c.jpeg"), EncodeFixture({40, 40})); // not taken from a folder
    WriteBytes(dir.file("bad.jpg"), {'n', 'o', 'p', 'e'});
    // Has the same ending as album/c.jpeg, but is given by name, so it is resized.
    WriteBytes(dir.file("single.jpeg"), EncodeFixture({30, 30}));

    const CliRun run = RunCli(dir.path().string(), "--size 20 --suffix _s album bad.jpg single.jpeg");
    EXPECT_EQ(run.exitCode, 1);
    // Reads the size when called, so it may be used only after the run has made the result; for a
    // missing file, file_size throws and the test fails.
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // --size sets the shorter side: 60 x 40 at 20 becomes 30 x 20, and 40 x 60 becomes 20 x 30. A
    // file given without a folder is shown with "./" before it.
    EXPECT_EQ(run.out, "album/a.JPG: 40 x 60 -> album/a_s.jpg (20 x 30), " + kb("album/a_s.jpg") + "\n" +
                           "album/b.jpg: 60 x 40 -> album/b_s.jpg (30 x 20), " + kb("album/b_s.jpg") + "\n" +
                           "./single.jpeg: 30 x 30 -> ./single_s.jpg (20 x 20), " + kb("single_s.jpg") + "\n");
    // 0x6e 0x6f are the 'n' and 'o' that bad.jpg starts with.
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
    // Set after the other three formats are encoded, so of the photos made from this fixture only
    // scan.tif is turned.
    fixture.orientation = 6; // shown 40 x 60
    WriteBytes(dir.file("phone/scan.tif"), testkit::EncodeTiff(fixture));
    WriteBytes(dir.file("phone/z.jpg"), EncodeFixture({60, 40}));

    CliRun run = RunCli(dir.path().string(), "--size 20 --upright phone");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto kb = [&](const char* name) { return KbTextRoundedDown(fs::file_size(dir.file(name))); };
    // For scan.tif the source is reported as stored, 60 x 40, while the result has its sides
    // swapped by --upright: 20 x 30, not 30 x 20.
    EXPECT_EQ(run.out,
              "phone/IMG_1.heic: 60 x 40 -> phone/IMG_1_small.jpg (30 x 20), " + kb("phone/IMG_1_small.jpg") + "\n" +
                  "phone/scan.tif: 60 x 40 -> phone/scan_small.jpg (20 x 30), " + kb("phone/scan_small.jpg") + "\n" +
                  "phone/screen.PNG: 60 x 40 -> phone/screen_small.jpg (30 x 20), " + kb("phone/screen_small.jpg") +
                  "\n" + "phone/web.webp: 60 x 40 -> phone/web_small.jpg (30 x 20), " + kb("phone/web_small.jpg") +
                  "\n" + "phone/z.jpg: 60 x 40 -> phone/z_small.jpg (30 x 20), " + kb("phone/z_small.jpg") + "\n");
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("phone/scan_small.jpg"))).width, 20);

    // Taken before the overwriting run, to show afterwards that the PNG kept its bytes.
    const auto png = testkit::ReadBytes(dir.file("phone/screen.PNG"));
    // Occupies the name that the result of web.webp needs, while screen.jpg is still free: the
    // next run has one file that succeeds and one that is refused, hence exit code 1 along with a
    // line of output.
    WriteBytes(dir.file("phone/web.jpg"), {'m', 'i', 'n', 'e'});
    run = RunCli(dir.path().string(), "--size 10 --overwrite phone/screen.PNG phone/web.webp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "phone/screen.PNG: 60 x 40 -> phone/screen.jpg (15 x 10), " + kb("phone/screen.jpg") + "\n");
    EXPECT_EQ(run.err, "phone/web.webp: Cannot save \"phone/web.webp\" as \"phone/web.jpg\": a file of that name "
                       "exists already, and it was not replaced\n");
    EXPECT_EQ(testkit::ReadBytes(dir.file("phone/screen.PNG")), png);
    EXPECT_EQ(testkit::ReadBytes(dir.file("phone/web.jpg")), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
}

// Each list goes through a different mix of separator and source (a file or standard input), and
// all must give the same results. The first also has a "\r\n" ending and an empty line, the second
// and fourth lack the last separator.
TEST(Cli, FilesFromReadsLinesOrNulSeparatedPathsAndKeepsTheirFoldersBelowTheOutputDir)
{
    struct Case {
        // A std::string, because a plain C string would end at the first NUL and cut the last two
        // lists down to one path.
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
        // The photo's name must match the one in the list: lists with a NUL use the name with a
        // newline, the others the name with a space.
        const std::string odd = c.list.find('\0') == std::string::npos ? "we ird" : "we\nird";
        WriteBytes((tree / (odd + ".jpg")).string(), EncodeFixture({19, 29}));
        WriteBytes(dir.file("list"), std::vector<std::uint8_t>(c.list.begin(), c.list.end()));
        // "< list" is left to the shell that RunCli starts; it is opened after the cd, so the name
        // is relative to the test's folder.
        const CliRun run = RunCli(dir.path().string(), std::string("--size 10 -o out ") + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        // The longer side is rounded to the nearest pixel: 41 x 23 at 10 gives 410 / 23 = 17.8, so
        // 18, and 19 x 29 gives 290 / 19 = 15.3, so 15. The leading "./" of a listed path adds
        // nothing to the result's path.
        const std::map<std::string, std::pair<int, int>> expected = {{"tree/top_small.jpg", {18, 10}},
                                                                     {"tree/2023/summer/deep_small.jpg", {10, 10}},
                                                                     {"tree/" + odd + "_small.jpg", {10, 15}}};
        // Compares the whole output folder, so a photo of the tree that is not in the list, such
        // as mid.JPG, would fail the test if it were resized.
        EXPECT_EQ(PhotoSizes(dir.path() / "out"), expected) << c.arguments;
    }
}

TEST(Cli, FilesFromAddsToThePathsGivenAndWritesBesideTheSourcesWithoutOutputDir)
{
    testkit::TempDir dir;
    const fs::path tree = MakePhotoTree(dir);
    // A listed path may be a folder too, and stands for the photos in it.
    const std::string list = "tree/2023\n";
    WriteBytes(dir.file("list"), std::vector<std::uint8_t>(list.begin(), list.end()));
    const CliRun run = RunCli(dir.path().string(), "--size 10 single.jpg --files-from - < list");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("./single.jpg: "), 0u) << run.out; // the arguments come first
    EXPECT_NE(run.out.find("tree/2023/mid.JPG: 23 x 41 -> tree/2023/mid_small.jpg"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(dir.file("single_small.jpg")));
}

TEST(Cli, AFolderThatCannotBeListedIsReportedAndTheRestIsResized)
{
    struct Case {
        const char* arguments;
        std::string err;
        std::set<std::string> written; // results, below the test's folder
    };
    // The errors follow the order of the arguments, and sub3 shows that the scan goes on past the
    // folder it cannot list. "t/" is reported as "t/sub2", without a doubled slash.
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
        // x.jpg and y.jpg lie in the folders that cannot be listed; their results are missing from
        // every expected set.
        for (const char* photo : {"locked/x.jpg", "t/a.jpg", "t/sub1/b.jpg", "t/sub2/y.jpg", "t/sub3/c.jpg"})
            WriteBytes(dir.file(photo), EncodeFixture({40, 30}));
        // Enter but not list: for its owner, and for everyone else; root ignores
        // it, so as root the program runs as nobody, in folders everyone may write.
        const bool root = ::geteuid() == 0;
        for (const char* folder : {"", "/t", "/t/sub1", "/t/sub3"})
            ::chmod((dir.path().string() + folder).c_str(), root ? 0777 : 0755);
        // 0311 leaves out all read bits but keeps the execute bits: the folder can be entered, its
        // names cannot be read.
        for (const char* folder : {"locked", "t/sub2"})
            ::chmod(dir.file(folder).c_str(), 0311);
        const CliRun run =
            RunCli(dir.path().string(), c.arguments, root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "");
        // Must come before the walk below, which would throw at a folder that it may not list.
        for (const char* folder : {"locked", "t/sub2"})
            ::chmod(dir.file(folder).c_str(), 0700);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        std::set<std::string> written;
        // Searches the test's whole folder, so a result written to a wrong place is found as well.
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
    // Folders are named in the message as they were given, "jpeg/" with its slash. An empty folder
    // met inside a given one, like photos/none under -r, is not reported.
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
        // A .jpeg file is not taken from a folder, so "jpeg" and "tree" count as having no photo
        // although they hold files.
        WriteBytes(dir.file("jpeg/x.jpeg"), EncodeFixture({40, 30}));
        WriteBytes(dir.file("tree/a/b/y.jpeg"), EncodeFixture({40, 30}));
        WriteBytes(dir.file("photos/a.jpg"), EncodeFixture({40, 30}));

        // The launcher here is a shell assignment before the program's name, which sets TMPDIR for
        // that one command and leaves the test's own environment alone. A preview file would then
        // go below the test's folder.
        const CliRun run =
            RunCli(dir.path().string(), std::string("--quiet ") + c.arguments, "TMPDIR='" + dir.file("tmp") + "'");

        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        // Holds for the runs that resize a photo too, because of --quiet.
        EXPECT_EQ(run.out, "");
        std::set<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename().string().find("_small") != std::string::npos)
                written.insert(fs::relative(entry.path(), dir.path()).string());
        EXPECT_EQ(written, c.written);
    }
}

} // namespace
} // namespace kestrova
