#include "commands/resizecommands.h"

#include "commands/fileerror.h"
#include "commands/listcommands.h"

#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/resize.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"
#include "support/fixtures.h"
#include "support/held_resize.h"
#include "support/photo_fixtures.h"
#include "support/recorded_screen.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::ReadBytes;
using testkit::ReadJpegFacts;
using testkit::RecordedScreen;
using testkit::TempDir;
using testkit::WriteBytes;

class ResizeCommandsTest : public ::testing::Test {
protected:
    // The preview writes into the temporary folder: keep it inside the test's folder.
    void SetUp() override
    {
        fs::create_directory(tempFolder());
        commands.setFailureReport([this](const FileError& error) { failure = error; });
        commands.setClock([this] { return now; });
    }
    // A held file must not keep the commands from ending.
    void TearDown() override { held.release(); }

    std::string tempFolder() const { return dir.file("tmp"); }
    std::string previewFile() const { return tempFolder() + "/" + kPreviewFileName; }

    // Writes a 60 x 40 JPEG named `<stem>.jpg` and adds it to the list.
    std::string addImage(const std::string& stem)
    {
        JpegFixture fixture;
        fixture.width = 60;
        fixture.height = 40;
        const std::string path = dir.file(stem + ".jpg");
        WriteBytes(path, EncodeFixture(fixture));
        EXPECT_TRUE(list.AddImage(path));
        listedBytes[stem] = fs::file_size(path);
        return path;
    }
    std::string output(const std::string& stem) const { return dir.file(stem + "_small.jpg"); }

    // The completion box after the files `stems` were written beside their
    // sources (`<stem>.jpg` to `<stem>_small.jpg`) in the time `took`: the
    // sources' sizes as listed, the results' as written.
    std::string completedBox(const std::vector<std::string>& stems, const std::string& took = "0 s") const
    {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        for (const std::string& stem : stems) {
            before += listedBytes.at(stem);
            after += fs::file_size(output(stem));
        }
        const std::string count =
            stems.size() == 1 ? std::string("1 image was") : std::to_string(stems.size()) + " images were";
        return "information: Resize operation completed\n\n" + count + " written in " + took + ": " +
               KbTextRoundedDown(before) + " before, " + KbTextRoundedDown(after) + " now.";
    }

    // Cuts a listed file short in the middle of its data: it still resizes,
    // with a warning.
    static void CutShort(const std::string& path)
    {
        const auto bytes = ReadBytes(path);
        WriteBytes(path, {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 3 / 4)});
    }
    // Replaces a listed file by one that is not a JPEG, so resizing it fails.
    static void Spoil(const std::string& path) { WriteBytes(path, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'}); }

    TempDir dir;
    ResizeOptionModel options;
    ImageListModel list;
    RecordedScreen screen;
    std::chrono::steady_clock::time_point now{};
    std::map<std::string, std::uintmax_t> listedBytes; // by stem, as addImage listed them
    std::function<std::string()> previewFolder = [this] { return tempFolder() + "/"; };
    // Files named "...held.jpg" wait on their worker until held.release().
    testkit::HeldResize held{{"held.jpg"}};
    ResizeCommands::ResizeFile resizeFile = [this](const ResizeJob& job) { return held(job); };
    ResizeCommands commands{options, list, screen, screen, screen, false, previewFolder, resizeFile};
    // The list's popup menu, as the window wires it: it waits while the commands are busy.
    ListCommands listCommands{list, screen, [this] { return commands.isBusy(); }};
    std::optional<FileError> failure;
};

// Lets the window's events run until the batch or preview has ended.
bool Ended(const ResizeCommands& commands)
{
    return QTest::qWaitFor([&] { return !commands.isBusy(); });
}
// Lets them run until `count` files are held on their workers.
bool Holding(const testkit::HeldResize& held, int count)
{
    return QTest::qWaitFor([&] { return held.waiting() == count; });
}

using Log = std::vector<std::string>;

TEST_F(ResizeCommandsTest, AnEmptyListOnlyShowsTheError)
{
    commands.SpeedButton1Click();
    EXPECT_EQ(screen.log, Log{"error: There is no images in the list to resize"});
}

TEST_F(ResizeCommandsTest, TheBatchResizesTickedRowsThenClearsTheList)
{
    addImage("a");
    addImage("b");
    addImage("c");
    list.setTicked(1, false);
    options.setSizeChoice(SizeChoice::Size200);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    // The unticked row is no file of the batch.
    EXPECT_EQ(screen.log, (Log{"maximum 2", "position 1", "position 2", "position 0", completedBox({"a", "c"})}));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(commands.isBusy());
    const auto facts = ReadJpegFacts(ReadBytes(output("a")));
    EXPECT_EQ(facts.width, 300);
    EXPECT_EQ(facts.height, 200);
    EXPECT_TRUE(fs::exists(output("c")));
    EXPECT_FALSE(fs::exists(output("b")));
}

TEST_F(ResizeCommandsTest, AnAllUntickedListWritesNothingAndCompletes)
{
    addImage("a");
    addImage("b");
    listCommands.Uncheckallimages1Click();
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    EXPECT_EQ(screen.log,
              (Log{"maximum 1", "position 0", "information: Resize operation completed\n\nNo image was written."}));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(fs::exists(output("a")));
    EXPECT_FALSE(fs::exists(output("b")));
}

TEST_F(ResizeCommandsTest, AFailingRowEndsTheBatchThere)
{
    addImage("a");
    Spoil(addImage("b"));
    addImage("c");
    commands.setJobs(1); // one after the other, so "c" cannot have started before "b" failed

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    // The error names the file and the row that stopped the batch is selected.
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->what(), "JPEG error #53");
    EXPECT_EQ(failure->path(), dir.file("b.jpg"));
    // libjpeg's text for the bytes "no" where a JPEG file starts.
    EXPECT_EQ(failure->detail(), "Not a JPEG file: starts with 0x6e 0x6f");
    EXPECT_EQ(screen.log, (Log{"maximum 3", "position 1", "position 0"}));
    EXPECT_TRUE(fs::exists(output("a")));
    EXPECT_FALSE(fs::exists(output("b")));
    EXPECT_FALSE(fs::exists(output("c")));
    // The row written leaves the list, so a second "Resize" cannot shrink it
    // again; the failed row stays selected.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.row(0).name, "b.jpg");
    EXPECT_EQ(list.row(1).name, "c.jpg");
    EXPECT_EQ(list.selectedRow(), 0);
    // The list is usable again.
    EXPECT_FALSE(commands.isBusy());
    addImage("d");
    EXPECT_EQ(list.count(), 3);
}

// The window's report gets a failed file's failure as the batch kept it: the
// system's error code for a file that cannot be written, libjpeg's message
// code for one that cannot be read.
TEST_F(ResizeCommandsTest, AFailedFileReachesTheReportWithItsCode)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& source)> spoil;
        Failure::Kind kind;
        std::errc error; // SystemCall
        int codecCode;   // Codec
    };
    const Case cases[] = {
        {"the result's name is a folder", [this](const std::string&) { fs::create_directory(output("a")); },
         Failure::Kind::SystemCall, std::errc::is_a_directory, 0},
        {"the source is no JPEG", [](const std::string& source) { Spoil(source); }, Failure::Kind::Codec, std::errc(),
         53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.ClearList();
        failure.reset();
        fs::remove_all(output("a"));
        c.spoil(addImage("a"));

        commands.SpeedButton1Click();
        ASSERT_TRUE(Ended(commands));

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path(), dir.file("a.jpg"));
        EXPECT_EQ(failure->failure().kind, c.kind) << failure->what();
        EXPECT_EQ(failure->failure().systemCode, std::make_error_condition(c.error));
        EXPECT_EQ(failure->failure().codecCode, c.codecCode);
        EXPECT_STREQ(failure->what(), failure->failure().message.c_str());
    }
}

// A result never replaces a file that is itself a ticked row of the batch,
// whichever row comes first; an unticked row is no part of the batch.
TEST_F(ResizeCommandsTest, ARowWhoseResultWouldReplaceAnotherTickedRowFails)
{
    for (const bool ownPhotoFirst : {false, true}) {
        for (const bool ownPhotoTicked : {true, false}) {
            SCOPED_TRACE(std::string(ownPhotoFirst ? "own photo first" : "own photo last") +
                         (ownPhotoTicked ? ", ticked" : ", unticked"));
            list.ClearList();
            failure.reset();
            fs::remove(output("a_small"));
            const std::string own = ownPhotoFirst ? addImage("a_small") : std::string();
            const std::string source = addImage("a");
            const std::string ownPhoto = ownPhotoFirst ? own : addImage("a_small");
            list.setTicked(ownPhotoFirst ? 0 : 1, ownPhotoTicked);
            const auto before = ReadBytes(ownPhoto);

            commands.SpeedButton1Click();
            ASSERT_TRUE(Ended(commands));

            if (!ownPhotoTicked) { // the usual result, replacing an unlisted file
                EXPECT_FALSE(failure);
                EXPECT_NE(ReadBytes(ownPhoto), before);
                continue;
            }
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->path(), source);
            EXPECT_EQ(std::string(failure->what()), "The result would replace \"" + ownPhoto +
                                                        "\", which is also in this batch; \"" + source +
                                                        "\" was not resized");
            EXPECT_EQ(ReadBytes(ownPhoto), before);
        }
    }
}

// Two ticked rows whose results would have one name beside their sources
// (a.jpg and a.JPG): the later row fails like any other, naming the earlier
// one, whose result is the one written.
TEST_F(ResizeCommandsTest, ARowWhoseResultAnEarlierRowWritesFails)
{
    const std::string first = addImage("a");
    const std::string later = dir.file("a.JPG");
    WriteBytes(later, EncodeFixture({90, 30}));
    ASSERT_TRUE(list.AddImage(later));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), later);
    EXPECT_EQ(std::string(failure->what()), "The result \"" + output("a") + "\" is already written by \"" + first +
                                                "\" in this batch; \"" + later + "\" was not resized");
    EXPECT_EQ(ReadJpegFacts(ReadBytes(output("a"))).width, 600); // 60 x 40 at 400
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.row(0).name, "a.JPG");
    EXPECT_EQ(list.row(0).mark, RowMark::Failed);
}

// The bar counts every file done, whichever order they end in: with the first
// row held, the two after it count, and the bar says so, with the time left
// once the pace is known; the box says what was written and how long it took.
TEST_F(ResizeCommandsTest, TheProgressBarCountsEveryFileDoneAndTellsTheTimeLeft)
{
    addImage("a_held");
    addImage("b");
    addImage("c");
    commands.setJobs(2);

    commands.SpeedButton1Click();
    now += std::chrono::seconds(6); // before any file's end is seen
    ASSERT_TRUE(Holding(held, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.statusTexts.size() == 3; }));
    EXPECT_EQ(screen.log, (Log{"maximum 3", "position 1", "position 2"}));
    held.release();
    ASSERT_TRUE(Ended(commands));

    EXPECT_EQ(screen.statusTexts,
              (std::vector<std::string>{"0 of 3", "1 of 3, about 12 s left", "2 of 3, about 3 s left", "3 of 3", ""}));
    EXPECT_EQ(screen.log.back(), completedBox({"a_held", "b", "c"}, "6 s"));
}

// The window is told the first row being resized each time it changes, and
// -1 at the end, so that the list can follow the batch.
TEST_F(ResizeCommandsTest, TheFirstRunningRowIsToldAsItChanges)
{
    addImage("a");
    addImage("b_held");
    addImage("c");
    commands.setJobs(1);
    std::vector<int> told;
    commands.setRunningRowNotice([&](int row) { told.push_back(row); });

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told == std::vector<int>{0, 1}; }));
    held.release();
    ASSERT_TRUE(Ended(commands));

    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, -1}));
}

// A file written from a damaged source is marked as such while the batch runs
// and named, with its warning, when the batch ends.
TEST_F(ResizeCommandsTest, ARowWrittenWithAWarningIsMarkedAndNamedWhenTheBatchEnds)
{
    CutShort(addImage("cut"));
    addImage("held");
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.row(0).mark == RowMark::Warned; }));
    EXPECT_EQ(list.data(list.index(0, ImageListModel::NameColumn), Qt::ForegroundRole).value<QColor>(),
              QColor(0xC0, 0x60, 0x00));
    held.release();
    ASSERT_TRUE(Ended(commands));

    EXPECT_EQ(screen.log,
              (Log{"maximum 2", "position 1", "position 2", "position 0",
                   completedBox({"cut", "held"}) +
                       "\n\nWritten with a warning:\ncut.jpg: the "
                       "file is damaged (Premature end of JPEG file): the result may show a grey or smeared "
                       "area"}));
    EXPECT_TRUE(fs::exists(output("cut")));
    EXPECT_TRUE(fs::exists(output("held")));
}

// A batch that a failure stops still names the files it wrote with a warning.
TEST_F(ResizeCommandsTest, AStoppedBatchStillNamesTheRowsWrittenWithAWarning)
{
    CutShort(addImage("cut"));
    Spoil(addImage("bad"));
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_TRUE(failure);
    EXPECT_EQ(screen.log, (Log{"maximum 2", "position 1", "position 0",
                               "information: Written with a warning:\ncut.jpg: the file is damaged (Premature end of "
                               "JPEG file): the result may show a grey or smeared area"}));
}

TEST_F(ResizeCommandsTest, ASuffixThatWouldReplaceOrMisplaceFilesStopsTheBatchBeforeAnyFile)
{
    const std::string a = addImage("a");
    const auto before = ReadBytes(a);
    struct Case {
        const char* suffix;
        std::string message;
    };
    const Case cases[] = {
        {"", "The suffix is empty: each resized file would replace its original"},
        {"/../x", "The suffix \"/../x\" contains '/': the resized files would go to another folder"},
    };
    for (const auto& c : cases) {
        screen.log.clear();
        options.setSuffix(QString::fromUtf8(c.suffix));
        commands.SpeedButton1Click();
        EXPECT_EQ(screen.log, Log{"error: " + c.message}) << c.suffix;
        EXPECT_EQ(ReadBytes(a), before);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2); // a.jpg, tmp
    }
    // Overwriting takes no suffix: the same empty box does not stop it.
    options.setOutputMode(OutputMode::Overwrite);
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(ReadJpegFacts(ReadBytes(a)).height, 400);
}

// Files written into a chosen folder, and the batches that go on past a
// failed file.
class OutputFolderTest : public ResizeCommandsTest {
protected:
    // Writes a 60 x 40 JPEG at `name` (below the test's folder) and adds it to the list.
    std::string addImageAt(const std::string& name)
    {
        const std::string path = dir.file(name);
        fs::create_directories(fs::path(path).parent_path());
        WriteBytes(path, EncodeFixture({60, 40}));
        EXPECT_TRUE(list.AddImage(path));
        return path;
    }
    void saveInto(const std::string& folder)
    {
        options.setSaveIntoFolder(true);
        options.setOutputFolder(QString::fromStdString(folder));
    }
    // The names in `folder`, sorted.
    static std::vector<std::string> namesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string tooltip(int row) const
    {
        return list.data(list.index(row, ImageListModel::NameColumn), Qt::ToolTipRole).toString().toStdString();
    }
};

// Every ticked row goes straight into the folder, which is made with its
// parents; the folders the rows came from keep nothing of their paths, and
// even overwriting puts nothing beside the sources.
TEST_F(OutputFolderTest, TheResultsGoIntoTheFolderNamedWithTheSuffix)
{
    const std::string a = addImageAt("camera/DCIM/a.jpg");
    addImageAt("phone/b.jpeg");
    addImageAt("c.jpg");
    addImageAt("skipped.jpg");
    list.setTicked(3, false);
    const auto before = ReadBytes(a);
    options.setOutputMode(OutputMode::Overwrite);
    options.setSuffix(QStringLiteral("_web"));
    saveInto(dir.file("out/small"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    EXPECT_FALSE(failure);
    EXPECT_EQ(namesIn(dir.file("out/small")), (std::vector<std::string>{"a_web.jpg", "b_web.jpg", "c_web.jpg"}));
    EXPECT_EQ(ReadJpegFacts(ReadBytes(dir.file("out/small/b_web.jpg"))).height, 400);
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(namesIn(dir.file("camera/DCIM")), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(screen.log.back().rfind("information: Resize operation completed\n\n3 images were written in 0 s: ", 0),
              0u)
        << screen.log.back();
    EXPECT_EQ(list.count(), 0);
}

// An empty suffix names each result as its source: allowed in another folder,
// a usage error (before any file) when the folder holds a ticked row's file.
TEST_F(OutputFolderTest, AnEmptySuffixIsAllowedOnlyInAFolderWithoutTheSources)
{
    const std::string a = addImageAt("photos/a.jpg");
    addImageAt("elsewhere/b.jpeg");
    const auto before = ReadBytes(a);
    options.setSuffix(QString());

    saveInto(dir.file("photos/"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(screen.log.back(), "error: The suffix is empty: each resized file would replace its original");
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(namesIn(dir.file("photos")), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(namesIn(dir.file("elsewhere")), std::vector<std::string>{"b.jpeg"});
    EXPECT_EQ(list.count(), 2);

    // The same folder reached through a link is the same folder.
    fs::create_directory_symlink(dir.file("photos"), dir.file("link"));
    saveInto(dir.file("link"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(screen.log.back(), "error: The suffix is empty: each resized file would replace its original");
    EXPECT_EQ(ReadBytes(a), before);

    saveInto(dir.file("out"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_FALSE(failure);
    EXPECT_EQ(namesIn(dir.file("out")), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(ReadBytes(a), before);
}

// Rows whose results would share a name in the folder are refused together,
// before any file and before the folder is made; unticking one lets the batch run.
TEST_F(OutputFolderTest, RowsThatWouldWriteOneNameAreListedBeforeAnyFile)
{
    addImageAt("one/x.jpg");
    addImageAt("two/x.jpg");
    addImageAt("y.jpg");
    addImageAt("three/x.jpeg");
    addImageAt("four/y.jpg");
    saveInto(dir.file("out"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    const std::string q = "\"";
    EXPECT_EQ(screen.log, (Log{"maximum 5", "position 0",
                               "error: Some images would be saved under the same name in " + q + dir.file("out") + q +
                                   ", one replacing the other, so no image was resized. Untick all but one image of "
                                   "each name:\nx_small.jpg: " +
                                   q + dir.file("one/x.jpg") + q + ", " + q + dir.file("two/x.jpg") + q + " and " + q +
                                   dir.file("three/x.jpeg") + q + "\ny_small.jpg: " + q + dir.file("y.jpg") + q +
                                   " and " + q + dir.file("four/y.jpg") + q}));
    EXPECT_FALSE(fs::exists(dir.file("out")));
    EXPECT_TRUE(held.started().empty());
    EXPECT_EQ(list.count(), 5);
    for (int row = 0; row < list.count(); ++row)
        EXPECT_EQ(list.row(row).mark, RowMark::None);

    list.setTicked(1, false);
    list.setTicked(3, false);
    list.setTicked(4, false);
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(namesIn(dir.file("out")), (std::vector<std::string>{"x_small.jpg", "y_small.jpg"}));
}

// A folder that cannot be made or written stops the batch before any file,
// saying so and what to do.
TEST_F(OutputFolderTest, AFolderThatCannotBeWrittenStopsTheBatchBeforeAnyFile)
{
    addImageAt("a.jpg");
    addImageAt("b.jpg");
    WriteBytes(dir.file("notes"), {'n', 'o'});
    saveInto(dir.file("notes/small"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_EQ(screen.log.size(), 3u);
    EXPECT_EQ(screen.log[2], "error: Cannot save into the folder \"" + dir.file("notes/small") +
                                 "\": it cannot be made (Unable to create directory " + dir.file("notes") +
                                 ". Not a directory). No image was resized. Choose another folder under \"Advanced "
                                 "options\", or untick \"Save into folder\" to save beside the originals.");
    EXPECT_TRUE(held.started().empty());
    EXPECT_EQ(namesIn(dir.path().string()), (std::vector<std::string>{"a.jpg", "b.jpg", "notes", "tmp"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(commands.isBusy());
}

// Going on past failures: every good row is written and leaves the list, the
// failed rows stay marked, each saying why, and one box lists them all.
TEST_F(OutputFolderTest, GoingOnWritesEveryGoodRowAndListsTheFailures)
{
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        list.ClearList();
        screen.log.clear();
        fs::remove_all(dir.file("set"));
        addImageAt("set/a.jpg");
        Spoil(addImageAt("set/b.jpg"));
        addImageAt("set/c.jpg");
        addImageAt("set/unticked.jpg");
        list.setTicked(3, false);
        Spoil(addImageAt("set/d.jpg"));
        addImageAt("set/e.jpg");
        options.setFailureChoice(FailureChoice::GoOn);
        commands.setJobs(jobs);

        commands.SpeedButton1Click();
        ASSERT_TRUE(Ended(commands));

        EXPECT_FALSE(failure) << "the first-failure report was used";
        for (const char* written : {"a", "c", "e"})
            EXPECT_TRUE(fs::exists(dir.file(std::string("set/") + written + "_small.jpg"))) << written;
        const std::string reason = "JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)";
        EXPECT_EQ(screen.log,
                  (Log{"maximum 5", "position 1", "position 2", "position 3", "position 4", "position 5", "position 0",
                       "error: 2 images could not be resized; they stay in the list:\nb.jpg: " + reason +
                           "\nd.jpg: " + reason}));
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.row(0).name, "b.jpg");
        EXPECT_EQ(list.row(1).name, "unticked.jpg");
        EXPECT_EQ(list.row(2).name, "d.jpg");
        EXPECT_EQ(list.row(0).mark, RowMark::Failed);
        EXPECT_EQ(list.row(1).mark, RowMark::None);
        EXPECT_EQ(list.row(2).mark, RowMark::Failed);
        EXPECT_EQ(tooltip(0), dir.file("set/b.jpg") + "\n" + reason);
        EXPECT_EQ(tooltip(1), dir.file("set/unticked.jpg"));
        EXPECT_EQ(list.selectedRow(), 0);
    }
}

// The box names a screenful of failures and counts the rest.
TEST_F(OutputFolderTest, ManyFailuresAreCountedPastAScreenful)
{
    for (int i = 0; i < 23; ++i)
        Spoil(addImageAt("bad" + std::to_string(100 + i) + ".jpg"));
    options.setFailureChoice(FailureChoice::GoOn);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    const std::string shown = screen.log.back();
    EXPECT_EQ(shown.rfind("error: 23 images could not be resized; they stay in the list:\nbad100.jpg: ", 0), 0u);
    EXPECT_NE(shown.find("\nbad119.jpg: "), std::string::npos);
    EXPECT_EQ(shown.find("bad120.jpg"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.rfind('\n')), "\nand 3 more");
    EXPECT_EQ(list.count(), 23);
}

// A preview ignores the folder: its file goes to the temporary folder and the
// output folder is not even made. Going on past failures, a failed preview
// marks its row as the batch would.
TEST_F(OutputFolderTest, ThePreviewStaysInTheTemporaryFolder)
{
    addImageAt("a.jpg");
    const std::string bad = addImageAt("b.jpg");
    Spoil(bad);
    saveInto(dir.file("out"));
    options.setFailureChoice(FailureChoice::GoOn);
    list.selectRow(0);

    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_TRUE(fs::exists(previewFile()));
    EXPECT_FALSE(fs::exists(dir.file("out")));

    list.selectRow(1);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), bad);
    EXPECT_EQ(list.row(1).mark, RowMark::Failed);
    EXPECT_EQ(tooltip(1), bad + "\nJPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)");
}

// A batch uses the options of its start: changes made while its files run
// change none of them, so no batch comes out mixed.
TEST_F(ResizeCommandsTest, OptionsChangedDuringTheBatchChangeNoFileOfIt)
{
    addImage("a_held");
    addImage("b");
    addImage("c");
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1)); // "a_held" has started; "b" and "c" start after the changes
    options.setQualityChoice(QualityChoice::Low);
    options.setSizeChoice(SizeChoice::Custom);
    options.setCustomSizeText("$32");
    options.setResampleFilter(ResampleFilter::Lanczos);
    held.release();
    ASSERT_TRUE(Ended(commands));

    const auto first = ReadJpegFacts(ReadBytes(output("a_held")));
    for (const std::string stem : {"a_held", "b", "c"}) {
        const auto facts = ReadJpegFacts(ReadBytes(output(stem)));
        EXPECT_EQ(facts.height, 400) << stem;
        EXPECT_EQ(facts.width, 600) << stem;
        EXPECT_EQ(facts.quantTables, first.quantTables) << stem;
    }
    // Each result is byte for byte what the start's options make of its twin.
    EXPECT_EQ(ReadBytes(output("b")), ReadBytes(output("c")));
    EXPECT_EQ(screen.log.back(), completedBox({"a_held", "b", "c"}));
}

// A written row's tooltip says what it became while the batch goes on.
TEST_F(ResizeCommandsTest, AWrittenRowNamesItsDimensionsAndQualityOnHover)
{
    addImage("a");
    addImage("b_held");
    commands.setJobs(1);
    options.setSizeRule(SizeRule::LongerSide);
    options.setFileSizeLimited(true);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1)); // "a" is written; "b_held" waits
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.row(0).note.empty(); }));
    const auto facts = ReadJpegFacts(ReadBytes(output("a")));
    const QString tip = list.data(list.index(0, 0), Qt::ToolTipRole).toString();
    const QString expected = QString::fromStdString(list.row(0).path) +
                             QStringLiteral("\n%1 x %2, quality ").arg(facts.width).arg(facts.height);
    EXPECT_TRUE(tip.startsWith(expected)) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QString::fromStdString(", " + KbTextRoundedDown(fs::file_size(output("a"))))))
        << tip.toStdString();
    EXPECT_EQ(std::max(facts.width, facts.height), 400);
    held.release();
    ASSERT_TRUE(Ended(commands));
}

// Where the files go is settled when the batch starts: an output mode and a
// suffix changed while a file runs (an empty suffix would make "b.jpeg" replace
// the unrelated "b.jpg") change nothing for the rows after it.
TEST_F(ResizeCommandsTest, TheDestinationsChosenAtTheStartHoldForTheWholeBatch)
{
    addImage("a_held");
    const std::string jpeg = dir.file("b.jpeg");
    WriteBytes(jpeg, EncodeFixture({60, 40}));
    ASSERT_TRUE(list.AddImage(jpeg));
    const auto source = ReadBytes(jpeg);
    const std::string unrelated = dir.file("b.jpg");
    WriteBytes(unrelated, {'k', 'e', 'e', 'p'});
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1));
    options.setSuffix(QString());
    options.setOutputMode(OutputMode::Overwrite);
    options.setQualityChoice(QualityChoice::Low); // changes nothing either
    held.release();
    ASSERT_TRUE(Ended(commands));

    EXPECT_FALSE(failure);
    EXPECT_EQ(ReadBytes(jpeg), source);
    EXPECT_EQ(ReadBytes(unrelated), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    const auto first = ReadJpegFacts(ReadBytes(output("a_held")));
    const auto second = ReadJpegFacts(ReadBytes(output("b")));
    EXPECT_EQ(second.height, 400);
    EXPECT_EQ(second.quantTables, first.quantTables);
    EXPECT_EQ(screen.log.back().rfind("information: Resize operation completed\n\n2 images were written in 0 s: ", 0),
              0u)
        << screen.log.back();
}

// A preview folder that is refused (another user's, a link) fails the click
// before anything is locked: the list and the commands stay usable.
TEST_F(ResizeCommandsTest, ARefusedPreviewFolderLeavesNothingLocked)
{
    addImage("a");
    list.selectRow(0);
    ResizeCommands refused(options, list, screen, screen, screen, false,
                           []() -> std::string { throw Error("Cannot use the temporary folder"); });
    EXPECT_THROW(refused.SpeedButton5Click(), Error);
    EXPECT_FALSE(refused.isBusy());
    EXPECT_FALSE(list.rowsLocked());
    EXPECT_EQ(screen.label, QString());
}

TEST_F(ResizeCommandsTest, WhileTheBatchRunsTheListAndTheCommandsWait)
{
    addImage("held");
    addImage("a");
    addImage("b");
    addImage("c");
    list.selectRow(1);
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Holding(held, 1));
    EXPECT_TRUE(commands.isBusy());
    const std::size_t before = screen.log.size();
    commands.SpeedButton1Click();
    commands.SpeedButton5Click();
    listCommands.Removeselectedimage1Click();
    listCommands.Removeallimages1Click();
    EXPECT_FALSE(list.AddImage(dir.file("a.jpg")));
    EXPECT_FALSE(list.ClearList());
    EXPECT_EQ(screen.log.size(), before) << "a command ran inside the batch";
    EXPECT_EQ(list.count(), 4);
    // Ticks stay live: the last row is skipped, the middle one done.
    listCommands.Uncheckallimages1Click();
    list.setTicked(2, true);
    held.release();
    ASSERT_TRUE(Ended(commands));

    EXPECT_EQ(held.started(), (std::vector<std::string>{dir.file("held.jpg"), dir.file("b.jpg")}));
    EXPECT_TRUE(fs::exists(output("held")));
    EXPECT_FALSE(fs::exists(output("a")));
    EXPECT_TRUE(fs::exists(output("b")));
    EXPECT_FALSE(fs::exists(output("c")));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ResizeCommandsTest, ThePreviewShowsTheSizeOfTheTemporaryFile)
{
    const std::string source = addImage("a");
    addImage("b");
    list.setTicked(1, false);
    list.selectRow(1);
    options.setOutputMode(OutputMode::Overwrite);
    const auto sourceBytes = ReadBytes(dir.file("b.jpg"));

    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_TRUE(fs::exists(previewFile()));
    const std::string sizeText = std::to_string(fs::file_size(previewFile()) / 1024) + " Kb";
    EXPECT_EQ(screen.log, (Log{"label: Calculating", "label: " + sizeText}));
    EXPECT_EQ(ReadJpegFacts(ReadBytes(previewFile())).height, 400);
    EXPECT_EQ(ReadBytes(dir.file("b.jpg")), sourceBytes);
    EXPECT_FALSE(fs::exists(output("b")));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(commands.isBusy());
}

TEST_F(ResizeCommandsTest, APreviewUsesTheOptionsOfTheMomentAndReplacesTheLastOne)
{
    addImage("a");
    list.selectRow(0);
    options.setQualityChoice(QualityChoice::High);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const auto high = ReadBytes(previewFile());
    options.setQualityChoice(QualityChoice::Low);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const auto low = ReadBytes(previewFile());
    EXPECT_LT(low.size(), high.size());
    EXPECT_EQ(screen.log.back(), "label: " + std::to_string(low.size() / 1024) + " Kb");
}

// A choice that changes the written bytes reaches the preview and the batch
// alike: both write what the engine writes with that choice.
struct ChoiceCase {
    const char* name;
    enum class Photo { Plain, CameraPortrait } photo;
    // What the user set before, shared by the run without the choice.
    std::function<void(ResizeOptionModel&)> given;
    // The choice as the user makes it, and as the engine takes it.
    std::function<void(ResizeOptionModel&)> choose;
    std::function<void(ResizeOptions&)> chosen;
    bool lowColourScreen;
    // The result with the choice: its dimensions and application segments.
    int width;
    int height;
    std::size_t segments;
    // How many bytes the choice adds at least.
    std::size_t adds = 0;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.name; }

class ResizeChoiceTest : public ResizeCommandsTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    // Writes the case's photo and adds it to the list, selected.
    std::string addPhoto()
    {
        if (GetParam().photo == ChoiceCase::Photo::Plain) {
            const std::string path = addImage("photo");
            list.selectRow(0);
            return path;
        }
        // Stored 60 x 40 and shown on its side, with a camera's EXIF.
        const std::string path = dir.file("photo.jpg");
        WriteBytes(path, testkit::WithSegments(EncodeFixture({60, 40}), {{0xE1, testkit::CameraExif(6, 60, 40)}}));
        EXPECT_TRUE(list.AddImage(path));
        list.selectRow(0);
        return path;
    }
    // What the engine writes for `source` with `chosen`, as the preview file.
    std::vector<std::uint8_t> engineResult(const std::string& source, const ResizeOptions& chosen, bool lowColour)
    {
        ResizeImageFile(PreviewJobFor(source, chosen, previewFolder(), lowColour));
        return ReadBytes(previewFile());
    }
};

TEST_P(ResizeChoiceTest, ThePreviewAndTheBatchWriteWhatTheChoiceMakes)
{
    const ChoiceCase& choice = GetParam();
    const std::string source = addPhoto();
    if (choice.given)
        choice.given(options);
    ResizeOptions chosen = options.CurrentResizeOptions();
    const auto without = engineResult(source, chosen, false);
    if (choice.chosen)
        choice.chosen(chosen);
    const auto expected = engineResult(source, chosen, choice.lowColourScreen);
    // Otherwise a command that ignored the choice would go unseen.
    ASSERT_NE(expected, without);
    const auto facts = ReadJpegFacts(expected);
    EXPECT_EQ(facts.width, choice.width);
    EXPECT_EQ(facts.height, choice.height);
    EXPECT_EQ(testkit::ApplicationSegments(expected).size(), choice.segments);
    if (choice.adds > 0) {
        EXPECT_GE(expected.size(), without.size() + choice.adds);
    }

    if (choice.choose)
        choice.choose(options);
    ResizeCommands chosenCommands(options, list, screen, screen, screen, choice.lowColourScreen, previewFolder);
    chosenCommands.setFailureReport([this](const FileError& error) { failure = error; });
    chosenCommands.SpeedButton5Click();
    ASSERT_TRUE(Ended(chosenCommands));
    EXPECT_EQ(ReadBytes(previewFile()), expected);
    chosenCommands.SpeedButton1Click();
    ASSERT_TRUE(Ended(chosenCommands));
    EXPECT_FALSE(failure);
    EXPECT_EQ(ReadBytes(output("photo")), expected);
}

const auto Size200 = [](ResizeOptionModel& model) { model.setSizeChoice(SizeChoice::Size200); };
const auto Size200Upright = [](ResizeOptionModel& model) {
    model.setSizeChoice(SizeChoice::Size200);
    model.setUpright(true);
};

INSTANTIATE_TEST_SUITE_P(
    Choices, ResizeChoiceTest,
    ::testing::Values(
        ChoiceCase{"Filter", ChoiceCase::Photo::Plain, nullptr,
                   [](ResizeOptionModel& model) { model.setResampleFilter(ResampleFilter::Lanczos); },
                   [](ResizeOptions& options) { options.filter = ResampleFilter::Lanczos; }, false, 600, 400, 1},
        // The screen shows 8 bits per pixel or fewer: colour files are quantised.
        ChoiceCase{"LowColourScreen", ChoiceCase::Photo::Plain, nullptr, nullptr, nullptr, true, 600, 400, 1},
        ChoiceCase{"Upright", ChoiceCase::Photo::CameraPortrait, Size200,
                   [](ResizeOptionModel& model) { model.setUpright(true); },
                   [](ResizeOptions& options) { options.upright = true; }, false, 200, 300, 1},
        // Not upright: stored on its side, the orientation kept beside JFIF.
        ChoiceCase{"OrientationKept", ChoiceCase::Photo::CameraPortrait, Size200Upright,
                   [](ResizeOptionModel& model) { model.setUpright(false); },
                   [](ResizeOptions& options) { options.upright = false; }, false, 300, 200, 2},
        // The camera's information, less its thumbnail, comes along.
        ChoiceCase{"AllPhotoInformation", ChoiceCase::Photo::CameraPortrait, Size200Upright,
                   [](ResizeOptionModel& model) { model.setMetadataMode(MetadataMode::All); },
                   [](ResizeOptions& options) { options.metadata = MetadataMode::All; }, false, 200, 300, 2, 40}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(ResizeCommandsTest, APreviewWithoutSelectionDoesNothing)
{
    addImage("a");
    commands.SpeedButton5Click();
    EXPECT_TRUE(screen.log.empty());
    EXPECT_FALSE(fs::exists(previewFile()));
}

TEST_F(ResizeCommandsTest, WhileThePreviewRunsNoBatchStartsAndRowsStay)
{
    addImage("held");
    list.selectRow(0);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Holding(held, 1));
    EXPECT_TRUE(commands.isBusy());
    commands.SpeedButton1Click();
    commands.SpeedButton5Click();
    listCommands.Removeselectedimage1Click();
    EXPECT_FALSE(list.AddImage(dir.file("held.jpg")));
    held.release();
    ASSERT_TRUE(Ended(commands));
    ASSERT_EQ(screen.log.size(), 2u);
    EXPECT_EQ(screen.log[0], "label: Calculating");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(held.started().size(), 1u);
    EXPECT_TRUE(fs::exists(previewFile()));
}

TEST_F(ResizeCommandsTest, AFailedPreviewNamesTheFileAndPutsTheLabelBack)
{
    addImage("a");
    const std::string spoilt = addImage("b");
    Spoil(spoilt);
    list.selectRow(0);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const std::string shown = screen.label.toStdString();
    list.selectRow(1);
    screen.log.clear();
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    if (!failure) {
        ADD_FAILURE() << "the preview of a damaged file succeeded";
    } else {
        EXPECT_STREQ(failure->what(), "JPEG error #53");
        EXPECT_EQ(failure->path(), spoilt);
    }
    EXPECT_EQ(screen.log, (Log{"label: Calculating", "position 0", "label: " + shown}));
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_FALSE(commands.isBusy());
}

} // namespace
} // namespace kestrova
