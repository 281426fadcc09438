#pragma once

#include "engine/pixels/image24.h"
#include "engine/pixels/picturesample.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrova {

// The structural similarity (SSIM, Wang et al. 2004) of the luma of two images
// of the same size: a Gaussian window of sigma 1.5 (11 taps), the usual
// constants for 8-bit samples, edges extended by their last pixel; the mean over
// every pixel. 1 for identical images, lower the more they differ. Luma is
// 0.299 R + 0.587 G + 0.114 B. Computed in double precision in a fixed order,
// so the same images always give the same value.
double LumaSsim(const Image24& a, const Image24& b);

// An image's rows handed out one at a time, asked for top to bottom, each row
// once: `width` blue, green, red pixels, valid until the next row is asked for.
using RowReader = std::function<const std::uint8_t*(int y)>;

// LumaSsim against one reference image, its own statistics worked out once,
// for comparing many images with it. An image compared streams through a
// window of 11 rows, so a comparison holds a few rows, not whole planes.
class LumaSsimReference {
public:
    explicit LumaSsimReference(const Image24& reference);
    double against(const Image24& other) const;
    // The sum of the SSIM of each pixel of `region` (the terms of the mean),
    // for a mean over the parts of a sample: each pixel's value is the one it
    // has in against().
    double sumOver(const Image24& other, const PixelRect& region) const;
    // The same for an image of the reference's size read row by row: every
    // row from 0 to the last is asked for, whatever the region.
    double sumOver(const RowReader& other, const PixelRect& region) const;

private:
    Image24 reference_;
    std::vector<double> mean_;     // blurred luma
    std::vector<double> variance_; // blurred square of luma, less the square of the mean
};

// The bytes a LumaSsimReference holds for a `width` x `height` image, and the
// most a comparison with it holds while it runs, whatever its region.
std::uint64_t LumaSsimReferenceBytes(int width, int height);
std::uint64_t LumaSsimWorkingBytes(int width, int height);

// The luma of one blue, green, red pixel, as LumaSsim takes it.
inline double LumaOf(const std::uint8_t* bgr) { return 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2]; }

} // namespace kestrova
