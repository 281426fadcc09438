/*
 * Splits and joins paths purely as text, without asking the file system whether a name exists or
 * is a link.
 */
#include "engine/files/paths.h"

namespace kestrova {

std::string ExtractFilePath(const std::string& path)
{
    const auto slash = path.rfind('/');
    // Keeping the slash lets folder and name join back into the same path.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    const auto dot = path.rfind('.');
    // In "/a.b/c" the last dot belongs to a folder, so there is no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::string();
    return path.substr(dot);
}

// Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives "".
std::string removeext(const std::string& name) { return name.substr(0, name.size() - ExtractFileExt(name).size()); }

std::string WithTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string KbTextRoundedDown(std::uint64_t bytes) { return std::to_string(bytes / 1024) + " Kb"; }

} // namespace kestrova
