#include "resizeone.h"

#include "engine/errors.h"
#include "engine/filewrite.h"

#include <new>

namespace kestrova::batch {

FileResult ResizeOne(const ResizeJob& job) noexcept
{
    FileResult outcome;
    try {
        try {
            outcome.result = ResizeImageFile(job);
            // Measured now: a later file may replace this one.
            outcome.bytes = FileSizeOf(outcome.result.written);
            outcome.written = true;
        } catch (const JpegError& error) {
            outcome.message = error.what();
            outcome.codecText = error.description();
        } catch (const std::bad_alloc&) {
            outcome.message = "Out of memory";
        } catch (const std::exception& error) {
            outcome.message = error.what();
        }
    } catch (...) {
        // No memory left even for the message's copy.
        outcome.written = false;
    }
    return outcome;
}

} // namespace kestrova::batch
