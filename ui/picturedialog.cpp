/*
 * Builds a file dialog whose constructor adds a preview label and connects currentChanged to
 * ShowPreview, which decodes each newly highlighted file on the spot, in the same thread, scaled
 * to the label.
 */
#include "picturedialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

namespace kestrova {

namespace {

constexpr int kPreviewSide = 160;
} // namespace

const QString& OpenPictureDialog::FilterName()
{
    static const QString name =
        QCoreApplication::translate("kestrova::OpenPictureDialog", "All (%1)")
            .arg(QStringLiteral("*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.hif;*.avif"));
    return name;
}

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : QFileDialog(parent), preview_(new QLabel(this))
{
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    // Qt's own dialog, not the desktop's: only it can take the preview pane.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setSizeGripEnabled(true);
    // Qt separates patterns with blanks; the combo box shows the filter's usual name.
    setNameFilter(QCoreApplication::translate("kestrova::OpenPictureDialog", "All (%1)")
                      .arg(QStringLiteral("*.jpg *.jpeg *.png *.webp *.tif *.tiff *.heic *.heif *.hif *.avif")));
    // This has to follow setNameFilter, which fills the combo box and would put the
    // blank-separated patterns back. The box is found by the object name Qt gives it; without a
    // match Qt's text stays.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        types->setItemText(0, FilterName());

    preview_->setObjectName(QStringLiteral("PicturePreview"));
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::ShowPreview);
}

void OpenPictureDialog::ShowPreview(const QString& path)
{
    preview_->clear();
    // A folder or an empty path leaves the pane blank.
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // This is the stored size, before the orientation is applied. As the box is square, a turned
    // picture fits too: 4000 x 3000 is read at 156 x 117 and may end as 117 x 156.
    QSize size = reader.size();
    if (size.isValid()) {
        size.scale(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    const QImage image = reader.read();
    if (!image.isNull())
        preview_->setPixmap(QPixmap::fromImage(image));
}

} // namespace kestrova
