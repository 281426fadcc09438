#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>

namespace kestrova {

// The image list's view: a row's background (the stripe of every other row)
// reaches the right edge of the list, not only the end of the last column, and
// a failed row shows an error sign beside its name, which the selection colour
// does not hide as it hides the row's red text. Space ticks or unticks the
// selected row, whichever of its cells was clicked.
//
// While a batch runs the list follows its first running row (followRow),
// unless the user scrolls the list: then it stays where the user put it until
// the batch ends. It scrolls at most every 50 ms, to the latest row, so a
// flood of small files does not spend its time repainting the list.
class ImageListView : public QTreeView {
public:
    explicit ImageListView(QWidget* parent = nullptr);

    // Scrolls `row` into view while following; -1 ends the batch's following,
    // so that the next batch follows again.
    void followRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void ScrollToFollowedRow();

    QTimer followLater_;
    QElapsedTimer lastFollowed_;
    int followedRow_ = -1;
    bool following_ = false;    // a batch runs and has told its running row
    bool userScrolled_ = false; // during the batch being followed
    bool scrolling_ = false;    // the list scrolls itself to the running row
};

} // namespace kestrova
