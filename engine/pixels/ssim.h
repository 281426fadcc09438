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

// The planes an SSIM is taken over: luma alone, or colour: luma and the two
// colour differences, Cb and Cr as JPEG stores them (BT.601, offset by 128),
// each pixel's value 1 less the sum of the three planes' losses (1 less each
// plane's SSIM; the constants differ by plane, see ssim.cpp). The eye sees
// detail in light more sharply than in colour, but a colour edge smeared
// into its neighbour (chroma halved, or coarsely quantised) is plain to see,
// and luma alone does not notice it.
enum class SsimPlanes { Luma, Colour };

// What a comparison sums over the pixels of a region: each pixel's SSIM (the
// terms of the mean), and the fourth power of what it falls short of 1.
struct SsimSums {
    double terms = 0;
    double fourthPowers = 0;
    SsimSums& operator+=(const SsimSums& other)
    {
        terms += other.terms;
        fourthPowers += other.fourthPowers;
        return *this;
    }
};

// The closeness of a picture over `pixels` pixels whose comparison summed
// `sums`: 1 less the mean of two poolings of each pixel's loss (1 less its
// SSIM), its mean and its 4-norm. The mean alone lets a loss in a small part
// of the picture vanish in the rest: a flat painting with blocky colour edges
// scores as if it were whole. The 4-norm weighs such a part as it looks. 1
// for identical pictures (to the precision summed) and for an empty one.
double PooledCloseness(const SsimSums& sums, double pixels);

// SSIM over `planes` against one reference image, its own statistics worked
// out once, for comparing many images with it. An image compared streams
// through a window of 11 rows, so a comparison holds a few rows, not whole
// planes.
class SsimReference {
public:
    SsimReference(const Image24& reference, SsimPlanes planes);
    double against(const Image24& other) const;
    // The sum of the SSIM of each pixel of `region` (the terms of the mean),
    // for a mean over the parts of a sample: each pixel's value is the one it
    // has in against().
    double sumOver(const Image24& other, const PixelRect& region) const;
    // The same for an image of the reference's size read row by row: every
    // row from 0 to the last is asked for, whatever the region.
    double sumOver(const RowReader& other, const PixelRect& region) const;
    // Both sums (SsimSums) over `region`, the image read as for sumOver().
    SsimSums sumsOver(const RowReader& other, const PixelRect& region) const;

private:
    Image24 reference_;
    SsimPlanes planes_;
    // Per pixel, one value for each plane in turn: in double precision for
    // luma, in single precision for colour, as the window sums them.
    std::vector<double> mean_;     // blurred plane
    std::vector<double> variance_; // blurred square of the plane, less the square of the mean
    std::vector<float> colourMean_;
    std::vector<float> colourVariance_;
};

// SsimReference on luma (LumaSsim).
class LumaSsimReference : public SsimReference {
public:
    explicit LumaSsimReference(const Image24& reference) : SsimReference(reference, SsimPlanes::Luma) {}
};

// The PooledCloseness over every pixel of two images of the same size, their
// SSIM over luma and colour (SsimPlanes::Colour): the measure quality "auto"
// keeps.
double ColourCloseness(const Image24& a, const Image24& b);

// The bytes an SsimReference over `planes` holds for a `width` x `height`
// image, and the most a comparison with it holds while it runs, whatever its
// region.
std::uint64_t SsimReferenceBytes(int width, int height, SsimPlanes planes);
std::uint64_t SsimWorkingBytes(int width, int height, SsimPlanes planes);

// The luma of one blue, green, red pixel, as LumaSsim takes it.
inline double LumaOf(const std::uint8_t* bgr) { return 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2]; }

} // namespace kestrova
