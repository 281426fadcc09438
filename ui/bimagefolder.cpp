/*
 * Shows a tree of folders starting at the desktop and hands the selected one to the main window's
 * ScanFolder. The tree's selection is the single source for what is chosen: the edit box only
 * mirrors it, and the buttons and menu actions start from the tree as well. The handlers that
 * touch the model, the disk or the main window run inside Guard, which ties them to the main
 * window's error report. Filling the tree afresh drops its state, so a refresh carries the
 * expanded and selected entries across as lists of paths.
 */
#include "bimagefolder.h"

#include "ui/foldertreemodel.h"
#include "ui/formarea.h"
#include "ui/formstyle.h"
#include "ui/placement.h"
#include "ui/unit1.h"
#include "ui_Bimagefolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>

#include <functional>

namespace kestrova {

// Falls back to the home folder when the platform names no desktop or names one that is not an
// existing folder.
QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// An empty `desktop` means the user's own, from DesktopFolder. FillTree comes last, so that the
// selection it makes already reaches ShellTreeView1Change and fills the edit box.
TForm3::TForm3(TForm1& mainWindow, const QString& desktop)
    : ToolWindow(&mainWindow), ui_(std::make_unique<Ui::TForm3>()), mainWindow_(mainWindow),
      desktop_(desktop.isEmpty() ? DesktopFolder() : desktop), model_(new FolderTreeModel(this)),
      openFolder_([](const QUrl& folder) { QDesktopServices::openUrl(folder); })
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Form3"));
    // A dialog-type window: X11 window managers keep only dialogs and tool
    // windows above the window they belong to.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    FitTextWidths(this);

    auto* area = new FormArea(*this);
    const Qt::Edges rightBottom = Qt::RightEdge | Qt::BottomEdge;
    area->anchor(ui_->ShellTreeView1, Qt::LeftEdge | Qt::TopEdge | rightBottom);
    area->anchor(ui_->Label2, Qt::LeftEdge | Qt::BottomEdge);
    area->anchor(ui_->Edit1, Qt::LeftEdge | rightBottom);
    area->anchor(ui_->Button1, rightBottom);
    area->anchor(ui_->Button2, rightBottom);
    // Follows the FormArea, as a control moved under a style sheet would take the application's
    // colours again.
    ApplyWindowColour(this);
    CentreOnScreen(this);

    QTreeView* tree = ui_->ShellTreeView1;
    tree->setModel(model_);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm3::ShellTreeView1Change);
    connect(tree, &QWidget::customContextMenuRequested, this, &TForm3::ShellTreeView1ContextPopup);
    // The rename runs once the editor has closed, so that a refusal is shown on its own.
    connect(model_, &FolderTreeModel::renameRequested, this, &TForm3::RenameFolder, Qt::QueuedConnection);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* rename = PopupMenu1->addAction(tr("Rename"), this, &TForm3::Rename1Click);
    rename->setObjectName(QStringLiteral("Rename1"));
    QAction* open = PopupMenu1->addAction(tr("Open in file manager"), this, &TForm3::Openinfilemanager1Click);
    open->setObjectName(QStringLiteral("Openinfilemanager1"));
    QAction* refresh = PopupMenu1->addAction(tr("Refresh"), this, &TForm3::Refresh1Click);
    refresh->setObjectName(QStringLiteral("Refresh1"));
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh); // F5 works with the menu closed too

    FillTree();
}

TForm3::~TForm3() { DisconnectControls(this); }

// A `return` inside the body leaves only the body, not the handler around it.
template <class Body> void TForm3::Guard(Body&& body)
{
    RunGuarded(mainWindow_.errorReport(), std::forward<Body>(body));
}

// Also called from the advanced options window after the stay-on-top switch. Expansion and
// selection start over at the top entry; Refresh1Click is the one that keeps them.
void TForm3::FillTree()
{
    Guard([this] {
        model_->Fill(desktop_);
        const QModelIndex top = model_->index(0, 0);
        ui_->ShellTreeView1->expand(top);
        ui_->ShellTreeView1->setCurrentIndex(top);
    });
}

// Empty when nothing is selected; callers test for that before using the path.
QString TForm3::SelectedFolder() const
{
    const QModelIndexList selected = ui_->ShellTreeView1->selectionModel()->selectedRows();
    return selected.isEmpty() ? QString() : model_->PathOf(selected.front());
}

void TForm3::ShellTreeView1Change()
{
    Guard([this] {
        const QString folder = SelectedFolder();
        ui_->Edit1->setText(folder.isEmpty() ? QString() : FolderDisplayName(folder));
    });
}

void TForm3::ShellTreeView1ContextPopup(const QPoint& at)
{
    Guard([&] {
        QTreeView* tree = ui_->ShellTreeView1;
        const QModelIndex index = tree->indexAt(at);
        if (!index.isValid())
            return;
        // The menu's actions work on the current entry, so the one under the pointer must become
        // current first.
        tree->setCurrentIndex(index);
        PopupMenu1->findChild<QAction*>(QStringLiteral("Rename1"))->setEnabled(index.flags() & Qt::ItemIsEditable);
        PopupMenu1->popup(tree->viewport()->mapToGlobal(at));
    });
}

void TForm3::Button1Click()
{
    Guard([this] {
        // The tree's choice counts, never what stands in the edit box.
        const QString folder = SelectedFolder();
        // With nothing selected the scan is skipped and the window simply closes.
        if (!folder.isEmpty() && !mainWindow_.ScanFolder(folder))
            return; // a file failed and was reported; the window stays for another try
        close();
    });
}

void TForm3::Button2Click() { close(); }

void TForm3::Rename1Click()
{
    // This only opens the editor. The new name arrives later through renameRequested, which leads
    // to RenameFolder.
    Guard([this] { ui_->ShellTreeView1->edit(ui_->ShellTreeView1->currentIndex()); });
}

void TForm3::Openinfilemanager1Click()
{
    Guard([this] {
        const QString folder = SelectedFolder();
        if (!folder.isEmpty())
            openFolder_(QUrl::fromLocalFile(folder));
    });
}

namespace {

// The paths of the entries from the top down to `entry`.
QStringList RouteTo(const FolderTreeModel& model, QModelIndex entry)
{
    // Built by walking up and prepending: for c inside b inside a, the route is the paths of a, b
    // and c in that order. An invalid entry gives an empty route.
    QStringList route;
    for (; entry.isValid(); entry = entry.parent())
        route.prepend(model.PathOf(entry));
    return route;
}

} // namespace

// Walks down from the root, matching one path per level. A missing step, or an empty route, gives
// an invalid index.
QModelIndex TForm3::EntryOfRoute(const QStringList& route)
{
    QModelIndex at;
    for (const QString& path : route) {
        // Children may not be loaded yet, and unloaded rows could not be matched below.
        if (model_->canFetchMore(at))
            model_->fetchMore(at);
        QModelIndex found;
        for (int row = 0; row < model_->rowCount(at) && !found.isValid(); ++row)
            if (model_->PathOf(model_->index(row, 0, at)) == path)
                found = model_->index(row, 0, at);
        if (!found.isValid())
            return {};
        at = found;
    }
    return at;
}

void TForm3::Refresh1Click()
{
    Guard([this] {
        // The whole tree is read again: a folder made or removed anywhere shows.
        QTreeView* tree = ui_->ShellTreeView1;
        // Kept as paths, since indexes into the old tree mean nothing after Fill.
        std::vector<QStringList> expanded;
        // Parents are recorded before their children, and collapsed entries are searched too, so
        // expansion hidden beneath them is kept.
        const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
            for (int row = 0; row < model_->rowCount(parent); ++row) {
                const QModelIndex entry = model_->index(row, 0, parent);
                if (tree->isExpanded(entry))
                    expanded.push_back(RouteTo(*model_, entry));
                collect(entry);
            }
        };
        collect(QModelIndex());
        QStringList selected = RouteTo(*model_, tree->currentIndex());
        const int scrolled = tree->verticalScrollBar()->value();

        model_->Fill(desktop_);
        for (const QStringList& route : expanded)
            if (const QModelIndex entry = EntryOfRoute(route); entry.isValid())
                tree->expand(entry);
        // A selected folder that has gone: the nearest one above it still there.
        QModelIndex current;
        // With a route of a, b, c where b has gone, the tries are a-b-c, a-b, then a, which is
        // selected. If even that fails, the top entry is.
        while (!selected.isEmpty() && !(current = EntryOfRoute(selected)).isValid())
            selected.removeLast();
        tree->setCurrentIndex(current.isValid() ? current : model_->index(0, 0));
        // Set last, because expanding entries and changing the current one can move the view.
        tree->verticalScrollBar()->setValue(scrolled);
    });
}

// The connection is queued, so the index is a persistent one that follows its entry if the model
// changes before this runs.
void TForm3::RenameFolder(const QPersistentModelIndex& index, const QString& name)
{
    Guard([&] {
        model_->Rename(index, name);
        // A rename leaves the selection as it was, so no selectionChanged would update the edit
        // box.
        ShellTreeView1Change(); // the selected folder may be the one renamed
    });
}

// Enter presses Button2 if it has the focus and Button1 otherwise. The keypad's Enter counts too,
// but with Shift, Ctrl or Alt held the key goes to the base class.
void TForm3::keyPressEvent(QKeyEvent* event)
{
    // The tree, the edit box and "Ok" leave Enter to the window (an open
    // in-place editor takes it first).
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter) {
        (ui_->Button2->hasFocus() ? ui_->Button2 : ui_->Button1)->click();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

} // namespace kestrova
