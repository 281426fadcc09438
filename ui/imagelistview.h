#pragma once

#include <QTreeView>

namespace kestrova {

// The image list's view: a row's background (the stripe of every other row)
// reaches the right edge of the list, not only the end of the last column, and
// a failed row shows an error sign beside its name, which the selection colour
// does not hide as it hides the row's red text. Space ticks or unticks the
// selected row, whichever of its cells was clicked.
class ImageListView : public QTreeView {
public:
    explicit ImageListView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kestrova
