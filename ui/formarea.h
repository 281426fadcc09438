#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollArea;
class QWidget;

namespace kestrova {

// A form's controls at the places the form gives them, in a scroll area that
// fills the window. A window smaller than the form (a small screen, a large
// scale) scrolls to every control; a larger one gives its room to the controls
// anchored to its right or bottom edge, as in the form's design.
class FormArea final : public QObject {
    Q_OBJECT

public:
    // Takes the controls of `form` into the area; the form's size now is the
    // one their places were made for, and the window's starting size.
    explicit FormArea(QWidget& form);

    // `control` keeps its distance to each of `edges` of the window: anchored
    // to two opposite edges it grows with the window, to one it moves.
    void anchor(QWidget* control, Qt::Edges edges);

    // The size the window takes for `wanted` within `room`: no larger than
    // the room, and wider by a scroll bar where it is too low for the form.
    QSize sizeWithin(const QSize& wanted, const QSize& room) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowEdges();

    struct Anchored {
        QWidget* control;
        Qt::Edges edges;
        QRect placed; // where the form puts it, in a window of the form's size
    };

    QSize designed_;
    QScrollArea* scrollArea_;
    QWidget* content_;
    std::vector<Anchored> anchored_;
};

} // namespace kestrova
