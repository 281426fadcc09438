/*
 * Turns an engine error into one that names its file; the base takes the message before the
 * failure is moved into its member.
 */
#include "fileerror.h"

namespace kestrova {

FileError::FileError(std::string path, const Error& cause) : FileError(std::move(path), FailureOf(cause)) {}

FileError::FileError(std::string path, Failure failure)
    : Error(failure.message), path_(std::move(path)), failure_(std::move(failure))
{
}

} // namespace kestrova
