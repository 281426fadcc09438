#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kestrova::cli {

// One file to resize and the folder its result goes into ("" for beside it).
struct SourceFile {
    std::string path;
    std::string outputFolder;
};

// A folder argument that could not be listed, and the message that says why.
struct FolderProblem {
    std::string folder;
    std::string message;
};

// How the command line's paths become files.
struct PathRules {
    bool recursive = false; // a folder includes its sub-folders' files
    std::string outputDir;  // "" writes beside each source
};

// The files the paths stand for, in order. A folder stands for its photos
// (ListFolderPhotos: "*.jpg" and the other formats read; with `recursive`,
// those of its sub-folders too); a file is taken as
// given, with "./" in front of a bare name so that its folder is the current
// one. With an output folder, a file given by name goes straight into it and
// a file found in a folder keeps its place below that folder.
// A folder that cannot be listed adds a FolderProblem and no files; with
// `recursive`, so does each sub-folder that cannot be listed, and the rest of
// the tree is still taken. The output folder is never scanned for photos.
// A folder that could be listed but holds no photo is added to
// `foldersWithoutPhotos`, when given.
std::vector<SourceFile> ExpandPaths(const std::vector<std::string>& arguments, const PathRules& rules,
                                    std::vector<FolderProblem>& problems,
                                    std::vector<std::string>* foldersWithoutPhotos = nullptr);

// ExpandPaths for the paths of a list (--files-from), as `find` writes them:
// with an output folder, a listed file's relative folder is kept below it, so
// that a tree fed file by file comes out as a tree. An absolute path, or one
// that climbs with "..", goes straight into the output folder.
std::vector<SourceFile> ExpandListedPaths(const std::vector<std::string>& listed, const PathRules& rules,
                                          std::vector<FolderProblem>& problems,
                                          std::vector<std::string>* foldersWithoutPhotos = nullptr);

// The paths listed in `list`, one per `separator`-ended entry (the last may
// lack it); empty entries are skipped, and with '\n' a "\r" before it is dropped.
std::vector<std::string> ReadPathList(std::istream& list, char separator);

} // namespace kestrova::cli
