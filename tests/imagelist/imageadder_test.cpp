/*
 * Checks how ImageAdder puts files into an ImageListModel, slice by slice, and how EarlierResults
 * unticks photos that are results of an earlier resize. Add returns true if the outcome callback
 * has already run, and false if the rest is done from the event loop; a test must then turn the
 * loop until the callback comes. The list may lock its rows meanwhile, which holds the adder up
 * without ending the add.
 */
#include "imagelist/imageadder.h"

#include "imagelist/imagelistmodel.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <unistd.h>

#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::TempDir;
using testkit::WriteBytes;

// `count` small JPEGs named p0000.jpg, p0001.jpg, ... in `dir`, in that order;
// the ones whose index is in `broken` hold no picture.
std::vector<std::string> WritePhotos(const TempDir& dir, int count, const std::set<int>& broken = {})
{
    JpegFixture fixture;
    fixture.width = 8;
    fixture.height = 8;
    // Encoded once and written under each name, so the good files differ only in their paths, and
    // the tests tell rows apart by path.
    const std::vector<std::uint8_t> photo = EncodeFixture(fixture);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // The zeros keep the names in number order. Even the longest int makes 16 characters and
        // the closing zero, so the buffer is large enough.
        std::snprintf(name, sizeof name, "p%04d.jpg", i);
        paths.push_back(dir.file(name));
        WriteBytes(paths.back(), broken.count(i) ? std::vector<std::uint8_t>{'n', 'o'} : photo);
    }
    return paths;
}

// Runs the event loop until the add's outcome arrives, and returns it.
ImageAdder::Outcome AddAndWait(ImageAdder& adder, std::vector<std::string> paths, ImageAdder::RowAdded rowAdded = {})
{
    std::optional<ImageAdder::Outcome> outcome;
    QEventLoop loop;
    // For a short list the callback runs inside Add, before the loop has started, and quitting a
    // loop that is not running does nothing. Entering exec after that would wait for ever, so the
    // return value decides.
    const bool doneNow = adder.Add(
        std::move(paths),
        [&](ImageAdder::Outcome result) {
            outcome = std::move(result);
            loop.quit();
        },
        std::move(rowAdded));
    if (!doneNow)
        loop.exec();
    return std::move(*outcome);
}

TEST(ImageAdder, AShortListIsAddedBeforeAddReturns)
{
    TempDir dir;
    const std::vector<std::string> paths = WritePhotos(dir, 5, {2});
    ImageListModel list;
    ImageAdder adder(list);
    std::optional<ImageAdder::Outcome> outcome;
    EXPECT_TRUE(adder.Add(paths, [&](ImageAdder::Outcome result) { outcome = std::move(result); }));
    // No event has been processed since Add, so the outcome can only have come from within the
    // call.
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->added, 4u);
    ASSERT_EQ(outcome->failed.size(), 1u);
    EXPECT_EQ(outcome->failed[0].path, paths[2]);
    ASSERT_EQ(list.count(), 4);
    // The broken paths[2] leaves no gap: the file after it takes row 2.
    EXPECT_EQ(list.row(2).path, paths[3]);
}

TEST(ImageAdder, ALongListIsAddedInSlicesBetweenWhichTheEventLoopRuns)
{
    TempDir dir;
    // Three slices' worth, with one broken file near the start and one at the very end, so
    // failures from different slices have to be gathered into one outcome.
    const int count = int(3 * ImageAdder::kSliceFiles);
    const std::vector<std::string> paths = WritePhotos(dir, count, {7, count - 1});
    ImageListModel list;
    ImageAdder adder(list);
    // Each insertion of rows is one slice's; the event loop turns between them.
    int insertions = 0;
    QObject::connect(&list, &ImageListModel::rowsInserted, [&] { ++insertions; });

    const ImageAdder::Outcome outcome = AddAndWait(adder, paths);
    EXPECT_GE(insertions, 1);
    EXPECT_LT(insertions, count / 4); // rows come in slices, not one by one
    EXPECT_EQ(outcome.added, std::size_t(count - 2));
    ASSERT_EQ(outcome.failed.size(), 2u);
    EXPECT_EQ(outcome.failed[0].path, paths[7]);
    EXPECT_EQ(outcome.failed[1].path, paths[std::size_t(count - 1)]);
    ASSERT_EQ(list.count(), count - 2);
    // In the order given, the broken ones left out.
    EXPECT_EQ(list.row(6).path, paths[6]);
    // From the missing index 7 on, a row holds the path one further along: row 7 has paths[8], and
    // the last row, count - 3, has paths[count - 2].
    EXPECT_EQ(list.row(7).path, paths[8]);
    EXPECT_EQ(list.row(count - 3).path, paths[std::size_t(count - 2)]);
    EXPECT_FALSE(adder.adding());
}

TEST(ImageAdder, LockedRowsAreWaitedForAndNoFileIsLost)
{
    TempDir dir;
    const int count = int(4 * ImageAdder::kSliceFiles);
    const std::vector<std::string> paths = WritePhotos(dir, count);
    ImageListModel list;
    ImageAdder adder(list);
    // -1 stands for not locked yet; the loop below waits for it to change.
    int rowsWhenLocked = -1;
    // A batch starts as soon as the first rows show, and ends later.
    QObject::connect(&list, &ImageListModel::rowsInserted, [&] {
        // Acts on the first insertion alone, so unlocking later is not undone by the next slice.
        // The handler runs within the insertion, before another slice can begin.
        if (rowsWhenLocked < 0) {
            list.setRowsLocked(true);
            rowsWhenLocked = list.count();
        }
    });
    std::optional<ImageAdder::Outcome> outcome;
    EXPECT_FALSE(adder.Add(paths, [&](ImageAdder::Outcome result) { outcome = std::move(result); }));
    while (rowsWhenLocked < 0)
        QCoreApplication::processEvents();
    // Gives the adder twenty chances to add rows despite the lock; the count must stay as it was
    // while the add remains open.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(list.count(), rowsWhenLocked);
    EXPECT_LT(rowsWhenLocked, count);
    EXPECT_TRUE(adder.adding());

    // Add is not called again: the adder has to notice by itself that the rows are free and carry
    // on with the files it held back.
    list.setRowsLocked(false);
    while (!outcome)
        QCoreApplication::processEvents();
    EXPECT_EQ(outcome->added, std::size_t(count));
    EXPECT_TRUE(outcome->failed.empty());
    ASSERT_EQ(list.count(), count);
    EXPECT_EQ(list.row(count - 1).path, paths.back());
}

TEST(ImageAdder, AFileGivenTwiceInOneSliceIsAddedOnceAndItsRowSelected)
{
    TempDir dir;
    const std::vector<std::string> paths = WritePhotos(dir, 3);
    const std::string otherName = dir.file("other-name.jpg");
    ASSERT_EQ(::symlink(paths[1].c_str(), otherName.c_str()), 0);
    ImageListModel list;
    ImageAdder adder(list);
    // Five paths but three files: otherName is a link to paths[1], and paths[0] comes twice.
    const ImageAdder::Outcome outcome = AddAndWait(adder, {paths[0], paths[1], paths[2], otherName, paths[0]});
    EXPECT_EQ(outcome.added, 3u);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.selectedRow(), 0); // the last one given again
    // The lookup goes by the file and not by the text of its path, so the link's name finds the
    // row of paths[1].
    EXPECT_EQ(list.RowOfFile(otherName), 1);
}

TEST(ImageListModel, ARemovedRowsFileIsNoLongerFoundAndCanBeAddedAgain)
{
    TempDir dir;
    const std::vector<std::string> paths = WritePhotos(dir, 3);
    ImageListModel list;
    for (const std::string& path : paths)
        ASSERT_TRUE(list.AddImage(path));
    ASSERT_TRUE(list.RemoveRow(1));
    EXPECT_EQ(list.RowOfFile(paths[1]), -1);
    // Removing row 1 moves paths[2] up from row 2, and the lookup must follow.
    EXPECT_EQ(list.RowOfFile(paths[2]), 1);
    ASSERT_TRUE(list.ClearList());
    EXPECT_EQ(list.RowOfFile(paths[0]), -1);
    ASSERT_TRUE(list.AddImage(paths[0]));
    EXPECT_EQ(list.RowOfFile(paths[0]), 0);
}

struct EarlierResultsCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from case to case.
    const char* title;
    std::vector<std::string> listed; // in the list before the add
    std::vector<std::string> added;  // in the order added
    std::string suffix;
    // In row order, as the test gathers the names from the top of the list down.
    std::vector<std::string> unticked;
};

class EarlierResultsTable : public testing::TestWithParam<EarlierResultsCase> {};

TEST_P(EarlierResultsTable, UntickTheResultsWhicheverComesFirst)
{
    const EarlierResultsCase& c = GetParam();
    TempDir dir;
    JpegFixture fixture;
    const std::vector<std::uint8_t> photo = EncodeFixture(fixture);
    ImageListModel list;
    for (const std::string& name : c.listed) {
        WriteBytes(dir.file(name), photo);
        ASSERT_TRUE(list.AddImage(dir.file(name)));
    }
    ResizeOptions options;
    options.suffix = c.suffix;
    // Made after the listed photos and before the added ones: rows already there at this point
    // keep their ticks.
    EarlierResults earlier(list, options);
    for (const std::string& name : c.added) {
        WriteBytes(dir.file(name), photo);
        ASSERT_TRUE(list.AddImage(dir.file(name)));
        // Told of each row right after it is added, when it is the last one. A result may come
        // before its source, so a later call can untick an earlier row.
        earlier.Added(list.count() - 1);
    }
    std::vector<std::string> unticked;
    for (int row = 0; row < list.count(); ++row)
        if (!list.row(row).ticked)
            unticked.push_back(list.row(row).name);
    EXPECT_EQ(unticked, c.unticked);
}

// The source is matched without regard to its extension: c.png makes c_small.jpg a result. In the
// second case a-small.jpg can be known as a result only once a.jpg arrives. e_small.jpg was listed
// before the add, so it stays ticked although e.jpg follows.
INSTANTIATE_TEST_SUITE_P(
    Table, EarlierResultsTable,
    testing::Values(
        EarlierResultsCase{"ResultAfterItsSource", {}, {"a.jpg", "a_small.jpg", "b.jpg"}, "_small", {"a_small.jpg"}},
        EarlierResultsCase{"ResultBeforeItsSource", {}, {"a-small.jpg", "a.jpg"}, "-small", {"a-small.jpg"}},
        EarlierResultsCase{"SourceListedBefore", {"c.png"}, {"c_small.jpg", "d.jpg"}, "_small", {"c_small.jpg"}},
        EarlierResultsCase{"ListedRowsStayTicked", {"e_small.jpg"}, {"e.jpg"}, "_small", {}},
        EarlierResultsCase{"NoResultAmongThem", {}, {"f.jpg", "g.jpg"}, "_small", {}}),
    [](const testing::TestParamInfo<EarlierResultsCase>& info) { return info.param.title; });

} // namespace
} // namespace kestrova
