// Hostile and damaged files in the formats other than JPEG: a picture that
// declares more than the program may hold is refused before any of it is
// decoded, in words that name the limit; a damaged one is decoded with a
// warning that names the decoder's first complaint, as a damaged JPEG is.
#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "engine/rules/jobs.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpegdecode.h"
#include "support/photo_fixtures.h"
#include "support/tiffheif_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::MessageOf;
using testkit::WriteBytes;

ResizeOptions SmallResults()
{
    ResizeOptions options;
    options.size = 40;
    return options;
}

// The message `path` is refused with, the same for its resize and its thumbnail.
std::string RefusalOf(const std::string& path)
{
    const std::string message = MessageOf([&] { ResizeImageFile(JobFor(path, SmallResults())); });
    EXPECT_EQ(MessageOf([&] { MakeThumbnail(path, 96); }), message);
    return message;
}

// Each bomb ends quickly, refused in words naming the limit or what broke, or
// written; the result and the thumbnail cost far less memory than the
// gigabytes the declared picture would take.
TEST(HostileFormats, DeclaredSizesAreBoundedBeforeAnythingIsDecoded)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal; // after "Cannot read "PATH" as a TIFF image: "; null when written
    } cases[] = {
        {"samples.tif", testkit::TiffWithSamplesPerPixel(65000, 30000),
         "its pixels have 30000 samples each, and at most 64 can be read"},
        // Nothing of the picture can be read: libtiff's complaint is the message.
        {"palette-empty.tif", testkit::TiffDeclaringMoreThanItHolds(17000, true, 0), ""},
        {"bilevel-empty.tif", testkit::TiffDeclaringMoreThanItHolds(17000, false, 0), ""},
        // A few rows, then the data ends: the rest is grey, and said.
        {"palette-rows.tif", testkit::TiffDeclaringMoreThanItHolds(17000, true, 3), nullptr},
        {"bilevel-rows.tif", testkit::TiffDeclaringMoreThanItHolds(17000, false, 3), nullptr},
    };
    testkit::TempDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string path = dir.file(entry.name);
        WriteBytes(path, entry.bytes);
        const std::int64_t peakBefore = testkit::PeakResidentBytes();
        if (entry.refusal) {
            const std::string message = RefusalOf(path);
            const std::string start = "Cannot read \"" + path + "\" as a TIFF image: " + entry.refusal;
            EXPECT_EQ(message.substr(0, start.size()), start) << message;
            EXPECT_GT(message.size(), start.size() - std::strlen(entry.refusal)) << "names what broke";
        } else {
            const ResizeResult result = ResizeImageFile(JobFor(path, SmallResults()));
            EXPECT_EQ(result.target.width, 40);
            ASSERT_EQ(result.warnings.size(), 1u);
            EXPECT_EQ(result.warnings[0].rfind("the file is damaged (", 0), 0u) << result.warnings[0];
            EXPECT_EQ(MakeThumbnail(path, 96).width(), 96);
        }
        EXPECT_LT(testkit::PeakResidentBytes() - peakBefore, std::int64_t(300) << 20);
    }
}

// A damaged file the decoder still reads is written, with the warning that
// names the decoder's first complaint; its gaps filled.
TEST(DamagedFormats, AreWrittenWithTheDecodersComplaint)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* complaint; // a part of the decoder's first complaint
    } cases[] = {
        {"tiles.tif", testkit::TiledTiffWithMissingTiles(64, 48, 4), "tile"},
        {"cut-strip.tif", testkit::PaletteTiffWithStripCut(64, 48, 0.5), "ZLib"},
    };
    testkit::TempDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string path = dir.file(entry.name);
        WriteBytes(path, entry.bytes);
        const ResizeResult result = ResizeImageFile(JobFor(path, SmallResults()));
        EXPECT_TRUE(fs::exists(result.written));
        ASSERT_EQ(result.warnings.size(), 1u);
        const std::string& warning = result.warnings[0];
        EXPECT_EQ(warning.rfind("the file is damaged (", 0), 0u) << warning;
        EXPECT_NE(warning.find(entry.complaint), std::string::npos) << warning;
        EXPECT_EQ(warning.find("photo:"), std::string::npos) << "libtiff's name for the file is left out";
    }
}

// A decode that only has to tell whether a file is whole stops at the
// decoder's first warning, whatever the format: the same warning the whole
// decode meets first, and the rows past it are not made.
TEST(DamagedFormats, EverySourceStopsAtItsFirstWarningTheSameWay)
{
    const std::vector<std::uint8_t> jpeg = testkit::EncodeFixture({64, 48});
    const struct {
        const char* name;
        ImageFormat format;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"tiles.tif", ImageFormat::Tiff, testkit::TiledTiffWithMissingTiles(64, 48, 4)},
        {"cut.jpg", ImageFormat::Jpeg, {jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto source = OpenImageSource(entry.format, entry.bytes, entry.name);
        DecodePlan plan;
        plan.target = [](int width, int height) { return TargetSize{width / 2, height / 2}; };
        DecodeWarnings whole;
        const Image24 wholePicture = DecodeResized(*source, plan, &whole);
        ASSERT_GE(whole.count, 1);
        plan.stopAtFirstWarning = true;
        DecodeWarnings stopped;
        const Image24 stoppedPicture = DecodeResized(*source, plan, &stopped);
        // The rows past the damage were not made.
        EXPECT_FALSE(stoppedPicture == wholePicture);
        EXPECT_GE(stopped.count, 1);
        EXPECT_LE(stopped.count, whole.count);
        EXPECT_EQ(stopped.first, whole.first);
    }
}

// libheif 1.15 makes a grid's picture at the size the grid declares, whatever
// its tiles cover: a grid whose tiles do not cover it is refused before that.
TEST(HostileFormats, AGridIsReadOnlyWhenItsTilesCoverIt)
{
    testkit::HeifGrid bomb;
    bomb.columns = bomb.rows = 1;
    bomb.width = bomb.height = 13000;
    testkit::HeifGrid shortRow; // 2 x 2 tiles of 64 for 129 x 128 pixels
    shortRow.width = 129;
    testkit::HeifGrid missingTiles;
    missingTiles.missing = {1, 3};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal; // after "Cannot read "PATH" as a HEIF image: "; null when written
    } cases[] = {
        {"grid.heic", testkit::EncodeHeifGrid({}), nullptr},
        {"bomb.heic", testkit::EncodeHeifGrid(bomb),
         "its grid of 1 x 1 tiles of 64 x 64 pixels does not cover the 13000 x 13000 pixels it declares"},
        {"short.heic", testkit::EncodeHeifGrid(shortRow),
         "its grid of 2 x 2 tiles of 64 x 64 pixels does not cover the 129 x 128 pixels it declares"},
        // Tiles whose data is not in the file: libheif's own words.
        {"missing.heic", testkit::EncodeHeifGrid(missingTiles), "Invalid input: Unexpected end of file"},
    };
    testkit::TempDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string path = dir.file(entry.name);
        WriteBytes(path, entry.bytes);
        const std::int64_t peakBefore = testkit::PeakResidentBytes();
        if (entry.refusal) {
            const std::string start = "Cannot read \"" + path + "\" as a HEIF image: " + entry.refusal;
            const std::string message = RefusalOf(path);
            EXPECT_EQ(message.substr(0, start.size()), start) << message;
        } else {
            const ResizeResult result = ResizeImageFile(JobFor(path, SmallResults()));
            EXPECT_EQ(result.sourceWidth, 128);
            EXPECT_TRUE(result.warnings.empty());
        }
        EXPECT_LT(testkit::PeakResidentBytes() - peakBefore, std::int64_t(300) << 20);
    }
}

// A palette TIFF is read row by row, each index its palette's colour; past
// the point where its strip is cut, the rows are grey.
TEST(DamagedFormats, PaletteRowsAreTheirColoursUpToTheDamageThenGrey)
{
    const int width = 64;
    const int height = 48;
    const std::vector<std::uint8_t> expected = testkit::PaletteTiffPixels(width, height);
    for (const double keep : {1.0, 0.5}) {
        SCOPED_TRACE(keep);
        const auto bytes = testkit::PaletteTiffWithStripCut(width, height, keep);
        const auto source = OpenImageSource(ImageFormat::Tiff, bytes, "p.tif");
        const auto rows = source->rows();
        int good = 0;
        while (good < height && std::equal(rows->row(good), rows->row(good) + width * 3,
                                           expected.begin() + std::ptrdiff_t(good) * width * 3))
            ++good;
        if (keep == 1.0) {
            EXPECT_EQ(good, height);
            EXPECT_EQ(source->warnings().count, 0);
            continue;
        }
        EXPECT_GT(good, 0);
        EXPECT_LT(good, height);
        for (int y = good; y < height; ++y)
            EXPECT_EQ(std::vector<std::uint8_t>(rows->row(y), rows->row(y) + width * 3),
                      std::vector<std::uint8_t>(std::size_t(width) * 3, 128))
                << "row " << y;
        EXPECT_GT(source->warnings().count, 0);
    }
}

// A tiled picture is read a band of tiles at a time: each tile its own
// pixels (the ones cut by the picture's edge too), and a tile whose data is
// not in the file grey, named in the warning.
TEST(DamagedFormats, TilesAreTheirPixelsAndMissingOnesGrey)
{
    const struct {
        int width, height, missing;
    } cases[] = {{64, 48, 0}, {70, 50, 0}, {70, 50, 3}, {40, 40, 7}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.width) + " x " + std::to_string(entry.height) + ", " +
                     std::to_string(entry.missing) + " missing");
        const Image24 expected = testkit::PatternImage(entry.width, entry.height);
        const int across = (entry.width + 15) / 16;
        const int tiles = across * ((entry.height + 15) / 16);
        const auto bytes = testkit::TiledTiffWithMissingTiles(entry.width, entry.height, entry.missing);
        const auto source = OpenImageSource(ImageFormat::Tiff, bytes, "t.tif");
        const auto rows = source->rows();
        for (int y = 0; y < entry.height; ++y) {
            const std::uint8_t* row = rows->row(y);
            for (int x = 0; x < entry.width; ++x) {
                const bool missing = (y / 16) * across + x / 16 >= tiles - entry.missing;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(row[x * 3 + c], missing ? 128 : expected.row(y)[x * 3 + c]) << "at " << x << ", " << y;
            }
        }
        if (entry.missing == 0) {
            EXPECT_EQ(source->warnings().count, 0);
        } else {
            EXPECT_EQ(source->warnings().count, entry.missing);
            EXPECT_TRUE(std::regex_search(source->warnings().first,
                                          std::regex("tile " + std::to_string(tiles - entry.missing) + "\\b")))
                << source->warnings().first;
        }
    }
}

// A picture of one plane a colour is read a strip at a time, a short last
// strip too.
TEST(DamagedFormats, PlanarStripsAreTheirPixels)
{
    for (const int rowsPerStrip : {1, 7, 50}) {
        SCOPED_TRACE(rowsPerStrip);
        const Image24 expected = testkit::PatternImage(45, 50);
        const auto bytes = testkit::PlanarTiff(45, 50, rowsPerStrip);
        const auto source = OpenImageSource(ImageFormat::Tiff, bytes, "p.tif");
        const auto rows = source->rows();
        for (int y = 0; y < 50; ++y)
            ASSERT_TRUE(std::equal(rows->row(y), rows->row(y) + 45 * 3, expected.row(y))) << "row " << y;
        EXPECT_EQ(source->warnings().count, 0);
    }
}

// A real RGB profile padded to `size` bytes, its header's length field with it.
std::vector<std::uint8_t> ProfileOfSize(std::size_t size)
{
    std::vector<std::uint8_t> profile = testkit::WideRgbProfile();
    profile.resize(size);
    for (int i = 0; i < 4; ++i)
        profile[std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
    return profile;
}

// A JPEG numbers its profile's segments in one byte: a profile that needs
// more than 255 of them is left out, with a warning, whatever the source's
// format; one that just fits is kept whole.
TEST(LargeColourProfiles, AreLeftOutPastTheSegmentsAJpegCanNumber)
{
    using Encoder = std::vector<std::uint8_t> (*)(const testkit::FormatFixture&);
    const struct {
        const char* name;
        Encoder encode;
    } formats[] = {{"p.tif", testkit::EncodeTiff}, {"p.webp", testkit::EncodeWebP}, {"p.heic", testkit::EncodeHeif}};
    testkit::TempDir dir;
    for (const std::size_t size : {kMaxJpegIccProfileBytes, kMaxJpegIccProfileBytes + 1}) {
        testkit::FormatFixture fixture;
        fixture.icc = ProfileOfSize(size);
        for (const auto& format : formats) {
            SCOPED_TRACE(std::string(format.name) + " " + std::to_string(size));
            const std::string path = dir.file(format.name);
            WriteBytes(path, format.encode(fixture));
            const ResizeResult result = ResizeImageFile(JobFor(path, SmallResults()));
            JpegImageFile written;
            written.LoadFromMemory(testkit::ReadBytes(result.written));
            if (size == kMaxJpegIccProfileBytes) {
                EXPECT_TRUE(result.warnings.empty());
                EXPECT_EQ(written.IccProfile(), fixture.icc);
            } else {
                EXPECT_EQ(result.warnings,
                          std::vector<std::string>{"the colour profile was left out: its 16707346 bytes are more than "
                                                   "the 16707345 a JPEG file can hold (255 segments)"});
                EXPECT_TRUE(written.IccProfile().empty());
                EXPECT_FALSE(written.IccProfileBroken());
            }
            fs::remove(result.written);
        }
    }
}

} // namespace
} // namespace kestrova
