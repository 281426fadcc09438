#include "resizeone.h"

namespace kestrova::batch {

std::string ResultSizeText(const ResizeResult& result)
{
    std::string text = std::to_string(result.target.width) + " x " + std::to_string(result.target.height);
    if (result.kept)
        text += ", kept";
    else if (result.qualityChosen)
        text += ", quality " + std::to_string(result.quality);
    return text;
}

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
