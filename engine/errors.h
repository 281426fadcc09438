#pragma once

#include <stdexcept>
#include <string>

struct jpeg_error_mgr;

namespace kestrova {

// Every failure of the engine is an Error; its message is what the user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error reported by the JPEG codec, carrying libjpeg's message code. The
// message is "JPEG error #N"; description() is libjpeg's own text for it, as
// the codec formatted it ("Not a JPEG file: starts with 0x89 0x50"), or empty
// when the error was raised outside the codec.
class JpegError : public Error {
public:
    explicit JpegError(int code, std::string description = {});
    int code() const noexcept { return code_; }
    const std::string& description() const noexcept { return description_; }

private:
    int code_;
    std::string description_;
};

// The JpegError for the failure `errors` holds, with libjpeg's text for it.
JpegError JpegErrorFrom(jpeg_error_mgr& errors);

// The JpegError the codec would raise for `code` (a JERR_* constant) with one
// number in its text, described in libjpeg's own words, for a limit the program
// checks before calling the codec.
JpegError CodecError(int code, int parameter);

// The system's text for an errno value.
std::string SystemErrorText(int errnum);

} // namespace kestrova
