/*
 * Checks the commands that remove images from the list and set their ticks. The fixture joins a
 * real list model, a screen that records messages and replies from prepared answers, and a busy
 * flag the commands ask about; tests call a command, then look at the rows and the screen's log.
 */
#include "commands/listcommands.h"

#include "imagelist/imagelistmodel.h"
#include "support/fixtures.h"
#include "support/recorded_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using testkit::EncodeFixture;
using testkit::RecordedScreen;
using testkit::TempDir;
using testkit::WriteBytes;

class ListCommandsTest : public ::testing::Test {
protected:
    // Writes a small JPEG named `<stem>.jpg` and adds it to the list.
    void addImage(const std::string& stem)
    {
        const std::string path = dir.file(stem + ".jpg");
        WriteBytes(path, EncodeFixture({61, 37}));
        ASSERT_TRUE(list.AddImage(path));
    }
    std::vector<bool> ticks() const
    {
        std::vector<bool> ticked;
        for (int row = 0; row < list.count(); ++row)
            ticked.push_back(list.row(row).ticked);
        return ticked;
    }

    TempDir dir;
    ImageListModel list;
    RecordedScreen screen;
    // Stands for a batch or a preview using the rows.
    bool busy = false;
    // Declared last because members are built in order and this one is given the list and the
    // screen. The lambda holds `this`, not a copy of the flag, so a test may change `busy` at any
    // moment.
    ListCommands commands{list, screen, [this] { return busy; }};
};

using Log = std::vector<std::string>;

TEST_F(ListCommandsTest, RemoveAllAsksFirst)
{
    addImage("a");
    addImage("b");
    // The first question is refused, the second accepted, so one list shows both outcomes.
    screen.answers = {false, true};

    commands.Removeallimages1Click();
    EXPECT_EQ(list.count(), 2);
    commands.Removeallimages1Click();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(screen.log, (Log{"warning: Are you sure you want to clear the list?",
                               "warning: Are you sure you want to clear the list?"}));
}

TEST_F(ListCommandsTest, RemoveSelectedAndTickCommands)
{
    addImage("a");
    addImage("b");
    // No row is selected yet, so nothing is removed.
    commands.Removeselectedimage1Click();
    EXPECT_EQ(list.count(), 2);
    list.selectRow(0);
    commands.Removeselectedimage1Click();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.row(0).name, "b.jpg");

    addImage("c");
    commands.Uncheckallimages1Click();
    EXPECT_FALSE(list.row(0).ticked);
    EXPECT_FALSE(list.row(1).ticked);
    commands.Checkallimages1Click();
    EXPECT_TRUE(list.row(0).ticked);
    EXPECT_TRUE(list.row(1).ticked);
    EXPECT_TRUE(screen.log.empty());
}

// While the rows are in use, the removals neither ask nor remove; ticks stay
// live, as a running batch reads them when each row starts.
TEST_F(ListCommandsTest, WhileTheListIsBusyOnlyTheTicksChange)
{
    addImage("a");
    addImage("b");
    list.selectRow(0);
    // A yes lies ready: were the question asked after all, the list would be emptied and the count
    // below would fail.
    screen.answers = {true};
    busy = true;

    commands.Removeselectedimage1Click();
    commands.Removeallimages1Click();
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(screen.log.empty());
    commands.Uncheckallimages1Click();
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false}));
    commands.Checkallimages1Click();
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true}));

    // Row 0 is still selected, so the same command now removes it.
    busy = false;
    commands.Removeselectedimage1Click();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.row(0).name, "b.jpg");
}

} // namespace
} // namespace kestrova
