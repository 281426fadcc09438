#pragma once

#include <QFileIconProvider>
#include <QStandardItemModel>

class QFileInfo;

namespace kestrova {

// The folder browser's tree: folders only. Its single top entry is the desktop
// folder, which holds the home folder and the file-system root besides its own
// sub-folders. A folder's sub-folders are read the first time it is expanded and
// are not watched afterwards; Fill reads the tree again. Hidden folders are left
// out.
class FolderTreeModel : public QStandardItemModel {
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // the folder's full path
        HasFoldersRole,              // whether it has sub-folders to show
        ReadRole,                    // whether its sub-folders have been read
    };

    explicit FolderTreeModel(QObject* parent = nullptr);

    // Empties the tree and puts `desktop` at its top, with its entries read.
    void Fill(const QString& desktop);

    // The full path of the folder at `index`; empty for no folder.
    QString PathOf(const QModelIndex& index) const;

    // Renames the folder at `index` on disk to `name`, in the folder it is in.
    // An empty name changes nothing; a name that would move the folder, or a
    // rename the file system refuses, throws "Rename to <name> failed".
    void Rename(const QModelIndex& index, const QString& name);

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // An edited name is not stored but handed on as renameRequested.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void renameRequested(const QPersistentModelIndex& index, const QString& name);

private:
    QStandardItem* MakeItem(const QFileInfo& folder, QAbstractFileIconProvider::IconType icon, bool renamable) const;

    QFileIconProvider icons_;
};

// The short name a folder is shown by: its own name, or the path for "/".
QString FolderDisplayName(const QString& path);

} // namespace kestrova
