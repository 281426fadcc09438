#include "imagelistview.h"

#include <QHeaderView>
#include <QPainter>

namespace kestrova {

void ImageListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int columnsEnd = header()->length() - header()->offset();
    const QRect rest(columnsEnd, option.rect.top(), viewport()->width() - columnsEnd, option.rect.height());
    const QVariant background = index.siblingAtColumn(0).data(Qt::BackgroundRole);
    if (rest.width() > 0 && background.canConvert<QBrush>())
        painter->fillRect(rest, background.value<QBrush>());
    QTreeView::drawRow(painter, option, index);
}

} // namespace kestrova
