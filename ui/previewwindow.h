#pragma once

#include "commands/commandhooks.h"
#include "ui/toolwindow.h"

#include <QImage>

#include <memory>

namespace Ui {
class TFormPreview;
}

namespace kestrova {

class PictureView;

// The preview window: the picture "Calculate" wrote, decoded from its file, at
// 100% or fitted, and at the press of "Original" (or Space) the original scaled
// to the same size in its place; the dimensions, quality and bytes above.
class PreviewWindow : public ToolWindow, public PreviewDisplay {
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget* mainWindow);
    ~PreviewWindow() override;

    bool isOpen() const override { return isVisible(); }
    void showPicture(const PreviewShown& shown) override;
    void showFailure(const QString& text) override;

    Ui::TFormPreview& ui() { return *ui_; }
    // The picture shown now: the result, or the original while "Original" is down.
    const QImage& shownImage() const;
    const QImage& resultImage() const { return result_; }
    const QImage& originalImage() const { return original_; }

    // The part of the main window (in its coordinates) the window leaves
    // uncovered where the screen allows.
    void setKeptInView(const QRect& area) { keptInView_ = area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Space flips between the result and the original, F fits, 1 shows 100%.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // A new picture is shown (not when "Original" flips between the two).
    void pictureShown();

private:
    void ShowChosenPicture();
    // The caption of the result, or of the original.
    QString CaptionText(bool original) const;
    void KeepCaptionHeight();

    std::unique_ptr<Ui::TFormPreview> ui_;
    QImage result_;
    QImage original_;
    QString info_;
    QRect keptInView_;
};

// A copy of `image` for Qt.
QImage ToQImage(const Image24& image);

} // namespace kestrova
