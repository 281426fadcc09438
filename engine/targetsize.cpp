/*
 * Works out the result's dimensions by giving the shorter side the requested size and the other
 * the source's proportions, refusing sides past the JPEG limit.
 */
#include "targetsize.h"

#include "errors.h"
#include "image24.h"
#include "muldiv.h"

#include <cstdint>
#include <string>

#include <jerror.h> // the codec's message codes

namespace kestrova {

TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size)
{
    if (size < 1)
        throw Error("Invalid image size " + std::to_string(size) + ": the size must be at least 1 pixel");
    std::int64_t width = size;
    std::int64_t height = size;
    // 4000 x 3000 with size 600 gives 800 x 600; a square source takes the other branch.
    if (double(sourceWidth) / double(sourceHeight) > 1.0)
        width = MulDiv64(size, sourceWidth, sourceHeight);
    else
        height = MulDiv64(size, sourceHeight, sourceWidth);
    // Tested while still 64-bit, before the casts to int.
    if (width > kMaxJpegSide || height > kMaxJpegSide) {
        const JpegError limit = CodecError(JERR_IMAGE_TOO_BIG, kMaxJpegSide);
        throw JpegError(limit.code(), limit.description() + ": the result (" + std::to_string(width) + " x " +
                                          std::to_string(height) + ") would pass the limit");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace kestrova
