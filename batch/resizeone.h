#pragma once

#include "engine/base/errors.h"
#include "engine/resize.h"

#include <cstdint>
#include <exception>
#include <string>

namespace kestrova::batch {

// What resizing one file gave, for a batch that goes on after a failure and
// reports it later, on another thread.
struct FileResult {
    bool written = false;
    ResizeResult result{};   // when written
    std::uint64_t bytes = 0; // the size of the written file, as the encoder gave it
    Failure failure;         // when not written: what went wrong, for the front end to word
};

// The one failure boundary of a file's work, forming its job included: runs
// `work` and turns whatever it throws into a failed result that keeps the
// failure's kind and codes.
template <class Work> FileResult WithFailuresCaught(Work&& work) noexcept
{
    try {
        try {
            return work();
        } catch (const std::exception& error) {
            FileResult failed;
            failed.failure = FailureOf(error);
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
