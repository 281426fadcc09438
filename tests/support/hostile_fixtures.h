#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hostile files: small or ordinary-looking files whose headers or chunks claim
// far more than they hold, each made by its own generator. The tests check
// that each is refused or decoded within bounds, the benchmark (bench/bombs)
// measures each, and the fuzzers start from the small ones. A new format's
// files join the table in HostileFiles().
namespace kestrova::testkit {

struct HostileFile {
    std::string name; // the file name it is given; the extension is the format's
    std::string what; // one line for the benchmark's table
    std::vector<std::uint8_t> (*make)();
    // When above 0, the photo is resized by this percentage (--scale) instead
    // of the default size.
    double scalePercent = 0;
    // A part of the message that names the limit refusing the file; empty
    // when the file decodes.
    std::string refusal;
};

// Every hostile file, each with its own name.
std::vector<HostileFile> HostileFiles();

// An 8 x 8 PNG with 1000 zTXt chunks, each some 7.9 MB of 'A's compressed.
std::vector<std::uint8_t> PngTextBomb();
// An 8 x 8 PNG with a 9 MB eXIf chunk (a TIFF header, then zeros).
std::vector<std::uint8_t> PngLargeExif();
// An 8 x 8 PNG with 2 million empty private chunks before its pixels.
std::vector<std::uint8_t> PngManyEmptyChunks();
// A PNG declaring 23000 x 23000 interlaced RGB pixels, with a few bytes of
// picture data.
std::vector<std::uint8_t> PngInterlacedGiant();
// A lossless WebP of 16383 x 16383 pixels of one colour, with alpha, in 32
// bytes: every prefix code has a single symbol, which takes no bits.
std::vector<std::uint8_t> WebPLosslessGiant();
// A JPEG whose header declares a 6000 x 4000 photo (24 megapixels), with the
// data of a small one: resized by 1000% it asks for a 60000 x 40000 result.
std::vector<std::uint8_t> JpegDeclaring24Megapixels();

} // namespace kestrova::testkit
