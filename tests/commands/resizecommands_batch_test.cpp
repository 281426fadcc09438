// "Resize": the rows a batch takes, its progress, its options and its locks.
#include "resizecommands_fixture.h"

namespace kestrova {
namespace {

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
    options.set(&ResizeOptions::filter, ResampleFilter::Lanczos);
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
    SizeRequest longerSide;
    longerSide.rule = SizeRule::LongerSide;
    options.set(&ResizeOptions::sizing, longerSide);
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
    EXPECT_EQ(
        screen.log.back().rfind("information: Resize operation completed\n\n2 images were written in under 1 s: ", 0),
        0u)
        << screen.log.back();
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

} // namespace
} // namespace kestrova
