#include "formstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QScreen>

namespace kestrova {

void ApplyProgramFont(QApplication& application)
{
    QFont font;
    // Arial-metric faces come closest to the widths the layout was made for.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    application.setFont(font);
}

QString FlatStyleSheet()
{
    return QStringLiteral(
        "QMenu { background-color: palette(button); border: 1px solid palette(mid); }"
        "QMenu::item { padding: 3px 18px 3px 4px; color: palette(window-text); background: transparent; }"
        "QMenu::item:selected { background-color: palette(highlight); border: 1px solid palette(highlight);"
        "  color: palette(window-text); }"
        "QMenu::item:disabled { color: palette(mid); }"
        "QMenu::icon { padding-left: 4px; width: 16px; }"
        "QMenu::separator { height: 1px; background: palette(mid); margin: 2px 2px 2px 28px; }"
        "QToolButton { border: 1px solid palette(mid); background-color: palette(button); padding: 1px 2px; }"
        "QToolButton:hover { border-color: palette(highlight); }"
        "QToolButton:pressed { background-color: palette(midlight); }"
        "QToolButton[autoRaise=\"true\"] { border-color: transparent; background: transparent; }"
        "QToolButton[autoRaise=\"true\"]:hover { border-color: palette(highlight); background-color: palette(button); }"
        "#Bevel5 { border: none; border-left: 1px solid palette(mid); }"
        // "Add from folder" needs all but the side padding to fit its frame.
        "#SpeedButton3, #SpeedButton4 { padding: 1px 1px; }"
        "#Form3 QPushButton { border: 1px solid palette(mid); background-color: palette(button); padding: 2px 4px; }"
        "#Form3 QPushButton:hover { border-color: palette(highlight); }"
        "#Form3 QPushButton:focus { border-color: palette(shadow); }"
        "#Form3 QPushButton:pressed { background-color: palette(midlight); }");
}

void ApplyWindowColour(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void DisconnectControls(QWidget* window)
{
    for (QObject* control : window->findChildren<QObject*>())
        control->disconnect(window);
}

namespace {

// The right edge a control may grow to: its panel's width, or for a control
// placed on the window, two pixels short of the bevel that frames it, so that
// its own border never meets the frame's line.
int RightLimit(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (!parent->isWindow())
        return parent->width();
    const QPoint corner = control->geometry().topLeft();
    int limit = parent->width();
    for (QFrame* sibling : parent->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling->frameShape() != QFrame::Box)
            continue; // separators and labels are no frames
        const QRect frame = sibling->geometry();
        if (frame.contains(corner) || (corner.x() >= frame.left() && corner.x() < frame.right() &&
                                       corner.y() < frame.top() && corner.y() + control->height() > frame.top()))
            limit = std::min(limit, frame.right() - 3);
    }
    return limit;
}

} // namespace

void FitTextWidths(QWidget* form)
{
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        if (!(qobject_cast<QAbstractButton*>(control) || (label && !label->wordWrap())))
            continue;
        control->ensurePolished(); // the style sheet's padding counts too
        const int needed = control->sizeHint().width();
        if (needed <= control->width())
            continue;
        const int room = RightLimit(control) - control->x();
        if (room > control->width())
            control->resize(std::min(needed, room), control->height());
    }
}

} // namespace kestrova
