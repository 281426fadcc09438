#pragma once

#include "engine/pixels/image24.h"

#include <vector>

namespace kestrova {

// A bounded sample of a large picture, for measuring how closely an encoding
// keeps it at a cost that does not grow with the picture. Apart from any
// metric: the sample gives pixels to encode and the pixels to score.

// A rectangle of pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    long long pixels() const { return (long long)width * height; }
};

// One tile of a sample: `crop` is the part of the picture that is encoded on
// its own, `scored` (in the crop's coordinates) the part of it that is scored.
struct SampleTile {
    PixelRect crop;
    PixelRect scored;
};

// The side of a scored tile, the margin around it and the most tiles: a tile
// and its margins start on the JPEG's 16-pixel grid (the largest MCU), so each
// crop is encoded into the very blocks the whole picture is, and a scored pixel
// is 16 pixels from any edge of its crop that is not the picture's: what the
// decoder's chroma upsampling and an 11 x 11 metric window see of it are the
// whole picture's pixels.
inline constexpr int kSampleTileSide = 128;
inline constexpr int kSampleMargin = 16;
inline constexpr int kSampleTiles = 24;

// The most pixels a sample's crops hold; a picture of at most this many pixels
// is sampled whole (one tile, scored everywhere).
inline constexpr long long kSamplePixels =
    (long long)kSampleTiles * (kSampleTileSide + 2 * kSampleMargin) * (kSampleTileSide + 2 * kSampleMargin);

// The tiles of a `width` x `height` picture: the whole picture when it has at
// most kSamplePixels, else up to kSampleTiles tiles on a regular grid over the
// picture, none overlapping another's scored part, their crops holding at most
// kSamplePixels in all.
std::vector<SampleTile> SampleTiles(int width, int height);

// The pixels of one tile's crop, with the part to score.
struct SamplePart {
    Image24 pixels;
    PixelRect scored;
};

// The crops of SampleTiles(image's size) copied out of `image`.
std::vector<SamplePart> SampleOf(const Image24& image);

} // namespace kestrova
