#include "bimagefolder.h"

#include "ui/foldertreemodel.h"
#include "ui/formstyle.h"
#include "ui/unit1.h"
#include "ui_Bimagefolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace kestrova {

QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

TForm3::TForm3(TForm1& mainWindow, const QString& desktop, QWidget* parent)
    : ToolWindow(parent), ui_(std::make_unique<Ui::TForm3>()), mainWindow_(mainWindow),
      desktop_(desktop.isEmpty() ? DesktopFolder() : desktop), model_(new FolderTreeModel(this)),
      openFolder_([](const QUrl& folder) { QDesktopServices::openUrl(folder); })
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Form3"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyWindowColour(this);
    FitTextWidths(this);

    formSize_ = size();
    const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
    const Qt::Edges rightBottom = Qt::RightEdge | Qt::BottomEdge;
    anchors_ = {{ui_->Label1, leftTop, {}},
                {ui_->ShellTreeView1, leftTop | rightBottom, {}},
                {ui_->Label2, Qt::LeftEdge | Qt::BottomEdge, {}},
                {ui_->Edit1, Qt::LeftEdge | rightBottom, {}},
                {ui_->Button1, rightBottom, {}},
                {ui_->Button2, rightBottom, {}}};
    for (Anchored& anchored : anchors_)
        anchored.placed = anchored.control->geometry();
    CentreOnScreen(this);

    QTreeView* tree = ui_->ShellTreeView1;
    tree->setModel(model_);
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm3::ShellTreeView1Change);
    connect(tree, &QWidget::customContextMenuRequested, this, &TForm3::ShellTreeView1ContextPopup);
    // The rename runs once the editor has closed, so that a refusal is shown on its own.
    connect(model_, &FolderTreeModel::renameRequested, this, &TForm3::RenameFolder, Qt::QueuedConnection);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* rename = PopupMenu1->addAction(QStringLiteral("Rename"), this, &TForm3::Rename1Click);
    rename->setObjectName(QStringLiteral("Rename1"));
    QAction* open =
        PopupMenu1->addAction(QStringLiteral("Open in file manager"), this, &TForm3::Openinfilemanager1Click);
    open->setObjectName(QStringLiteral("Openinfilemanager1"));
    QAction* refresh = PopupMenu1->addAction(QStringLiteral("Refresh"), this, &TForm3::Refresh1Click);
    refresh->setObjectName(QStringLiteral("Refresh1"));
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh); // F5 works with the menu closed too

    FillTree();
}

TForm3::~TForm3() { DisconnectControls(this); }

template <class Body> void TForm3::Guard(Body&& body)
{
    RunGuarded(mainWindow_.errorReport(), std::forward<Body>(body));
}

void TForm3::FillTree()
{
    Guard([this] {
        model_->Fill(desktop_);
        const QModelIndex top = model_->index(0, 0);
        ui_->ShellTreeView1->expand(top);
        ui_->ShellTreeView1->setCurrentIndex(top);
    });
}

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
        if (!folder.isEmpty() && !mainWindow_.ScanFolder(folder))
            return; // a file failed and was reported; the window stays for another try
        close();
    });
}

void TForm3::Button2Click() { close(); }

void TForm3::Rename1Click()
{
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

void TForm3::Refresh1Click()
{
    Guard([this] {
        QTreeView* tree = ui_->ShellTreeView1;
        QModelIndex folder = tree->currentIndex();
        // A folder that has gone since is refreshed from the folder it was in.
        while (folder.parent().isValid() && !QFileInfo(model_->PathOf(folder)).isDir())
            folder = folder.parent();
        if (!folder.isValid())
            return;
        const bool expanded = tree->isExpanded(folder);
        model_->Refresh(folder);
        tree->setCurrentIndex(folder);
        tree->setExpanded(folder, expanded);
    });
}

void TForm3::RenameFolder(const QPersistentModelIndex& index, const QString& name)
{
    Guard([&] {
        model_->Rename(index, name);
        ShellTreeView1Change(); // the selected folder may be the one renamed
    });
}

void TForm3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int dx = width() - formSize_.width();
    const int dy = height() - formSize_.height();
    for (const Anchored& anchored : anchors_) {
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
