/*
 * Builds the engine's exceptions, which carry an English message and a Problem, and turns a caught
 * exception into a Failure value. Codec failures are worded by JpegErrorFrom(), which CodecError()
 * reaches with an error manager it fills itself; system call failures get their Problem from
 * SystemCallProblem(). FailureOf() reads back what the constructors stored.
 */
#include "engine/base/errors.h"

#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <new>
#include <utility>

#include <jpeglib.h>

namespace kestrova {

Error::Error(const std::string& message) : std::runtime_error(message), problem_(std::make_shared<Problem>()) {}

Error::Error(const char* message) : std::runtime_error(message), problem_(std::make_shared<Problem>()) {}

// The base class is initialised before problem_, so EnglishText() reads the problem before it is
// moved away.
Error::Error(Problem problem)
    : std::runtime_error(EnglishText(problem)), problem_(std::make_shared<Problem>(std::move(problem)))
{
}

JpegError::JpegError(int code, std::string description)
    : Error(Problem{ProblemKind::CodecError, {std::to_string(code)}, {}}), code_(code),
      description_(std::move(description))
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
    // This call installs format_message and the message table and clears msg_code, so the code and
    // its parameter must be set after it.
    jpeg_std_error(&errors);
    errors.msg_code = code;
    errors.msg_parm.i[0] = parameter;
    return JpegErrorFrom(errors);
}

namespace {

Problem SystemCallProblem(const std::string& operation, const std::string& path, std::error_code code)
{
    const ProblemKind kind = SystemCallKind(operation);
    // The general template takes the operation as %1 and the path as %2; the others have the
    // operation in their words and take the path as %1.
    if (kind == ProblemKind::SystemCall)
        return {kind, {operation, path, code.message()}, {}};
    return {kind, {path, code.message()}, {}};
}

} // namespace

// Operation and path are copied, not moved: arguments are evaluated in no fixed order, so a move
// could empty them before SystemCallProblem() reads them.
SystemCallError::SystemCallError(std::string operation, std::string path, std::error_code code)
    : SystemCallError(SystemCallProblem(operation, path, code), operation, path, code)
{
}

SystemCallError::SystemCallError(Problem problem, std::string operation, std::string path, std::error_code code)
    : Error(std::move(problem)), operation_(std::move(operation)), path_(std::move(path)), code_(code)
{
}

Failure FailureOf(const std::exception& error)
{
    Failure failure;
    // std::bad_alloc is not an Error and its what() varies between standard libraries, so the
    // message and the problem are set here.
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        failure.kind = Failure::Kind::OutOfMemory;
        failure.message = kOutOfMemoryText;
        failure.problem.kind = ProblemKind::OutOfMemory;
        return failure;
    }
    failure.message = error.what();
    if (const auto* engine = dynamic_cast<const Error*>(&error))
        failure.problem = engine->problem();
    if (const auto* codec = dynamic_cast<const JpegError*>(&error)) {
        failure.kind = Failure::Kind::Codec;
        failure.codecCode = codec->code();
        failure.codecText = codec->description();
    } else if (const auto* system = dynamic_cast<const SystemCallError*>(&error)) {
        failure.kind = Failure::Kind::SystemCall;
        failure.systemCode = system->code();
        failure.operation = system->operation();
        failure.path = system->path();
    }
    return failure;
}

} // namespace kestrova
