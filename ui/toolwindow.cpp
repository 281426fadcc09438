/*
 * A plain Escape goes through close(), whose close event is refused and answered by hiding.
 */
#include "toolwindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace kestrova {

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // Refusing the event makes close() return false, even though the window disappears.
    event->ignore();
    hide();
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kestrova
