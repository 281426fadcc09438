#pragma once

#include "engine/resize.h"

#include <cstdint>
#include <string>

namespace kestrova::batch {

// What resizing one file gave, for a batch that goes on after a failure and
// reports it later, on another thread.
struct FileResult {
    bool written = false;
    ResizeResult result{};   // when written
    std::uint64_t bytes = 0; // the size of the written file, measured right after it was written
    std::string message;     // when not written: the error's message, as the user sees it
    std::string codecText;   // for a codec failure: libjpeg's own description of it
};

// Resizes one file as `job` says, catching every failure into the result.
FileResult ResizeOne(const ResizeJob& job) noexcept;

} // namespace kestrova::batch
