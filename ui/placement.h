#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace kestrova {

// Whether the program may choose where its windows open. Wayland places every
// window itself; there a window opens on top of the one it belongs to.
bool CanPlaceWindows();

// Where a window opens beside the main window, all rectangles in screen
// coordinates and including the windows' frames.
struct BesidePlacement {
    QRect main;       // the main window
    QRect keptInView; // the part of the main window that stays uncovered where the screen allows
    QRect room;       // the screen's area free for windows
    QSize wanted;     // the window's size
    QSize least;      // the size below which it is better over the main window than shrunk beside it
};

// To the right of the main window where the window fits there, else to its
// left; else on the side with more room, narrowed to it, when that leaves it
// at least `least` wide; else over the main window, to the right of the part
// kept in view (against the screen's right edge where that is further right),
// as far as the screen allows. Level with the main window's top, and always
// within the screen, shrunk to it where it is larger.
QRect PlaceBeside(const BesidePlacement& placement);

// Opens `window` (not shown yet, or hidden) beside its main window, keeping
// `keptInView` (in the main window's coordinates) uncovered where the screen
// allows, and no larger than the screen. Where the program cannot place
// windows, the window opens on top of the main window, which it belongs to.
void PlaceBesideMainWindow(QWidget& window, const QWidget& mainWindow, const QRect& keptInView, QSize least);

// Sizes a window that is not shown yet to fit its screen's free area, frame
// included, and places it in the middle of it.
void CentreOnScreen(QWidget* window);

} // namespace kestrova
