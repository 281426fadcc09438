#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace kestrova {

// The light blue of the program's windows.
inline const QColor kWindowColour(204, 224, 247);

// The program's font: "MS Sans Serif" where installed, otherwise a sans-serif
// face at the same 11-pixel height.
void ApplyProgramFont(QApplication& application);

// The flat look of menus and buttons.
QString FlatStyleSheet();

// The controls' own colours, whatever the desktop's colour scheme: the light
// faces and dark text that go with the window colour (Qt's light default
// colours, so that a default desktop sees no change).
QPalette FixedPalette();

// Paints `window` in the window colour and its controls in the fixed colours.
void ApplyWindowColour(QWidget* window);

// Draws a dotted focus mark inside each flat button and slider of `window`
// that takes the keyboard focus, while it has it.
void MarkFocusedControls(QWidget* window);

// Shows a window, or brings it to the front and gives it the keyboard when it
// is already shown.
void ShowInFront(QWidget* window);

// Cuts every control's signals off from `window`. A window's controls are
// destroyed after its own destructor has run (a field that loses the focus then
// still corrects its text): none of their signals may reach it by then.
void DisconnectControls(QWidget* window);

// Linux sans faces run wider than the one the positions were made for. Widens
// each label, button and box whose text would be clipped, keeping its left and
// top, and only as far as the frame it sits in (its panel or bevel) allows.
void FitTextWidths(QWidget* form);

} // namespace kestrova
