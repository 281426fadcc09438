#pragma once

namespace kestrova {

// The arithmetic of the result's dimensions, apart from the decoding.

struct TargetSize {
    int width;
    int height;
};

// The shorter side becomes `size`, the other keeps the proportions (rounded to
// nearest). Throws Error for a size below 1 and JpegError(JERR_IMAGE_TOO_BIG),
// whose description gives the result's size, when a side would pass the
// format's limit.
TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size);

} // namespace kestrova
