// A batch's failures and warnings, and the words that report them.
#include "resizecommands_fixture.h"

namespace kestrova {
namespace {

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

// A batch that a failure stops still names the files it wrote with a warning,
// in the failure's own box: one box, not two in a row.
TEST_F(ResizeCommandsTest, AStoppedBatchStillNamesTheRowsWrittenWithAWarning)
{
    CutShort(addImage("cut"));
    const std::string bad = addImage("bad");
    Spoil(bad);
    commands.setJobs(1);

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), bad);
    EXPECT_EQ(failureNote.toStdString(), "Written with a warning:\ncut.jpg: the file is damaged (Premature end of "
                                         "JPEG file): the result may show a grey or smeared area");
    EXPECT_EQ(screen.log, (Log{"maximum 2", "position 1", "position 0"}));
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
        ASSERT_EQ(screen.log.size(), 8u);
        EXPECT_EQ(
            Log(screen.log.begin(), screen.log.end() - 1),
            (Log{"maximum 5", "position 1", "position 2", "position 3", "position 4", "position 5", "position 0"}));
        // The box also says how many were written, and where.
        const std::string& box = screen.log.back();
        EXPECT_EQ(box.rfind("error: 2 images could not be resized; they stay in the list:\nb.jpg: " + reason +
                                "\nd.jpg: " + reason + "\n\n3 images were written in under 1 s: ",
                            0),
                  0u)
            << box;
        const std::string wentTo = " now. The images are beside each photo, named NAME_small.jpg.";
        EXPECT_EQ(box.substr(box.size() - std::min(box.size(), wentTo.size())), wentTo);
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
    EXPECT_EQ(shown.substr(shown.rfind("\nand")), "\nand 3 more\n\nNo image was written.");
    EXPECT_EQ(list.count(), 23);
}

} // namespace
} // namespace kestrova
