#include "imagelistview.h"

#include "imagelist/imagelistmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kestrova {

namespace {

// Draws a failed row's name with the error sign in place of its picture, and
// every row's picture (thumbnail or icon) in a place of the view's icon size.
class RowMarkDelegate final : public QStyledItemDelegate {
public:
    RowMarkDelegate(QIcon failed, QObject* parent) : QStyledItemDelegate(parent), failed_(std::move(failed)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Every picture takes the view's icon size, whatever its own: the rows
        // keep one height, and a thumbnail stands in the middle of its place.
        const QSize pictureSize = option->decorationSize;
        QStyledItemDelegate::initStyleOption(option, index);
        if (pictureSize.isValid())
            option->decorationSize = pictureSize;
        const auto* list = qobject_cast<const ImageListModel*>(index.model());
        if (list && index.column() == ImageListModel::NameColumn && index.row() < list->count() &&
            list->row(index.row()).mark == RowMark::Failed)
            option->icon = failed_;
    }

private:
    QIcon failed_;
};

} // namespace

ImageListView::ImageListView(QWidget* parent) : QTreeView(parent)
{
    setItemDelegate(new RowMarkDelegate(style()->standardIcon(QStyle::SP_MessageBoxCritical), this));
    // Any scroll the list did not make itself is the user's: wheel, bar or keys.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (following_ && !scrolling_)
            userScrolled_ = true;
    });
    followLater_.setSingleShot(true);
    connect(&followLater_, &QTimer::timeout, this, [this] { ScrollToFollowedRow(); });
}

void ImageListView::followRow(int row)
{
    if (row < 0) {
        following_ = false;
        followLater_.stop();
        // The row the batch left selected (its failure) is shown, wherever
        // the rows written before it, now gone, left the list scrolled.
        const QModelIndex current = currentIndex();
        if (current.isValid() && selectionModel() && selectionModel()->isSelected(current))
            scrollTo(current);
        return;
    }
    if (!following_) {
        following_ = true; // a batch's first running row
        userScrolled_ = false;
    }
    followedRow_ = row;
    constexpr qint64 kInterval = 50; // milliseconds
    const qint64 since = lastFollowed_.isValid() ? lastFollowed_.elapsed() : kInterval;
    if (since >= kInterval)
        ScrollToFollowedRow();
    else if (!followLater_.isActive())
        followLater_.start(int(kInterval - since));
}

void ImageListView::ScrollToFollowedRow()
{
    if (!following_ || userScrolled_ || !model() || followedRow_ >= model()->rowCount())
        return;
    scrolling_ = true;
    scrollTo(model()->index(followedRow_, 0), QAbstractItemView::EnsureVisible);
    scrolling_ = false;
    lastFollowed_.restart();
}

void ImageListView::keyPressEvent(QKeyEvent* event)
{
    // The tick box is in the name column, and only the current cell's box
    // takes Space.
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Space && current.isValid() && current.column() != ImageListModel::NameColumn)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(ImageListModel::NameColumn),
                                          QItemSelectionModel::NoUpdate);
    QTreeView::keyPressEvent(event);
}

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
