#include "folderscan.h"

#include "errors.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace kestrova {

namespace {

bool EndsWithJpg(const std::string& name)
{
    return name.size() >= 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".jpg") == 0;
}

} // namespace

std::vector<std::string> ListFolderJpegs(const std::string& folder)
{
    std::string prefix = folder;
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';

    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(prefix, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.front() != '.' && EndsWithJpg(name) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    // A folder that is gone has no photos; one that cannot be read is an error.
    if (error && error != std::errc::no_such_file_or_directory)
        throw Error("Cannot open folder \"" + folder + "\". " + SystemErrorText(error.value()));
    std::sort(names.begin(), names.end());
    for (auto& name : names)
        name.insert(0, prefix);
    return names;
}

} // namespace kestrova
