#pragma once

#include "engine/files/fileidentity.h"
#include "imagelist/thumbnailloader.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

// A file's size as the window shows it, in whole kilobytes rounded down, in
// the window's language ("124 Kb"): the text KbTextRoundedDown gives in English.
QString KbLabelRoundedDown(std::uint64_t bytes);

// Where a row stands in the running batch.
enum class RowMark { None, Running, Done, Failed, Warned }; // Warned: done, with a warning

// One file of the image list.
struct ImageRow {
    std::string name; // the file name part of the path
    int width = 0;    // from the JPEG header
    int height = 0;
    bool progressive = false;     // from the JPEG header: decoding it costs more
    std::uint64_t bytes = 0;      // the file's size
    std::string path;             // the full path exactly as given to AddImage
    FileIdentity identity;        // the file when added, which other spellings of its path share
    bool ticked = true;           // the batch processes the row only when ticked
    int icon = 4;                 // the picture beside the name: index 4 of the window's image list
    RowMark mark = RowMark::None; // shown as bold (running), grey (done), orange (warned) or red (failed) text
    std::string note;             // what the batch made of the file, shown under the path on hover
};

// The files collected for resizing, in the order they were added, shown by the
// main window's list view: columns "Image Name" (with the row's tick box and
// picture), "Dimensions" and "File Size". Rows are not editable and never
// sorted; the only thing the view may change is a row's tick.
//
// The model owns the list's selection model (selectionModel()); the view must
// use it (QAbstractItemView::setSelectionModel) with single selection of whole
// rows, so at most one row is selected and selectedRow() always matches what
// the user sees.
//
// While the rows are locked (setRowsLocked, used while a batch or preview is
// running) every call that adds or removes rows does nothing and returns
// false; ticks can still change.
//
// The name column's picture is the file's thumbnail (a QImage of at most
// kThumbnailSide pixels a side), made on worker threads the first time the
// view asks for it, so the rows in view come first and adding rows decodes
// nothing; until it is ready the picture is a placeholder of that size, and a
// file that cannot be decoded shows the row's icon (setRowIcon). Thumbnails
// wait while the rows are locked.
class ImageListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, DimensionsColumn, SizeColumn, ColumnCount };
    enum Role {
        // The row's picture as an index into the window's image list (int).
        IconIndexRole = Qt::UserRole + 1,
    };

    explicit ImageListModel(QObject* parent = nullptr);
    // With `makeThumbnail` in place of the engine's MakeThumbnail.
    ImageListModel(ThumbnailLoader::Make makeThumbnail, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Accepts only Qt::CheckStateRole on the name column.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the header of the JPEG at `path` (only the header: no pixels are
    // read or decoded) and its size, then appends a ticked row. The view shows
    // the dimensions as "<width> x <height>" and the size as kilobyte text. A file that cannot be opened or whose
    // header cannot be read throws the engine's Error and leaves no row.
    // `path` is the file system's byte form (QFile::encodeName of a QString).
    // Returns false, reading nothing, while the rows are locked.
    bool AddImage(const std::string& path);
    // The row AddImage would append for `path`, read but not appended.
    static ImageRow ReadRow(const std::string& path);
    // Appends `rows` at once, in order. Returns false, appending nothing,
    // while the rows are locked.
    bool AppendRows(std::vector<ImageRow> rows);
    // The row of the file `path` names (the same path, or another way to the
    // same file), or -1 when no row has it.
    int RowOfFile(const std::string& path) const;
    // Removes every row without asking. Returns false while the rows are locked.
    bool ClearList();
    // Removes the row at `row`; an index out of range does nothing.
    // Returns whether a row was removed.
    bool RemoveRow(int row);

    int count() const { return int(rows_.size()); }
    // The row at `row`; throws std::out_of_range for an index out of range.
    const ImageRow& row(int row) const { return rows_.at(std::size_t(row)); }
    void setTicked(int row, bool ticked);
    // Ticks or unticks every row, first to last.
    void SetAllTicked(bool ticked);
    // The batch's mark of a row; an index out of range does nothing.
    void setRowMark(int row, RowMark mark);
    // Marks a row as failed, its note saying why.
    void setRowFailure(int row, const std::string& why);
    // Clears every row's mark and note.
    void ClearRowMarks();
    // What the batch made of a row's file; an index out of range does nothing.
    void setRowNote(int row, const std::string& note);

    QItemSelectionModel* selectionModel() { return &selection_; }
    // The selected row's index, or -1 when no row is selected.
    int selectedRow() const;
    // Selects the whole row `row` alone; -1 clears the selection.
    void selectRow(int row);

    // The background for the row at `row`: the tint for odd rows, or an
    // invalid colour for the list's own background.
    QColor ListView1CustomDrawItem(int row) const;

    // The picture the view shows beside every name (the window's image list
    // entry ImageRow::icon); no picture until one is set.
    void setRowIcon(const QIcon& icon) { rowIcon_ = icon; }

    void setRowsLocked(bool locked);
    // Whether the row's thumbnail is ready, or known not to be made (the
    // file cannot be decoded).
    bool thumbnailDone(int row) const;
    bool rowsLocked() const { return rowsLocked_; }

signals:
    // The rows were locked and are not any more.
    void rowsUnlocked();

private:
    // The thumbnail of `path` is ready (or failed): its row, near `hint`, shows it.
    void ThumbnailReady(const std::string& path, int hint);

    std::vector<ImageRow> rows_;
    // How many rows have each path and each file, so that RowOfFile answers a
    // file not in the list (nearly every file being added) without a scan.
    std::unordered_map<std::string, int> pathRows_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> fileRows_;
    void Count(const ImageRow& row, int change);

    QItemSelectionModel selection_;
    QIcon rowIcon_;
    bool rowsLocked_ = false;
    // Asked from data(), which the view calls for the rows it shows.
    mutable ThumbnailLoader thumbnails_;
    QImage placeholder_;
};

} // namespace kestrova
