#pragma once

#include "engine/pixels/image24.h"

#include <cstdint>
#include <memory>
#include <vector>

// Small photos in the formats other than JPEG, encoded in memory through each
// format's own library, and the pixels a reader must give for them.
namespace kestrova::testkit {

struct FormatFixture {
    enum class Kind {
        Rgb,     // 8-bit RGB
        Rgb16,   // 16-bit RGB whose low bytes are not copies of the high ones
        Grey,    // 8-bit grey, the mean of the picture's three colours
        Palette, // 8-bit palette whose entries are partly transparent (PNG)
        RgbAlpha,
        Cmyk, // 8-bit CMYK: C = 255 - R and so on, and `black` (TIFF)
    };
    int width = 37;
    int height = 23;
    Kind kind = Kind::Rgb;
    bool interlaced = false;        // PNG's Adam7
    std::vector<std::uint8_t> exif; // the TIFF block, without JPEG's "Exif\0\0"
    std::vector<std::uint8_t> icc;
    int orientation = 1; // TIFF's tag, HEIF's rotation and mirror
    int black = 0;       // the K of every CMYK pixel
    // A smooth picture (gradients) instead of the busy pattern, for the
    // comparisons that go through a lossy codec.
    bool smooth = false;
    // When set, the picture stored, of width x height pixels.
    std::shared_ptr<const Image24> picture;
    // Quick encoders for large pictures made in benchmarks (lossy WebP).
    bool fast = false;
    // EncodeHeif writes AV1 (an AVIF file) instead of HEVC.
    bool av1 = false;
    // When above 0, EncodeHeif describes the colours by an nclx box with these
    // primaries (12: Display P3) and the sRGB curve, and no ICC profile.
    int nclxPrimaries = 0;
};

// The picture a fixture stores, blue-green-red.
Image24 FixturePicture(const FormatFixture& fixture);

// What the fixture's pixels are, for a reader that gives 8-bit RGB over white
// (16-bit samples rounded, grey and palette expanded), before any orientation;
// for CMYK, only without black and without a profile.
Image24 ExpectedPixels(const FormatFixture& fixture);

std::vector<std::uint8_t> EncodePng(const FormatFixture& fixture);
// Lossless, so that the pixels come back exact.
std::vector<std::uint8_t> EncodeWebP(const FormatFixture& fixture);
std::vector<std::uint8_t> EncodeTiff(const FormatFixture& fixture);
// HEVC at a high quality: the pixels come back close, not exact.
std::vector<std::uint8_t> EncodeHeif(const FormatFixture& fixture);

} // namespace kestrova::testkit
