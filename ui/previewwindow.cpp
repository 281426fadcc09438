#include "previewwindow.h"

#include "engine/files/paths.h"
#include "imagelist/imagelistmodel.h"
#include "ui/formstyle.h"
#include "ui/pictureview.h"
#include "ui/placement.h"
#include "ui_Preview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace kestrova {

QImage ToQImage(const Image24& image)
{
    if (image.width() < 1 || image.height() < 1)
        return {};
    // Image24 keeps blue, green, red: Qt's BGR888 exactly.
    return QImage(image.row(0), image.width(), image.height(), qsizetype(image.stride()), QImage::Format_BGR888).copy();
}

PreviewWindow::PreviewWindow(QWidget* mainWindow) : ToolWindow(mainWindow), ui_(std::make_unique<Ui::TFormPreview>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FormPreview"));
    // A tool window the user sizes, beside the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyWindowColour(this);
    // The program's flat buttons do not show a checked state of their own.
    // Under a style sheet palette() is the desktop's, which may be dark: the
    // buttons' own fixed colours keep the text readable.
    setStyleSheet(QStringLiteral("QToolButton:checked { background-color: %1; }")
                      .arg(FixedPalette().color(QPalette::Mid).name()));
    // The caption keeps the height of the longer of its two texts, so that
    // the picture stays in place when "Original" flips between them.
    ui_->InfoLabel->installEventFilter(this);
    connect(ui_->OriginalButton, &QToolButton::toggled, this, [this] { ShowChosenPicture(); });
    connect(ui_->FitButton, &QToolButton::toggled, this, [this](bool fitted) { ui_->Picture->setFitted(fitted); });
}

PreviewWindow::~PreviewWindow() = default;

const QImage& PreviewWindow::shownImage() const { return ui_->Picture->image(); }

void PreviewWindow::showPicture(const PreviewShown& shown)
{
    result_ = ToQImage(shown.pictures.result);
    original_ = ToQImage(shown.pictures.original);
    info_ = tr("%1: %2 x %3 pixels, quality %4, %5 (%L6 bytes)")
                .arg(shown.name)
                .arg(result_.width())
                .arg(result_.height())
                .arg(shown.quality)
                .arg(KbLabelRoundedDown(shown.bytes))
                .arg(shown.bytes);
    ShowChosenPicture();
    if (!isVisible()) {
        // Large enough for the picture at 100%, within the screen.
        layout()->activate();
        // The scroll area's viewport is laid out only once shown: its frame stands in.
        const int frame = 2 * ui_->PictureArea->frameWidth();
        const QSize around = size() - ui_->PictureArea->size() + QSize(frame, frame);
        QSize wanted = (result_.size() + around).expandedTo(QSize(480, 360));
        if (const QScreen* screen = this->screen())
            wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
        resize(wanted);
        // Beside the main window, narrowed to the room there rather than over
        // it; where there is too little, over the list, leaving the options and
        // "Calculate" (which the user changes to refresh it) in view.
        if (const QWidget* main = parentWidget())
            PlaceBesideMainWindow(*this, *main, keptInView_, QSize(320, 240));
        ShowInFront(this);
        // Opened on the top left corner; a refresh keeps the part in view.
        ui_->PictureArea->horizontalScrollBar()->setValue(0);
        ui_->PictureArea->verticalScrollBar()->setValue(0);
    }
    emit pictureShown();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Space:
            ui_->OriginalButton->toggle();
            return;
        case Qt::Key_F:
            ui_->FitButton->setChecked(true);
            return;
        case Qt::Key_1:
            ui_->ActualSizeButton->setChecked(true);
            return;
        default:
            break;
        }
    }
    ToolWindow::keyPressEvent(event);
}

void PreviewWindow::showFailure(const QString& text) { ui_->InfoLabel->setText(text); }

QString PreviewWindow::CaptionText(bool original) const
{
    return original
               ? tr("Original: the photo scaled to this size, before JPEG compression") + QStringLiteral(" - ") + info_
               : info_;
}

void PreviewWindow::ShowChosenPicture()
{
    const bool original = ui_->OriginalButton->isChecked();
    // Both pictures have one size: the scroll area keeps showing the same part.
    ui_->Picture->setImage(original ? original_ : result_);
    ui_->InfoLabel->setText(CaptionText(original));
    KeepCaptionHeight();
}

void PreviewWindow::KeepCaptionHeight()
{
    QLabel* caption = ui_->InfoLabel;
    const int width = caption->contentsRect().width();
    if (width <= 0)
        return;
    int height = 0;
    for (const bool original : {false, true})
        height = std::max(
            height, caption->fontMetrics()
                        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, CaptionText(original))
                        .height());
    const QMargins margins = caption->contentsMargins();
    caption->setMinimumHeight(height + margins.top() + margins.bottom());
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->InfoLabel && event->type() == QEvent::Resize)
        KeepCaptionHeight();
    return ToolWindow::eventFilter(watched, event);
}

} // namespace kestrova
