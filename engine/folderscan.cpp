#include "engine/folderscan.h"

#include "engine/base/errors.h"
#include "engine/files/fileidentity.h"
#include "engine/files/paths.h"
#include "engine/formats/imagesource.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <strings.h>
#include <sys/stat.h>

namespace kestrova {

namespace {

bool EndsWithJpg(const std::string& name)
{
    return name.size() >= 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".jpg") == 0;
}

// A folder gives the files its "*.jpg" pattern matches (which names ending in
// ".jpeg" do not) and its photos in the other formats the program reads.
bool TakenFromFolder(const std::string& name)
{
    return EndsWithJpg(name) || FormatNamed(name).value_or(ImageFormat::Jpeg) != ImageFormat::Jpeg;
}

// Reads `folder` once: its "*.jpg" files, sorted by name, each with the
// folder in front, and, when `subfolders` is given, the names of its
// non-hidden sub-folders that are not links, sorted.
std::vector<std::string> ScanFolder(const std::string& folder, std::vector<std::string>* subfolders)
{
    const std::string prefix = WithTrailingSlash(folder);
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(prefix, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.front() == '.')
            continue;
        std::error_code typeError;
        if (TakenFromFolder(name) && it->is_regular_file(typeError))
            names.push_back(name);
        else if (subfolders && it->is_directory(typeError) && !it->is_symlink(typeError))
            subfolders->push_back(name);
    }
    // A folder that is gone has no photos; one that cannot be read is an error.
    if (error && error != std::errc::no_such_file_or_directory)
        throw SystemCallError("Cannot open folder", folder, std::error_code(error.value(), std::generic_category()));
    std::sort(names.begin(), names.end());
    for (auto& name : names)
        name.insert(0, prefix);
    if (subfolders)
        std::sort(subfolders->begin(), subfolders->end());
    return names;
}

} // namespace

std::vector<std::string> ListFolderPhotos(const std::string& folder) { return ScanFolder(folder, nullptr); }

namespace {

void ScanTree(const std::string& folder, const std::optional<FileIdentity>& excluded, FolderTree& tree)
{
    std::vector<std::string> subfolders;
    std::vector<std::string> files = ScanFolder(folder, &subfolders);
    tree.files.insert(tree.files.end(), files.begin(), files.end());
    const std::string prefix = WithTrailingSlash(folder);
    for (const auto& name : subfolders) {
        const std::string subfolder = prefix + name;
        struct stat info {};
        if (excluded && ::stat(subfolder.c_str(), &info) == 0 && FileIdentity::Of(info) == *excluded)
            continue;
        try {
            ScanTree(subfolder, excluded, tree);
        } catch (const Error& error) {
            tree.unlisted.push_back({subfolder, error.what()});
        }
    }
}

} // namespace

FolderTree ScanFolderTree(const std::string& folder, const std::string& excluded)
{
    std::optional<FileIdentity> excludedIdentity;
    struct stat info {};
    if (!excluded.empty() && ::stat(excluded.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        excludedIdentity = FileIdentity::Of(info);
    FolderTree tree;
    ScanTree(folder, excludedIdentity, tree);
    return tree;
}

} // namespace kestrova
