/*
 * Checks the image list's table model against JPEG files that each test writes into its own
 * temporary directory. A path goes in through AddImage, and the result is read back both from the
 * stored ImageRow and through the Qt model calls a view uses. Signal spies are set up after the
 * starting rows exist, so they count only what the tested step emits. A refusal because the rows
 * are locked shows as a false result, while a file that cannot be read throws Error.
 */
#include "imagelist/imagelistmodel.h"

#include "engine/base/errors.h"
#include "support/fixtures.h"

#include <QSignalSpy>

#include <fstream>

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::TempDir;
using testkit::WriteBytes;

// A 40 x 30 JPEG padded after its end with zero bytes to exactly `bytes`.
std::string WriteJpeg(const TempDir& dir, const std::string& name, std::size_t bytes = 0, int width = 40,
                      int height = 30)
{
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    std::vector<std::uint8_t> data = EncodeFixture(fixture);
    // Padding only ever lengthens the file: a target below the encoded size is ignored, so the
    // default of 0 leaves the JPEG as encoded.
    if (bytes > data.size())
        data.resize(bytes, 0);
    const std::string path = dir.file(name);
    WriteBytes(path, data);
    return path;
}

// Reads a cell the way a view does, through an index made by the model and then data(), so the
// formatted value is tested and not the ImageRow behind it.
QVariant Cell(const ImageListModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role);
}

TEST(ImageListModel, AddImageAppendsATickedRowFromTheHeader)
{
    TempDir dir;
    // The size is 4072 bytes, only 24 short of 4 KiB. The size column must still say "3 Kb", which
    // pins it to rounding down, while row.bytes keeps the exact count.
    const std::string path = WriteJpeg(dir, "beach.jpg", 3 * 1024 + 1000, 64, 48);
    ImageListModel model;
    ASSERT_TRUE(model.AddImage(path));

    ASSERT_EQ(model.rowCount(), 1);
    const ImageRow& row = model.row(0);
    EXPECT_EQ(row.name, "beach.jpg");
    EXPECT_EQ(row.width, 64);
    EXPECT_EQ(row.height, 48);
    EXPECT_EQ(row.bytes, 3u * 1024 + 1000);
    EXPECT_EQ(row.path, path);
    EXPECT_TRUE(row.ticked);
    EXPECT_EQ(row.icon, 4);

    EXPECT_EQ(Cell(model, 0, ImageListModel::NameColumn).toString(), "beach.jpg");
    EXPECT_EQ(Cell(model, 0, ImageListModel::DimensionsColumn).toString(), "64 x 48");
    EXPECT_EQ(Cell(model, 0, ImageListModel::SizeColumn).toString(), "3 Kb");
    EXPECT_EQ(Cell(model, 0, ImageListModel::NameColumn, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(Cell(model, 0, ImageListModel::NameColumn, ImageListModel::IconIndexRole).toInt(), 4);
}

TEST(ImageListModel, ShowsThreeFixedColumnsThatCannotBeEdited)
{
    TempDir dir;
    ImageListModel model;
    model.AddImage(WriteJpeg(dir, "a.jpg"));
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Image Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Dimensions");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "File Size");
    for (int column = 0; column < 3; ++column) {
        const Qt::ItemFlags flags = model.flags(model.index(0, column));
        EXPECT_FALSE(flags & Qt::ItemIsEditable);
        EXPECT_TRUE(flags & Qt::ItemIsSelectable);
        // Masking gives a QFlags value, so it is turned into a bool before the comparison. Only
        // the name column carries the tick box.
        EXPECT_EQ(bool(flags & Qt::ItemIsUserCheckable), column == 0);
        EXPECT_FALSE(model.setData(model.index(0, column), "x", Qt::EditRole));
    }
    EXPECT_EQ(model.row(0).name, "a.jpg");
}

TEST(ImageListModel, TheTickBoxChangesTheRow)
{
    TempDir dir;
    ImageListModel model;
    model.AddImage(WriteJpeg(dir, "a.jpg"));
    // Created after the row is added, so the spy sees only the tick changes, one dataChanged for
    // each setData call.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.row(0).ticked);
    EXPECT_EQ(changed.count(), 1);
    // Views hand the state over as the enum, scripts and delegates as a plain int.
    ASSERT_TRUE(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(model.row(0).ticked);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ImageListModel, KeepsRowsInOrderWithDuplicates)
{
    TempDir dir;
    const std::string a = WriteJpeg(dir, "a.jpg");
    // This photo is 20 x 10 while the other is 40 x 30, so a row that took its neighbour's values
    // would show up in the comparison below.
    const std::string b = WriteJpeg(dir, "b.jpg", 0, 20, 10);
    ImageListModel model;
    model.AddImage(b);
    model.AddImage(a);
    model.AddImage(b);
    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(model.row(0).path, b);
    EXPECT_EQ(model.row(1).path, a);
    EXPECT_EQ(model.row(2).path, b);
    for (int column : {ImageListModel::DimensionsColumn, ImageListModel::SizeColumn})
        EXPECT_EQ(Cell(model, 2, column), Cell(model, 0, column));
}

TEST(ImageListModel, AnEmptyFileGivesZeroDimensions)
{
    TempDir dir;
    const std::string path = dir.file("empty.jpg");
    // A file of no bytes is accepted with zero dimensions, unlike a file with unreadable content,
    // which makes AddImage throw.
    WriteBytes(path, {});
    ImageListModel model;
    ASSERT_TRUE(model.AddImage(path));
    EXPECT_EQ(Cell(model, 0, ImageListModel::DimensionsColumn).toString(), "0 x 0");
    EXPECT_EQ(Cell(model, 0, ImageListModel::SizeColumn).toString(), "0 Kb");
}

// The bytes this process has read through read() and its kin so far.
std::uint64_t BytesReadByThisProcess()
{
    // Each line of this Linux file is a name with its colon followed by a number, so reading in
    // pairs walks the counters. If the file cannot be opened, the loop never runs and the result
    // is 0.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Adding a photo reads its header only: a file whose data is cut right after
// the header (no scan at all, which a full decode would refuse) and padded with
// a mebibyte of zeros gives its row, with the dimensions and the byte size,
// after reading a few kilobytes.
TEST(ImageListModel, AddImageReadsOnlyTheHeader)
{
    TempDir dir;
    JpegFixture fixture;
    fixture.width = 97;
    fixture.height = 61;
    std::vector<std::uint8_t> data = EncodeFixture(fixture);
    // The header ends with the first scan's own header (marker FF DA); the
    // compressed data follows it.
    const auto segmentEnd = [&](std::size_t at) { return at + 2 + (std::size_t(data[at + 2]) << 8 | data[at + 3]); };
    // The walk starts behind the two-byte start-of-image marker, which has no length field. Each
    // later segment has two marker bytes and a big-endian length that counts its own two bytes: a
    // segment at 2 with length 16 ends at 2 + 2 + 16 = 20.
    std::size_t scan = 2;
    while (scan + 3 < data.size() && !(data[scan] == 0xFF && data[scan + 1] == 0xDA))
        scan = segmentEnd(scan);
    // The walk also stops when the data runs out, so this makes sure a scan header was found
    // before segmentEnd reads its length bytes.
    ASSERT_LT(scan + 3, data.size());
    data.resize(segmentEnd(scan));
    data.resize(data.size() + (1 << 20), 0);
    const std::string path = dir.file("cut.jpg");
    WriteBytes(path, data);

    ImageListModel model;
    // Taken after the file is written and right before the call, so that the difference covers
    // little besides AddImage. Reading the whole file would add over 1,048,576 bytes, far above
    // the 65,536 allowed.
    const std::uint64_t readBefore = BytesReadByThisProcess();
    ASSERT_TRUE(model.AddImage(path));
    EXPECT_LT(BytesReadByThisProcess() - readBefore, 64u * 1024);
    EXPECT_EQ(Cell(model, 0, ImageListModel::DimensionsColumn).toString(), "97 x 61");
    // The row reports the full file size, padding included, although most of those bytes were not
    // read.
    EXPECT_EQ(model.row(0).bytes, data.size());
}

TEST(ImageListModel, AFileWithoutAReadableHeaderLeavesNoRow)
{
    TempDir dir;
    ImageListModel model;
    model.AddImage(WriteJpeg(dir, "good.jpg"));
    const std::string notJpeg = dir.file("notes.jpg.txt");
    WriteBytes(notJpeg, {'h', 'e', 'l', 'l', 'o'});
    // The good row is already in, so the spy must stay at zero: a failed add may not even insert a
    // row and take it out again.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    EXPECT_THROW(model.AddImage(notJpeg), Error);
    EXPECT_THROW(model.AddImage(dir.file("missing.jpg")), Error);
    // A directory is refused in the same way as a missing file or one with the wrong content.
    EXPECT_THROW(model.AddImage(dir.path().string()), Error);

    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(model.row(0).name, "good.jpg");
    EXPECT_EQ(inserted.count(), 0);
}

TEST(ImageListModel, TintsOddRows)
{
    TempDir dir;
    const std::string path = WriteJpeg(dir, "a.jpg");
    ImageListModel model;
    for (int i = 0; i < 12; ++i)
        model.AddImage(path);
    const QColor tint(254, 252, 216);
    for (int row = 0; row < 12; ++row) {
        const bool odd = row == 1 || row == 3 || row == 5 || row == 7 || row == 9 || row == 11;
        // Rows count from zero, so the second one shown is the first with a tint. Even rows give
        // an invalid colour here and an invalid QVariant from data(), which leaves the background
        // to the view.
        EXPECT_EQ(model.ListView1CustomDrawItem(row), odd ? tint : QColor()) << row;
        for (int column = 0; column < 3; ++column) {
            const QVariant background = Cell(model, row, column, Qt::BackgroundRole);
            if (odd)
                EXPECT_EQ(background.value<QColor>(), tint) << row;
            else
                EXPECT_FALSE(background.isValid()) << row;
        }
    }
}

TEST(ImageListModel, AtMostOneRowIsSelectedAndRemovalFollowsIt)
{
    TempDir dir;
    ImageListModel model;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        model.AddImage(WriteJpeg(dir, name));
    EXPECT_EQ(model.selectedRow(), -1);
    model.selectRow(2);
    // Selecting a second row replaces the first selection and does not extend it.
    model.selectRow(1);
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_EQ(model.selectionModel()->selectedRows().size(), 1);

    ASSERT_TRUE(model.RemoveRow(model.selectedRow()));
    // Removing the selected row leaves nothing selected; the selection does not move on to the row
    // that takes its place.
    EXPECT_EQ(model.selectedRow(), -1);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.row(0).name, "a.jpg");
    EXPECT_EQ(model.row(1).name, "c.jpg");
    // -1 is what selectedRow() gives when nothing is selected, so passing it straight on is
    // refused without harm. Row 2 is one past the end of the two rows left.
    EXPECT_FALSE(model.RemoveRow(-1));
    EXPECT_FALSE(model.RemoveRow(2));
    EXPECT_EQ(model.count(), 2);
}

TEST(ImageListModel, LockedRowsCannotBeAddedOrRemoved)
{
    TempDir dir;
    const std::string path = WriteJpeg(dir, "a.jpg");
    ImageListModel model;
    model.AddImage(path);
    model.AddImage(path);
    model.setRowsLocked(true);

    EXPECT_FALSE(model.AddImage(path));
    EXPECT_FALSE(model.AddImage(dir.file("missing.jpg"))); // nothing is read, so nothing fails
    EXPECT_FALSE(model.RemoveRow(0));
    EXPECT_FALSE(model.ClearList());
    EXPECT_EQ(model.count(), 2);
    // The lock covers adding and removing rows only; ticks can still be changed while it is on.
    model.SetAllTicked(false);
    EXPECT_FALSE(model.row(0).ticked);
    EXPECT_FALSE(model.row(1).ticked);

    model.setRowsLocked(false);
    EXPECT_TRUE(model.ClearList());
    EXPECT_EQ(model.count(), 0);
}

} // namespace
} // namespace kestrova
