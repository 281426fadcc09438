/*
 * Holds the rows of the image list and serves them to a Qt table view as text, ticks, thumbnails,
 * colours and tooltips. A row is read in full from its file before it is inserted, and two
 * tallies, by path and by file identity, follow each insertion and removal so that looking up a
 * new file can skip the scan. A thumbnail is requested when the view first asks for a row's
 * picture, and the loader's notice repaints that row. While the rows are locked, inserting,
 * removing and clearing are refused and the loader is paused, but ticks, marks, notes and the
 * selection can still change.
 */
#include "imagelistmodel.h"

#include "engine/files/paths.h"
#include "engine/formats/jpegreader.h"
#include "engine/thumbnail.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <sys/stat.h>

namespace kestrova {

QString KbLabelRoundedDown(std::uint64_t bytes)
{
    // Whole division drops the remainder: 2047 bytes show as 1 Kb, and 1023 bytes as 0 Kb.
    return QCoreApplication::translate("ImageListModel", "%1 Kb").arg(bytes / 1024);
}

namespace {

const QColor kStripeColour(254, 252, 216);

// Paths stay in the file system's own bytes throughout the model and are decoded only for display,
// so the bytes passed to stat are the ones the row was given.
QString FromLocal(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

// A thumbnail's place while it is being made: a pale square of its full size,
// so the rows keep their height.
QImage Placeholder()
{
    QImage image(kThumbnailSide, kThumbnailSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(0xD8, 0xD8, 0xD8));
    painter.setBrush(QColor(0xF2, 0xF2, 0xF2));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so taking off
    // 9 leaves a margin of 4 on every side.
    painter.drawRect(QRect(4, 4, kThumbnailSide - 9, kThumbnailSide - 9));
    return image;
}

} // namespace

ImageListModel::ImageListModel(QObject* parent)
    : ImageListModel([](const std::string& path) { return MakeThumbnail(path); }, parent)
{
}

ImageListModel::ImageListModel(ThumbnailLoader::Make makeThumbnail, QObject* parent)
    : QAbstractTableModel(parent), selection_(this), thumbnails_(std::move(makeThumbnail)), placeholder_(Placeholder())
{
    thumbnails_.setReadyNotice([this](const std::string& path, int hint) { ThumbnailReady(path, hint); });
}

// A table's cells have no children, so a valid parent has no rows.
int ImageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int ImageListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ImageListModel::data(const QModelIndex& index, int role) const
{
    // An index outside the table ends here, which is why the row can be used below without another
    // bounds check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ImageRow& r = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return FromLocal(r.name);
        case DimensionsColumn:
            return QStringLiteral("%1 x %2").arg(r.width).arg(r.height);
        case SizeColumn:
            return KbLabelRoundedDown(r.bytes);
        }
        break;
    case Qt::ToolTipRole:
        // The Name column cuts long names: the row shows the whole path on hover.
        return r.note.empty() ? FromLocal(r.path) : FromLocal(r.path) + QLatin1Char('\n') + FromLocal(r.note);
    case Qt::CheckStateRole:
        if (index.column() == NameColumn)
            return r.ticked ? Qt::Checked : Qt::Unchecked;
        break;
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            break;
        // A finished thumbnail comes first, then a known failure, which shows the row icon if one
        // is set and asks for nothing more. Otherwise the thumbnail is requested, with the row's
        // index as a hint, and the placeholder stands in until ThumbnailReady repaints the cell.
        if (const QImage* thumbnail = thumbnails_.find(r.path))
            return *thumbnail;
        if (thumbnails_.failed(r.path))
            return rowIcon_.isNull() ? QVariant() : QVariant(rowIcon_);
        thumbnails_.request(r.path, index.row());
        return placeholder_;
    case IconIndexRole:
        if (index.column() == NameColumn)
            return r.icon;
        break;
    case Qt::BackgroundRole: {
        const QColor colour = ListView1CustomDrawItem(index.row());
        // Even rows give an invalid colour and fall through to the empty value, which leaves the
        // background to the view.
        if (colour.isValid())
            return colour;
        break;
    }
    case Qt::FontRole:
        if (r.mark == RowMark::Running) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ForegroundRole:
        if (r.mark == RowMark::Done)
            return QColor(Qt::gray);
        if (r.mark == RowMark::Failed)
            return QColor(Qt::red);
        if (r.mark == RowMark::Warned)
            return QColor(0xC0, 0x60, 0x00); // orange, still readable on white

        break;
    }
    return QVariant();
}

bool ImageListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != NameColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // A partly checked value counts as unticked. setTicked sends the change signal, so none is
    // sent here.
    setTicked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ImageListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == NameColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return QCoreApplication::translate("ImageListModel", "Image Name");
    case DimensionsColumn:
        return QCoreApplication::translate("ImageListModel", "Dimensions");
    case SizeColumn:
        return QCoreApplication::translate("ImageListModel", "File Size");
    }
    return QVariant();
}

bool ImageListModel::AddImage(const std::string& path)
{
    // Checked before the file is read, so a locked list costs no reading. If reading throws, the
    // list is unchanged.
    if (rowsLocked_)
        return false;
    // The row appears only once everything about it is known.
    return AppendRows({ReadRow(path)});
}

// Touches no row of the list, so a caller can collect many rows first and insert them together
// with AppendRows.
ImageRow ImageListModel::ReadRow(const std::string& path)
{
    ImageRow added;
    added.name = ExtractFileName(path);
    // The same call fills in the file's identity, the device and inode that RowOfFile later
    // compares.
    const PhotoHeader header = ReadPhotoHeader(path, &added.identity);
    added.width = header.width;
    added.height = header.height;
    added.progressive = header.progressive;
    added.bytes = header.bytes;
    added.path = path;
    return added;
}

bool ImageListModel::AppendRows(std::vector<ImageRow> rows)
{
    if (rowsLocked_)
        return false;
    // An empty batch counts as success and must stop here: the insertion below would be given a
    // last row that comes before its first.
    if (rows.empty())
        return true;
    // One insertion for them all: the view lays its rows out once.
    beginInsertRows(QModelIndex(), count(), count() + int(rows.size()) - 1);
    for (ImageRow& row : rows) {
        // Tallied before the move, which takes the path out of `row`.
        Count(row, +1);
        rows_.push_back(std::move(row));
    }
    endInsertRows();
    return true;
}

int ImageListModel::RowOfFile(const std::string& path) const
{
    struct stat info {};
    // stat follows symbolic links, so another path to a listed file is recognised by its identity.
    // When it fails, only the path is compared.
    const bool known = ::stat(path.c_str(), &info) == 0;
    const FileIdentity identity = FileIdentity::Of(info);
    // Neither tally knows the file, so no row can match. This spares a scan of the whole list for
    // each new file when thousands are added.
    if (pathRows_.count(path) == 0 && !(known && fileRows_.count({identity.device, identity.inode}) != 0))
        return -1;
    // The tallies hold counts, not positions, so the row itself is still searched for; the first
    // match wins.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const ImageRow& row = rows_[r];
        if (row.path == path || (known && row.identity.inode != 0 && row.identity == identity))
            return int(r);
    }
    return -1;
}

void ImageListModel::Count(const ImageRow& row, int change)
{
    // AddImage does not look for duplicates, so one path may have two rows: its count is 2, and
    // removing one leaves 1. At 0 the entry is erased, because RowOfFile asks only whether the key
    // exists.
    const auto tally = [change](auto& counts, const auto& key) {
        if ((counts[key] += change) == 0)
            counts.erase(key);
    };
    tally(pathRows_, row.path);
    // An inode of 0 is taken as no identity; such rows are found by path alone.
    if (row.identity.inode != 0)
        tally(fileRows_, std::make_pair(row.identity.device, row.identity.inode));
}

void ImageListModel::setRowsLocked(bool locked)
{
    // Only a change from locked to unlocked is announced, and only after the flag and the loader
    // are updated, so that a listener finds the list open to new rows.
    const bool unlocked = rowsLocked_ && !locked;
    rowsLocked_ = locked;
    thumbnails_.setPaused(locked);
    if (unlocked)
        emit rowsUnlocked();
}

bool ImageListModel::thumbnailDone(int row) const
{
    const std::string& path = rows_.at(std::size_t(row)).path;
    // A failure counts as done too, so waiting for a thumbnail ends either way.
    return thumbnails_.find(path) != nullptr || thumbnails_.failed(path);
}

void ImageListModel::ThumbnailReady(const std::string& path, int hint)
{
    // The hint is the row's index when the thumbnail was requested. If row 2 has since been
    // removed, hint 5 no longer matches the path and the scan finds it at row 4.
    int row = hint >= 0 && hint < count() && rows_[std::size_t(hint)].path == path ? hint : -1;
    for (int r = 0; row < 0 && r < count(); ++r)
        if (rows_[std::size_t(r)].path == path)
            row = r;
    if (row < 0)
        return; // the row has gone
    const QModelIndex changed = index(row, NameColumn);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

bool ImageListModel::ClearList()
{
    if (rowsLocked_)
        return false;
    thumbnails_.clearRequests();
    beginResetModel();
    rows_.clear();
    // The tallies go with the rows; left behind, they would count files that are no longer listed.
    pathRows_.clear();
    fileRows_.clear();
    endResetModel();
    return true;
}

bool ImageListModel::RemoveRow(int row)
{
    if (rowsLocked_ || row < 0 || row >= count())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    // Untallied while the row still exists, since its path and identity are the keys. The rows
    // after it move up by one, so indexes kept elsewhere go stale.
    Count(rows_[std::size_t(row)], -1);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

void ImageListModel::setTicked(int row, bool ticked)
{
    // A row out of range throws here, whereas the mark and note setters ignore it.
    ImageRow& r = rows_.at(std::size_t(row));
    // No signal without a change, so SetAllTicked repaints only the rows that differ.
    if (r.ticked == ticked)
        return;
    r.ticked = ticked;
    const QModelIndex changed = index(row, NameColumn);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

void ImageListModel::SetAllTicked(bool ticked)
{
    for (int r = 0; r < count(); ++r)
        setTicked(r, ticked);
}

void ImageListModel::setRowMark(int row, RowMark mark)
{
    if (row < 0 || row >= count() || rows_[std::size_t(row)].mark == mark)
        return;
    rows_[std::size_t(row)].mark = mark;
    // The font and text colour apply to the whole row, so the signal spans every column, unlike a
    // tick, which shows only in the Name column.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::FontRole, Qt::ForegroundRole});
}

void ImageListModel::setRowFailure(int row, const std::string& why)
{
    // The mark turns the row red and the note puts the reason in its tooltip.
    setRowMark(row, RowMark::Failed);
    setRowNote(row, why);
}

void ImageListModel::ClearRowMarks()
{
    for (int r = 0; r < count(); ++r) {
        setRowMark(r, RowMark::None);
        // The notes are cleared with the marks, or an old failure would stay in the tooltip of a
        // row that looks untouched.
        setRowNote(r, {});
    }
}

void ImageListModel::setRowNote(int row, const std::string& note)
{
    if (row < 0 || row >= count() || rows_[std::size_t(row)].note == note)
        return;
    rows_[std::size_t(row)].note = note;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ToolTipRole});
}

int ImageListModel::selectedRow() const
{
    const QModelIndexList selected = selection_.selectedIndexes();
    if (selected.isEmpty())
        return -1;
    // A selected row yields one index per column, in no order to rely on, so the topmost row is
    // searched for.
    const auto first = std::min_element(selected.begin(), selected.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return first->row();
}

void ImageListModel::selectRow(int row)
{
    // A row out of range, such as the -1 that RowOfFile returns for an unlisted file, clears the
    // selection.
    if (row < 0 || row >= count()) {
        selection_.clearSelection();
        return;
    }
    // Replaces any earlier selection, widens it to the whole row and makes the row current.
    selection_.setCurrentIndex(index(row, NameColumn), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QColor ImageListModel::ListView1CustomDrawItem(int row) const
{
    // Odd rows are tinted; even rows keep the list's white.
    return row % 2 != 0 ? kStripeColour : QColor();
}

} // namespace kestrova
