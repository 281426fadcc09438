#pragma once

#include <QFileDialog>

class QLabel;

namespace kestrova {

// The open-picture dialog: JPEG files only, several at once, resizable, with a
// preview of the highlighted picture beside the file list.
class OpenPictureDialog : public QFileDialog {
public:
    explicit OpenPictureDialog(QWidget* parent = nullptr);

    // The one filter the dialog offers.
    static const QString& FilterName();

private:
    void ShowPreview(const QString& path);
    QLabel* preview_;
};

} // namespace kestrova
