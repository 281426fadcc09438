#pragma once

#include "commands/commandhooks.h"

class QLabel;
class QProgressBar;
class QWidget;

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

namespace kestrova {

// The least time between two showings of a batch's count on the progress bar.
constexpr int kProgressInterval = 50; // milliseconds

// One modal box with a single "OK", or with "&Yes" and "&No" when `yesNo`.
// Returns whether "OK" or "&Yes" was pressed.
bool ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, bool yesNo);

// The commands' message boxes as real modal boxes: "OK" or else "&Yes" is the
// default button, "&No" answers Escape and the close box.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent) : parent_(parent) {}
    void error(const QString& text) override;
    void information(const QString& text) override;
    bool warningYesNo(const QString& text) override;

private:
    QWidget* parent_;
};

// Passes every box on to `target`, except that once the program is closing a
// notice ("Information") is no longer shown and waited on.
class NoticesUntilClosing final : public MessageBoxes {
public:
    explicit NoticesUntilClosing(MessageBoxes* target) : target_(target) {}
    void setTarget(MessageBoxes* target) { target_ = target; }
    void setClosing() { closing_ = true; }

    void error(const QString& text) override { target_->error(text); }
    void information(const QString& text) override
    {
        if (!closing_)
            target_->information(text);
    }
    bool warningYesNo(const QString& text) override { return target_->warningYesNo(text); }

private:
    MessageBoxes* target_;
    bool closing_ = false;
};

// The progress bar. While files end faster than a person reads, it shows the
// latest count at most every kProgressInterval, not every change, so a batch of
// small files does not spend its time repainting; going back to 0 and clearing
// the text show at once.
class ProgressBarDisplay final : public ProgressDisplay {
public:
    explicit ProgressBarDisplay(QProgressBar* bar);
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setStatusText(const QString& text) override;

private:
    void Changed(bool atOnce);
    void Show();

    QProgressBar* bar_;
    int maximum_;
    int value_;
    QString text_;
    QTimer pending_;
    QElapsedTimer lastShown_;
};

// A label that shows one line where the form placed it, and grows about its
// centre, down and sideways, for a text of several lines.
class LabelDisplay final : public TextDisplay {
public:
    explicit LabelDisplay(QLabel* label);
    QString text() const override;
    void setText(const QString& text) override;

private:
    QLabel* label_;
    QRect placed_;
};

} // namespace kestrova
