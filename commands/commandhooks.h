#pragma once

#include "engine/preview.h"

#include <QString>

#include <cstdint>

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

// What the preview window shows of one preview file.
struct PreviewShown {
    PreviewPictures pictures;
    QString name; // the source's file name
    int quality = 0;
    std::uint64_t bytes = 0; // the preview file's size
};

// The preview window: the picture a preview wrote, beside its original.
class PreviewDisplay {
public:
    virtual ~PreviewDisplay() = default;
    // Whether the window is open: then option changes and another selected row refresh it.
    virtual bool isOpen() const = 0;
    // Opens the window, or brings it up, showing `shown`.
    virtual void showPicture(const PreviewShown& shown) = 0;
    // Says why the picture could not be made; the window keeps its last picture.
    virtual void showFailure(const QString& text) = 0;
};

} // namespace kestrova
