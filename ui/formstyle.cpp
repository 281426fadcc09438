#include "formstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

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
    // The menu follows the desktop's colours; the buttons stand on the windows'
    // fixed colours, which a style sheet's palette() would not give them.
    const QPalette fixed = FixedPalette();
    const auto colour = [&](QPalette::ColorRole role) { return fixed.color(role).name(); };
    return QStringLiteral(
               "QMenu { background-color: palette(button); border: 1px solid palette(mid); }"
               "QMenu::item { padding: 3px 18px 3px 4px; color: palette(window-text); background: transparent; }"
               "QMenu::item:selected { background-color: palette(highlight); border: 1px solid palette(highlight);"
               "  color: palette(window-text); }"
               "QMenu::item:disabled { color: palette(mid); }"
               "QMenu::icon { padding-left: 4px; width: 16px; }"
               "QMenu::separator { height: 1px; background: palette(mid); margin: 2px 2px 2px 28px; }"
               "QToolButton { border: 1px solid %1; background-color: %2; padding: 1px 2px; }"
               "QToolButton:hover { border-color: %3; }"
               "QToolButton:pressed { background-color: %4; }"
               "QToolButton[autoRaise=\"true\"] { border-color: transparent; background: transparent; }"
               "QToolButton[autoRaise=\"true\"]:hover { border-color: %3; background-color: %2; }"
               "#Bevel5 { border: none; border-left: 1px solid %1; }"
               // "Add from folder" needs all but the side padding to fit its frame.
               "#SpeedButton3, #SpeedButton4 { padding: 1px 1px; }"
               "#Form3 QPushButton { border: 1px solid %1; background-color: %2; padding: 2px 4px; }"
               "#Form3 QPushButton:hover { border-color: %3; }"
               "#Form3 QPushButton:focus { border-color: %5; }"
               "#Form3 QPushButton:pressed { background-color: %4; }")
        .arg(colour(QPalette::Mid), colour(QPalette::Button), colour(QPalette::Highlight), colour(QPalette::Midlight),
             colour(QPalette::Shadow));
}

QPalette FixedPalette()
{
    struct RoleColours {
        QPalette::ColorRole role;
        QColor enabled; // active and inactive windows alike
        QColor disabled;
    };
    const QColor disabledText(190, 190, 190);
    const RoleColours colours[] = {
        {QPalette::Window, QColor(239, 239, 239), QColor(239, 239, 239)},
        {QPalette::WindowText, Qt::black, disabledText},
        {QPalette::Base, Qt::white, QColor(239, 239, 239)},
        {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
        {QPalette::Text, Qt::black, disabledText},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
        {QPalette::Button, QColor(239, 239, 239), QColor(239, 239, 239)},
        {QPalette::ButtonText, Qt::black, disabledText},
        {QPalette::BrightText, Qt::white, Qt::white},
        {QPalette::Light, Qt::white, Qt::white},
        {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
        {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
        {QPalette::Dark, QColor(159, 159, 159), disabledText},
        {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
        {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
        {QPalette::HighlightedText, Qt::white, Qt::white},
        {QPalette::Link, Qt::blue, Qt::blue},
        {QPalette::LinkVisited, Qt::magenta, Qt::magenta},
        {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
        {QPalette::ToolTipText, Qt::black, Qt::black},
    };
    QPalette palette;
    for (const RoleColours& colour : colours) {
        palette.setColor(QPalette::Active, colour.role, colour.enabled);
        palette.setColor(QPalette::Inactive, colour.role, colour.enabled);
        palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
    }
    return palette;
}

void ApplyWindowColour(QWidget* window)
{
    // The window colour and the list's stripes are fixed: text that followed
    // a dark scheme would turn light on them. Each control is given the fixed
    // colours itself, as under a style sheet a control takes the
    // application's colours, not its window's.
    const QPalette fixed = FixedPalette();
    for (QWidget* control : window->findChildren<QWidget*>())
        control->setPalette(fixed);
    QPalette own = fixed;
    own.setColor(QPalette::Window, kWindowColour);
    window->setPalette(own);
    window->setAutoFillBackground(true);
    // A field the user cannot type in shows so, on the window colour.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (field->isReadOnly()) {
            QPalette readOnly = field->palette();
            readOnly.setColor(QPalette::Base, kWindowColour);
            field->setPalette(readOnly);
        }
    // Pages of options stand on the window colour too, not on the desktop's.
    for (QTabWidget* pages : window->findChildren<QTabWidget*>())
        for (int index = 0; index < pages->count(); ++index) {
            pages->widget(index)->setPalette(own);
            pages->widget(index)->setAutoFillBackground(true);
        }
}

namespace {

// Paints the focus mark over what the control's style drew, which for the
// program's flat buttons and its slider is nothing.
class FocusMark final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !control->hasFocus())
            return false;
        static_cast<QObject*>(control)->event(event); // the control paints itself first
        QPainter painter(control);
        painter.setPen(QPen(control->palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(control->rect().adjusted(2, 2, -3, -3));
        return true;
    }
};

} // namespace

void MarkFocusedControls(QWidget* window)
{
    auto* mark = new FocusMark(window);
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->focusPolicy() & Qt::TabFocus)
            button->installEventFilter(mark);
    for (QSlider* slider : window->findChildren<QSlider*>())
        if (slider->focusPolicy() & Qt::TabFocus)
            slider->installEventFilter(mark);
}

void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void DisconnectControls(QWidget* window)
{
    for (QObject* control : window->findChildren<QObject*>())
        control->disconnect(window);
}

namespace {

// The right edge a control may grow to: its panel's width (two pixels short of
// the line of a panel that is a frame), or for a control placed on the window,
// two pixels short of the bevel that frames it, so that its own border never
// meets the frame's line.
int RightLimit(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (!parent->isWindow()) {
        // Inside a frame, clear of its line as on the window.
        const auto* frame = qobject_cast<QFrame*>(parent);
        return frame && frame->frameShape() == QFrame::Box ? parent->width() - 3 : parent->width();
    }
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
