#include "qtcommandhooks.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace kestrova {

bool ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, bool yesNo)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* accept = box.addButton(yesNo ? QStringLiteral("&Yes") : QStringLiteral("OK"), QMessageBox::YesRole);
    box.setDefaultButton(accept);
    if (yesNo)
        box.setEscapeButton(box.addButton(QStringLiteral("&No"), QMessageBox::NoRole));
    else
        box.setEscapeButton(accept);
    box.exec();
    return box.clickedButton() == accept;
}

void QtMessageBoxes::error(const QString& text)
{
    ShowMessageBox(parent_, QMessageBox::Critical, QStringLiteral("Error"), text, false);
}

void QtMessageBoxes::information(const QString& text)
{
    ShowMessageBox(parent_, QMessageBox::Information, QStringLiteral("Information"), text, false);
}

bool QtMessageBoxes::warningYesNo(const QString& text)
{
    return ShowMessageBox(parent_, QMessageBox::Warning, QStringLiteral("Warning"), text, true);
}

void ProgressBarDisplay::setMaximum(int maximum) { bar_->setMaximum(maximum); }
void ProgressBarDisplay::setValue(int value) { bar_->setValue(value); }
QString LabelDisplay::text() const { return label_->text(); }
void LabelDisplay::setText(const QString& text) { label_->setText(text); }

} // namespace kestrova
