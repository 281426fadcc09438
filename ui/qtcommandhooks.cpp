/*
 * Shows what the commands report in message boxes, on a progress bar and in a label. The boxes all
 * go through ShowMessageBox, which blocks until the user answers. The progress setters store their
 * value and call Changed, which either draws at once or leaves it to a single-shot timer; both
 * ways end in Show, which writes all the stored values together.
 */
#include "qtcommandhooks.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace kestrova {

bool ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, bool yesNo)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* accept = box.addButton(yesNo ? QCoreApplication::translate("kestrova::QtMessageBoxes", "&Yes")
                                              : QCoreApplication::translate("kestrova::QtMessageBoxes", "OK"),
                                        QMessageBox::YesRole);
    box.setDefaultButton(accept);
    // Escape and the close box count as a click on the escape button, so they return false where
    // there is a "&No" but true where "OK" stands alone.
    if (yesNo)
        box.setEscapeButton(
            box.addButton(QCoreApplication::translate("kestrova::QtMessageBoxes", "&No"), QMessageBox::NoRole));
    else
        box.setEscapeButton(accept);
    box.exec();
    return box.clickedButton() == accept;
}

void QtMessageBoxes::error(const QString& text)
{
    ShowMessageBox(parent_, QMessageBox::Critical, QCoreApplication::translate("kestrova::QtMessageBoxes", "Error"),
                   text, false);
}

void QtMessageBoxes::information(const QString& text)
{
    ShowMessageBox(parent_, QMessageBox::Information,
                   QCoreApplication::translate("kestrova::QtMessageBoxes", "Information"), text, false);
}

bool QtMessageBoxes::warningYesNo(const QString& text)
{
    return ShowMessageBox(parent_, QMessageBox::Warning,
                          QCoreApplication::translate("kestrova::QtMessageBoxes", "Warning"), text, true);
}

// Starts from the bar's own values, because the first Show writes all three even when only one has
// been set.
ProgressBarDisplay::ProgressBarDisplay(QProgressBar* bar)
    : bar_(bar), maximum_(bar->maximum()), value_(bar->value()), text_(bar->toolTip())
{
    pending_.setSingleShot(true);
    QObject::connect(&pending_, &QTimer::timeout, bar_, [this] { Show(); });
}

void ProgressBarDisplay::setMaximum(int maximum)
{
    maximum_ = maximum;
    Changed(false);
}

void ProgressBarDisplay::setValue(int value)
{
    value_ = value;
    Changed(value == 0);
}

void ProgressBarDisplay::setStatusText(const QString& text)
{
    text_ = text;
    Changed(text.isEmpty());
}

void ProgressBarDisplay::Changed(bool atOnce)
{
    // Before the first showing the interval counts as over. Later, a change 20 ms after a showing
    // starts a 30 ms timer; another at 35 ms finds it running and only stores its value, which the
    // timer then shows.
    const qint64 since = lastShown_.isValid() ? lastShown_.elapsed() : kProgressInterval;
    if (atOnce || since >= kProgressInterval) {
        pending_.stop();
        Show();
    } else if (!pending_.isActive()) {
        pending_.start(int(kProgressInterval - since));
    }
}

void ProgressBarDisplay::Show()
{
    // The maximum goes first: QProgressBar ignores a value outside its range, so a 50 would be
    // lost while the maximum was still 10.
    bar_->setMaximum(maximum_);
    bar_->setValue(value_);
    // The bar is as thin as the form made it: the count shows on it, and in
    // full on hover.
    bar_->setFormat(text_);
    bar_->setTextVisible(!text_.isEmpty());
    bar_->setToolTip(text_);
    lastShown_.restart();
}
LabelDisplay::LabelDisplay(QLabel* label) : label_(label), placed_(label->geometry()) {}

QString LabelDisplay::text() const { return label_->text(); }

void LabelDisplay::setText(const QString& text)
{
    label_->setText(text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2) {
        label_->setGeometry(placed_);
        return;
    }
    const QFontMetrics metrics(label_->font());
    int width = placed_.width();
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line) + 4);
    const int height = std::max(placed_.height(), int(lines.size()) * metrics.lineSpacing());
    // The top stays and the sides spread: a label at x 50, 100 wide, has its centre at 99, so a
    // width of 160 puts it at x 19.
    label_->setGeometry(placed_.center().x() - width / 2, placed_.top(), width, height);
}

} // namespace kestrova
