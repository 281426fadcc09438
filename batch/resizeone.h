#pragma once

#include "engine/errors.h"
#include "engine/resize.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace kestrova::batch {

// What resizing one file gave, for a batch that goes on after a failure and
// reports it later, on another thread.
struct FileResult {
    bool written = false;
    ResizeResult result{};   // when written
    std::uint64_t bytes = 0; // the size of the written file, as the encoder gave it
    std::string message;     // when not written: the error's message, as the user sees it
    std::string codecText;   // for a codec failure: libjpeg's own description of it
};

// The text of a failure for lack of memory, wherever it happens.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

// The one failure boundary of a file's work, forming its job included: runs
// `work` and turns whatever it throws into a failed result with the message
// the user sees.
template <class Work> FileResult WithFailuresCaught(Work&& work) noexcept
{
    try {
        try {
            return work();
        } catch (const JpegError& error) {
            FileResult failed;
            failed.message = error.what();
            failed.codecText = error.description();
            return failed;
        } catch (const std::bad_alloc&) {
            FileResult failed;
            failed.message = kOutOfMemoryText;
            return failed;
        } catch (const std::exception& error) {
            FileResult failed;
            failed.message = error.what();
            return failed;
        }
    } catch (...) {
        // No memory left even for the message's copy, or a failure that is
        // no std::exception: the result says only that the file failed.
        return FileResult{};
    }
}

// What a written file's size came to, as both front ends say it: its
// dimensions, then the quality when the size target chose it, or "kept" when
// the source was smaller ("1333 x 1000, quality 62").
std::string ResultSizeText(const ResizeResult& result);

// Resizes one file as `job` says, catching every failure into the result.
FileResult ResizeOne(const ResizeJob& job) noexcept;

} // namespace kestrova::batch
