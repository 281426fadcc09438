#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The photos the folder browser adds from `folder`: ordinary, non-hidden
// files whose name ends in ".jpg" in any letter case (".jpeg" is not included)
// or in an extension of the other formats (FormatNamed),
// sorted by name, each as `folder` + '/' + name. A missing folder gives
// none; one that cannot be listed throws Error "Cannot open folder "%s". %s".
std::vector<std::string> ListFolderPhotos(const std::string& folder);

// A sub-folder that could not be listed, and the message that says why
// ("Cannot open folder "%s". %s").
struct UnlistedFolder {
    std::string folder;
    std::string message;
};

// What a scan of a folder and its sub-folders found.
struct FolderTree {
    std::vector<std::string> files;
    std::vector<UnlistedFolder> unlisted;
};

// ListFolderPhotos of `folder`, then of each sub-folder in name order, depth
// first. Hidden folders are skipped and symbolic links to folders are not
// followed (no loops, no file found twice through a link). A sub-folder that
// cannot be listed is reported in `unlisted` and the rest is still scanned;
// `folder` itself throws as ListFolderPhotos does. The folder `excluded` (when
// not empty and it exists: the folder results are written into) is never
// entered, however it is spelt.
FolderTree ScanFolderTree(const std::string& folder, const std::string& excluded = {});

} // namespace kestrova
