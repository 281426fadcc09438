#pragma once

#include <QString>

namespace kestrova {

// The message boxes the commands show. Each is modal; the window supplies the
// real boxes, tests script the answers.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Title "Error", error icon, the single button "OK".
    virtual void error(const QString& text) = 0;
    // Title "Information", information icon, the single button "OK".
    virtual void information(const QString& text) = 0;
    // Title "Warning", warning icon, buttons "&Yes" (default) and "&No" (Escape
    // and the close box). True when the answer is "&Yes".
    virtual bool warningYesNo(const QString& text) = 0;
};

// The batch's progress bar; its minimum is 0.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    // What the bar says over itself ("3 of 10"); empty for nothing.
    virtual void setStatusText(const QString& /*text*/) {}
};

// A label whose text a command sets (the preview's result).
class TextDisplay {
public:
    virtual ~TextDisplay() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

} // namespace kestrova
