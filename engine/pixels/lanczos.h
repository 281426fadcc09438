#pragma once

#include "engine/pixels/image24.h"
#include "engine/pixels/resample.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// The fine filter: the source decoded at 1/N by the codec's scaled inverse DCT
// (shrink on load), then separable Lanczos-3 in fixed point, defined to the
// last bit like the bilinear filter.

// The denominator N of the shrink on load for a source and its target: the
// largest of 8, 4 and 2 that still leaves at least a factor of 2 for the
// Lanczos filter on the shorter-reduced side, else 1. The margin keeps the
// block averaging of the scaled inverse DCT from aliasing.
int ShrinkOnLoadDenominator(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

// Fractional bits of the filter weights: the weights of one target pixel sum
// to exactly 1 << kLanczosWeightBits, so a uniform source stays uniform.
constexpr int kLanczosWeightBits = 14;
// Fractional bits of the samples between the two passes.
constexpr int kLanczosIntermediateBits = 6;

// In linear light, the sRGB curve is removed from each 8-bit sample before the
// filter (through a table, to a linear value of this many bits) and put back
// after it (through the table back), so that light, not its gamma-encoded
// value, is averaged. The samples between the passes then keep fewer
// fractional bits: both ways they fill the same 14 bits.
constexpr int kLinearLightBits = 12;
constexpr int kLinearIntermediateBits = 14 - kLinearLightBits;

// The linear value of each 8-bit sRGB sample, 0 to (1 << kLinearLightBits) - 1.
const std::int16_t* SrgbToLinearTable();
// The 8-bit sRGB sample for each linear value; the two tables give every 8-bit
// sample back unchanged.
const std::uint8_t* LinearToSrgbTable();

// The weights of one pass: for each target column (or row), `taps` weights
// for the source pixels first[i] .. first[i] + taps - 1, all inside the source.
struct LanczosTaps {
    int taps = 0;
    int stride = 0; // weights kept per target position: `taps`, then zeros
    std::vector<int> first;
    std::vector<std::int16_t> weights; // `stride` per target position, one after the other
};

// Weights for `targetSide` pixels made from `sourceSide` pixels of which the
// first `extent` (a fraction, at most sourceSide) are the picture: target pixel
// centres map onto source pixel centres across that extent. Lanczos-3, its
// support widened by the reduction factor when shrinking, cut at the source's
// edges and normalised again there. The stride is `taps` rounded up to a
// multiple of `strideMultiple`.
LanczosTaps LanczosTapsFor(int sourceSide, double extent, int targetSide, int strideMultiple = 1);

// The horizontal pass, one 24-bit source row at a time: target-width rows of
// three samples per pixel, with kLanczosIntermediateBits fractional bits and
// not clamped (the kernel's negative lobes overshoot). The row is first split
// into its three channels, so each target sample is a dot product of two
// contiguous arrays in blocks of 8, which g++ vectorises at -O2.
class LanczosHorizontalPass {
public:
    // With `linearLight`, each sample goes through SrgbToLinearTable() first.
    LanczosHorizontalPass(int sourceWidth, double extent, int targetWidth, bool linearLight = false);
    int taps() const { return columns_.taps; }
    // Writes 3 x targetWidth samples to `out`; allocates nothing.
    void run(const std::uint8_t* source, std::int16_t* out);

private:
    int sourceWidth_;
    const std::int16_t* toLinear_; // null for gamma-encoded samples
    std::size_t planeLength_;
    LanczosTaps columns_;
    // The row's blue, green and red samples apart, each followed by the zeros
    // that the last target pixels' padded weights reach.
    std::vector<std::int16_t> planes_;
};

// The vertical pass works on whole blocks of this many samples.
constexpr int kLanczosRowBlock = 16;
constexpr int PaddedRowLength(int count)
{
    return (count + kLanczosRowBlock - 1) / kLanczosRowBlock * kLanczosRowBlock;
}

// The vertical pass for one target row: `taps` rows of the horizontal pass
// weighted by `weights`, rounded and clamped to 0..255 into the `count` bytes
// of `out`. The rows and the scratch `sum` hold PaddedRowLength(count) values.
// With `linearLight`, the rows hold linear light, which is clamped to its range
// and put back through LinearToSrgbTable().
void LanczosVerticalPass(const std::int16_t* const* rows, const std::int16_t* weights, int taps, int count,
                         std::int32_t* sum, std::uint8_t* out, bool linearLight = false);

// What part of a decoded source is the picture: the file's own size divided by
// the decode's shrink denominator, a fraction when it does not divide evenly
// (the codec's last, partial pixel may hold the encoder's padding).
struct DecodedExtent {
    int fileWidth;
    int fileHeight;
    int denominator = 1;
};

// The one Lanczos resampler: reads each source row once, top to bottom, runs it
// through the horizontal pass into a ring of as many rows as the vertical
// kernel needs, and writes every target row from that ring. Streamed decodes
// and images in memory both come through here.
// With `linearLight`, the filter averages light (see kLinearLightBits).
void ResampleLanczos(SourceRows& source, const DecodedExtent& extent, Image24& target, bool linearLight = false);

// The same from an image in memory.
void ResampleLanczos(const Image24& source, const DecodedExtent& extent, Image24& target);
void ResampleLanczos(const PaletteImage& source, const DecodedExtent& extent, Image24& target);

} // namespace kestrova
