// What the window tests share: an error report that writes the messages down,
// the three windows made as at start-up with the folder tree in a temporary
// folder, and the check of where a form places its controls.
#pragma once

#include "app/startup.h"
#include "support/fixtures.h"
#include "ui/errorreport.h"
#include "ui_Advanced.h"
#include "ui_Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>

#include <initializer_list>
#include <memory>

// QVERIFY and QCOMPARE end only the function they are in: inside a helper,
// a failure would return from the helper and the test would go on. Helpers use
// these instead, which record the failure and return false; the test checks
// the helper's result with QVERIFY.
#define KESTROVA_VERIFY(condition, description)                                                                        \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(condition), #condition, description, __FILE__, __LINE__))                \
            return false;                                                                                              \
    } while (false)
#define KESTROVA_COMPARE(actual, expected)                                                                             \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                                \
            return false;                                                                                              \
    } while (false)

namespace kestrova::testkit {

class RecordedErrors final : public ErrorReport {
public:
    explicit RecordedErrors(QStringList& messages) : messages_(messages) {}
    void Show(const ErrorMessage& message) override { messages_ << MessageLines(message); }

private:
    QStringList& messages_;
};

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// What the three windows look like in a test: made at start-up order, the main
// window shown, errors written down, the folder tree rooted in a temporary folder.
class ProgramFixture {
public:
    testkit::TempDir desktop;
    QStringList errors;
    std::unique_ptr<ProgramWindows> windows;

    ProgramFixture()
    {
        windows = std::make_unique<ProgramWindows>(false, Q(desktop.path().string()));
        windows->Form1.setErrorReport(std::make_unique<RecordedErrors>(errors));
        windows->Form1.show();
    }

    QString writeJpeg(const std::string& name, int width = 24, int height = 16)
    {
        testkit::WriteBytes(desktop.file(name), testkit::EncodeFixture({width, height}));
        return Q(desktop.file(name));
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < windows->Form1.imageList().count(); ++row)
            names << Q(windows->Form1.imageList().row(row).name);
        return names;
    }
};

// Drops `urls` on `window` as a file manager does: the drag enters, and where
// the window accepts it, the drop follows. Returns whether it was accepted.
[[nodiscard]] inline bool DropOn(QWidget& window, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(400, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return true;
}

// Clicks a tick box or radio button at its left, on its mark, where a person
// aims (the middle of a wide button can lie beyond its text, where clicks do nothing).
inline void ClickMark(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Clicks a radio button on its round mark, where the style draws it.
inline void ClickRoundMark(QRadioButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center());
}

// Opens the advanced options by their button on the main window, where they
// are not open yet, and `page` of them by a click on the page's tab.
[[nodiscard]] inline bool OpenAdvancedPage(ProgramWindows& windows, QWidget* page)
{
    TForm2& advanced = windows.Form2;
    if (!advanced.isVisible())
        QTest::mouseClick(windows.Form1.ui().SpeedButton6, Qt::LeftButton);
    KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&advanced), "the advanced options did not show");
    QTabBar* tabs = advanced.ui().OptionPages->tabBar();
    const int index = advanced.ui().OptionPages->indexOf(page);
    KESTROVA_VERIFY(index >= 0, "no such page");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    KESTROVA_VERIFY(page->isVisible(), qPrintable(page->objectName()));
    return true;
}

// A control as the form places it.
struct PlacedControl {
    const char* name;
    const char* text; // nullptr where the text changes with the machine
    QRect position;
};

// Checks each control's place and text: the height and left/top as placed, the
// width at least as placed (labels and buttons widen where their text needs
// it), and no one-line text clipped. Returns false at the first mismatch.
[[nodiscard]] inline bool CheckPlaced(QWidget* form, std::initializer_list<PlacedControl> controls)
{
    for (const PlacedControl& placed : controls) {
        auto* control = form->findChild<QWidget*>(placed.name);
        KESTROVA_VERIFY(control, placed.name);
        KESTROVA_COMPARE(control->pos(), placed.position.topLeft());
        KESTROVA_COMPARE(control->height(), placed.position.height());
        KESTROVA_VERIFY(control->width() >= placed.position.width(), placed.name);
        QString shown;
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        if (label)
            shown = label->text();
        else if (button)
            shown = button->text();
        else if (const auto* edit = qobject_cast<QLineEdit*>(control))
            shown = edit->text();
        if (placed.text)
            KESTROVA_COMPARE(shown, QString::fromUtf8(placed.text));
        if ((label && !label->wordWrap()) || button)
            KESTROVA_VERIFY(control->sizeHint().width() <= control->width(), placed.name);
    }
    return true;
}

} // namespace kestrova::testkit
