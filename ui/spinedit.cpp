#include "spinedit.h"

#include "options/resizeoptionmodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace kestrova {

namespace {

// Whether a key's text may reach the field: a digit, a sign, the decimal
// separator, or a control character of an editing key (Enter is none).
bool IsAcceptedKeyText(const QString& text)
{
    if (text.isEmpty())
        return true; // arrows, Home, End and the like carry no text
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return false;
    if (!c.isPrint())
        return true; // Backspace, Delete, Ctrl+C and the other editing keys
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           text == QLocale().decimalPoint();
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textChanged);
}

int SpinEdit::Bounded(int value) const { return std::clamp(value, minimum_, std::max(minimum_, maximum_)); }

int SpinEdit::TextValue() const { return CustomSizeFromText(text()); }

int SpinEdit::value() const { return Bounded(TextValue()); }

void SpinEdit::setValue(int value) { lineEdit()->setText(QString::number(Bounded(value))); }

void SpinEdit::stepBy(int steps)
{
    const qint64 stepped = qint64(value()) + qint64(steps) * singleStep_;
    setValue(int(std::clamp<qint64>(stepped, minimum_, maximum_)));
    lineEdit()->selectAll();
}

QValidator::State SpinEdit::validate(QString&, int&) const
{
    // Whatever is in the field stays there until the focus leaves it.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts such as Ctrl+A and Ctrl+V are editing keys too.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && !IsAcceptedKeyText(event->text())) {
        event->accept();
        QApplication::beep();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Only a number outside the limits is replaced; other text is left alone.
    const int typed = TextValue();
    if (typed != Bounded(typed))
        setValue(typed);
    QAbstractSpinBox::focusOutEvent(event);
}

} // namespace kestrova
