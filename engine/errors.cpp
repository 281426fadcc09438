#include "errors.h"

#include <system_error>

#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <utility>

#include <jpeglib.h>

namespace kestrova {

JpegError::JpegError(int code, std::string description)
    : Error("JPEG error #" + std::to_string(code)), code_(code), description_(std::move(description))
{
}

JpegError JpegErrorFrom(jpeg_error_mgr& errors)
{
    // format_message reads only the error manager of the object it is given.
    jpeg_common_struct owner{};
    owner.err = &errors;
    char text[JMSG_LENGTH_MAX];
    errors.format_message(&owner, text);
    return JpegError(errors.msg_code, text);
}

JpegError CodecError(int code, int parameter)
{
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    errors.msg_code = code;
    errors.msg_parm.i[0] = parameter;
    return JpegErrorFrom(errors);
}

std::string SystemErrorText(int errnum) { return std::generic_category().message(errnum); }

} // namespace kestrova
