/*
 * Turns the paths of a command line or a list into files to resize, each with the folder its
 * result goes into. The two public expanders share one loop and differ in a flag that decides
 * whether a file given by a relative path keeps its folders below the output folder. Output
 * folders are built by joining strings, so a part must end in a slash before the next is added. A
 * folder that fails to list is recorded in the caller's vector, and the loop goes on with the next
 * argument.
 */
#include "pathlist.h"

#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/folderscan.h"

#include <sys/stat.h>

namespace kestrova::cli {

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder. A path that does not
// exist gives false and goes on as a file, without a problem recorded here.
bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folders of a relative `path` that stay below the current one ("a/b/" for
// "./a/b/x.jpg"), or "" when the path is absolute or climbs with "..".
std::string RelativeFolder(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return {};
    std::string folder;
    std::size_t start = 0;
    // Takes the text before each slash, so the file name after the last one is left out:
    // "./a//b/x.jpg" yields ".", "a", "" and "b", which gives "a/b/".
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = path.substr(start, slash - start);
        // One ".." also drops the folders gathered so far: "a/../b/x.jpg" gives "". Kept, it could
        // lead the result out of the output folder.
        if (part == "..")
            return {};
        if (!part.empty() && part != ".")
            folder += part + '/';
    }
    return folder;
}

std::vector<SourceFile> Expand(const std::vector<std::string>& arguments, const PathRules& rules, bool listed,
                               std::vector<FolderProblem>& problems, std::vector<std::string>* foldersWithoutPhotos)
{
    // No output folder must stay "", which the tests below take to mean beside the source.
    const std::string outputDir = rules.outputDir.empty() ? std::string() : WithTrailingSlash(rules.outputDir);
    std::vector<SourceFile> files;
    for (const auto& argument : arguments) {
        if (!IsFolder(argument)) {
            // With the output folder "out", "a/b/x.jpg" goes into "out/a/b/" from a list, but into
            // "out/" from the command line.
            const std::string outputFolder =
                listed && !outputDir.empty() ? outputDir + RelativeFolder(argument) : outputDir;
            files.push_back({argument.find('/') == std::string::npos ? "./" + argument : argument, outputFolder});
            continue;
        }
        // Counts the slash after the folder, so that what is cut from a found path below does not
        // start with one.
        const std::size_t prefixLength = WithTrailingSlash(argument).size();
        std::vector<std::string> found;
        try {
            if (rules.recursive) {
                // Results written into a folder inside the tree are not taken as photos next time.
                FolderTree tree = ScanFolderTree(argument, outputDir);
                found = std::move(tree.files);
                for (auto& unlisted : tree.unlisted)
                    problems.push_back({std::move(unlisted.folder), std::move(unlisted.message)});
            } else {
                found = ListFolderPhotos(argument);
            }
        } catch (const Error& error) {
            problems.push_back({argument, error.what()});
            continue;
        }
        // A folder whose listing threw has already been passed over, so it is not also reported as
        // being without photos.
        if (found.empty() && foldersWithoutPhotos)
            foldersWithoutPhotos->push_back(argument);
        for (const auto& path : found) {
            std::string outputFolder;
            if (!outputDir.empty()) {
                // The part between the folder given and the file's name.
                const std::size_t nameStart = path.rfind('/') + 1;
                // For "pics/sub/x.jpg" found in "pics", the prefix is 5 long and the name starts
                // at 9, so the 4 characters "sub/" are kept. A photo directly in "pics" adds
                // nothing.
                outputFolder = outputDir + path.substr(prefixLength, nameStart - prefixLength);
            }
            files.push_back({path, outputFolder});
        }
    }
    return files;
}

} // namespace

std::vector<SourceFile> ExpandPaths(const std::vector<std::string>& arguments, const PathRules& rules,
                                    std::vector<FolderProblem>& problems,
                                    std::vector<std::string>* foldersWithoutPhotos)
{
    return Expand(arguments, rules, false, problems, foldersWithoutPhotos);
}

std::vector<SourceFile> ExpandListedPaths(const std::vector<std::string>& listed, const PathRules& rules,
                                          std::vector<FolderProblem>& problems,
                                          std::vector<std::string>* foldersWithoutPhotos)
{
    return Expand(listed, rules, true, problems, foldersWithoutPhotos);
}

std::vector<std::string> ReadPathList(std::istream& list, char separator)
{
    std::vector<std::string> paths;
    for (std::string entry; std::getline(list, entry, separator);) {
        // Must come before the test for empty entries, so that a line holding just "\r" is
        // skipped. With another separator a final "\r" belongs to the name.
        if (separator == '\n' && !entry.empty() && entry.back() == '\r')
            entry.pop_back();
        if (!entry.empty())
            paths.push_back(entry);
    }
    return paths;
}

} // namespace kestrova::cli
