// What the main window's tests share: the program's windows with the
// commands' boxes written down, files named "...held.jpg" that wait on
// their worker, a clock that stands still, and the ways a person drives the
// window (the option buttons, "Add from folder", the advanced options).
#pragma once

#include "app/startup.h"
#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/held_resize.h"
#include "support/recorded_screen.h"
#include "ui/advanced.h"
#include "ui/errorreport.h"
#include "ui/foldertreemodel.h"
#include "ui/picturedialog.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace kestrova;
using testkit::CheckPlaced;
using testkit::ProgramFixture;
using testkit::Q;
using testkit::RecordedErrors;
using testkit::RecordedScreen;
namespace fs = std::filesystem;

namespace kestrova::testkit {

class MainWindowFixture {
protected:
    std::unique_ptr<ProgramFixture> program_;
    RecordedScreen screen_; // the commands' message boxes
    std::unique_ptr<testkit::TempDir> configHome_;
    // Files named "...held.jpg" wait on their worker until released.
    std::unique_ptr<testkit::HeldResize> held_;

    TForm1& form() { return program_->windows->Form1; }
    Ui::TForm1& ui() { return form().ui(); }
    QString writeJpeg(const std::string& name, int width, int height)
    {
        return program_->writeJpeg(name, width, height);
    }
    // The option buttons of each group, in the order of the model's choices.
    inline static const QStringList kSizeButtons = {"RadioButton8", "RadioButton9", "RadioButton10", "RadioButton12"};
    inline static const QStringList kQualityButtons = {"RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6",
                                                       "RadioButton7"};
    inline static const QStringList kOutputButtons = {"RadioButton1", "RadioButton2"};
    static int groupOf(const QString& button)
    {
        return kSizeButtons.contains(button) ? 0 : kQualityButtons.contains(button) ? 1 : 2;
    }
    // The option buttons drawn selected: the size group's, the quality group's,
    // then the output mode's.
    QStringList checkedOptionButtons()
    {
        QStringList checked;
        for (const QStringList* group : {&kSizeButtons, &kQualityButtons, &kOutputButtons})
            for (const QString& name : *group)
                if (form().findChild<QRadioButton*>(name)->isChecked())
                    checked << name;
        return checked;
    }
    // Clicks an option button on its round mark, where a person aims (the
    // middle of a wide button can lie beyond its text, where clicks do nothing).
    void clickOption(const QString& name) { ClickRoundMark(form().findChild<QRadioButton*>(name)); }
    QStringList rowNames() const { return program_->rowNames(); }
    // Lets the window's events run until the batch or preview has ended.
    bool commandEnded()
    {
        return QTest::qWaitFor([this] { return !form().commands().isBusy(); });
    }
    // The log holds the completion box alone, saying `written` images were
    // written (the clock stands still in these tests).
    bool completedBoxShown(int written)
    {
        const std::string start = "information: Resize operation completed\n\n" + std::to_string(written) +
                                  " images were written in under 1 s: ";
        if (screen_.log.size() == 1 && screen_.log.front().rfind(start, 0) == 0)
            return true;
        qWarning("%s", screen_.log.empty() ? "no box" : screen_.log.front().c_str());
        return false;
    }
    bool holding(int count)
    {
        return QTest::qWaitFor([&] { return held_->waiting() == count; });
    }
    // "Add from folder" as a person does it: the button, a click on the folder
    // (one on the desktop) in the browser's tree, then "Ok".
    [[nodiscard]] bool addFromFolder(const QString& name)
    {
        TForm3& browser = program_->windows->Form3;
        browser.FillTree(); // the tree as made at start-up, with the folders the test has made since
        QTest::mouseClick(ui().SpeedButton4, Qt::LeftButton);
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&browser), "the folder browser did not show");
        auto* view = browser.findChild<QTreeView*>(QStringLiteral("ShellTreeView1"));
        FolderTreeModel& tree = browser.treeModel();
        const QModelIndex desktop = tree.index(0, 0);
        view->expand(desktop);
        if (tree.canFetchMore(desktop))
            tree.fetchMore(desktop);
        const QModelIndexList found =
            tree.match(tree.index(0, 0, desktop), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
        KESTROVA_VERIFY(!found.isEmpty(), qPrintable(name));
        view->scrollTo(found.front());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
        KESTROVA_COMPARE(view->currentIndex(), found.front());
        QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        return true;
    }
    // Shows the advanced options on `page`, its tab clicked as a person does.
    [[nodiscard]] bool openAdvancedPage(QWidget* page) { return OpenAdvancedPage(*program_->windows, page); }
    // In the advanced options, as a person does it: a click on the window's
    // button, on "Save into folder" (the folder dialog answering `folder`),
    // and on "Skip it and go on" when `goOn`.
    [[nodiscard]] bool chooseInAdvancedOptions(const std::optional<QString>& folder, bool goOn)
    {
        TForm2& advanced = program_->windows->Form2;
        advanced.setFolderChooser([folder](const QString&) { return folder; });
        // Both choices are on the page "Saving".
        KESTROVA_VERIFY(openAdvancedPage(advanced.ui().SavingPage), "the page did not show");
        if (folder) {
            ClickMark(advanced.ui().SaveIntoFolderCheckBox);
            KESTROVA_VERIFY(advanced.ui().SaveIntoFolderCheckBox->isChecked(), "the folder was not taken");
        }
        ClickMark(goOn ? advanced.ui().GoOnAfterFailureButton : advanced.ui().StopOnFailureButton);
        QTest::mouseClick(advanced.ui().SpeedButton1, Qt::LeftButton);
        KESTROVA_VERIFY(!advanced.isVisible(), "the advanced options did not close");
        return true;
    }
    // The names in the folder `folder` of the test's desktop, sorted.
    std::vector<std::string> namesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(program_->desktop.file(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    QString writeJpegIn(const std::string& folder, const std::string& name)
    {
        fs::create_directories(program_->desktop.file(folder));
        return writeJpeg(folder + "/" + name, 60, 40);
    }
    QVariant rowLook(int row, int role) { return form().imageList().index(row, 0).data(role); }
    bool rowIsBold(int row) { return rowLook(row, Qt::FontRole).value<QFont>().bold(); }
    QColor rowColour(int row) { return rowLook(row, Qt::ForegroundRole).value<QColor>(); }
    std::vector<std::string> startedNames()
    {
        std::vector<std::string> names;
        for (const std::string& path : held_->started())
            names.push_back(fs::path(path).filename().string());
        return names;
    }

    void prepareApplication()
    {
        // Whatever Qt would keep for the user lands here, where a test can see it.
        configHome_ = std::make_unique<testkit::TempDir>();
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome_->path().string()));
        PrepareApplication(*qApp);
    }

    void startProgram()
    {
        program_ = std::make_unique<ProgramFixture>();
        screen_ = RecordedScreen();
        form().setMessageBoxes(screen_);
        held_ = std::make_unique<testkit::HeldResize>(std::vector<std::string>{"held.jpg"});
        form().commands().setResizeFile([held = held_.get()](const ResizeJob& job) { return (*held)(job); });
        form().commands().setClock([] { return std::chrono::steady_clock::time_point(); });
    }

    void endProgram()
    {
        held_->release(); // a held file must not keep the window from closing
        program_.reset();
    }

    // Sixty rows, more than the list shows; the row `held` is named to be held.
    void addSixtyRows(int held, const std::string& holdingName)
    {
        QStringList paths;
        for (int row = 0; row < 60; ++row)
            paths << writeJpeg(row == held ? holdingName : "r" + std::to_string(row) + ".jpg", 31, 23);
        QVERIFY(form().AddImages(paths));
    }
    // Whether the list shows all of `row`.
    bool rowShown(int row)
    {
        QTreeView* view = ui().ListView1;
        return view->viewport()->rect().contains(view->visualRect(form().imageList().index(row, 0)));
    }
};

} // namespace kestrova::testkit
