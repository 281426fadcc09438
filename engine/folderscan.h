#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The JPEG files the folder browser adds from `folder`: ordinary, non-hidden
// files whose name ends in ".jpg" in any letter case (".jpeg" is not included),
// sorted by name, each as `folder` + '/' + name. A missing folder gives
// none; one that cannot be listed throws Error "Cannot open folder "%s". %s".
std::vector<std::string> ListFolderJpegs(const std::string& folder);

// ListFolderJpegs of `folder`, then of each sub-folder in name order, depth
// first. Hidden folders are skipped and symbolic links to folders are not
// followed (no loops, no file found twice through a link).
std::vector<std::string> ListFolderJpegsRecursively(const std::string& folder);

} // namespace kestrova
