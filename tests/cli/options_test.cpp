// The command line's resize options, as the option table declares them.
#include "cli_fixtures.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// 3 February 2001, 04:05:06.789 UTC.
constexpr timespec kSourceTime = {981173106, 789000000};

// Writes each preset of `presets` (name, then contents) into the presets
// folder below `dir`'s "config", which XDG_CONFIG_HOME then names.
void WritePresets(const testkit::TempDir& dir, std::initializer_list<std::pair<const char*, const char*>> presets)
{
    // The trailing slash lets a preset's name be appended directly: "dated" ends up in
    // config/kestrova/presets/dated.preset. The folders have to be made first, since an ofstream
    // creates a file but no folder.
    const std::string folder = dir.file("config/kestrova/presets/");
    fs::create_directories(folder);
    // Each stream is a temporary, destroyed at the end of its statement, so a preset is flushed
    // and closed before the command line tool is run.
    for (const auto& [name, contents] : presets)
        std::ofstream(folder + name + ".preset") << contents;
}

// With --keep-dates, or a preset's keep-dates, each result written takes its
// source's modification time; by default it is written now.
TEST(CliOptions, KeepDatesGivesEachResultItsSourcesModificationTime)
{
    // `dated` says that the result must carry kSourceTime, `kept` that the run must report the
    // source as kept. Just the last case expects the latter: the 40x30 source is asked for size
    // 4000 with --never-bigger, and the copy made in place of a larger result takes the date too.
    const struct {
        const char* what;
        const char* arguments;
        const char* result;
        bool dated;
        bool kept;
    } cases[] = {
        {"by default", "p.jpg", "p_small.jpg", false, false},
        {"with --keep-dates", "--keep-dates p.jpg", "p_small.jpg", true, false},
        {"through a preset", "--preset dated p.jpg", "p_small.jpg", true, false},
        {"the option over a preset that says false", "--preset undated --keep-dates p.jpg", "p_small.jpg", true, false},
        {"a preset's false", "--preset undated p.jpg", "p_small.jpg", false, false},
        {"into an output folder", "--keep-dates -o out p.jpg", "out/p_small.jpg", true, false},
        {"an overwritten source", "--keep-dates --overwrite p.jpg", "p.jpg", true, false},
        {"a copy of a smaller source", "--keep-dates --never-bigger --size 4000 p.jpg", "p_small.jpg", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        WritePresets(dir, {{"dated", "keep-dates = true\n"}, {"undated", "keep-dates = false\n"}});
        testkit::WriteBytes(dir.file("p.jpg"), testkit::EncodeFixture({40, 30}));
        const timespec times[2] = {kSourceTime, kSourceTime};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("p.jpg").c_str(), times, 0), 0);
        // Read before the run, so that a result written now cannot be much older than this.
        const std::time_t start = std::time(nullptr);

        const CliRun run = RunCli(dir.path().string(), c.arguments, "XDG_CONFIG_HOME='" + dir.file("config") + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Comparing two truth values tests both ways: the report must be there when `kept` is set
        // and absent when it is not.
        EXPECT_EQ(run.out.find(", kept") != std::string::npos, c.kept) << run.out;
        struct stat result {};
        ASSERT_EQ(::stat(dir.file(c.result).c_str(), &result), 0);
        if (c.dated) {
            EXPECT_EQ(result.st_mtim.tv_sec, kSourceTime.tv_sec);
            // The nanoseconds count too: a date cut to whole seconds would end in 0 instead of
            // 789000000.
            EXPECT_EQ(result.st_mtim.tv_nsec, kSourceTime.tv_nsec);
        } else {
            // The file system's clock may be a tick behind the one read here.
            EXPECT_GE(result.st_mtim.tv_sec, start - 1);
        }
    }
}

// With --trash (or a preset's trash) an overwritten original is found in the
// Trash; without overwriting nothing goes there, and a Trash that cannot be
// used fails the photo, which stays as it was.
TEST(CliOptions, TrashKeepsEachOverwrittenOriginal)
{
    // `trashed` is set only where the trash setting, --overwrite and a usable Trash come together.
    // With a suffix the original stays in its place, so there is nothing to put away.
    const struct {
        const char* what;
        const char* arguments;
        bool spoiltTrash;
        int exitCode;
        bool trashed;
    } cases[] = {
        {"with --trash", "--trash --overwrite p.jpg", false, 0, true},
        {"through a preset", "--preset trashing --overwrite p.jpg", false, 0, true},
        {"overwriting without it", "--overwrite p.jpg", false, 0, false},
        {"with a suffix", "--trash p.jpg", false, 0, false},
        {"no usable Trash", "--trash --overwrite p.jpg", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        WritePresets(dir, {{"trashing", "trash = true\n"}});
        fs::create_directories(dir.file("data"));
        // A one-byte file takes the place of the Trash folder, so the original cannot be moved
        // there.
        if (c.spoiltTrash)
            testkit::WriteBytes(dir.file("data/Trash"), {'x'});
        const std::vector<std::uint8_t> original = testkit::EncodeFixture({40, 30});
        testkit::WriteBytes(dir.file("p.jpg"), original);

        // XDG_DATA_HOME puts the Trash below the test's own folder, which keeps the run away from
        // the Trash of whoever runs the tests.
        const CliRun run =
            RunCli(dir.path().string(), c.arguments,
                   "XDG_CONFIG_HOME='" + dir.file("config") + "' XDG_DATA_HOME='" + dir.file("data") + "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(dir.file("data/Trash/files/p.jpg")), c.trashed);
        if (c.trashed) {
            EXPECT_EQ(testkit::ReadBytes(dir.file("data/Trash/files/p.jpg")), original);
        }
        if (c.spoiltTrash) {
            EXPECT_NE(run.err.find("./p.jpg: Cannot keep \"./p.jpg\" in the Trash. \"" + dir.file("data/Trash") +
                                   "\" is not a folder"),
                      std::string::npos)
                << run.err;
            // With the original not kept, the overwriting must not have happened either: p.jpg
            // still has its first bytes.
            EXPECT_EQ(testkit::ReadBytes(dir.file("p.jpg")), original);
        }
    }
}

// --name (or a preset's name) names each result by its pattern, the tokens
// known only after the resize included.
TEST(CliOptions, NameGivesEachResultTheNameOfItsPattern)
{
    // `written` is the whole set of results expected, relative to the test's folder. In the size
    // case the 40x30 source is brought to a height of 20, which makes the width 40 * 20 / 30 =
    // 26.7, rounded to 27, while {size} stays the 20 that was asked. An unknown token is left in
    // the name as typed.
    const struct {
        const char* what;
        const char* arguments;
        std::set<std::string> written;
    } cases[] = {
        {"the place in the batch", "--name '{n}-{name}' p.jpg q.jpg", {"1-p.jpg", "2-q.jpg"}},
        {"the size asked and the one written",
         "--name '{name}_{size}_{width}x{height}' --size 20 p.jpg",
         {"p_20_27x20.jpg"}},
        {"the quality written", "--name 'q{quality}' --quality 55 p.jpg", {"q55.jpg"}},
        {"the file's date without one taken", "--name '{date}' p.jpg", {"2001-02-03.jpg"}},
        {"an unknown token", "--name '{name}_{colour}' p.jpg", {"p_{colour}.jpg"}},
        {"through a preset", "--preset named p.jpg", {"web-p.jpg"}},
        {"into an output folder", "--name '{name}' -o out p.jpg", {"out/p.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        WritePresets(dir, {{"named", "name = web-{name}\n"}});
        for (const char* name : {"p.jpg", "q.jpg"}) {
            testkit::WriteBytes(dir.file(name), testkit::EncodeFixture({40, 30}));
            const timespec times[2] = {kSourceTime, kSourceTime};
            ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
        }
        // The {date} case depends on TZ: the source's time is 04:05 UTC on 3 February, which is
        // still 2 February in a zone five hours behind.
        const CliRun run =
            RunCli(dir.path().string(), c.arguments, "TZ=UTC XDG_CONFIG_HOME='" + dir.file("config") + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::set<std::string> written;
        // The walk gathers all files but the two sources and the presets, so a result too many or
        // in a wrong folder fails the comparison as a missing one does.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const std::string path = fs::relative(entry.path(), dir.path()).string();
            if (entry.is_regular_file() && path != "p.jpg" && path != "q.jpg" && path.rfind("config/", 0) != 0)
                written.insert(path);
        }
        EXPECT_EQ(written, c.written);
    }
}

// A pattern refused: a '/', two results of one name (listed, nothing written),
// and a name completed only by the resize that a file has already.
TEST(CliOptions, NameThatCannotNameEveryResultIsRefused)
{
    // Two sources of one name in different folders come to one result name once -o sends them to
    // the same folder.
    testkit::TempDir dir;
    fs::create_directories(dir.file("a"));
    fs::create_directories(dir.file("b"));
    for (const char* name : {"a/p.jpg", "b/p.jpg"})
        testkit::WriteBytes(dir.file(name), testkit::EncodeFixture({40, 30}));

    const CliRun slash = RunCli(dir.path().string(), "--name 'web/{name}' a/p.jpg");
    // A refused pattern and a shared name end the run with 2, before any photo is resized; a
    // single photo that fails ends it with 1.
    EXPECT_EQ(slash.exitCode, 2);
    EXPECT_EQ(Lines(slash.err).front(), "--name: The file name pattern \"web/{name}\" contains '/': the "
                                        "resized files would go to another folder");

    const CliRun shared = RunCli(dir.path().string(), "--name '{name}' -o out a/p.jpg b/p.jpg");
    EXPECT_EQ(shared.exitCode, 2);
    EXPECT_EQ(shared.err, "kestrova-cli: --name: the pattern gives several results one name, so no file was resized:\n"
                          "  p.jpg: \"a/p.jpg\" and \"b/p.jpg\"\n");
    // Names that need no resize to complete are compared beforehand, so not even the output folder
    // is made.
    EXPECT_FALSE(fs::exists(dir.file("out")));

    // Two of one run: the later names the earlier, which is kept.
    const CliRun both = RunCli(dir.path().string(), "--jobs 1 --name '{name}_{width}' -o both a/p.jpg b/p.jpg");
    // {width} is known only after the resize, so the clash shows up while the batch runs. Both
    // 40x30 sources come to width 533; --jobs 1 fixes the order, which makes a/p.jpg the one that
    // gets the name and b/p.jpg the one that fails.
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_NE(both.err.find("Cannot save \"b/p.jpg\" as \"both/p_533.jpg\": \"a/p.jpg\" of this batch takes that name"),
              std::string::npos)
        << both.err;
    EXPECT_EQ(NamesIn(dir.file("both")), std::set<std::string>{"p_533.jpg"});

    const CliRun first = RunCli(dir.path().string(), "--name '{name}_{width}' -o out a/p.jpg");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::uint8_t> written = testkit::ReadBytes(dir.file("out/p_533.jpg"));
    // Both sources are made from the same fixture, so --quality 20 is what lets the comparison at
    // the end tell a replaced file from the first one.
    const CliRun again = RunCli(dir.path().string(), "--name '{name}_{width}' --quality 20 -o out b/p.jpg");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("Cannot write file \"out/p_533.jpg\". A file of that name exists already, and it was "
                             "not replaced"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(testkit::ReadBytes(dir.file("out/p_533.jpg")), written);
}

// --box with --fill (or a preset's fill) makes the result the box's size, and
// --gravity (or a preset's gravity) chooses the crop; the option and the key
// give the same file, and a gravity of another name is refused.
TEST(CliOptions, FillMakesEachResultTheBoxsSize)
{
    // The 80x60 source fits inside 60x60 at 60 / 80 of its size, giving 60x45. Filled, its height
    // of 60 matches already and 20 of its 80 columns are cut away.
    const struct {
        const char* what;
        const char* arguments;
        int exitCode;
        int width, height;
        const char* sameAs; // the arguments that give the same bytes, if any
    } cases[] = {
        {"fit inside", "--box 60x60", 0, 60, 45, nullptr},
        {"filled", "--box 60x60 --fill", 0, 60, 60, nullptr},
        {"filled from a preset", "--preset square", 0, 60, 60, "--box 60x60 --fill"},
        {"filled where the eye goes", "--box 60x60 --fill --gravity attention", 0, 60, 60, nullptr},
        {"where the eye goes from a preset", "--preset square --gravity attention", 0, 60, 60,
         "--box 60x60 --fill --gravity attention"},
        {"the preset's gravity", "--preset eye", 0, 60, 60, "--box 60x60 --fill --gravity attention"},
        {"a gravity of another name", "--box 60x60 --fill --gravity middle", 2, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        WritePresets(dir, {{"square", "box = 60x60\nfill = true\n"},
                           {"eye", "box = 60x60\nfill = true\ngravity = attention\n"}});
        testkit::WriteBytes(dir.file("p.jpg"), testkit::EncodeFixture({80, 60}));
        const std::string config = "XDG_CONFIG_HOME='" + dir.file("config") + "'";
        const CliRun run = RunCli(dir.path().string(), std::string(c.arguments) + " p.jpg", config);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // The one refused case has no result to read, so it is left here after checking that
        // nothing was written.
        if (c.exitCode != 0) {
            EXPECT_NE(run.err.find("--gravity: middle not in {centre,attention}"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(dir.file("p_small.jpg")));
            continue;
        }
        const std::vector<std::uint8_t> written = testkit::ReadBytes(dir.file("p_small.jpg"));
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(written);
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
        // The first run's bytes are held in `written` by now; this run gives its result the same
        // name.
        if (c.sameAs) {
            const CliRun again = RunCli(dir.path().string(), std::string(c.sameAs) + " p.jpg", config);
            EXPECT_EQ(again.exitCode, 0) << again.err;
            EXPECT_EQ(testkit::ReadBytes(dir.file("p_small.jpg")), written);
        }
    }
}

} // namespace
} // namespace kestrova
