#pragma once

#include <QWidget>

namespace kestrova {

// What the advanced options window and the folder browser share: closing only
// hides them, and Escape does what their close button does. They belong to the
// main window: the window manager keeps them above it.
class ToolWindow : public QWidget {
public:
    explicit ToolWindow(QWidget* mainWindow) : QWidget(mainWindow) {}

protected:
    // An accepted close destroys the window's native window, and the next show
    // makes a new one, which some window managers show unpainted. Closing only
    // hides the window, so it keeps its native window.
    void closeEvent(QCloseEvent* event) override;
    // An open in-place editor takes Escape first.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kestrova
