#include "engine/base/errors.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace kestrova {
namespace {

using testkit::CutBefore;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::MessageOf;
using testkit::PeakResidentBytes;
using testkit::WithFrameSize;

TEST(JpegImageFile, LoadReadsTheHeaderOnly)
{
    struct Case {
        JpegFixture fixture;
        bool greyscale;
    };
    const Case cases[] = {
        {{227, 149, JpegFixture::Kind::Colour, false, 90}, false},
        {{1, 1, JpegFixture::Kind::Colour, true, 90}, false},
        {{17, 1, JpegFixture::Kind::Greyscale, false, 75}, true},
        {{101, 13, JpegFixture::Kind::Greyscale, true, 50}, true},
    };
    for (const auto& c : cases) {
        JpegImageFile file;
        file.LoadFromMemory(EncodeFixture(c.fixture));
        EXPECT_EQ(file.Width(), c.fixture.width);
        EXPECT_EQ(file.Height(), c.fixture.height);
        EXPECT_EQ(file.Greyscale(), c.greyscale);
        EXPECT_EQ(file.Progressive(), c.fixture.progressive);
    }
}

TEST(JpegImageFile, ReportsCodecErrorsByTheirCode)
{
    const auto jpeg = EncodeFixture({40, 30});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not starting with SOI", {'P', 'N', 'G', 0, 1, 2}, "JPEG error #53"},
        {"only SOI", {0xFF, 0xD8}, "JPEG error #51"},
        {"cut before the frame header", CutBefore(jpeg, 0xC0), "JPEG error #51"},
        {"cut before the scan header", CutBefore(jpeg, 0xDA), "JPEG error #59"},
        {"side over 65500", WithFrameSize(jpeg, 65535, 30), "JPEG error #41"},
        {"zero width", WithFrameSize(jpeg, 0, 30), "JPEG error #32"},
    };
    for (const auto& c : cases) {
        JpegImageFile file;
        EXPECT_EQ(MessageOf([&] { file.LoadFromMemory(c.bytes); }), c.message) << c.what;
    }
}

TEST(ReadJpegFile, AnEmptyFileLoadsButDoesNotDecode)
{
    testkit::TempDir dir;
    testkit::WriteBytes(dir.file("empty.jpg"), {});
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(dir.file("empty.jpg")));
    EXPECT_EQ(file.Width(), 0);
    EXPECT_EQ(file.Height(), 0);
    EXPECT_EQ(MessageOf([&] { testkit::DecodeWholeImage(file); }), "JPEG error #42");
}

TEST(ReadJpegFile, MissingFileAndFolderCannotBeOpened)
{
    testkit::TempDir dir;
    JpegImageFile file;
    EXPECT_EQ(MessageOf([&] { file.LoadFromMemory(ReadJpegFile(dir.file("gone.jpg"))); }),
              "Cannot open file \"" + dir.file("gone.jpg") + "\". No such file or directory");
    EXPECT_EQ(MessageOf([&] { file.LoadFromMemory(ReadJpegFile(dir.path().string())); }),
              "Cannot open file \"" + dir.path().string() + "\". Is a directory");
}

// A file that is not a regular file could block the read for ever (a FIFO
// without a writer) or never end (a device); a regular one is read only as far
// as it can be a JPEG.
TEST(ReadJpegFile, ReadsOnlyWhatCanBeAJpeg)
{
    testkit::TempDir dir;
    const std::string fifo = dir.file("fifo.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.file("huge.jpg");
    const std::string notJpeg = dir.file("zeros.jpg");
    for (const auto& [path, size] : {std::pair{huge, MaxJpegFileBytes() + 1}, std::pair{notJpeg, MaxJpegFileBytes()}}) {
        testkit::WriteBytes(path, {'P', 'N', 'G'});
        std::filesystem::resize_file(path, size); // sparse: no disk space taken
    }
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fifo, "Cannot open file \"" + fifo + "\". Not a regular file"},
        {"/dev/zero", "Cannot open file \"/dev/zero\". Not a regular file"},
        {"/dev/null", "Cannot open file \"/dev/null\". Not a regular file"},
        {huge, "Cannot open file \"" + huge + "\". File too large"},
        {notJpeg, "JPEG error #53"},
    };
    const std::int64_t peakBefore = PeakResidentBytes();
    for (const auto& c : cases) {
        JpegImageFile file;
        EXPECT_EQ(MessageOf([&] { file.LoadFromMemory(ReadJpegFile(c.path)); }), c.message);
    }
    EXPECT_LT(PeakResidentBytes() - peakBefore, std::int64_t(64) << 20) << "the files were read whole";

    // A photo is read whole, past the first bytes: it decodes without the
    // warnings of a file cut short.
    const auto photo = EncodeFixture({1201, 907});
    ASSERT_GT(photo.size(), 3u * 65536);
    testkit::WriteBytes(dir.file("photo.jpg"), photo);
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(dir.file("photo.jpg")));
    const auto decoder = file.StartDecode();
    decoder->finish();
    EXPECT_EQ(decoder->warnings(), 0);
    EXPECT_EQ(decoder->firstWarning(), "");
}

// The image list reads a file's header from disk a block at a time, the codec
// from the whole file in memory: both read the same, also a header that spans
// many blocks, and a header cut short fails with the same message.
TEST(ReadPhotoHeader, ReadsAJpegAsTheCodecReadsTheWholeFile)
{
    testkit::TempDir dir;
    const std::vector<std::uint8_t> comment(60000, 'c');
    const std::vector<std::uint8_t> files[] = {
        EncodeFixture({227, 149}), EncodeFixture({101, 13, JpegFixture::Kind::Greyscale, true, 50}),
        testkit::WithSegments(EncodeFixture({31, 7, JpegFixture::Kind::Colour, true}),
                              {{0xFE, comment}, {0xFE, comment}}), // two COM segments
    };
    for (const auto& bytes : files) {
        const std::string path = dir.file("photo.jpg");
        testkit::WriteBytes(path, bytes);
        JpegImageFile file;
        file.LoadFromMemory(bytes);
        const PhotoHeader header = ReadPhotoHeader(path);
        EXPECT_EQ(header.width, file.Width());
        EXPECT_EQ(header.height, file.Height());
        EXPECT_EQ(header.greyscale, file.Greyscale());
        EXPECT_EQ(header.progressive, file.Progressive());
        EXPECT_EQ(header.bytes, bytes.size());

        const std::vector<std::uint8_t> cut = CutBefore(bytes, 0xDA); // before the first scan's header
        testkit::WriteBytes(path, cut);
        const std::string message = MessageOf([&] { file.LoadFromMemory(cut); });
        EXPECT_NE(message, "(no error)");
        EXPECT_EQ(MessageOf([&] { ReadPhotoHeader(path); }), message) << file.Width() << "x" << file.Height();
    }
}

// The program decodes with the float DCT and block smoothing on, as plain
// libjpeg does with those settings; with the integer DCT or without smoothing
// (which shows in a progressive file cut after its first scans) the pixels differ.
TEST(JpegImageFile, DecodesAsLibjpegWithTheFloatDctAndBlockSmoothing)
{
    JpegFixture progressive{67, 43};
    progressive.progressive = true;
    const auto whole = EncodeFixture(progressive);
    // Up to the third scan: the DC scans and no AC coefficients yet.
    std::size_t third = 0;
    for (std::size_t i = 0, scans = 0; i + 1 < whole.size() && scans < 3; ++i)
        if (whole[i] == 0xFF && whole[i + 1] == 0xDA && ++scans == 3)
            third = i;
    ASSERT_GT(third, 0u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool smoothingShows;
    };
    const Case cases[] = {
        {"baseline", EncodeFixture({67, 43}), false},
        {"progressive", whole, false},
        {"progressive, cut after its first scans", {whole.begin(), whole.begin() + std::ptrdiff_t(third)}, true},
    };
    const auto same = [](const Image24& a, const Image24& b) {
        if (a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            if (!std::equal(a.row(y), a.row(y) + a.width() * 3, b.row(y)))
                return false;
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegImageFile file;
        file.LoadFromMemory(c.bytes);
        const Image24 decoded = std::get<Image24>(testkit::DecodeWholeImage(file));
        EXPECT_TRUE(same(decoded, testkit::ReferenceDecode(c.bytes)));
        EXPECT_FALSE(same(decoded, testkit::ReferenceDecode(c.bytes, {false, true}))) << "the integer DCT";
        if (c.smoothingShows) {
            EXPECT_FALSE(same(decoded, testkit::ReferenceDecode(c.bytes, {true, false}))) << "no block smoothing";
        }
    }
}

TEST(JpegImageFile, GreyscaleDecodesToAtMost236GreyLevels)
{
    JpegImageFile file;
    file.LoadFromMemory(EncodeFixture({256, 64, JpegFixture::Kind::Greyscale}));
    const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file);
    ASSERT_TRUE(std::holds_alternative<PaletteImage>(decoded));
    const auto& palette = std::get<PaletteImage>(decoded);
    EXPECT_LE(palette.palette.size(), 236u);
    const Image24 rgb = ToImage24(palette);
    std::set<int> levels;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const std::uint8_t* p = rgb.row(y) + x * 3;
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
            levels.insert(p[0]);
        }
    EXPECT_GT(levels.size(), 100u); // a real grey ramp, not a handful of levels
}

TEST(JpegImageFile, LowColourScreenQuantisesColourFilesToAPalette)
{
    JpegImageFile file;
    file.LoadFromMemory(EncodeFixture({64, 48}));
    EXPECT_TRUE(std::holds_alternative<Image24>(testkit::DecodeWholeImage(file, false)));
    const testkit::DecodedImage quantised = testkit::DecodeWholeImage(file, true);
    ASSERT_TRUE(std::holds_alternative<PaletteImage>(quantised));
    EXPECT_LE(std::get<PaletteImage>(quantised).palette.size(), 236u);
}

TEST(JpegImageFile, ProgressiveDecodesLikeBaseline)
{
    JpegFixture fixture{33, 21};
    JpegImageFile baseline;
    baseline.LoadFromMemory(EncodeFixture(fixture));
    fixture.progressive = true;
    JpegImageFile progressive;
    progressive.LoadFromMemory(EncodeFixture(fixture));
    // Same coefficients, same decoder settings: the same pixels.
    EXPECT_TRUE(std::get<Image24>(testkit::DecodeWholeImage(baseline)) ==
                std::get<Image24>(testkit::DecodeWholeImage(progressive)));
}

TEST(JpegImageFile, CutInsideTheDataStillDecodes)
{
    const auto jpeg = EncodeFixture({64, 64});
    JpegImageFile file;
    file.LoadFromMemory({jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)});
    const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file);
    EXPECT_EQ(std::get<Image24>(decoded).height(), 64);
}

// `jpeg` cut a quarter of the way into its compressed data.
std::vector<std::uint8_t> CutEarlyInTheData(const std::vector<std::uint8_t>& jpeg)
{
    const std::size_t start = testkit::MarkerOffset(jpeg, 0xDA);
    return {jpeg.begin(), jpeg.begin() + std::ptrdiff_t(start + (jpeg.size() - start) / 4)};
}

// Once the data of a single-scan file has run out, the rest of the picture is
// the codec's uniform fill. The decoder makes those rows itself, without the
// codec, and they hold the same bytes as the codec's: here every row is
// compared with a plain libjpeg decode of the same cut file.
TEST(JpegRowDecoder, RowsAfterTheDataRanOutAreTheCodecsFillMadeWithoutIt)
{
    struct Case {
        const char* what;
        JpegFixture fixture;
        int scaleDenominator;
    };
    JpegFixture colour444{64, 301};
    colour444.lumaH = colour444.lumaV = 1;
    JpegFixture colour422{64, 301};
    colour422.lumaV = 1;
    JpegFixture colour12{64, 301};
    colour12.lumaH = 1;
    JpegFixture restarts{64, 301};
    restarts.restartRows = 1;
    const Case cases[] = {
        {"colour 4:2:0", {64, 301}, 1},
        {"colour 4:4:4", colour444, 1},
        {"colour 4:2:2", colour422, 1},
        {"colour sampled 1 x 2", colour12, 1},
        {"restart marker after each MCU row", restarts, 1},
        {"greyscale", {64, 301, JpegFixture::Kind::Greyscale}, 1},
        {"colour decoded at 1/2", {64, 301}, 2},
        {"colour decoded at 1/8", {64, 301}, 8},
        {"odd size, decoded at 1/4", {61, 299}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cut = CutEarlyInTheData(EncodeFixture(c.fixture));
        testkit::ReferenceDecodeSettings reference;
        reference.scaleDenominator = c.scaleDenominator;
        const Image24 expected = testkit::ReferenceDecode(cut, reference);
        JpegImageFile file;
        file.LoadFromMemory(cut);
        DecodeSettings settings;
        settings.greyscaleAsPalette = false;
        settings.scaleDenominator = c.scaleDenominator;
        const auto decoder = file.StartDecode(settings);
        ASSERT_EQ(decoder->height(), expected.height());
        std::vector<std::uint8_t> row(std::size_t(decoder->width()) * 3);
        for (int y = 0; y < decoder->height(); ++y) {
            decoder->readRow(row.data());
            ASSERT_TRUE(std::equal(row.begin(), row.end(), expected.row(y))) << "row " << y;
        }
        decoder->finish();
        EXPECT_GE(decoder->fillFrom(), 0);
        EXPECT_LT(decoder->fillFrom(), decoder->height() / 2);
        EXPECT_EQ(decoder->firstWarning(), "Premature end of JPEG file");
    }
}

// A greyscale palette dithers the fill and never settles, so its rows come from
// the codec, except past a fill larger than any photo, which is then the
// palette's mid-grey, undithered.
TEST(JpegRowDecoder, AHugeGreyscaleFillIsThePalettesMidGrey)
{
    JpegImageFile file;
    file.LoadFromMemory(WithFrameSize(EncodeFixture({16, 16, JpegFixture::Kind::Greyscale}), 65500, 65500));
    const auto decoder = file.StartDecode(DecodeSettings{});
    ASSERT_TRUE(decoder->indexed());
    std::vector<std::uint8_t> row(std::size_t(decoder->width()));
    while (decoder->fillFrom() < 0 && decoder->rowsRead() < 100)
        decoder->readRow(row.data());
    ASSERT_GE(decoder->fillFrom(), 0);
    decoder->skipFillRows(40000);
    decoder->readRow(row.data());
    const PaletteImage::Entry midGrey{128, 128, 128};
    EXPECT_TRUE(
        std::all_of(row.begin(), row.end(), [&](std::uint8_t index) { return decoder->palette()[index] == midGrey; }));

    // A photo-sized one stays the codec's.
    JpegImageFile cut;
    cut.LoadFromMemory(CutEarlyInTheData(EncodeFixture({64, 301, JpegFixture::Kind::Greyscale})));
    const auto photo = cut.StartDecode(DecodeSettings{});
    for (int y = 0; y < photo->height(); ++y)
        photo->readRow(row.data());
    EXPECT_EQ(photo->fillFrom(), -1);
}

// The rows a resampler passes over in the fill are never made at all.
TEST(JpegRowDecoder, SkipsRowsInTheFill)
{
    JpegImageFile file;
    file.LoadFromMemory(CutEarlyInTheData(EncodeFixture({48, 400})));
    const auto decoder = file.StartDecode(DecodeSettings{});
    std::vector<std::uint8_t> row(std::size_t(decoder->width()) * 3);
    std::vector<std::uint8_t> first;
    decoder->skipFillRows(300); // not yet in the fill: nothing happens
    EXPECT_EQ(decoder->rowsRead(), 0);
    while (decoder->fillFrom() < 0) {
        ASSERT_LT(decoder->rowsRead(), decoder->height());
        decoder->readRow(row.data());
    }
    first = row;
    decoder->skipFillRows(398);
    EXPECT_EQ(decoder->rowsRead(), 398);
    decoder->readRow(row.data());
    EXPECT_EQ(row, first);
    decoder->skipFillRows(1000);
    EXPECT_EQ(decoder->rowsRead(), decoder->height());
}

// An arithmetic-coded file goes on decoding the zeros the codec supplies after
// a cut, which need not be a uniform fill: its rows all come from the codec.
TEST(JpegRowDecoder, ArithmeticCodedFilesAreDecodedToTheEnd)
{
    JpegFixture arithmetic{64, 301};
    arithmetic.arithmetic = true;
    const auto cut = CutEarlyInTheData(EncodeFixture(arithmetic));
    JpegImageFile file;
    file.LoadFromMemory(cut);
    const auto decoder = file.StartDecode(DecodeSettings{});
    const Image24 expected = testkit::ReferenceDecode(cut);
    std::vector<std::uint8_t> row(std::size_t(decoder->width()) * 3);
    for (int y = 0; y < decoder->height(); ++y) {
        decoder->readRow(row.data());
        ASSERT_TRUE(std::equal(row.begin(), row.end(), expected.row(y))) << "row " << y;
    }
    EXPECT_EQ(decoder->fillFrom(), -1);
}

// A progressive file gets through at most kMaxJpegScans scans; past that it is
// refused before a single scan is decoded.
TEST(JpegImageFile, RefusesProgressiveFilesWithTooManyScans)
{
    JpegFixture progressive{64, 48};
    progressive.progressive = true;
    const auto photo = EncodeFixture(progressive);
    // The photo's own scans, then empty copies of its first scan header.
    const std::size_t sos = testkit::MarkerOffset(photo, 0xDA);
    const std::size_t header = 2 + ((std::size_t(photo[sos + 2]) << 8) | photo[sos + 3]);
    const std::vector<std::uint8_t> emptyScan(photo.begin() + std::ptrdiff_t(sos),
                                              photo.begin() + std::ptrdiff_t(sos + header));
    int photoScans = 0;
    for (std::size_t i = 0; i + 1 < photo.size(); ++i)
        photoScans += photo[i] == 0xFF && photo[i + 1] == 0xDA;
    const auto withScans = [&](int scans) {
        std::vector<std::uint8_t> bytes(photo.begin(), photo.end() - 2);
        for (int i = photoScans; i < scans; ++i)
            bytes.insert(bytes.end(), emptyScan.begin(), emptyScan.end());
        bytes.push_back(0xFF);
        bytes.push_back(0xD9);
        return bytes;
    };
    const std::string refused = "Progressive JPEG image has more than 500 scans; no photo needs that many, so the "
                                "file was not decoded";
    struct Case {
        int scans;
        std::string message;
    };
    const Case cases[] = {{kMaxJpegScans, "(no error)"}, {kMaxJpegScans + 1, refused}, {2000, refused}};
    for (const Case& c : cases) {
        JpegImageFile file;
        file.LoadFromMemory(withScans(c.scans));
        EXPECT_EQ(MessageOf([&] { testkit::DecodeWholeImage(file); }), c.message) << c.scans << " scans";
    }
}

TEST(JpegImageFile, OnePixelHighDecodes)
{
    JpegImageFile file;
    file.LoadFromMemory(EncodeFixture({29, 1}));
    const Image24 image = std::get<Image24>(testkit::DecodeWholeImage(file));
    EXPECT_EQ(image.width(), 29);
    EXPECT_EQ(image.height(), 1);
}

TEST(JpegImageFile, DecodesColourInBlueGreenRedOrder)
{
    // A pure red image must come out with the red byte last.
    Image24 red(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            red.row(y)[x * 3] = 0;
            red.row(y)[x * 3 + 1] = 0;
            red.row(y)[x * 3 + 2] = 255;
        }
    JpegImageFile file;
    file.LoadFromMemory(JpegImageFile::EncodeToMemory(red, 100));
    const Image24 decoded = std::get<Image24>(testkit::DecodeWholeImage(file));
    const std::uint8_t* p = decoded.row(8) + 8 * 3;
    EXPECT_LT(p[0], 10);
    EXPECT_LT(p[1], 10);
    EXPECT_GT(p[2], 245);
}

// libjpeg's standard tables scaled the way its jpeg_quality_scaling does, in
// natural order; written out here from the JPEG standard's Annex K.
std::vector<std::uint16_t> ScaledStandardTable(bool chroma, int quality)
{
    static const int luma[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static const int chromaTable[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                        24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::vector<std::uint16_t> table(64);
    for (int i = 0; i < 64; ++i) {
        long value = ((chroma ? chromaTable : luma)[i] * long(scale) + 50) / 100;
        table[i] = std::uint16_t(std::clamp(value, 1L, 255L)); // baseline limit
    }
    return table;
}

TEST(JpegImageFile, EncodesBaselineYCbCrWithScaledStandardTables)
{
    const Image24 image = testkit::PatternImage(31, 17);
    for (int quality : {-5, 0, 1, 30, 60, 80, 84, 100, 150}) {
        const testkit::JpegFacts facts = testkit::ReadJpegFacts(JpegImageFile::EncodeToMemory(image, quality));
        EXPECT_EQ(facts.width, 31);
        EXPECT_EQ(facts.height, 17);
        EXPECT_EQ(facts.components, 3);
        EXPECT_TRUE(facts.baseline);
        EXPECT_TRUE(facts.jfif);
        EXPECT_EQ(facts.sampling[0][0], 2);
        EXPECT_EQ(facts.sampling[0][1], 2);
        for (int c : {1, 2}) {
            EXPECT_EQ(facts.sampling[c][0], 1);
            EXPECT_EQ(facts.sampling[c][1], 1);
        }
        ASSERT_EQ(facts.quantTables.size(), 2u);
        EXPECT_EQ(facts.quantTables[0], ScaledStandardTable(false, quality)) << "quality " << quality;
        EXPECT_EQ(facts.quantTables[1], ScaledStandardTable(true, quality)) << "quality " << quality;
    }
}

TEST(JpegImageFile, EncodingIsDeterministic)
{
    const Image24 image = testkit::PatternImage(50, 40);
    EXPECT_EQ(JpegImageFile::EncodeToMemory(image, 80), JpegImageFile::EncodeToMemory(image, 80));
}

} // namespace
} // namespace kestrova
