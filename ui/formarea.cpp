#include "formarea.h"

#include "ui/formstyle.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kestrova {

FormArea::FormArea(QWidget& form)
    : QObject(&form), designed_(form.size()), scrollArea_(new QScrollArea(&form)), content_(new QWidget)
{
    scrollArea_->setObjectName(QStringLiteral("FormScrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    // The window's own colour shows through.
    scrollArea_->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setAutoFillBackground(false);
    content_->setObjectName(QStringLiteral("FormContent"));
    content_->setMinimumSize(designed_);
    // In the window before the controls move in: within one window they keep
    // their order of keyboard focus.
    scrollArea_->setWidget(content_);
    content_->setAutoFillBackground(false); // which setWidget turns on
    // Under a style sheet a control takes the application's colours, which
    // may be dark: the scroll bars keep the windows' fixed ones.
    for (QWidget* bar : {static_cast<QWidget*>(scrollArea_->horizontalScrollBar()),
                         static_cast<QWidget*>(scrollArea_->verticalScrollBar())})
        bar->setPalette(FixedPalette());
    for (QWidget* control : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != scrollArea_ && !control->isWindow())
            control->setParent(content_);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    form.resize(designed_);
    content_->installEventFilter(this);
}

void FormArea::anchor(QWidget* control, Qt::Edges edges)
{
    anchored_.push_back({control, edges, control->geometry()});
    FollowEdges();
}

bool FormArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        FollowEdges();
    return false;
}

QSize FormArea::sizeWithin(const QSize& wanted, const QSize& room) const
{
    QSize size = wanted.boundedTo(room);
    // Too low for the form but as wide as it, the window would lose width to
    // the vertical scroll bar and scroll sideways too: it widens by the bar.
    const int bar = scrollArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    if (size.height() < designed_.height() && size.width() >= designed_.width())
        size.setWidth(std::min(room.width(), std::max(size.width(), designed_.width() + bar)));
    return size;
}

void FormArea::FollowEdges()
{
    // Laid out, the content is never smaller than the form.
    const int dx = std::max(0, content_->width() - designed_.width());
    const int dy = std::max(0, content_->height() - designed_.height());
    for (const Anchored& anchored : anchored_) {
        QRect at = anchored.placed;
        if (anchored.edges & Qt::RightEdge) {
            if (anchored.edges & Qt::LeftEdge)
                at.setWidth(at.width() + dx);
            else
                at.translate(dx, 0);
        }
        if (anchored.edges & Qt::BottomEdge) {
            if (anchored.edges & Qt::TopEdge)
                at.setHeight(at.height() + dy);
            else
                at.translate(0, dy);
        }
        anchored.control->setGeometry(at);
    }
}

} // namespace kestrova
