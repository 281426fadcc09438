#pragma once

#include <QAbstractSpinBox>

namespace kestrova {

// A whole-number field with arrows that keeps its text exactly as typed:
// "9999" stays "9999" while the user types, and the text is corrected to the
// nearest limit only when the field loses the focus or an arrow is used. Keys
// other than digits, '+', '-', the decimal separator and editing keys are
// dropped with a beep. The text is read as the option model reads the custom
// size, so text that is no number counts as the minimum.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int singleStep() const { return singleStep_; }
    void setMinimum(int minimum) { minimum_ = minimum; }
    void setMaximum(int maximum) { maximum_ = maximum; }
    void setSingleStep(int step) { singleStep_ = step; }

    // The text's number within the limits.
    int value() const;
    void setValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // Every change of the text, typed or set.
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Bounded(int value) const;
    // The text as a number, without the limits.
    int TextValue() const;

    int minimum_ = 0;
    int maximum_ = 99;
    int singleStep_ = 1;
};

} // namespace kestrova
