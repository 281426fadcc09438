/*
 * Builds picture files in memory that declare or expand to far more than their bytes suggest, and
 * lists them in a table with the message expected from those that are refused. The PNG makers
 * share one path: PngStart writes the signature and header, the maker adds its oversized part, and
 * PutSmallPicture or a stub of data closes the file, with PutChunk framing the chunks. The WebP is
 * packed bit by bit through LsbBits, and the JPEG is a real small one whose declared size is
 * patched. HostileFiles stores the makers as function pointers, so building the table generates no
 * file.
 */
#include "hostile_fixtures.h"
#include "tiffheif_fixtures.h"

#include "fixtures.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace kestrova::testkit {

namespace {

// Most significant byte first, as PNG stores its numbers; PutLittle32 is the counterpart for
// WebP's RIFF sizes.
void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data, so it starts at typeAt and
// not at the length. With no data a chunk is 4 + 4 + 0 + 4 = 12 bytes. `type` must hold at least
// four characters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutNumber(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutNumber(out, std::uint32_t(::crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

std::vector<std::uint8_t> Compressed(const std::vector<std::uint8_t>& data)
{
    // compressBound gives the worst case, so compress2 has room; it then overwrites `size` with
    // the bytes used, and the resize below cuts off the rest.
    uLongf size = ::compressBound(uLong(data.size()));
    std::vector<std::uint8_t> out(size);
    if (::compress2(out.data(), &size, data.data(), uLong(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress a fixture");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height, bool interlaced)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutNumber(header, width);
    PutNumber(header, height);
    header.insert(header.end(), {8, 2, 0, 0, std::uint8_t(interlaced ? 1 : 0)}); // 8-bit RGB
    PutChunk(png, "IHDR", header);
    return png;
}

// The pixels and the end of an 8 x 8 RGB PNG: rows of a grey ramp.
void PutSmallPicture(std::vector<std::uint8_t>& png)
{
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < 8; ++y) {
        rows.push_back(0); // no filter
        // The largest value is 7 * 30 + 23 = 233, so no sample wraps.
        for (int x = 0; x < 8 * 3; ++x)
            rows.push_back(std::uint8_t(y * 30 + x));
    }
    PutChunk(png, "IDAT", Compressed(rows));
    PutChunk(png, "IEND", {});
}

// Bits written from the least significant end, as VP8L reads them.
class LsbBits {
public:
    void put(std::uint32_t value, int count)
    {
        // A byte is added just when its first bit is due: after 36 bits, the next one lands in bit
        // 4 of the fifth byte.
        for (int i = 0; i < count; ++i, ++used_) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            if (value >> i & 1)
                bytes_.back() |= std::uint8_t(1u << (used_ % 8));
        }
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int used_ = 0;
};

void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

} // namespace

std::vector<std::uint8_t> PngTextBomb()
{
    std::vector<std::uint8_t> text{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0}; // keyword, deflate
    // Compressed once and repeated below: the 1000 copies expand to some 7.9 GB together, though
    // each alone stays under 8 MB.
    const std::vector<std::uint8_t> compressed = Compressed(std::vector<std::uint8_t>(7'900'000, 'A'));
    text.insert(text.end(), compressed.begin(), compressed.end());
    std::vector<std::uint8_t> png = PngStart(8, 8, false);
    // 12 is a chunk's length, type and CRC. Reserving keeps the vector from copying itself again
    // and again as it grows.
    png.reserve(1000 * (text.size() + 12) + 200);
    for (int i = 0; i < 1000; ++i)
        PutChunk(png, "zTXt", text);
    PutSmallPicture(png);
    return png;
}

std::vector<std::uint8_t> PngLargeExif()
{
    std::vector<std::uint8_t> exif(9'000'000, 0);
    // The offset 8 points at zeros, which read as a directory of 0 entries with no next one.
    const std::uint8_t tiffHeader[] = {'M', 'M', 0, 42, 0, 0, 0, 8}; // then an empty directory
    std::memcpy(exif.data(), tiffHeader, sizeof tiffHeader);
    std::vector<std::uint8_t> png = PngStart(8, 8, false);
    PutChunk(png, "eXIf", exif);
    PutSmallPicture(png);
    return png;
}

std::vector<std::uint8_t> PngManyEmptyChunks()
{
    std::vector<std::uint8_t> png = PngStart(8, 8, false);
    std::vector<std::uint8_t> empty;
    // The lower-case first letter marks the chunk as ancillary, so a decoder that does not know it
    // may skip it. At 12 bytes each, 2 million copies make 24 MB.
    PutChunk(empty, "emPt", {});
    png.reserve(2'000'000 * empty.size() + 200);
    for (int i = 0; i < 2'000'000; ++i)
        png.insert(png.end(), empty.begin(), empty.end());
    PutSmallPicture(png);
    return png;
}

std::vector<std::uint8_t> PngInterlacedGiant()
{
    std::vector<std::uint8_t> png = PngStart(23000, 23000, true);
    // The first Adam7 pass has 2875 pixels a row, 8626 bytes with the filter byte, so these 100
    // bytes do not fill even one row. The whole picture would take 23000 * 23000 * 3 bytes, about
    // 1.6 GB.
    PutChunk(png, "IDAT", Compressed(std::vector<std::uint8_t>(100, 0)));
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> WebPLosslessGiant()
{
    constexpr int side = 16383; // the format's largest
    LsbBits bits;
    bits.put(0x2f, 8); // the lossless signature
    // Width and height are stored less one, in 14 bits: 16382 here.
    bits.put(side - 1, 14);
    bits.put(side - 1, 14);
    bits.put(1, 1); // alpha is used
    bits.put(0, 3); // version
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // one set of prefix codes for the whole picture
    // Green, red, blue and alpha: each a simple code of one 8-bit symbol.
    for (const std::uint32_t symbol : {0x80u, 0x40u, 0x20u, 0xc0u}) {
        bits.put(1, 1); // simple code
        bits.put(0, 1); // one symbol
        bits.put(1, 1); // of 8 bits
        bits.put(symbol, 8);
    }
    bits.put(1, 1); // the distance code: one 1-bit symbol
    bits.put(0, 1);
    bits.put(0, 1);
    bits.put(0, 1);
    // 8 + 28 + 7 header bits, 4 * 11 for the colour codes and 4 for the distance code make 91
    // bits, so 12 bytes.
    std::vector<std::uint8_t> stream = bits.bytes();
    if (stream.size() % 2)
        stream.push_back(0);
    std::vector<std::uint8_t> webp{'R', 'I', 'F', 'F'};
    // Counts what follows this field: the 4 letters of WEBP, the chunk's 8-byte header and the 12
    // bytes of stream, 24 in all.
    PutLittle32(webp, std::uint32_t(4 + 8 + stream.size()));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    PutLittle32(webp, std::uint32_t(stream.size()));
    webp.insert(webp.end(), stream.begin(), stream.end());
    return webp;
}

std::vector<std::uint8_t> JpegDeclaring24Megapixels()
{
    std::vector<std::uint8_t> jpeg = EncodeFixture({16, 16});
    // Starts past the start marker, and stops while at + 8, the last byte patched, is still inside
    // the file.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (jpeg[at] == 0xff && jpeg[at + 1] == 0xc0) {
            // The frame header: length, precision, then height and width.
            jpeg[at + 5] = 4000 >> 8;
            // 4000 is 0x0FA0 and 6000 is 0x1770, stored high byte first. The scan data stays that
            // of 16 x 16 pixels.
            jpeg[at + 6] = 4000 & 0xff;
            jpeg[at + 7] = 6000 >> 8;
            jpeg[at + 8] = 6000 & 0xff;
            return jpeg;
        }
    throw std::runtime_error("the fixture JPEG has no baseline frame header");
}

std::vector<HostileFile> HostileFiles()
{
    const std::string memoryLimit = "more memory than the program may use for one picture";
    // Each row gives name, description, maker, scale percentage and refusal text. A lambda here
    // must capture nothing, or it would not convert to the plain function pointer in `make`.
    return {
        {"png-ztxt-bomb.png", "PNG 8x8, 1000 zTXt chunks of compressed 'A's", PngTextBomb, 0, ""},
        {"png-large-exif.png", "PNG 8x8, a 9 MB eXIf chunk", PngLargeExif, 0, ""},
        {"png-empty-chunks.png", "PNG 8x8, 2 million empty chunks", PngManyEmptyChunks, 0, ""},
        {"png-interlaced-giant.png", "PNG 23000x23000 interlaced, a few bytes of IDAT", PngInterlacedGiant, 0,
         "cannot hold 23000 x 23000 pixels"},
        {"webp-lossless-giant.webp", "lossless WebP 16383x16383 of one colour, alpha", WebPLosslessGiant, 0,
         memoryLimit},
        {"jpeg-24mp-scale-1000.jpg", "JPEG declaring 6000x4000, --scale 1000", JpegDeclaring24Megapixels, 1000,
         memoryLimit},
        {"tiff-30000-samples.tif", "TIFF 65000x1, 30000 samples a pixel",
         [] { return TiffWithSamplesPerPixel(65000, 30000); }, 0, "at most 64 can be read"},
        {"tiff-palette-17000.tif", "palette TIFF 17000x17000, 3 rows of data",
         [] { return TiffDeclaringMoreThanItHolds(17000, true, 3); }, 0, ""},
        {"tiff-bilevel-17000.tif", "1-bit TIFF 17000x17000, 3 rows of data",
         [] { return TiffDeclaringMoreThanItHolds(17000, false, 3); }, 0, ""},
        {"tiff-tiled-17000.tif", "tiled TIFF 17000x17000, one 256x256 tile of data",
         [] { return TiledTiffDeclaringMoreThanItHolds(17000); }, 0, ""},
        {"tiff-tile-16384.tif", "TIFF 16384x16384 in one tile said to hold 1 MB",
         [] { return TiledTiffDeclaringMoreThanItHolds(16384, 16384, 1 << 20); }, 0, "Read error"},
        {"heif-grid-13000.heic", "HEIF grid of one 64x64 tile declaring 13000x13000",
         [] {
             return EncodeHeifGrid({64, 1, 1, 13000, 13000, {}});
         },
         0, "does not cover"},
    };
}

} // namespace kestrova::testkit
