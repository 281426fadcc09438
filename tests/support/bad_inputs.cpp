#include "bad_inputs.h"

#include "engine/base/problem.h"
#include "engine/formats/picturelimits.h"
#include "fixtures.h"
#include "photo_fixtures.h"

#include <stdexcept>

namespace kestrova::testkit {

namespace {

// A 1 x 1 GIF image, a format the program does not read.
const std::vector<std::uint8_t> kGif = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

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

constexpr int kApp1 = 0xE1;

// EXIF blocks that cannot be read, or whose orientation cannot: the photo
// resizes as if they were not there.
std::vector<std::pair<const char*, std::vector<std::uint8_t>>> BrokenExifs()
{
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> broken;
    std::vector<std::uint8_t> pastTheEnd = ExifData({{{{0x0112, 3, 1, ShortValue(6)}}}});
    pastTheEnd[6 + 4] = 0xF0; // IFD0 at 0xF0 + 8, far past the block
    broken.emplace_back("exif-ifd0-past-end.jpg", pastTheEnd);
    std::vector<std::uint8_t> tooManyEntries = ExifData({{{{0x010F, 2, 4, AsciiValue("Kes")}}}});
    tooManyEntries[6 + 8] = 0x88; // 5000 entries in a block of a few bytes
    tooManyEntries[6 + 9] = 0x13;
    broken.emplace_back("exif-entries-past-end.jpg", tooManyEntries);
    // IFD0 is its own next directory and its own Exif IFD.
    TiffIfd loop{{{0x010F, 2, 8, AsciiValue("Kestrel")}, {0x8769, 4, 1, {}, 0}}, 0};
    broken.emplace_back("exif-loop.jpg", ExifData({loop}));
    broken.emplace_back("exif-orientation-9.jpg", ExifData({{{{0x0112, 3, 1, ShortValue(9)}}}}));
    // A "Long" orientation whose value lies out of the block.
    broken.emplace_back("exif-orientation-out-of-block.jpg", ExifData({{{{0x0112, 3, 40, LongValue(0x7FFFFF00)}}}}));
    broken.emplace_back("exif-header-only.jpg", std::vector<std::uint8_t>{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0});
    return broken;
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
    const auto fails = [&](const char* what, const char* name, std::vector<std::uint8_t> bytes, int code,
                           const char* description) {
        BadInput input;
        input.what = what;
        input.name = name;
        input.bytes = std::move(bytes);
        input.message = "JPEG error #" + std::to_string(code);
        input.description = description;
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

    fails("empty file", "empty.jpg", {}, 42, "Empty input file");
    fails("GIF named .jpg", "gif.jpg", kGif, 53, "Not a JPEG file: starts with 0x47 0x49");
    fails("cut before the frame header", "cut-before-frame.jpg", CutBefore(photo, 0xC0), 51,
          "JPEG datastream contains no image");
    fails("cut before the scan header", "cut-before-scan.jpg", CutBefore(photo, 0xDA), 59,
          "Invalid JPEG file structure: missing SOS marker");
    decodes("cut inside the data", "cut-in-data.jpg", CutInsideData(photo)).topAsIntact = true;
    cases.back().bottomGrey = true;
    cases.back().description = "Premature end of JPEG file";
    decodes("corrupt entropy data", "corrupt.jpg", WithCorruptData(photo)).topAsIntact = true;
    cases.back().description = "Corrupt JPEG data: 769 extraneous bytes before marker 0xd9";
    fails("zero width", "zero-width.jpg", WithFrameSize(photo, 0, 96), 32, "Empty JPEG image (DNL not supported)");
    fails("12-bit samples", "twelve-bit.jpg", With12BitSamples(photo), 15, "Unsupported JPEG data precision 12");
    decodes("arithmetic coding", "arithmetic.jpg", EncodeFixture(arithmetic)).sameAsIntact = true;
    decodes("CMYK", "cmyk.jpg", EncodeFixture({64, 96, JpegFixture::Kind::Cmyk}));
    decodes("YCCK", "ycck.jpg", EncodeFixture({64, 96, JpegFixture::Kind::Ycck}));
    for (const auto& [name, exif] : BrokenExifs())
        decodes("malformed Exif segment", name, WithSegments(photo, {{kApp1, exif}})).sameAsIntact = true;
    auto icc = IccSegments(WideRgbProfile(), 100);
    icc[1].data[12] = 1; // two first pieces
    const std::string brokenProfile = "the colour profile was left out: its pieces do not fit together";
    decodes("ICC pieces numbered twice", "icc-twice.jpg", WithSegments(photo, icc)).sameAsIntact = true;
    cases.back().warning = brokenProfile;
    icc = IccSegments(WideRgbProfile(), 100);
    icc.pop_back(); // the count says one more
    decodes("ICC piece missing", "icc-missing.jpg", WithSegments(photo, icc)).sameAsIntact = true;
    cases.back().warning = brokenProfile;
    fails("only an Exif segment", "exif-only.jpg", kExifOnly, 51, "JPEG datastream contains no image");
    decodes("trailing bytes after the end marker", "trailing.jpg", trailing).sameAsIntact = true;
    // A few kilobytes that declare 65500 x 65500: the data covers a corner, the
    // codec fills the rest, and the resize streams it in a few rows of memory.
    decodes("65500 x 65500 declared, baseline", "huge.jpg", WithFrameSize(photo, 65500, 65500)).bottomGrey = true;
    cases.back().description = "Corrupt JPEG data: premature end of data segment";
    // A progressive file is held whole as coefficients by the codec: some 13 GB
    // here, past its memory limit (no backing store).
    fails("65500 x 65500 declared, progressive", "huge-progressive.jpg",
          WithFrameSize(EncodeFixture(progressive), 65500, 65500), 49, "Backing store not supported");
    return cases;
}

std::string PastMemoryLimit(std::uint64_t bytes) { return EnglishText(PastMemoryLimitProblem(bytes)); }

} // namespace kestrova::testkit
