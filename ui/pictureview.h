#pragma once

#include <QImage>
#include <QWidget>

namespace kestrova {

// A picture at 100% (one pixel of it to one pixel of the screen, scrolled by
// the scroll area around it) or fitted into the space it has, centred.
class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setFitted(bool fitted);
    bool fitted() const { return fitted_; }
    // Where the picture is drawn, in this widget's coordinates.
    QRect pictureRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMinimumSize();

    QImage image_;
    bool fitted_ = false;
};

} // namespace kestrova
