#pragma once

#include <QTreeView>

namespace kestrova {

// The image list's view: a row's background (the stripe of every other row)
// reaches the right edge of the list, not only the end of the last column.
class ImageListView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kestrova
