#pragma once

#include "ui/toolwindow.h"
#include <QRect>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPersistentModelIndex;

namespace Ui {
class TForm3;
}

namespace kestrova {

class FolderTreeModel;
class TForm1;

// The user's desktop folder, or the home folder where there is none.
QString DesktopFolder();

// The folder browser window: picks a folder in a tree that starts at the
// desktop and adds the folder's JPEG files to the main window's list.
// Closing it only hides it.
class TForm3 : public ToolWindow {
    Q_OBJECT

public:
    // `desktop` is the tree's top entry; empty means DesktopFolder().
    explicit TForm3(TForm1& mainWindow, const QString& desktop = QString());
    ~TForm3() override;

    Ui::TForm3& ui() { return *ui_; }
    FolderTreeModel& treeModel() { return *model_; }
    QMenu* popupMenu() { return PopupMenu1; }

    // Starts the tree again: only the desktop expanded, and selected.
    void FillTree();
    // The full path of the folder selected in the tree; empty when none is.
    QString SelectedFolder() const;

    // Replaceable for tests: the way a folder is opened in the file manager.
    void setFolderOpener(std::function<void(const QUrl&)> opener) { openFolder_ = std::move(opener); }

    // The handlers of the controls.
    void ShellTreeView1Change();
    void ShellTreeView1ContextPopup(const QPoint& at);
    void Button1Click();
    void Button2Click();
    void Rename1Click();
    void Openinfilemanager1Click();
    void Refresh1Click();

protected:
    // Enter is "Ok", unless "Cancel" has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Body> void Guard(Body&& body);
    // The entry reached from the top through the entries of `route` (their
    // paths, top first), reading folders on the way; invalid when one is gone.
    QModelIndex EntryOfRoute(const QStringList& route);
    void RenameFolder(const QPersistentModelIndex& index, const QString& name);

    std::unique_ptr<Ui::TForm3> ui_;
    TForm1& mainWindow_;
    QString desktop_;
    FolderTreeModel* model_;
    QMenu* PopupMenu1 = nullptr;
    std::function<void(const QUrl&)> openFolder_;
};

} // namespace kestrova
