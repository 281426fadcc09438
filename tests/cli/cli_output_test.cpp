// Where the results go and under which names, and which files they may replace.
#include "cli_fixtures.h"

#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::WriteBytes;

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
        const std::vector<std::uint8_t>& bytes;
        const char* options;
    };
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
        const auto before = FolderContents(dir.path());

        CliRun run = RunCli(dir.path().string(), "--overwrite " + std::string(c.options) + c.source);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.source) + ": Cannot save \"" + c.source +
                               "\" as \"p/x.jpg\": a file of that name exists already, and it was not replaced\n");
        EXPECT_TRUE(FolderContents(dir.path()) == before);

        // Where no file has the name, the result takes it.
        fs::remove(dir.file("p/x.jpg"));
        run = RunCli(dir.path().string(), "--overwrite --size 10 " + std::string(c.source));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("p/x.jpg"))).height, 10);
        EXPECT_EQ(testkit::ReadBytes(dir.file(c.source)), c.bytes);
    }
}

TEST(Cli, OverwriteAndPreview)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("p.jpg"), EncodeFixture({80, 40}));
    const std::string tmp = dir.file("tmp");
    ::setenv("TMPDIR", tmp.c_str(), 1); // inherited by the program
    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 p.jpg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(preview.out, "0 Kb\n");
    EXPECT_EQ(testkit::ReadJpegFacts(testkit::ReadBytes(tmp + "/tmpImage.jpg")).width, 20);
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
    fs::create_symlink(dir.file("thesis.txt"), shared + "/tmpImage.jpg");

    const CliRun preview = RunCli(dir.path().string(), "--preview --size 10 p.jpg", "TMPDIR='" + shared + "'");

    EXPECT_EQ(preview.exitCode, 1);
    EXPECT_EQ(preview.out, "");
    EXPECT_EQ(preview.err, "./p.jpg: Cannot write file \"" + shared + "/tmpImage.jpg\". It is a symbolic link\n");
    EXPECT_EQ(testkit::ReadBytes(dir.file("thesis.txt")), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(fs::read_symlink(shared + "/tmpImage.jpg").string(), dir.file("thesis.txt"));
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
    put("beach.jpg", {40, 60}); // the same destination: the later file fails
    put("big.jpg", {1200, 900});
    put("big_small.jpg", {30, 30});  // a source that big.jpg's result may not replace
    put("x_small.jpg", {1200, 900}); // read before x.jpg, whose result may not replace it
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

    // What the files given one by one make of the shared files: the sources
    // that other results would replace are kept and resized themselves.
    const auto sizeOf = [&](const char* folder, const char* name) {
        const auto facts = testkit::ReadJpegFacts(testkit::ReadBytes((dir.path() / folder / name).string()));
        return std::make_pair(facts.width, facts.height);
    };
    const TargetSize once = TargetSizeFor(1200, 900, 20);
    const TargetSize beach = TargetSizeFor(1600, 1200, 20); // the earlier file's result
    EXPECT_EQ(sizeOf("batch0-jobs1", "beach_small.jpg"), std::make_pair(beach.width, beach.height));
    EXPECT_EQ(sizeOf("batch0-jobs1", "big_small.jpg"), std::make_pair(30, 30));
    EXPECT_EQ(sizeOf("batch0-jobs1", "big_small_small.jpg"), std::make_pair(20, 20));
    EXPECT_EQ(sizeOf("batch0-jobs1", "x_small.jpg"), std::make_pair(1200, 900));
    EXPECT_EQ(sizeOf("batch0-jobs1", "x_small_small.jpg"), std::make_pair(once.width, once.height));
    EXPECT_EQ(sizeOf("batch1-jobs1", "twice.jpg"), std::make_pair(once.width, once.height)); // shrunk once
}

TEST(Cli, RecursiveOutputDirMirrorsEachFolderAndTakesFilesStraightIn)
{
    struct Case {
        const char* arguments;
        std::map<std::string, std::pair<int, int>> out; // below "out"
    };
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
    for (const char* arguments : {"--size 10 -r -o tree/small tree", "--size 10 -r -o ./tree//small/ tree"}) {
        for (int run = 0; run < 2; ++run) {
            const CliRun result = RunCli(dir.path().string(), arguments);
            EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.err;
        }
        EXPECT_EQ(PhotoSizes(dir.path() / "tree" / "small"),
                  (std::map<std::string, std::pair<int, int>>{{"top_small.jpg", {18, 10}},
                                                              {"2023/mid_small.jpg", {10, 18}},
                                                              {"2023/summer/deep_small.jpg", {10, 10}}}))
            << arguments;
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
    EXPECT_TRUE(fs::exists(tree / "2023" / "mid_small.jpg"));
    EXPECT_FALSE(fs::exists(tree / ".thumbnails" / "hidden_small.jpg"));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "linked_small.jpg"));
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
        std::map<std::string, int> written; // the files made, below the test's folder, and their widths
        std::string overwritten = {};       // the source replaced, shrunk once
    };
    const std::string replaced = "\"d/a_small.jpg\", which is also in this batch; \"d/a.jpg\" was not resized\n";
    const auto sameResult = [](const std::string& result, const std::string& first, const std::string& later) {
        return later + ": The result \"" + result + "\" is already written by \"" + first + "\" in this batch; \"" +
               later + "\" was not resized\n";
    };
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
    const auto jpeg = [](int width) { return EncodeFixture({width, 30}); };
    testkit::FormatFixture fixture;
    fixture.width = 60;
    fixture.height = 40;
    const auto heif = testkit::EncodeHeif(fixture);
    fixture.width = 40;
    fixture.height = 30;
    const auto png = testkit::EncodePng(fixture);
    for (const Case& c : cases) {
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

// An empty suffix names each result as its source: into an output folder
// that holds none of the sources it writes out/a.jpg; into a folder that
// holds one of them (by any path) it is the usage error it is beside them,
// before any file.
TEST(Cli, AnEmptySuffixIsAllowedOnlyIntoAFolderWithoutTheSources)
{
    const std::string refused = "--suffix: The suffix is empty: each resized file would replace its original\n"
                                "Run with --help for more information.\n";
    struct Case {
        const char* arguments;
        int exitCode;
        std::string err;
        std::map<std::string, std::pair<int, int>> out; // below "out"
    };
    const Case cases[] = {
        {"--size 10 -o out --suffix '' a.jpg", 0, "", {{"a.jpg", {15, 10}}}},
        {"--size 10 -o out --suffix '' a.jpg out/b.jpg", 2, refused, {{"b.jpg", {30, 20}}}},
        {"--size 10 -o ./out/ --suffix '' out/../out/b.jpg", 2, refused, {{"b.jpg", {30, 20}}}},
        {"--size 10 -o . --suffix '' a.jpg", 2, refused, {{"b.jpg", {30, 20}}}},
        {"--size 10 --suffix '' a.jpg", 2, refused, {{"b.jpg", {30, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        testkit::TempDir dir;
        WriteBytes(dir.file("a.jpg"), EncodeFixture({30, 20}));
        fs::create_directory(dir.file("out"));
        WriteBytes(dir.file("out/b.jpg"), EncodeFixture({30, 20}));
        const auto before = testkit::ReadBytes(dir.file("a.jpg"));
        const CliRun run = RunCli(dir.path().string(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        std::map<std::string, std::pair<int, int>> expected = c.out;
        if (c.exitCode == 0)
            expected.emplace("b.jpg", std::make_pair(30, 20)); // not listed, not touched
        EXPECT_EQ(PhotoSizes(dir.path() / "out"), expected);
        EXPECT_EQ(testkit::ReadBytes(dir.file("a.jpg")), before);
        EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"a.jpg", "out"}));
    }
}

// The output folder is made, with its parents, before any file; one that
// cannot be made stops the run before any file, saying why, once.
TEST(Cli, AnOutputFolderThatCannotBeMadeStopsTheRunBeforeAnyFile)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("a.jpg"), EncodeFixture({30, 20}));
    WriteBytes(dir.file("b.jpg"), EncodeFixture({30, 20}));
    WriteBytes(dir.file("notes"), {'n', 'o'});
    const CliRun refused = RunCli(dir.path().string(), "-o notes/out a.jpg b.jpg");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "kestrova-cli: Cannot save into the folder \"notes/out\": it cannot be made (Unable to "
                           "create directory notes. Not a directory); no file was resized\n");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"a.jpg", "b.jpg", "notes"}));

    const CliRun made = RunCli(dir.path().string(), "--size 10 -o new/out a.jpg");
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(PhotoSizes(dir.path() / "new" / "out"),
              (std::map<std::string, std::pair<int, int>>{{"a_small.jpg", {15, 10}}}));
}

} // namespace
} // namespace kestrova
