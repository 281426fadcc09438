#pragma once

#include "engine/errors.h"

#include <string>
#include <utility>

namespace kestrova {

// A failure on one file. what() is the failure's own message, unchanged;
// path() names the file; detail() is libjpeg's description of a codec
// failure, empty for any other.
class FileError : public Error {
public:
    FileError(std::string path, const Error& cause);
    // A failure already caught elsewhere (a batch's worker) as its texts.
    FileError(std::string path, const std::string& message, std::string detail);
    const std::string& path() const noexcept { return path_; }
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string path_;
    std::string detail_;
};

// Runs `work` on the file `path`; an Error it throws leaves as a FileError
// naming the file.
template <class Work> decltype(auto) NamingFile(const std::string& path, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const FileError&) {
        throw; // already named
    } catch (const Error& error) {
        throw FileError(path, error);
    }
}

} // namespace kestrova
