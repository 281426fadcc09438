/*
 * Makes damaged or overstated TIFF and HEIF files by first producing well-formed data and then
 * changing chosen bytes. The TIFF makers let libtiff write a small real picture through a
 * temporary file, then look up fields in its first directory and overwrite their values in place,
 * so the file's length stays the same. HEIF noise goes over the payload of the mdat box. The grid
 * maker takes the decoder configuration and coded data out of one encoded tile and builds a new
 * file of boxes around them. Failed library calls and checks throw, so a test gets no half-made
 * file.
 */
#include "tiffheif_fixtures.h"

#include "fixtures.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace kestrova::testkit {

namespace {

void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("fixture: ") + what);
}

// Goes from the last byte to the first, so the first ends up lowest: bytes 2C 01 give 0x01, then
// 0x012C, which is 300. A position past the end throws from at().
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + std::size_t(i));
    return value;
}

// Overwrites bytes and never inserts, so the offsets stored elsewhere in the file stay right. Bits
// of `value` above `size` bytes are dropped; SetTiffValue checks for that first.
void PutLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
}

// A TIFF written by libtiff, whatever `fill` sets and writes, as bytes.
std::vector<std::uint8_t> WrittenTiff(const std::function<void(TIFF*)>& fill)
{
    char name[] = "/tmp/kestrova-fixture-XXXXXX";
    // mkstemp writes the chosen name over the X's, which is why `name` is an array and not a
    // pointer to a literal.
    const int descriptor = ::mkstemp(name);
    Require(descriptor >= 0, "temporary TIFF file");
    // "l": little-endian, which TiffField reads.
    TIFF* tiff = TIFFFdOpen(descriptor, name, "wl");
    Require(tiff, "TIFF open");
    fill(tiff);
    TIFFClose(tiff);
    // The file is complete only now: TIFFClose writes the directory and closes the descriptor.
    std::vector<std::uint8_t> bytes = ReadBytes(name);
    ::unlink(name);
    return bytes;
}

// Where the entry of `tag` lies in a little-endian TIFF's first directory.
std::size_t TiffEntry(const std::vector<std::uint8_t>& tiff, std::uint16_t tag)
{
    // Bytes 4 to 7 of a TIFF header hold the offset of the first directory, which starts with a
    // two-byte entry count.
    const std::size_t directory = Little(tiff, 4, 4);
    const std::uint32_t entries = Little(tiff, directory, 2);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes each: tag at 0, type at 2, count at 4, value or offset at 8. Entry
        // 3 therefore starts 38 bytes into the directory.
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        if (Little(tiff, entry, 2) == tag)
            return entry;
    }
    throw std::runtime_error("fixture: TIFF tag not found");
}

// Where value `index` of `tag` lies in a little-endian TIFF's first
// directory, and its size: 2 for a SHORT, 4 for a LONG.
std::pair<std::size_t, int> TiffField(const std::vector<std::uint8_t>& tiff, std::uint16_t tag, std::uint32_t index)
{
    const std::size_t entry = TiffEntry(tiff, tag);
    const int size = Little(tiff, entry + 2, 2) == TIFF_SHORT ? 2 : 4;
    const std::uint32_t count = Little(tiff, entry + 4, 4);
    Require(index < count, "TIFF value index");
    // Values of at most four bytes in total stand in the entry itself; larger sets stand elsewhere
    // and the entry holds their offset. Two SHORTs fit, but three take 6 bytes, so index 2 lies 4
    // bytes past that offset.
    const std::size_t values = std::size_t(count) * std::size_t(size) <= 4 ? entry + 8 : Little(tiff, entry + 8, 4);
    return {values + std::size_t(index) * std::size_t(size), size};
}

// Keeps the field's type and count. A field stored as SHORT takes at most 65535; a larger value
// throws instead of losing its upper bits.
void SetTiffValue(std::vector<std::uint8_t>& tiff, std::uint16_t tag, std::uint32_t index, std::uint32_t value)
{
    const auto [at, size] = TiffField(tiff, tag, index);
    Require(size == 4 || value <= 0xFFFF, "TIFF SHORT value");
    PutLittle(tiff, at, value, size);
}

std::uint32_t TiffValue(const std::vector<std::uint8_t>& tiff, std::uint16_t tag, std::uint32_t index)
{
    const auto [at, size] = TiffField(tiff, tag, index);
    return Little(tiff, at, size);
}

// Palette entry i: a colour of its own, 16 bits a sample as TIFF stores them.
std::array<std::uint16_t, 3> PaletteColour(int i)
{
    // Multiplying by 257 repeats the byte (0x12 becomes 0x1212), so taking the upper byte later
    // gives the exact 8-bit value. Entry 2 is red 514, green 65021, blue 3598.
    return {std::uint16_t(i * 257), std::uint16_t((255 - i) * 257), std::uint16_t((i * 7 & 255) * 257)};
}

// Used both for writing the picture and for the pixels expected from it, so the two must go on
// sharing it. Wraps at 256: x 80, y 5 gives 265, which becomes 9.
int PaletteIndex(int x, int y) { return (x * 3 + y * 5) & 255; }

void SetPalette(TIFF* tiff)
{
    std::vector<std::uint16_t> red(256), green(256), blue(256);
    for (int i = 0; i < 256; ++i) {
        const auto colour = PaletteColour(i);
        red[std::size_t(i)] = colour[0];
        green[std::size_t(i)] = colour[1];
        blue[std::size_t(i)] = colour[2];
    }
    // libtiff takes 1 << BitsPerSample entries from each array, so SetPicture must have set 8 bits
    // before this call. It copies them, so the vectors may go afterwards.
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

// The fields that say what a picture is: its size, its samples and how they
// are laid out and compressed (the layout only for more than one sample).
void SetPicture(TIFF* file, std::uint32_t width, std::uint32_t height, int bits, int samples, int photometric,
                int compression, int planar = PLANARCONFIG_CONTIG)
{
    // TIFFSetField is variadic and converts nothing: each argument must already have the type its
    // tag expects, here 32 bits for the sizes.
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, photometric);
    if (samples > 1)
        TIFFSetField(file, TIFFTAG_PLANARCONFIG, planar);
    TIFFSetField(file, TIFFTAG_COMPRESSION, compression);
}

} // namespace

std::vector<std::uint8_t> TiffWithSamplesPerPixel(std::uint32_t width, std::uint16_t samples)
{
    // libtiff writes what it is told; the strip's data is a few bytes only.
    std::vector<std::uint8_t> tiff = WrittenTiff([](TIFF* file) {
        SetPicture(file, 1u, 1u, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE);
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 1);
        const std::uint8_t pixel[3] = {200, 100, 50};
        Require(TIFFWriteScanline(file, const_cast<std::uint8_t*>(pixel), 0, 0) >= 0, "TIFF row");
    });
    SetTiffValue(tiff, TIFFTAG_IMAGEWIDTH, 0, width);
    SetTiffValue(tiff, TIFFTAG_SAMPLESPERPIXEL, 0, samples);
    // One BitsPerSample for every sample, as TIFF allows, rather than 3 for `samples`.
    const std::size_t bits = TiffField(tiff, TIFFTAG_BITSPERSAMPLE, 0).first;
    const std::size_t entry = TiffEntry(tiff, TIFFTAG_BITSPERSAMPLE);
    // `bits` was looked up while the count was still 3 and the values lay outside the entry. With
    // a count of 1 a reader looks in the entry itself, so the 8 is copied there, as bytes 8, 0, 0,
    // 0.
    PutLittle(tiff, entry + 4, 1, 4);
    PutLittle(tiff, entry + 8, Little(tiff, bits, 2), 4);
    return tiff;
}

std::vector<std::uint8_t> TiffDeclaringMoreThanItHolds(std::uint32_t side, bool palette, std::uint32_t rowsGiven)
{
    // Even with no rows wanted, one is written, so that there is a strip whose byte count can be
    // cut afterwards.
    const std::uint32_t written = std::max(rowsGiven, 1u);
    std::vector<std::uint8_t> tiff = WrittenTiff([&](TIFF* file) {
        SetPicture(file, side, written, palette ? 8 : 1, 1, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK,
                   COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, written);
        if (palette)
            SetPalette(file);
        // The packed length of a row, which depends on the fields set above: a side of 1000 takes
        // 125 bytes at 1 bit and 1000 at 8 bits.
        std::vector<std::uint8_t> row(std::size_t(TIFFScanlineSize(file)), 0xFF);
        for (std::uint32_t y = 0; y < written; ++y)
            Require(TIFFWriteScanline(file, row.data(), y, 0) >= 0, "TIFF row");
    });
    // Height and rows per strip change together: the declared picture is then still one strip,
    // which matches the single entry in the strip tables.
    SetTiffValue(tiff, TIFFTAG_IMAGELENGTH, 0, side);
    SetTiffValue(tiff, TIFFTAG_ROWSPERSTRIP, 0, side);
    // Only the deflate stream's header: not even the first row.
    if (rowsGiven == 0)
        SetTiffValue(tiff, TIFFTAG_STRIPBYTECOUNTS, 0, 2);
    return tiff;
}

std::vector<std::uint8_t> TiledTiffDeclaringMoreThanItHolds(std::uint32_t side, std::uint32_t tile,
                                                            std::uint32_t tileBytes)
{
    constexpr std::uint32_t kTile = 256;
    std::vector<std::uint8_t> tiff = WrittenTiff([&](TIFF* file) {
        SetPicture(file, kTile, kTile, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(file, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(file, TIFFTAG_TILELENGTH, kTile);
        // This `tile` is the pixel buffer and hides the parameter of that name, the declared tile
        // side used after the lambda.
        std::vector<std::uint8_t> tile(std::size_t(TIFFTileSize(file)), 0xFF);
        Require(TIFFWriteTile(file, tile.data(), 0, 0, 0, 0) >= 0, "TIFF tile");
    });
    // The tile tables keep their one entry: libtiff takes the tiles past it as empty.
    SetTiffValue(tiff, TIFFTAG_IMAGEWIDTH, 0, side);
    // With a side of 1024 the file now declares 4 x 4 tiles, while its tables list one.
    SetTiffValue(tiff, TIFFTAG_IMAGELENGTH, 0, side);
    // Zero keeps the real 256 x 256 layout and the real byte count; `tileBytes` is then ignored.
    if (tile > 0) {
        SetTiffValue(tiff, TIFFTAG_TILEWIDTH, 0, tile);
        SetTiffValue(tiff, TIFFTAG_TILELENGTH, 0, tile);
        SetTiffValue(tiff, TIFFTAG_TILEBYTECOUNTS, 0, tileBytes);
    }
    return tiff;
}

std::vector<std::uint8_t> PlanarTiff(int width, int height, int rowsPerStrip)
{
    return WrittenTiff([&](TIFF* file) {
        SetPicture(file, std::uint32_t(width), std::uint32_t(height), 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE,
                   PLANARCONFIG_SEPARATE);
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, std::uint32_t(rowsPerStrip));
        const Image24 picture = PatternImage(width, height);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
        // Each plane has its own strips, and a compressed strip takes its rows in sequence, so a
        // plane is written from top to bottom before the next begins. Offset 2 - plane picks red,
        // green, then blue out of a blue-green-red pixel.
        for (int plane = 0; plane < 3; ++plane)
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    row[std::size_t(x)] = picture.row(y)[x * 3 + 2 - plane]; // red first
                Require(TIFFWriteScanline(file, row.data(), std::uint32_t(y), std::uint16_t(plane)) >= 0, "TIFF row");
            }
    });
}

std::vector<std::uint8_t> TiledTiffWithMissingTiles(int width, int height, int missing)
{
    std::vector<std::uint8_t> tiff = WrittenTiff([&](TIFF* file) {
        SetPicture(file, std::uint32_t(width), std::uint32_t(height), 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(file, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(file, TIFFTAG_TILELENGTH, 16u);
        const Image24 picture = PatternImage(width, height);
        std::vector<std::uint8_t> tile(16 * 16 * 3);
        for (int top = 0; top < height; top += 16)
            for (int left = 0; left < width; left += 16) {
                // Tiles at the right and bottom edges may be only partly covered. Clearing the
                // buffer keeps the previous tile's pixels out of the rest: at width 20 the second
                // column has just 4 picture pixels a row.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = top; y < std::min(height, top + 16); ++y)
                    for (int x = left; x < std::min(width, left + 16); ++x) {
                        const std::uint8_t* bgr = picture.row(y) + x * 3;
                        // Position within the tile, 16 pixels a row: x 18, y 17 in the tile at 16,
                        // 16 is pixel 18, byte 54.
                        std::uint8_t* rgb = &tile[std::size_t(((y - top) * 16 + x - left) * 3)];
                        rgb[0] = bgr[2];
                        rgb[1] = bgr[1];
                        rgb[2] = bgr[0];
                    }
                Require(TIFFWriteTile(file, tile.data(), std::uint32_t(left), std::uint32_t(top), 0, 0) >= 0,
                        "TIFF tile");
            }
    });
    // Rounds up in both directions: 40 x 20 pixels make 3 x 2 tiles.
    const std::uint32_t tiles = std::uint32_t((width + 15) / 16 * ((height + 15) / 16));
    // Tiles count from left to right, then downwards, so the last ones are at the bottom right; 2
    // missing of 6 are tiles 4 and 5. `missing` must not exceed the number of tiles, or the
    // unsigned start wraps and no offset changes. Each new offset is at or past the file's end.
    for (std::uint32_t i = tiles - std::uint32_t(missing); i < tiles; ++i)
        SetTiffValue(tiff, TIFFTAG_TILEOFFSETS, i, std::uint32_t(tiff.size() + 4096 * i));
    return tiff;
}

std::vector<std::uint8_t> PaletteTiffPixels(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto colour = PaletteColour(PaletteIndex(x, y));
            // The upper byte undoes PaletteColour's factor of 257 exactly.
            pixels.insert(pixels.end(),
                          {std::uint8_t(colour[2] >> 8), std::uint8_t(colour[1] >> 8), std::uint8_t(colour[0] >> 8)});
        }
    return pixels;
}

std::vector<std::uint8_t> PaletteTiffWithStripCut(int width, int height, double keep)
{
    std::vector<std::uint8_t> tiff = WrittenTiff([&](TIFF* file) {
        SetPicture(file, std::uint32_t(width), std::uint32_t(height), 8, 1, PHOTOMETRIC_PALETTE,
                   COMPRESSION_ADOBE_DEFLATE);
        // One strip for the whole picture, so that cutting strip 0 below cuts the picture itself.
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
        SetPalette(file);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[std::size_t(x)] = std::uint8_t(PaletteIndex(x, y));
            Require(TIFFWriteScanline(file, row.data(), std::uint32_t(y), 0) >= 0, "TIFF row");
        }
    });
    const std::uint32_t length = TiffValue(tiff, TIFFTAG_STRIPBYTECOUNTS, 0);
    // `keep` is a share of the compressed bytes, not of the rows, and is rounded down: half of 301
    // is 150. The bytes stay in the file; just the count says fewer.
    SetTiffValue(tiff, TIFFTAG_STRIPBYTECOUNTS, 0, std::uint32_t(length * keep));
    return tiff;
}

std::vector<std::uint8_t> HeifWithNoise(std::vector<std::uint8_t> heif, std::size_t count, unsigned seed)
{
    // The coded picture is the 'mdat' box's payload; its first bytes (the
    // slice's header) are left alone, so that the decoder starts on it.
    constexpr std::size_t kLeftAlone = 24;
    // Goes from one top-level box to the next; a box's size is big-endian and includes its own
    // 8-byte header.
    std::size_t at = 0;
    while (at + 8 <= heif.size()) {
        const std::size_t size = std::size_t(heif[at]) << 24 | std::size_t(heif[at + 1]) << 16 |
                                 std::size_t(heif[at + 2]) << 8 | heif[at + 3];
        if (std::memcmp(&heif[at + 4], "mdat", 4) == 0) {
            // The noise must end inside the box: 100 bytes need a box of at least 132.
            Require(size >= 8 + kLeftAlone + count && at + size <= heif.size(), "HEIF picture data large enough");
            // The standard fixes this generator's sequence, so the same seed gives the same file
            // with every library.
            std::mt19937 random(seed);
            for (std::size_t i = 0; i < count; ++i)
                heif[at + 8 + kLeftAlone + i] = std::uint8_t(random());
            return heif;
        }
        // A size of 0 would keep the walk on the same box for ever. The special sizes 0 (to the
        // end of the file) and 1 (a 64-bit size follows) are not supported and throw.
        Require(size >= 8, "HEIF box size");
        at += size;
    }
    throw std::runtime_error("fixture: HEIF without picture data");
}

} // namespace kestrova::testkit

#include "format_fixtures.h"

namespace kestrova::testkit {

namespace {

using Bytes = std::vector<std::uint8_t>;

// ISO boxes are big-endian, unlike the TIFF bytes above. Bits above the low 16 are dropped.
void Put16(Bytes& out, std::uint32_t value) { out.insert(out.end(), {std::uint8_t(value >> 8), std::uint8_t(value)}); }
void Put32(Bytes& out, std::uint32_t value)
{
    out.insert(out.end(),
               {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)});
}

// An ISO box of `type` around `body`; a full box when `version` is not negative.
Bytes Box(const char* type, const Bytes& body, int version = -1, std::uint32_t flags = 0)
{
    Bytes out;
    // Reserved first: GCC 12 at -O3 otherwise takes the first insert into an empty vector for an overflow.
    out.reserve(12 + body.size());
    // The size counts the header too: 8 bytes, plus 4 for version and flags in a full box. An ispe
    // body of 8 bytes makes a box of 20.
    Put32(out, std::uint32_t(8 + (version >= 0 ? 4 : 0) + body.size()));
    out.insert(out.end(), type, type + 4);
    if (version >= 0)
        Put32(out, std::uint32_t(version) << 24 | flags);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The whole box of `type` found first in `file` (searched as bytes).
Bytes FoundBox(const Bytes& file, const char* type)
{
    // A plain search reaches a box nested in others, such as hvcC, without parsing its parents. It
    // starts at 4 because the size stands in the four bytes before the type.
    for (std::size_t at = 4; at + 4 <= file.size(); ++at)
        if (std::memcmp(&file[at], type, 4) == 0) {
            const std::size_t size = std::size_t(file[at - 4]) << 24 | std::size_t(file[at - 3]) << 16 |
                                     std::size_t(file[at - 2]) << 8 | file[at - 1];
            Require(size >= 8 && at - 4 + size <= file.size(), "HEIF box size");
            return Bytes(file.begin() + std::ptrdiff_t(at - 4), file.begin() + std::ptrdiff_t(at - 4 + size));
        }
    throw std::runtime_error(std::string("fixture: HEIF without ") + type);
}

} // namespace

std::vector<std::uint8_t> EncodeHeifGrid(const HeifGrid& grid)
{
    // One tile is encoded, and every tile present in the grid refers to its bytes, so the file
    // holds the coded data once.
    FormatFixture fixture;
    fixture.width = fixture.height = grid.tile;
    const Bytes single = EncodeHeif(fixture);
    const Bytes hvcC = FoundBox(single, "hvcC");
    const Bytes mdat = FoundBox(single, "mdat");
    const Bytes coded(mdat.begin() + 8, mdat.end());
    const int tiles = grid.columns * grid.rows;

    Bytes ftyp{'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
    // Four zero bytes, the handler type, then twelve reserved bytes and the terminator of an empty
    // name.
    Bytes hdlr(4, 0);
    hdlr.insert(hdlr.end(), {'p', 'i', 'c', 't'});
    hdlr.insert(hdlr.end(), 13, 0);
    Bytes pitm;
    // Item 1, the grid, is the primary picture; the tiles are items 2 to tiles + 1. The boxes
    // below all rely on this numbering.
    Put16(pitm, 1);
    Bytes iinf;
    Put16(iinf, std::uint32_t(tiles + 1));
    for (int item = 1; item <= tiles + 1; ++item) {
        Bytes infe;
        Put16(infe, std::uint32_t(item));
        Put16(infe, 0);
        infe.insert(infe.end(), item == 1 ? "grid" : "hvc1", (item == 1 ? "grid" : "hvc1") + 4);
        infe.push_back(0);
        // Version 2 is the form that carries a four-letter item type. Flag 1 marks the tiles as
        // hidden, so that readers show the grid and not its parts.
        iinf = Joined({iinf, Box("infe", infe, 2, item == 1 ? 0 : 1)});
    }
    Bytes dimg;
    Put16(dimg, 1);
    Put16(dimg, std::uint32_t(tiles));
    // The order of these references places the tiles, row by row: in a 2 x 2 grid, items 2 and 3
    // are the top row, 4 and 5 the bottom one.
    for (int item = 2; item <= tiles + 1; ++item)
        Put16(dimg, std::uint32_t(item));
    const auto ispe = [](std::uint32_t width, std::uint32_t height) {
        Bytes body;
        Put32(body, width);
        Put32(body, height);
        return Box("ispe", body, 0);
    };
    // ipma refers to these properties by position, counted from 1: the decoder configuration, the
    // tile's size, the grid's size. Changing the order means changing the indices below.
    const Bytes ipco =
        Box("ipco",
            Joined({hvcC, ispe(std::uint32_t(grid.tile), std::uint32_t(grid.tile)), ispe(grid.width, grid.height)}));
    Bytes ipma;
    Put32(ipma, std::uint32_t(tiles + 1));
    for (int item = 1; item <= tiles + 1; ++item) {
        Put16(ipma, std::uint32_t(item));
        if (item == 1) {
            // One property: number 3, the grid's size.
            ipma.insert(ipma.end(), {1, 3});
        } else {
            // Two properties: number 1 with the top bit set, which marks the decoder configuration
            // as essential, and number 2, the tile's size.
            ipma.insert(ipma.end(), {2, 0x81, 2});
        }
    }
    // Version 0, then flag 1 for 32-bit dimensions, then rows and columns less one, so that a byte
    // covers 1 to 256. A 2 x 2 grid starts 0, 1, 1, 1.
    Bytes gridData{0, 1, std::uint8_t(grid.rows - 1), std::uint8_t(grid.columns - 1)};
    Put32(gridData, grid.width);
    Put32(gridData, grid.height);

    // iloc's size does not depend on the offsets it holds: made twice, once
    // to learn where the tile data lands.
    const auto meta = [&](std::uint32_t dataAt) {
        Bytes iloc{0x44, 0x00}; // 4-byte offsets and lengths, no base offset or index
        Put16(iloc, std::uint32_t(tiles + 1));
        for (int item = 1; item <= tiles + 1; ++item) {
            Put16(iloc, std::uint32_t(item));
            Put16(iloc, item == 1 ? 1 : 0); // the grid's data is in idat
            Put16(iloc, 0);
            Put16(iloc, 1);
            // `missing` counts tiles from 0, and tile 0 is item 2.
            const bool missing = std::find(grid.missing.begin(), grid.missing.end(), item - 2) != grid.missing.end();
            // The grid's offset is relative to the idat payload, the tiles' to the start of the
            // file. mdat is the last box, so a missing tile starts 4096 bytes past the file's end.
            Put32(iloc, item == 1 ? 0 : missing ? dataAt + std::uint32_t(coded.size()) + 4096 : dataAt);
            Put32(iloc, std::uint32_t(item == 1 ? gridData.size() : coded.size()));
        }
        return Box(
            "meta",
            Joined({Box("hdlr", hdlr, 0), Box("pitm", pitm, 0), Box("iinf", iinf, 0), Box("iref", Box("dimg", dimg), 0),
                    Box("iprp", Joined({ipco, Box("ipma", ipma, 0)})), Box("idat", gridData), Box("iloc", iloc, 1)}),
            0);
    };
    // The last 8 bytes are mdat's own header, which stands before the coded data. The sum holds
    // only for the box order of the next line.
    const std::size_t before = Box("ftyp", ftyp).size() + meta(0).size() + 8;
    return Joined({Box("ftyp", ftyp), meta(std::uint32_t(before)), Box("mdat", coded)});
}

} // namespace kestrova::testkit
