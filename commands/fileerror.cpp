#include "fileerror.h"

namespace kestrova {

namespace {

std::string DetailOf(const Error& cause)
{
    const auto* codec = dynamic_cast<const JpegError*>(&cause);
    return codec ? codec->description() : std::string();
}

} // namespace

FileError::FileError(std::string path, const Error& cause)
    : Error(cause.what()), path_(std::move(path)), detail_(DetailOf(cause))
{
}

FileError::FileError(std::string path, const std::string& message, std::string detail)
    : Error(message), path_(std::move(path)), detail_(std::move(detail))
{
}

} // namespace kestrova
