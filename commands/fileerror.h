#pragma once

#include "engine/base/errors.h"

#include <string>
#include <utility>

namespace kestrova {

// A failure on one file. what() is the failure's own message, unchanged;
// path() names the file; failure() keeps the failure's kind and codes, and
// detail() is libjpeg's description of a codec failure, empty for any other.
class FileError : public Error {
public:
    FileError(std::string path, const Error& cause);
    // A failure already caught elsewhere (a batch's worker) as a value.
    FileError(std::string path, Failure failure);
    const std::string& path() const noexcept { return path_; }
    const Failure& failure() const noexcept { return failure_; }
    const std::string& detail() const noexcept { return failure_.codecText; }

private:
    std::string path_;
    Failure failure_;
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
