#include "resizeone.h"

namespace kestrova::batch {

FileResult ResizeOne(const ResizeJob& job) noexcept
{
    return WithFailuresCaught([&] {
        FileResult outcome;
        outcome.result = ResizeImageFile(job);
        outcome.bytes = outcome.result.bytes;
        outcome.written = true;
        return outcome;
    });
}

} // namespace kestrova::batch
