#include "placement.h"

#include "ui/formarea.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kestrova {

namespace {

// Between a window and the one it opens beside.
constexpr int kGap = 8;

// The frame the window manager puts around `window`: its own once it has been
// shown, before that the one around `shown` (a window that is on screen).
QMargins FrameAround(const QWidget& window, const QWidget* shown)
{
    for (const QWidget* framed : {&window, shown}) {
        if (!framed)
            continue;
        const QRect frame = framed->frameGeometry();
        const QRect inner = framed->geometry();
        if (frame != inner)
            return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
    }
    return {};
}

QSize Grown(const QSize& size, const QMargins& frame)
{
    return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// The frame `window` takes within `room`, for its inside `wanted`.
QSize FrameWithin(const QWidget& window, const QSize& wanted, const QMargins& frame, const QRect& room)
{
    const QSize inside = room.size() - Grown(QSize(), frame);
    const auto* area = window.findChild<const FormArea*>(QString(), Qt::FindDirectChildrenOnly);
    return Grown(area ? area->sizeWithin(wanted, inside) : wanted.boundedTo(inside), frame);
}

// Moves and sizes `window` so that its frame covers `frame`.
void SetFrameGeometry(QWidget& window, const QRect& frame, const QMargins& margins)
{
    window.resize(frame.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
    window.move(frame.topLeft());
}

} // namespace

bool CanPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

QRect PlaceBeside(const BesidePlacement& placement)
{
    const QRect& main = placement.main;
    const QRect& room = placement.room;
    const QSize size = placement.wanted.boundedTo(room.size());
    const int rightRoom = room.right() - (main.right() + kGap);
    const int leftRoom = (main.left() - kGap) - room.left();

    int width = size.width();
    int x = 0;
    if (width <= rightRoom) {
        x = main.right() + 1 + kGap;
    } else if (width <= leftRoom) {
        x = main.left() - kGap - width;
    } else if (std::max(rightRoom, leftRoom) >= placement.least.width()) {
        width = std::max(rightRoom, leftRoom);
        x = rightRoom >= leftRoom ? main.right() + 1 + kGap : room.left();
    } else {
        // Over the main window: right of what it keeps in view, narrowed to the
        // room there while that leaves the window its least width.
        const int clear = placement.keptInView.right() + 1 + kGap;
        const int clearRoom = room.right() + 1 - clear;
        if (width > clearRoom && clearRoom >= placement.least.width())
            width = clearRoom;
        x = std::max(room.left(), std::max(clear, room.right() + 1 - width));
        x = std::min(x, room.right() + 1 - width);
    }
    const int height = size.height();
    const int y = std::clamp(main.top(), room.top(), room.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

void PlaceBesideMainWindow(QWidget& window, const QWidget& mainWindow, const QRect& keptInView, QSize least)
{
    if (!CanPlaceWindows()) {
        // Opened on top of the main window, wherever the compositor puts it.
        window.winId();
        mainWindow.window()->winId();
        window.windowHandle()->setTransientParent(mainWindow.window()->windowHandle());
        return;
    }
    // The screen the main window stands on, as the user sees it.
    const QScreen* screen = QGuiApplication::screenAt(mainWindow.frameGeometry().center());
    if (!screen)
        screen = mainWindow.screen();
    if (!screen)
        return;
    const QMargins frame = FrameAround(window, &mainWindow);
    const QRect kept(mainWindow.mapToGlobal(keptInView.topLeft()), keptInView.size());
    const QRect room = screen->availableGeometry();
    const QRect placed = PlaceBeside(
        {mainWindow.frameGeometry(), kept, room, FrameWithin(window, window.size(), frame, room), Grown(least, frame)});
    SetFrameGeometry(window, placed, frame);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameAround(*window, window->parentWidget());
    QRect placed(QPoint(), FrameWithin(*window, window->size(), frame, room));
    placed.moveCenter(room.center());
    SetFrameGeometry(*window, placed, frame);
}

} // namespace kestrova
