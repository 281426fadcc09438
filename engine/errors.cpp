#include "errors.h"

#include <cstring>
#include <utility>

namespace kestrova {

JpegError::JpegError(int code, std::string description)
    : Error("JPEG error #" + std::to_string(code)), code_(code), description_(std::move(description))
{
}

std::string SystemErrorText(int errnum)
{
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(errnum, buffer, sizeof buffer);
    return text;
}

} // namespace kestrova
