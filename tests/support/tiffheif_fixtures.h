#pragma once

#include <cstdint>
#include <vector>

// Hostile and damaged TIFF and HEIF files, made in memory: pictures that
// declare far more than their bytes hold, and real pictures with parts of
// their data missing or overwritten.
namespace kestrova::testkit {

// A little-endian TIFF of `width` x 1 RGB pixels with `samples` 8-bit samples
// each (3 colours, the rest extra), uncompressed, with only a few bytes of data.
std::vector<std::uint8_t> TiffWithSamplesPerPixel(std::uint32_t width, std::uint16_t samples);

// A `side` x `side` TIFF of a few hundred bytes in one deflate strip, 8-bit
// palette when `palette`, else 1-bit grey. With `rowsGiven` above 0 the strip
// holds that many rows (white) and then ends; with 0 it holds nothing readable.
std::vector<std::uint8_t> TiffDeclaringMoreThanItHolds(std::uint32_t side, bool palette, std::uint32_t rowsGiven);

// A `side` x `side` RGB TIFF of a few hundred bytes in deflate tiles of
// 256 x 256, of which only the first (white) is in the file. With `tile`
// above 0 the tiles are said to be `tile` x `tile`, and the first to hold
// `tileBytes` bytes (the file holding a few hundred of them).
std::vector<std::uint8_t> TiledTiffDeclaringMoreThanItHolds(std::uint32_t side, std::uint32_t tile = 0,
                                                            std::uint32_t tileBytes = 0);

// An RGB picture of `width` x `height` in 16 x 16 tiles whose last `missing`
// tiles point past the end of the file.
std::vector<std::uint8_t> TiledTiffWithMissingTiles(int width, int height, int missing);

// PatternImage(width, height) as an RGB TIFF of one plane a colour, in deflate
// strips of `rowsPerStrip` rows.
std::vector<std::uint8_t> PlanarTiff(int width, int height, int rowsPerStrip);

// An 8-bit palette picture of `width` x `height` in one deflate strip, of
// which only the first `keep` part (0.5: half) is said to be there.
std::vector<std::uint8_t> PaletteTiffWithStripCut(int width, int height, double keep);

// The pixels PaletteTiffWithStripCut's picture holds, blue-green-red, row after row.
std::vector<std::uint8_t> PaletteTiffPixels(int width, int height);

// `heif` (a file EncodeHeif made) with `count` bytes of its coded picture
// replaced by pseudo-random ones from `seed`, past the coded data's first bytes.
std::vector<std::uint8_t> HeifWithNoise(std::vector<std::uint8_t> heif, std::size_t count, unsigned seed);

} // namespace kestrova::testkit

namespace kestrova::testkit {

// A HEIF grid picture, written box by box (libheif 1.15 writes no grids):
// `columns` x `rows` tiles of one HEVC picture of `tile` x `tile` pixels, the
// grid declaring `width` x `height`. The tiles listed in `missing` have their
// data past the end of the file.
struct HeifGrid {
    int tile = 64;
    int columns = 2;
    int rows = 2;
    std::uint32_t width = 128;
    std::uint32_t height = 128;
    std::vector<int> missing;
};
std::vector<std::uint8_t> EncodeHeifGrid(const HeifGrid& grid);

} // namespace kestrova::testkit
