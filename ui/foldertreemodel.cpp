/*
 * Builds a tree of folders one level at a time, with each item carrying its path and two flags:
 * whether it has sub-folders and whether they were read. Fill sets the top entry and reads it;
 * from then on a view asks hasChildren and canFetchMore, and fetchMore adds the rows. An edit in
 * the view changes nothing here: setData passes it on as a signal, and Rename, called separately,
 * changes the disk first and the items after.
 */
#include "foldertreemodel.h"

#include "engine/base/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace kestrova {

namespace {

constexpr QDir::Filters kFolders = QDir::Dirs | QDir::NoDotAndDotDot;

// Stops at the first folder found, so a large folder isn't listed just to learn whether it can be
// expanded.
bool HasSubFolders(const QString& path) { return QDirIterator(path, kFolders).hasNext(); }

// After a rename, the folders read below `item` take its new path.
void SetPath(QStandardItem* item, const QString& path)
{
    // Folders not read yet have no rows to visit, but fetchMore will read them from this new path.
    item->setData(path, FolderTreeModel::PathRole);
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        SetPath(child, path + QLatin1Char('/') + child->text());
    }
}

} // namespace

QString FolderDisplayName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

FolderTreeModel::FolderTreeModel(QObject* parent) : QStandardItemModel(parent)
{
    icons_.setOptions(QAbstractFileIconProvider::DontUseCustomDirectoryIcons);
}

QStandardItem* FolderTreeModel::MakeItem(const QFileInfo& folder, QAbstractFileIconProvider::IconType icon,
                                         bool renamable) const
{
    const QString path = folder.absoluteFilePath();
    auto* item = new QStandardItem(icons_.icon(icon), FolderDisplayName(path));
    item->setData(path, PathRole);
    item->setData(HasSubFolders(path), HasFoldersRole);
    item->setData(false, ReadRole);
    // Rename checks this flag too, so the desktop, home and root entries stay as they are even
    // when it is called directly.
    item->setEditable(renamable);
    return item;
}

void FolderTreeModel::Fill(const QString& desktop)
{
    clear();
    appendRow(MakeItem(QFileInfo(desktop), QAbstractFileIconProvider::Desktop, false));
    // Once read, the top entry is judged by its rows, so it can be expanded for the root even when
    // the desktop has no sub-folders.
    fetchMore(index(0, 0));
}

QString FolderTreeModel::PathOf(const QModelIndex& index) const
{
    return index.isValid() ? index.data(PathRole).toString() : QString();
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const QStandardItem* item = itemFromIndex(parent);
    // An unread folder has no rows yet, so the stored flag answers for it; otherwise the view
    // would offer no way to expand it.
    if (item && !item->data(ReadRole).toBool())
        return item->data(HasFoldersRole).toBool();
    return QStandardItemModel::hasChildren(parent);
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const QStandardItem* item = itemFromIndex(parent);
    return item && !item->data(ReadRole).toBool();
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    QStandardItem* item = itemFromIndex(parent);
    if (!item || item->data(ReadRole).toBool())
        return;
    // Set before rows are added, so a view that reacts to the new rows by asking again doesn't
    // read the folder twice.
    item->setData(true, ReadRole);
    const QString path = item->data(PathRole).toString();

    QList<QStandardItem*> rows;
    if (!item->parent()) {
        // The desktop also holds the home folder (unless it is the home folder
        // itself) and the root of the file system.
        const QString home = QDir::homePath();
        if (QFileInfo(home) != QFileInfo(path))
            rows << MakeItem(QFileInfo(home), QAbstractFileIconProvider::Folder, false);
        rows << MakeItem(QFileInfo(QDir::rootPath()), QAbstractFileIconProvider::Drive, false);
    }
    for (const QFileInfo& folder : QDir(path).entryInfoList(kFolders, QDir::Name | QDir::IgnoreCase))
        rows << MakeItem(folder, QAbstractFileIconProvider::Folder, true);
    for (QStandardItem* row : rows)
        item->appendRow(row);
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::EditRole && index.isValid()) {
        emit renameRequested(QPersistentModelIndex(index), value.toString());
        // False leaves the old name showing until Rename succeeds.
        return false;
    }
    return QStandardItemModel::setData(index, value, role);
}

void FolderTreeModel::Rename(const QModelIndex& index, const QString& name)
{
    QStandardItem* item = itemFromIndex(index);
    if (!item || name.isEmpty() || name == item->text())
        return;
    const QFileInfo folder(item->data(PathRole).toString());
    // A name with a separator, or "." or "..", would move the folder elsewhere.
    const bool plainName =
        !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
    // QDir::rename never replaces an existing file or folder.
    if (!item->isEditable() || !plainName || !folder.dir().rename(folder.fileName(), name))
        throw Error(QCoreApplication::translate("kestrova::FolderTreeModel", "Rename to %1 failed")
                        .arg(name)
                        .toLocal8Bit()
                        .toStdString());
    item->setText(name);
    // `folder` still holds the old path, but its parent is unchanged: renaming /a/old to "new"
    // gives /a/new, and a child "x" gets /a/new/x.
    SetPath(item, folder.dir().filePath(name));
}

} // namespace kestrova
