// The folder browser window driven as a user would, on Qt's offscreen platform.
#include "ui/foldertreemodel.h"
#include "ui/program_fixture.h"
#include "ui_Bimagefolder.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <filesystem>

using namespace kestrova;
using testkit::CheckPlaced;
using testkit::ProgramFixture;
using testkit::Q;
namespace fs = std::filesystem;

// Drives the folder browser, Form3, through its own widgets and keys, against real folders on
// disk, and checks what reaches the tree, Edit1, the image list in Form1 and the reported errors.
// A test normally makes its folders first and then calls FillTree, because the tree does not
// notice later changes on disk by itself. entryOf walks from the desktop entry down to a folder by
// name; select and renameInPlace build on it. The helpers that return bool report their own
// failure, but only a QVERIFY around the call ends the test.
class FolderBrowserTest : public QObject {
    Q_OBJECT

private:
    // Owns the windows, the desktop folder and the collected errors of one test. The accessors
    // below dereference it, so they may be used only between init() and cleanup().
    std::unique_ptr<ProgramFixture> program_;

    TForm1& form1() { return program_->windows->Form1; }
    TForm3& form3() { return program_->windows->Form3; }
    Ui::TForm3& ui() { return form3().ui(); }
    FolderTreeModel& tree() { return form3().treeModel(); }
    QString desktopPath() const { return Q(program_->desktop.path().string()); }
    QString desktopName() const { return QFileInfo(desktopPath()).fileName(); }

    // The tree entry of a folder inside the desktop, read as the user expands to it.
    QModelIndex entryOf(const QString& relative)
    {
        // Row 0 at the top level is the desktop itself, so "album/old" is looked up as album under
        // that row, then old under album.
        QModelIndex at = tree().index(0, 0);
        for (const QString& name : relative.split(QLatin1Char('/'))) {
            // Expanding is a lasting side effect: every folder above the wanted one stays open,
            // which gives the entry a place on screen for visualRect(). The wanted folder itself
            // is not expanded.
            ui().ShellTreeView1->expand(at);
            // A hidden view reads a folder at its next layout; read it now.
            if (tree().canFetchMore(at))
                tree().fetchMore(at);
            // The search starts at the first row and stops at one hit. Under the desktop the home
            // folder comes first, so a test folder must not share the home folder's name, or home
            // would be found instead.
            const QModelIndexList found = tree().match(tree().index(0, 0, at), Qt::DisplayRole, name, 1,
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A missing folder gives an invalid index rather than a failure, so tests can also use
            // entryOf to assert that a folder is gone.
            if (found.isEmpty())
                return {};
            at = found.front();
        }
        return at;
    }
    [[nodiscard]] bool select(const QString& relative)
    {
        const QModelIndex entry = entryOf(relative);
        KESTROVA_VERIFY(entry.isValid(), qPrintable(relative));
        // Sets the current entry without a mouse, so this works while the window is still hidden.
        ui().ShellTreeView1->setCurrentIndex(entry);
        return true;
    }
    // Creates missing parents too, and accepts a folder that already exists. Only the disk
    // changes; the tree shows the folder after FillTree, a refresh, or a first read of its parent.
    void makeFolder(const std::string& relative) { fs::create_directories(program_->desktop.file(relative)); }
    // Renames through the tree's in-place editor, as F2 and typing do.
    [[nodiscard]] bool renameInPlace(const QString& relative, const QString& name)
    {
        // F2 edits the current entry, so the folder must be selected first. A true result means
        // only that the name was typed and confirmed; whether the rename was accepted is for the
        // caller to check, as the refused renames do.
        KESTROVA_VERIFY(select(relative), qPrintable(relative));
        QTreeView* view = ui().ShellTreeView1;
        form3().show();
        form3().activateWindow();
        // Keyboard focus takes effect only in an active window, and activation arrives through the
        // event loop, so it has to be waited for.
        KESTROVA_VERIFY(QTest::qWaitForWindowActive(&form3()), "the window did not become active");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        // Item views create their editors as children of the viewport, not of the view.
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        KESTROVA_VERIFY(editor, "F2 opened no editor");
        // With all the text selected, the first key replaces the old name instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over on a queued call, and the rename
        // follows on another one.
        for (int round = 0; round < 2; ++round)
            QCoreApplication::processEvents();
        return true;
    }
    // "Add from folder" clicked in the active main window.
    [[nodiscard]] bool showFromTheMainWindow()
    {
        form1().activateWindow();
        KESTROVA_VERIFY(QTest::qWaitForWindowActive(&form1()), "the main window did not become active");
        QTest::mouseClick(form1().ui().SpeedButton4, Qt::LeftButton);
        // Returning before the activation has happened would let the caller's key presses run
        // while the main window still has the focus.
        KESTROVA_VERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form3(); }),
                        "the folder browser did not become active");
        return true;
    }
    void openContextMenuAt(const QModelIndex& entry)
    {
        QTreeView* view = ui().ShellTreeView1;
        const QPoint at = view->visualRect(entry).center();
        // The event is built by hand because a right click simulated by QtTest sends mouse events
        // only. It carries the position twice, in viewport and in screen coordinates. The menu is
        // still open when this returns, so the caller closes it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    }

private slots:
    // Runs once, before init() builds the first window, so that every window is created in an
    // application already prepared.
    void initTestCase() { PrepareApplication(*qApp); }
    // QtTest calls this before each test function and before each data row, so no folder,
    // selection or error carries over.
    void init() { program_ = std::make_unique<ProgramFixture>(); }
    // Runs after a failed test as well. Without the reset, init() would build the next fixture
    // while the old windows still existed.
    void cleanup() { program_.reset(); }

    void startsHiddenWithTheDesktopSelected()
    {
        QVERIFY(!form3().isVisible());
        QCOMPARE(form3().windowTitle(), QStringLiteral("Browse for image folder"));
        QCOMPARE(form3().size(), QSize(322, 360));
        // A window of fixed size has equal minimum and maximum sizes; a difference means the user
        // can resize it.
        QVERIFY(form3().minimumSize() != form3().maximumSize());
        QVERIFY(form3().windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form3().palette().color(QPalette::Window), QColor(204, 224, 247));
        QCOMPARE(ui().ShellTreeView1->indentation(), 19);
        QVERIFY(!ui().ShellTreeView1->rootIsDecorated());
        // With both flags off, Qt's default button handling gives Enter to neither button. What
        // Enter does here is checked in enterPressesOk.
        for (QPushButton* button : {ui().Button1, ui().Button2})
            QVERIFY(!button->autoDefault() && !button->isDefault());

        QCOMPARE(tree().rowCount(), 1);
        const QModelIndex top = tree().index(0, 0);
        QCOMPARE(top.data().toString(), desktopName());
        QVERIFY(ui().ShellTreeView1->isExpanded(top));
        QCOMPARE(ui().ShellTreeView1->currentIndex(), top);
        QCOMPARE(form3().SelectedFolder(), desktopPath());
        QCOMPARE(ui().Edit1->text(), desktopName());
    }

    void everyControlIsInPlace()
    {
        // Positions are x, y, width and height at the starting size of 322 by 360. The tree and
        // Edit1 share a right edge: 24 + 281 and 112 + 193 both give 305.
        const std::initializer_list<testkit::PlacedControl> controls = {
            {"Label1", "Select folder that contains images", {8, 8, 159, 13}},
            {"ShellTreeView1", "", {24, 32, 281, 257}},
            {"Label2", "Selected folder:", {25, 304, 74, 13}},
            {"Edit1", nullptr, {112, 301, 193, 21}}, // the desktop's name
            {"Button1", "Ok", {152, 329, 75, 25}},
            {"Button2", "Cancel", {232, 329, 75, 25}},
        };
        QVERIFY(CheckPlaced(&form3(), controls));
    }

    void controlsFollowTheEdgesTheyAreAnchoredTo()
    {
        form3().show();
        // The window is shown first because Qt holds back resize events for a hidden widget. The
        // tree grows both ways (281 to 381, 257 to 297), Edit1 widens from 193 to 293 and moves
        // down from 301 to 341, and the buttons move by 100 and 40 without growing.
        form3().resize(form3().width() + 100, form3().height() + 40);
        QCOMPARE(ui().Label1->pos(), QPoint(8, 8));
        QCOMPARE(ui().ShellTreeView1->geometry(), QRect(24, 32, 381, 297));
        QCOMPARE(ui().Label2->pos(), QPoint(25, 344));
        QCOMPARE(ui().Edit1->geometry(), QRect(112, 341, 293, 21));
        QCOMPARE(ui().Button1->pos(), QPoint(252, 369));
        QCOMPARE(ui().Button2->pos(), QPoint(332, 369));
    }

    void desktopHoldsHomeRootAndItsVisibleFolders()
    {
        makeFolder("beta/inner");
        makeFolder("Alpha");
        makeFolder(".hidden");
        program_->writeJpeg("photo.jpg");
        form3().FillTree();

        const QModelIndex top = tree().index(0, 0);
        // Only folders with folders inside offer to expand, before they are read.
        QVERIFY(tree().hasChildren(tree().index(3, 0, top)));
        // Home and root take rows 0 and 1, so row 2 is Alpha, which is empty, and row 3 is beta,
        // which holds inner. The hidden folder and the photo get no row.
        QVERIFY(!tree().hasChildren(tree().index(2, 0, top)));
        QStringList names;
        QStringList paths;
        for (int row = 0; row < tree().rowCount(top); ++row) {
            names << tree().index(row, 0, top).data().toString();
            paths << tree().PathOf(tree().index(row, 0, top));
        }
        QCOMPARE(paths, (QStringList{QDir::homePath(), QStringLiteral("/"), desktopPath() + "/Alpha",
                                     desktopPath() + "/beta"}));
        // Home is shown by the last part of its path, like any folder. The root has no last part,
        // so its name is the path "/".
        QCOMPARE(names, (QStringList{QFileInfo(QDir::homePath()).fileName(), "/", "Alpha", "beta"}));
        QCOMPARE(entryOf("beta/inner").data(FolderTreeModel::PathRole).toString(), desktopPath() + "/beta/inner");
    }

    void choosingAFolderShowsItsShortName()
    {
        makeFolder("holiday/day one");
        form3().FillTree();
        form3().show();
        QTreeView* view = ui().ShellTreeView1;
        view->expand(entryOf("holiday"));
        const QModelIndex entry = entryOf("holiday/day one");
        // The click goes to the viewport because that is the widget that receives an item view's
        // mouse events, and visualRect() is in its coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
        QCOMPARE(view->currentIndex(), entry);
        QCOMPARE(ui().Edit1->text(), QStringLiteral("day one"));
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/holiday/day one");
    }

    void okAddsTheFolderJpgFilesAndHides()
    {
        // A folder whose name ends in .jpg must not be taken for an image. Of the files written
        // below, only b.jpg and A.JPG should be listed: the others have another extension, are
        // hidden, or lie in another folder.
        makeFolder("album/inner.jpg");
        makeFolder("other");
        for (const char* name : {"album/b.jpg", "album/A.JPG", "album/c.jpeg", "album/.hidden.jpg", "other/x.jpg"})
            program_->writeJpeg(name);
        testkit::WriteBytes(program_->desktop.file("album/notes.txt"), {'h', 'i'});
        form3().FillTree();
        form1().ui().SpeedButton4->click();
        QVERIFY(form3().isVisible());
        QVERIFY(select("album"));
        // What stands in the edit box plays no part.
        ui().Edit1->clear();
        // Edit1 is read-only, so clear() empties it but the typed path does not go in. Ok
        // therefore runs with an empty box and must still take the folder from the tree.
        QTest::keyClicks(ui().Edit1, program_->desktop.file("other").c_str());

        ui().Button1->click();
        QCOMPARE(program_->rowNames(), (QStringList{"A.JPG", "b.jpg"}));
        QVERIFY(!form3().isVisible());

        // The same folder again adds nothing twice.
        form1().ui().Addimagesfromfolder1->trigger();
        // The window was hidden, not rebuilt, so album is still selected when Ok runs the second
        // time.
        ui().Button1->click();
        QCOMPARE(program_->rowNames(), (QStringList{"A.JPG", "b.jpg"}));
        QVERIFY(program_->errors.isEmpty());
    }

    void okWithoutASelectionOnlyHides()
    {
        // Lies in the desktop folder, the starting selection, so it would be listed if Ok fell
        // back to that folder.
        program_->writeJpeg("top.jpg");
        form3().show();
        // clearSelection() leaves the current entry where it was, so Ok has to go by the selection
        // and not by the current entry.
        ui().ShellTreeView1->selectionModel()->clearSelection();
        ui().Button1->click();
        QVERIFY(!form3().isVisible());
        QCOMPARE(form1().imageList().count(), 0);
        QVERIFY(program_->errors.isEmpty());
    }

    void cancelHidesAndAddsNothing()
    {
        // The desktop is selected from the start, so Ok would add this file; an empty list shows
        // that Cancel did not act as Ok.
        program_->writeJpeg("top.jpg");
        form3().show();
        const WId native = form3().winId();
        ui().Button2->click();
        QVERIFY(!form3().isVisible());
        QCOMPARE(form1().imageList().count(), 0);
        form3().show();
        // The close box hides the window, declining the close that would
        // destroy its native window: each show reuses the one native window.
        QVERIFY(!form3().close());
        QVERIFY(!form3().isVisible());
        form3().show();
        QCOMPARE(form3().winId(), native);
        form3().hide();
        QCOMPARE(ui().Edit1->text(), desktopName()); // kept between showings
    }

    // Every file that can be read is added; the others are named, with why,
    // in one report, and the window stays.
    void failingFilesAreReportedTogetherAndTheWindowStays()
    {
        // Good and bad files alternate, so c.jpg and e.jpg are listed only if the work goes on
        // after each failure.
        makeFolder("mixed");
        program_->writeJpeg("mixed/a.jpg");
        testkit::WriteBytes(program_->desktop.file("mixed/b.jpg"), {0x89, 'P', 'N', 'G'});
        program_->writeJpeg("mixed/c.jpg");
        testkit::WriteBytes(program_->desktop.file("mixed/d.jpg"), {'n', 'o', 't'});
        program_->writeJpeg("mixed/e.jpg");
        form3().FillTree();
        form3().show();
        QVERIFY(select("mixed"));
        QTest::mouseClick(ui().Button1, Qt::LeftButton);
        QCOMPARE(program_->rowNames(), (QStringList{"a.jpg", "c.jpg", "e.jpg"}));
        // Both failures share a single entry in the error list. The reason quotes the first two
        // bytes of the file: 'P' is 0x50, and "no" is 0x6e 0x6f.
        QCOMPARE(program_->errors,
                 QStringList{"2 files of \"" + Q(program_->desktop.file("mixed")) + "\" could not be added\n" +
                             "b.jpg: JPEG error #53 (Not a JPEG file: starts with 0x89 0x50)\n" +
                             "d.jpg: JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)"});
        QVERIFY(form3().isVisible());
    }

    void renameInPlaceRenamesTheFolderOnDisk()
    {
        makeFolder("old/child");
        form3().FillTree();
        // Expanding reads child while its parent is still called old, so the path checked at the
        // end must follow the new name and not one remembered from the first read.
        ui().ShellTreeView1->expand(entryOf("old"));
        QVERIFY(renameInPlace("old", "new"));

        QVERIFY(program_->errors.isEmpty());
        QVERIFY(fs::is_directory(program_->desktop.file("new/child")));
        QVERIFY(!fs::exists(program_->desktop.file("old")));
        QVERIFY(!entryOf("old").isValid());
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/new");
        QCOMPARE(ui().Edit1->text(), QStringLiteral("new"));
        QCOMPARE(tree().PathOf(entryOf("new/child")), desktopPath() + "/new/child");
    }

    void refusedRenameIsReportedAndChangesNothing_data()
    {
        // QtTest runs the test of the same name once per row, with init() and cleanup() around
        // each, so every refused name meets untouched folders.
        QTest::addColumn<QString>("name");
        QTest::newRow("folder that exists") << "taken";
        QTest::newRow("separator would move it") << "taken/moved";
        QTest::newRow("parent") << "..";
    }

    void refusedRenameIsReportedAndChangesNothing()
    {
        QFETCH(QString, name);
        makeFolder("mine");
        makeFolder("taken/full");
        form3().FillTree();
        QVERIFY(renameInPlace("mine", name));

        // The typing itself succeeded, so the refusal shows only here, as one error that repeats
        // the name as it was typed.
        QCOMPARE(program_->errors, QStringList{"Rename to " + name + " failed"});
        QVERIFY(fs::is_directory(program_->desktop.file("mine")));
        QVERIFY(fs::is_directory(program_->desktop.file("taken/full")));
        // This folder would exist if the separator had been accepted, since taken is there to
        // receive it.
        QVERIFY(!fs::exists(program_->desktop.file("taken/moved")));
        QVERIFY(entryOf("mine").isValid());
        QCOMPARE(ui().Edit1->text(), QStringLiteral("mine"));
        QVERIFY(form3().isVisible());
    }

    // Only F2 or the menu's "Rename" start a rename: a slow second click on the
    // selected folder, then typing, leaves the folder as it was.
    void aSecondClickOnTheSelectedFolderDoesNotRename()
    {
        makeFolder("holidays");
        form3().FillTree();
        form3().show();
        form3().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form3()));
        QTreeView* view = ui().ShellTreeView1;
        const QPoint at = view->visualRect(entryOf("holidays")).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/holidays");
        // The view starts an edit on a click only when its triggers say so
        // (after its own delay): F2, the edit key, is the only one.
        const QAbstractItemView::EditTriggers clickTriggers =
            QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed;
        QVERIFY(!(view->editTriggers() & clickTriggers));
        QVERIFY(view->editTriggers() & QAbstractItemView::EditKeyPressed);
        // The delay passes before the click, which puts it beyond the double click interval: it
        // counts as a second single click on a folder already selected.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at,
                          QApplication::doubleClickInterval() + 100);
        QVERIFY(!view->viewport()->findChild<QLineEdit*>());
        // Had an editor opened after all, these keys would have renamed the folder to "x".
        QTest::keyClicks(view, "x");
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(fs::is_directory(program_->desktop.file("holidays")));
        QVERIFY(program_->errors.isEmpty());
    }

    // F5 and the menu's "Refresh" read the selected folder's sub-folders again.
    void refreshShowsNewFoldersAndKeepsTheSelection()
    {
        makeFolder("album/old");
        form3().FillTree();
        form3().show();
        form3().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form3()));
        QVERIFY(select("album"));
        QTreeView* view = ui().ShellTreeView1;
        // Reads album's sub-folders now, so the changes made on disk below leave the tree out of
        // date until a refresh.
        view->expand(entryOf("album"));
        makeFolder("album/new");
        fs::remove(program_->desktop.file("album/old"));
        QVERIFY(entryOf("album/old").isValid()); // not watched: still shown

        view->setFocus();
        QTest::keyClick(view, Qt::Key_F5);
        QVERIFY(entryOf("album/new").isValid());
        QVERIFY(!entryOf("album/old").isValid());
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/album");
        QVERIFY(view->isExpanded(entryOf("album")));

        makeFolder("album/newer");
        openContextMenuAt(entryOf("album"));
        // Refresh is the third entry, after "Rename" and "Open in file manager". The text check
        // below catches a changed menu order before the wrong action is triggered.
        QAction* refresh = form3().popupMenu()->actions().at(2);
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        refresh->trigger();
        // trigger() runs the action without closing the menu, and an open popup would go on taking
        // the input.
        form3().popupMenu()->close();
        QVERIFY(entryOf("album/newer").isValid());
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/album");

        // A selected folder that has gone is refreshed from the one it was in.
        QVERIFY(select("album/newer"));
        fs::remove(program_->desktop.file("album/newer"));
        QTest::keyClick(view, Qt::Key_F5);
        QVERIFY(!entryOf("album/newer").isValid());
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/album");
        QVERIFY(program_->errors.isEmpty());
    }

    // F5 reads the whole tree again: a new folder beside the expanded ones
    // shows at once, and what was expanded and selected stays so.
    void refreshReadsTheWholeTreeAgain()
    {
        makeFolder("album/inner");
        makeFolder("other/deep");
        form3().FillTree();
        form3().show();
        form3().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form3()));
        QTreeView* view = ui().ShellTreeView1;
        // Selecting other/deep first leaves other expanded after the selection has moved on to
        // album/inner, so F5 has an open folder outside the selected branch to keep.
        QVERIFY(select("other/deep"));
        QVERIFY(select("album/inner"));
        QVERIFY(view->isExpanded(entryOf("other")));
        // The three new folders test different places: beside the open folders, inside an open one
        // that is not selected, and inside the selected one, which is closed.
        makeFolder("beside");
        makeFolder("other/later");
        makeFolder("album/inner/below");

        view->setFocus();
        QTest::keyClick(view, Qt::Key_F5);
        // Unlike entryOf, this neither expands nor fetches, so it lists just what the refresh
        // itself has loaded.
        const auto shown = [&](const QModelIndex& parent) {
            QStringList names;
            for (int row = 0; row < tree().rowCount(parent); ++row)
                names << tree().index(row, 0, parent).data().toString();
            return names;
        };
        // Taken after F5, because a plain QModelIndex must not be kept across a change of the
        // model.
        const QModelIndex top = tree().index(0, 0);
        QVERIFY(shown(top).contains("beside"));
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/album/inner");
        QCOMPARE(ui().Edit1->text(), QStringLiteral("inner"));
        for (const QModelIndex& entry : tree().match(tree().index(0, 0, top), Qt::DisplayRole, "other", 1,
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive)) {
            QVERIFY(view->isExpanded(entry));
            QCOMPARE(shown(entry), (QStringList{"deep", "later"}));
        }
        QVERIFY(view->isExpanded(view->currentIndex().parent()));
        QVERIFY(tree().hasChildren(view->currentIndex())); // "below" is known, not yet read
        QVERIFY(program_->errors.isEmpty());
    }

    // Enter is "Ok" wherever the focus is, but on "Cancel" it cancels.
    void enterPressesOk()
    {
        makeFolder("album");
        program_->writeJpeg("album/one.jpg");
        form3().FillTree();
        QVERIFY(showFromTheMainWindow());
        QTreeView* view = ui().ShellTreeView1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(entryOf("album")).center());
        QCOMPARE(form3().SelectedFolder(), desktopPath() + "/album");
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(program_->rowNames(), QStringList{"one.jpg"});
        QVERIFY(!form3().isVisible());

        // A new photo in the folder shows that Ok ran again (the one listed
        // already is not added twice).
        program_->writeJpeg("album/two.jpg");
        QVERIFY(showFromTheMainWindow());
        ui().Edit1->setFocus(Qt::MouseFocusReason);
        // The keypad's Enter is a different key code from Return, so it needs its own check.
        QTest::keyClick(ui().Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(program_->rowNames(), (QStringList{"one.jpg", "two.jpg"}));
        QVERIFY(!form3().isVisible());

        program_->writeJpeg("album/three.jpg");
        QVERIFY(showFromTheMainWindow());
        view->setFocus(Qt::MouseFocusReason);
        // Each Tab goes to whichever widget has the focus by then; from the tree, the third one
        // lands on Cancel.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().Button2);
        QTest::keyClick(ui().Button2, Qt::Key_Return);
        QVERIFY(!form3().isVisible());
        // three.jpg was waiting in the selected folder, so Ok would have made this 3.
        QCOMPARE(program_->rowNames().size(), 2);
    }

    // "Selected folder" shows the tree's choice and takes no typing, which
    // would have no effect.
    void theSelectedFolderTakesNoTyping()
    {
        makeFolder("album");
        form3().FillTree();
        QVERIFY(showFromTheMainWindow());
        QTest::mouseClick(ui().Edit1, Qt::LeftButton);
        // Puts the caret at the end, where the typed text would be added to the name and Backspace
        // would remove a character if the box took either.
        QTest::keyClick(ui().Edit1, Qt::Key_End);
        QTest::keyClicks(ui().Edit1, "/album");
        QTest::keyClick(ui().Edit1, Qt::Key_Backspace);
        QCOMPARE(ui().Edit1->text(), desktopName());
        QVERIFY(ui().Edit1->isReadOnly());
    }

    void escapeClosesTheWindowButCancelsAnEditFirst()
    {
        makeFolder("keep");
        form3().FillTree();
        form3().show();
        form3().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form3()));
        QVERIFY(select("keep"));
        QTreeView* view = ui().ShellTreeView1;
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "other");
        QTest::keyClick(editor, Qt::Key_Escape);
        // Lets queued calls run, so that a rename started by mistake would happen before the
        // checks below.
        QCoreApplication::processEvents();
        QVERIFY(form3().isVisible());
        QVERIFY(fs::is_directory(program_->desktop.file("keep")));
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!form3().isVisible());
        QCOMPARE(program_->rowNames(), QStringList());
    }

    void rightClickSelectsAndOffersRenameAndOpen()
    {
        makeFolder("pictures");
        form3().FillTree();
        form3().show();
        QUrl opened;
        // Records the address instead of starting a file manager. The lambda refers to the local
        // variable, so the opener must not be called once this test has returned.
        form3().setFolderOpener([&](const QUrl& folder) { opened = folder; });

        openContextMenuAt(entryOf("pictures"));
        // No left click came before this, so the context menu event alone has to move the
        // selection.
        QCOMPARE(ui().Edit1->text(), QStringLiteral("pictures"));
        QMenu* menu = form3().popupMenu();
        QVERIFY(menu->isVisible());
        QStringList items;
        // Marking disabled items in the text lets one comparison check the names, their order and
        // that all three are enabled.
        for (QAction* action : menu->actions())
            items << action->text() + (action->isEnabled() ? "" : " (off)");
        QCOMPARE(items, (QStringList{"Rename", "Open in file manager", "Refresh"}));
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(opened, QUrl::fromLocalFile(desktopPath() + "/pictures"));

        // The places the desktop holds are not renamed.
        const QModelIndex root = tree().index(1, 0, tree().index(0, 0));
        QCOMPARE(tree().PathOf(root), QStringLiteral("/"));
        openContextMenuAt(root);
        QCOMPARE(ui().Edit1->text(), QStringLiteral("/"));
        // The menu pointer was fetched before this second opening, so the window must reuse one
        // menu and set the state of "Rename" anew for each folder.
        QVERIFY(!menu->actions().at(0)->isEnabled());
        menu->close();
    }
};

// Supplies main() and the QApplication that initTestCase prepares. The .moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(FolderBrowserTest)
#include "bimagefolder_test.moc"
