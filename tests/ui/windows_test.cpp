// How the three windows look, stack and answer the keyboard for a user whose
// desktop runs a dark colour scheme, on Qt's offscreen platform: the whole
// program runs under a dark Fusion palette here.
#include "app/startup.h"
#include "support/fixtures.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Bimagefolder.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <map>

using namespace kestrova;
using testkit::ProgramFixture;

namespace {

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    // The frame shades too, as a dark desktop theme sets them.
    dark.setColor(QPalette::Light, QColor(75, 75, 75));
    dark.setColor(QPalette::Midlight, QColor(64, 64, 64));
    dark.setColor(QPalette::Mid, QColor(27, 27, 27));
    dark.setColor(QPalette::Dark, QColor(20, 20, 20));
    dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, text, QColor(127, 127, 127));
    return dark;
}

// Whether the text in `area` of `shot` can be read: beside the colour most of
// the area shows (its background) there are pixels far lighter or darker.
bool Readable(const QImage& shot, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    int contrasting = 0;
    for (const auto& [colour, count] : counts)
        if (std::abs(qGray(colour) - qGray(background)) > 110)
            contrasting += count;
    return contrasting >= 6;
}

// Where a control draws its text.
QRect TextArea(QWidget* control)
{
    if (auto* button = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto* button = qobject_cast<QToolButton*>(control); button && !button->icon().isNull())
        return control->rect().adjusted(button->iconSize().width() + 6, 2, -2, -2); // beside the picture
    return control->rect().adjusted(1, 1, -1, -1);                                  // inside any border
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program_;

    TForm1& form1() { return program_->windows->Form1; }
    TForm2& form2() { return program_->windows->Form2; }
    TForm3& form3() { return program_->windows->Form3; }
    QWidget* window(const QString& name)
    {
        return name == QLatin1String("Form1")     ? static_cast<QWidget*>(&form1())
               : name == QLatin1String("Form2")   ? static_cast<QWidget*>(&form2())
               : name == QLatin1String("Preview") ? static_cast<QWidget*>(&program_->windows->Preview)
                                                  : static_cast<QWidget*>(&form3());
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        PrepareApplication(*qApp);
    }

    void init() { program_ = std::make_unique<ProgramFixture>(); }
    void cleanup() { program_.reset(); }

    // The windows keep their light blue, and what is written on it stays
    // readable under a dark scheme.
    void textOnTheWindowColourIsReadable_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("control");
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label8", "Label9", "Label10",
                                 "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton8", "SpeedButton1",
                                 "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6"})
            QTest::newRow(qPrintable(QStringLiteral("main window ") + name)) << "Form1" << name;
        for (const char* name :
             {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label10", "CheckBox1", "CheckBox2",
              "RadioButton1", "RadioButton10", "SpeedButton1", "OutputFolderLabel", "SaveIntoFolderCheckBox",
              "ChooseFolderButton", "FailureLabel", "StopOnFailureButton", "GoOnAfterFailureButton"})
            QTest::newRow(qPrintable(QStringLiteral("advanced options ") + name)) << "Form2" << name;
        for (const char* name : {"Label1", "Label2", "Button1", "Button2"})
            QTest::newRow(qPrintable(QStringLiteral("folder browser ") + name)) << "Form3" << name;
        // "100%" starts pressed.
        for (const char* name : {"OriginalButton", "ActualSizeButton", "FitButton"})
            QTest::newRow(qPrintable(QStringLiteral("preview ") + name)) << "Preview" << name;
    }

    void textOnTheWindowColourIsReadable()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, control);
        QWidget* shown = window(windowName);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->palette().color(QPalette::Window), QColor(204, 224, 247));
        auto* widget = shown->findChild<QWidget*>(control);
        QVERIFY(widget);
        // A control on a page of options is seen once its page's tab is clicked.
        for (QWidget* page = widget; page; page = page->parentWidget())
            if (auto* pages =
                    qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr)) {
                const QRect tab = pages->tabBar()->tabRect(pages->indexOf(page));
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, tab.center());
                break;
            }
        QVERIFY(widget->isVisible());
        // The window's own grab: a control's grab leaves out the background it stands on.
        const QImage shot = shown->grab(QRect(widget->mapTo(shown, QPoint()), widget->size())).toImage();
        QVERIFY2(Readable(shot, TextArea(widget) & shot.rect()), qPrintable(control));
    }

    // The list's white rows and tinted stripes both show their text.
    void listRowsAreReadable()
    {
        // Names that run past the middle of their column.
        form1().AddImages({program_->writeJpeg("a_photograph_of_the_first_day.jpg"),
                           program_->writeJpeg("a_photograph_of_the_second_day.jpg")});
        form1().imageList().selectRow(-1);
        QTreeView* view = form1().ui().ListView1;
        const QImage shot = view->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRect cell = view->visualRect(form1().imageList().index(row, column));
                // The name column's text starts after its tick box and picture.
                const QRect text = column == 0 ? cell.adjusted(cell.width() / 2, 0, 0, 0) : cell;
                QVERIFY2(Readable(shot, text & shot.rect()),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
            }
        }
        QCOMPARE(shot.pixelColor(view->viewport()->width() - 3,
                                 view->visualRect(form1().imageList().index(0, 0)).center().y()),
                 QColor(Qt::white));
    }

    // The file that stopped a batch is selected, and its row still shows
    // that it failed: the selection colour does not hide the mark.
    void theFailedRowShowsItsMarkWhenSelected()
    {
        QStringList paths;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            paths << program_->writeJpeg(name, 13, 11);
        form1().AddImages(paths);
        testkit::WriteBytes(program_->desktop.file("b.jpg"), {'n', 'o', 'p', 'e'});
        form1().commands().setJobs(1); // the third file never starts
        QTest::mouseClick(form1().ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !form1().commands().isBusy(); }));
        QCOMPARE(program_->errors.size(), 1);
        // "a.jpg", written, has left the list: "b.jpg" is the first row.
        QCOMPARE(form1().imageList().selectedRow(), 0);

        QTreeView* view = form1().ui().ListView1;
        const QImage shot = view->viewport()->grab().toImage();
        const auto redIn = [&](int row) {
            const QRect cell = view->visualRect(form1().imageList().index(row, 0)) & shot.rect();
            int red = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor colour = shot.pixelColor(x, y);
                    red += colour.red() > 170 && colour.green() < 90 && colour.blue() < 90;
                }
            return red;
        };
        QVERIFY2(redIn(0) >= 6, "the selected failed row shows no red mark");
        QCOMPARE(redIn(1), 0); // never started: no mark
    }

    // Space ticks or unticks the selected row, whichever of its cells was clicked.
    void spaceTicksTheSelectedRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("name") << 0;
        QTest::newRow("dimensions") << 1;
        QTest::newRow("file size") << 2;
    }

    void spaceTicksTheSelectedRow()
    {
        QFETCH(int, column);
        form1().AddImages({program_->writeJpeg("a.jpg"), program_->writeJpeg("b.jpg")});
        form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form1()));
        QTreeView* view = form1().ui().ListView1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(form1().imageList().index(1, column)).center() + QPoint(8, 0));
        QCOMPARE(form1().imageList().selectedRow(), 1);
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(!form1().imageList().row(1).ticked);
        QVERIFY(form1().imageList().row(0).ticked);
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(form1().imageList().row(1).ticked);
    }

    // Each flat button that has the focus shows it.
    void aFlatButtonWithTheFocusShowsIt_data()
    {
        QTest::addColumn<QString>("button");
        for (const char* name : {"SpeedButton6", "SpeedButton5", "SpeedButton1", "SpeedButton3", "SpeedButton4"})
            QTest::newRow(name) << name;
    }

    void aFlatButtonWithTheFocusShowsIt()
    {
        QFETCH(QString, button);
        form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form1()));
        auto* flat = form1().findChild<QToolButton*>(button);
        const QImage unfocused = flat->grab().toImage();
        for (int step = 0; step < 30 && QApplication::focusWidget() != flat; ++step)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form1(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), flat);
        QVERIFY(flat->grab().toImage() != unfocused);
        QTest::keyClick(flat, Qt::Key_Tab);
        QVERIFY(!flat->hasFocus());
        QCOMPARE(flat->grab().toImage(), unfocused);
    }

    // The tool windows stay above the main window, and the button that shows
    // one that is already open brings it back to the front.
    void aToolWindowComesBackToTheFront_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("button");
        QTest::newRow("advanced options") << "Form2"
                                          << "SpeedButton6";
        QTest::newRow("folder browser") << "Form3"
                                        << "SpeedButton4";
    }

    void aToolWindowComesBackToTheFront()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, button);
        QWidget* tool = window(windowName);
        auto* showing = form1().findChild<QToolButton*>(button);
        form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form1()));
        QTest::mouseClick(showing, Qt::LeftButton);
        QVERIFY(tool->isVisible());
        QVERIFY(tool->windowHandle());
        QCOMPARE(tool->windowHandle()->transientParent(), form1().windowHandle());
        // Of the windows with a parent, X11 window managers keep only dialogs
        // and tool windows above it.
        QVERIFY(tool->windowType() == Qt::Dialog || tool->windowType() == Qt::Tool);
        QTRY_COMPARE(QApplication::activeWindow(), tool);

        form1().activateWindow(); // the user clicks the main window
        QTRY_COMPARE(QApplication::activeWindow(), &form1());
        QTest::mouseClick(showing, Qt::LeftButton);
        QTRY_COMPARE(QApplication::activeWindow(), tool);
    }
};

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
