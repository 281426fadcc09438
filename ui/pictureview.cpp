#include "pictureview.h"

#include <QPainter>

namespace kestrova {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setImage(const QImage& image)
{
    image_ = image;
    UpdateMinimumSize();
    update();
}

void PictureView::setFitted(bool fitted)
{
    fitted_ = fitted;
    UpdateMinimumSize();
    update();
}

void PictureView::UpdateMinimumSize()
{
    // At 100% the scroll area around it scrolls what does not fit.
    setMinimumSize(fitted_ ? QSize(0, 0) : image_.size());
    updateGeometry();
}

QSize PictureView::sizeHint() const { return image_.isNull() ? QSize(200, 150) : image_.size(); }

QRect PictureView::pictureRect() const
{
    if (image_.isNull())
        return {};
    QSize shown = image_.size();
    if (fitted_)
        shown.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    const QRect target = pictureRect();
    // Fitted, the picture is smoothed; at 100% each pixel is drawn as it is.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, fitted_ && target.size() != image_.size());
    painter.drawImage(target, image_);
}

} // namespace kestrova
