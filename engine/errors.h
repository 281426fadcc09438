#pragma once

#include <stdexcept>
#include <string>

namespace kestrova {

// Every failure of the engine is an Error; its message is what the user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error reported by the JPEG codec, carrying libjpeg's message code.
class JpegError : public Error {
public:
    explicit JpegError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The system's text for an errno value.
std::string SystemErrorText(int errnum);

} // namespace kestrova
