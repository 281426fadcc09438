#include "bad_inputs.h"

#include "fixtures.h"

#include <stdexcept>

namespace kestrova::testkit {

namespace {

// A 1 x 1 PNG image, complete with its signature, header, data and end chunks.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xDF, 0xC0, 0x00, 0x00, 0x04, 0x01, 0x01, 0x80, 0xC5,
    0x2A, 0x18, 0x5D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The start-of-image marker followed by one APP1 segment holding an Exif header
// and an empty big-endian TIFF directory, and nothing else.
const std::vector<std::uint8_t> kExifOnly = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x16, 'E',  'x',  'i',
                                             'f',  0x00, 0x00, 'M',  'M',  0x00, 0x2A, 0x00, 0x00,
                                             0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Where the compressed data of the (only) scan begins and ends.
std::size_t ScanDataStart(const std::vector<std::uint8_t>& jpeg)
{
    const std::size_t sos = MarkerOffset(jpeg, 0xDA);
    return sos + 2 + ((std::size_t(jpeg[sos + 2]) << 8) | jpeg[sos + 3]);
}

std::size_t ScanDataEnd(const std::vector<std::uint8_t>& jpeg)
{
    if (jpeg.size() < 2 || jpeg[jpeg.size() - 2] != 0xFF || jpeg.back() != 0xD9)
        throw std::runtime_error("fixture does not end with the end-of-image marker");
    return jpeg.size() - 2;
}

// `jpeg` cut halfway through its compressed data.
std::vector<std::uint8_t> CutInsideData(const std::vector<std::uint8_t>& jpeg)
{
    const std::size_t middle = (ScanDataStart(jpeg) + ScanDataEnd(jpeg)) / 2;
    return {jpeg.begin(), jpeg.begin() + std::ptrdiff_t(middle)};
}

// `jpeg` with a run of its compressed data, from two thirds in, replaced by
// garbage that contains no marker.
std::vector<std::uint8_t> WithCorruptData(std::vector<std::uint8_t> jpeg)
{
    const std::size_t start = ScanDataStart(jpeg);
    std::size_t from = start + (ScanDataEnd(jpeg) - start) * 2 / 3;
    while (jpeg[from - 1] == 0xFF) // keep clear of a stuffed 0xFF 0x00 pair
        ++from;
    for (std::size_t i = from; i < from + 24 && i < ScanDataEnd(jpeg); ++i) {
        const auto garbage = std::uint8_t(0x13 + 37 * i);
        jpeg[i] = garbage == 0xFF ? 0x00 : garbage;
    }
    return jpeg;
}

// `jpeg` with its frame header saying 12 bits per sample, as an extended
// sequential (SOF1) file does.
std::vector<std::uint8_t> With12BitSamples(std::vector<std::uint8_t> jpeg)
{
    const std::size_t sof = FrameHeaderOffset(jpeg);
    jpeg[sof + 1] = 0xC1;
    jpeg[sof + 4] = 12;
    return jpeg;
}

} // namespace

std::vector<BadInput> BadInputs()
{
    // Six rows of 16-row blocks: a cut or a fault in the middle leaves the top
    // rows of the picture whole.
    const auto photo = EncodeFixture({64, 96});
    JpegFixture arithmetic{64, 96};
    arithmetic.arithmetic = true;
    JpegFixture progressive{64, 96};
    progressive.progressive = true;
    std::vector<std::uint8_t> trailing = photo;
    for (int i = 0; i < 300; ++i)
        trailing.push_back(std::uint8_t(i * 7));

    std::vector<BadInput> cases;
    const auto fails = [&](const char* what, const char* name, std::vector<std::uint8_t> bytes, int code) {
        BadInput input;
        input.what = what;
        input.name = name;
        input.bytes = std::move(bytes);
        input.message = "JPEG error #" + std::to_string(code);
        cases.push_back(std::move(input));
    };
    const auto decodes = [&](const char* what, const char* name, std::vector<std::uint8_t> bytes) -> BadInput& {
        BadInput input;
        input.what = what;
        input.name = name;
        input.bytes = std::move(bytes);
        input.intact = photo;
        cases.push_back(std::move(input));
        return cases.back();
    };

    fails("empty file", "empty.jpg", {}, 42);
    fails("PNG named .jpg", "png.jpg", kPng, 53);
    fails("cut before the frame header", "cut-before-frame.jpg", CutBefore(photo, 0xC0), 51);
    fails("cut before the scan header", "cut-before-scan.jpg", CutBefore(photo, 0xDA), 59);
    decodes("cut inside the data", "cut-in-data.jpg", CutInsideData(photo)).topAsIntact = true;
    cases.back().bottomGrey = true;
    decodes("corrupt entropy data", "corrupt.jpg", WithCorruptData(photo)).topAsIntact = true;
    fails("zero width", "zero-width.jpg", WithFrameSize(photo, 0, 96), 32);
    fails("12-bit samples", "twelve-bit.jpg", With12BitSamples(photo), 15);
    decodes("arithmetic coding", "arithmetic.jpg", EncodeFixture(arithmetic)).sameAsIntact = true;
    fails("CMYK", "cmyk.jpg", EncodeFixture({64, 96, JpegFixture::Kind::Cmyk}), 27);
    fails("only an Exif segment", "exif-only.jpg", kExifOnly, 51);
    decodes("trailing bytes after the end marker", "trailing.jpg", trailing).sameAsIntact = true;
    // A few kilobytes that declare 65500 x 65500: the data covers a corner, the
    // codec fills the rest, and the resize streams it in a few rows of memory.
    decodes("65500 x 65500 declared, baseline", "huge.jpg", WithFrameSize(photo, 65500, 65500)).bottomGrey = true;
    // A progressive file is held whole as coefficients by the codec: some 13 GB
    // here, past its memory limit (code 49, no backing store).
    fails("65500 x 65500 declared, progressive", "huge-progressive.jpg",
          WithFrameSize(EncodeFixture(progressive), 65500, 65500), 49);
    return cases;
}

} // namespace kestrova::testkit
