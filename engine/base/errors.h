#pragma once

#include "engine/base/problem.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

struct jpeg_error_mgr;

namespace kestrova {

// What a decoder noticed while decoding a file that it still decoded: a file
// cut short or with corrupt data gives warnings and a picture with a filled gap.
struct DecodeWarnings {
    long count = 0;
    std::string first; // the decoder's text for the first warning
    // Takes a decoder's running tally: `total` warnings so far, the first of
    // which said `firstText`.
    void tally(long total, const char* firstText)
    {
        if (total == count)
            return;
        count = total;
        first = firstText && *firstText ? firstText : "the data is damaged";
    }
};

// Every failure of the engine is an Error; its message is what the user sees
// in English. An Error made of a Problem carries it, for a front end to word
// in its own language; one made of a message alone carries an Unworded one.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    explicit Error(const char* message);
    explicit Error(Problem problem);
    const Problem& problem() const noexcept { return *problem_; }

private:
    // Shared, so that copying the error cannot throw.
    std::shared_ptr<const Problem> problem_;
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

// A system call's failure on one file or folder, with the system's own code
// for it. The message is `operation` "path". and the code's text:
// "Cannot write file \"/photos/a.jpg\". Permission denied".
class SystemCallError : public Error {
public:
    SystemCallError(std::string operation, std::string path, std::error_code code);
    // For a problem worded otherwise ("Unable to create directory /a/b. Not a directory").
    SystemCallError(Problem problem, std::string operation, std::string path, std::error_code code);
    const std::string& operation() const noexcept { return operation_; }
    const std::string& path() const noexcept { return path_; }
    std::error_code code() const noexcept { return code_; }

private:
    std::string operation_;
    std::string path_;
    std::error_code code_;
};

// The text of a failure for lack of memory, wherever it happens.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

// A failure kept as a value, to be worded later and elsewhere (by a front end,
// on another thread): its kind, the codes that tell it apart, and the message
// the error itself gave.
struct Failure {
    enum class Kind { Other, Codec, SystemCall, OutOfMemory };
    Kind kind = Kind::Other;
    std::string message;        // the error's own message, as the user sees it
    Problem problem;            // what the message says, for a front end to word
    int codecCode = 0;          // Codec: libjpeg's message code
    std::string codecText;      // Codec: libjpeg's own description of it, or empty
    std::error_code systemCode; // SystemCall: the system's code
    std::string operation;      // SystemCall: what was being done ("Cannot write file")
    std::string path;           // SystemCall: the file or folder it was done on
};

// The failure `error` stands for: a JpegError is a codec failure, a
// SystemCallError a system call's, std::bad_alloc a lack of memory.
Failure FailureOf(const std::exception& error);

} // namespace kestrova
