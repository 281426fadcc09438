#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/folderscan.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "engine/rules/jobs.h"
#include "engine/rules/photoinfo.h"
#include "fuzz/checks.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpegdecode.h"
#include "support/photo_fixtures.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::FormatFixture;
using Kind = FormatFixture::Kind;
using testkit::MessageOf;
using testkit::ReadBytes;
using testkit::WriteBytes;

using Encoder = std::function<std::vector<std::uint8_t>(const FormatFixture&)>;

template <std::size_t N> std::vector<std::uint8_t> Bytes(const char (&text)[N])
{
    return {text, text + N - 1}; // without the literal's closing NUL
}

// The TIFF block of an EXIF segment, as PNG, WebP and HEIF keep it.
std::vector<std::uint8_t> TiffBlock(std::vector<std::uint8_t> exifSegment)
{
    exifSegment.erase(exifSegment.begin(), exifSegment.begin() + 6);
    return exifSegment;
}

// The pixels a source's rows give, gathered.
Image24 AllRows(ImageSource& source)
{
    const auto rows = source.rows();
    Image24 image(rows->width(), rows->height());
    for (int y = 0; y < rows->height(); ++y)
        std::copy(rows->row(y), rows->row(y) + rows->width() * 3, image.row(y));
    return image;
}

double MeanDifference(const Image24& a, const Image24& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return std::numeric_limits<double>::infinity();
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < a.width() * 3; ++i)
            sum += std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
    return sum / (double(a.width()) * a.height() * 3);
}

Image24 DecodedJpeg(const std::vector<std::uint8_t>& bytes)
{
    JpegImageFile file;
    file.LoadFromMemory(bytes);
    return std::get<Image24>(testkit::DecodeWholeImage(file));
}

TEST(ImageFormats, AreToldByTheirFirstBytes)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ImageFormat format;
    } cases[] = {
        {"PNG", Bytes("\x89PNG\r\n\x1a\n...."), ImageFormat::Png},
        {"WebP", Bytes("RIFF\x10\0\0\0WEBPVP8L"), ImageFormat::WebP},
        {"little-endian TIFF", Bytes("II*\0\x08\0\0\0"), ImageFormat::Tiff},
        {"big-endian TIFF", Bytes("MM\0*\0\0\0\x08"), ImageFormat::Tiff},
        {"HEIC",
         Bytes("\0\0\0\x18"
               "ftypheic\0\0\0\0"),
         ImageFormat::Heif},
        {"HEIF",
         Bytes("\0\0\0\x18"
               "ftypmif1\0\0\0\0"),
         ImageFormat::Heif},
        {"AVIF",
         Bytes("\0\0\0\x18"
               "ftypavif\0\0\0\0"),
         ImageFormat::Heif},
        {"JPEG", Bytes("\xFF\xD8\xFF\xE0"), ImageFormat::Jpeg},
        {"GIF", Bytes("GIF89a"), ImageFormat::Jpeg},
        {"a RIFF file that is no WebP", Bytes("RIFF\x10\0\0\0WAVEfmt "), ImageFormat::Jpeg},
        {"an MP4 video",
         Bytes("\0\0\0\x18"
               "ftypmp42\0\0\0\0"),
         ImageFormat::Jpeg},
        {"a PNG signature cut short", Bytes("\x89PNG"), ImageFormat::Jpeg},
        {"nothing", {}, ImageFormat::Jpeg},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(FormatOf(entry.bytes.data(), entry.bytes.size()), entry.format);
    }
}

// A name's extension tells the format a folder scan and the overwrite rule go
// by, in any letter case; only a JPEG's result may take its name.
TEST(ImageFormats, AreNamedByTheirExtensions)
{
    const struct {
        const char* name;
        std::optional<ImageFormat> format;
    } cases[] = {
        {"a.JPG", ImageFormat::Jpeg},  {"a.jfif", ImageFormat::Jpeg}, {"a.Png", ImageFormat::Png},
        {"a.webp", ImageFormat::WebP}, {"a.TIF", ImageFormat::Tiff},  {"a.tiff", ImageFormat::Tiff},
        {"a.hif", ImageFormat::Heif},  {"a.avif", ImageFormat::Heif}, {"a.png.txt", std::nullopt},
        {".png", std::nullopt},        {"apng", std::nullopt},        {"a.gif", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(FormatNamed(entry.name), entry.format);
    }
    EXPECT_TRUE(ResultMayReplace(ImageFormat::Jpeg));
    for (const ImageFormat other : {ImageFormat::Png, ImageFormat::WebP, ImageFormat::Tiff, ImageFormat::Heif})
        EXPECT_FALSE(ResultMayReplace(other)) << FormatName(other);
}

// Each reader gives 8-bit RGB rows whatever the file stores: 16-bit samples
// rounded, grey and palettes expanded, alpha composed over white.
TEST(ImageFormats, RowsGiveTheStoredPixelsAs24Bits)
{
    const struct {
        const char* what;
        Encoder encode;
        Kind kind;
        bool interlaced;
    } cases[] = {
        {"PNG, RGB", testkit::EncodePng, Kind::Rgb, false},
        {"PNG, RGB, interlaced", testkit::EncodePng, Kind::Rgb, true},
        {"PNG, 16-bit RGB", testkit::EncodePng, Kind::Rgb16, false},
        {"PNG, grey", testkit::EncodePng, Kind::Grey, false},
        {"PNG, palette with transparency", testkit::EncodePng, Kind::Palette, false},
        {"PNG, RGB with alpha", testkit::EncodePng, Kind::RgbAlpha, false},
        {"WebP, RGB", testkit::EncodeWebP, Kind::Rgb, false},
        {"WebP, RGB with alpha", testkit::EncodeWebP, Kind::RgbAlpha, false},
        {"TIFF, RGB", testkit::EncodeTiff, Kind::Rgb, false},
        {"TIFF, 16-bit RGB", testkit::EncodeTiff, Kind::Rgb16, false},
        {"TIFF, grey", testkit::EncodeTiff, Kind::Grey, false},
        {"TIFF, RGB with alpha", testkit::EncodeTiff, Kind::RgbAlpha, false},
        {"TIFF, CMYK without a profile", testkit::EncodeTiff, Kind::Cmyk, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        FormatFixture fixture;
        fixture.kind = entry.kind;
        fixture.interlaced = entry.interlaced;
        const auto bytes = entry.encode(fixture);
        const auto source = OpenImageSource(FormatOf(bytes.data(), bytes.size()), bytes, "/p/photo");
        EXPECT_EQ(source->width(), fixture.width);
        EXPECT_EQ(source->height(), fixture.height);
        EXPECT_TRUE(AllRows(*source) == testkit::ExpectedPixels(fixture));
        // A second decode starts again from the top.
        EXPECT_TRUE(AllRows(*source) == testkit::ExpectedPixels(fixture));
    }
}

// libheif applies the file's rotation and mirror: the pixels come upright,
// and the EXIF's orientation (written as the phone does, the same turn) is
// not applied a second time.
TEST(ImageFormats, HeifComesUprightThroughItsOwnTransforms)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        FormatFixture fixture;
        fixture.width = 48;
        fixture.height = 32;
        fixture.smooth = true;
        fixture.orientation = orientation;
        fixture.exif = TiffBlock(testkit::CameraExif(orientation, 48, 32));
        const auto bytes = testkit::EncodeHeif(fixture);
        const auto source = OpenImageSource(ImageFormat::Heif, bytes, "/p/IMG_1.heic");
        const Image24 decoded = AllRows(*source);
        // The stored picture turned as the orientation says is the closest of the eight.
        int closest = 0;
        double least = std::numeric_limits<double>::infinity();
        for (int turn = 1; turn <= 8; ++turn) {
            const double difference = MeanDifference(decoded, TurnedUpright(testkit::ExpectedPixels(fixture), turn));
            if (difference < least) {
                least = difference;
                closest = turn;
            }
        }
        EXPECT_EQ(closest, orientation);
        EXPECT_LT(least, 3.0);
        const PhotoInfo info = ReadPhotoInfo(*source);
        EXPECT_EQ(info.orientation, 1);
        ASSERT_TRUE(info.exif);
        // Nothing left to turn: the result's EXIF says so too.
        ResizeOptions options;
        options.metadata = MetadataMode::All;
        const JpegExtras extras = OutputExtras(ReadPhotoInfo(*source), options, 10, 10);
        ASSERT_EQ(extras.segments.size(), 1u);
        JpegImageFile written;
        written.LoadFromMemory(JpegImageFile::EncodeToMemory(Image24(10, 10), 80, extras));
        EXPECT_EQ(ReadPhotoInfo(written).orientation, 1);
    }
}

// PNG's eXIf and WebP's EXIF chunk carry the orientation as a JPEG's EXIF
// does; TIFF has its own tag.
TEST(ImageFormats, OrientationIsReadFromTheFormatsOwnPlace)
{
    const struct {
        const char* what;
        Encoder encode;
        bool exif;
    } cases[] = {
        {"PNG eXIf", testkit::EncodePng, true},
        {"WebP EXIF", testkit::EncodeWebP, true},
        {"TIFF Orientation", testkit::EncodeTiff, false},
    };
    for (const auto& entry : cases)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(entry.what) + " " + std::to_string(orientation));
            FormatFixture fixture;
            if (entry.exif)
                fixture.exif = TiffBlock(testkit::CameraExif(orientation, fixture.width, fixture.height));
            else
                fixture.orientation = orientation;
            const auto bytes = entry.encode(fixture);
            const auto source = OpenImageSource(FormatOf(bytes.data(), bytes.size()), bytes, "/p/photo");
            EXPECT_EQ(ReadPhotoInfo(*source).orientation, orientation);
            // And the pixels are the stored ones: the pipeline turns them.
            EXPECT_TRUE(AllRows(*source) == testkit::ExpectedPixels(fixture));
        }
}

// Every format through the whole resize: a JPEG of the asked size, upright
// when asked, carrying the source's Display P3 profile and its EXIF.
TEST(ImageFormats, ResizeWritesAnUprightJpegWithTheColourProfile)
{
    const struct {
        const char* name;
        Encoder encode;
        bool exif;        // the orientation in EXIF, else in the format's own place
        bool carriesExif; // the reader takes the file's EXIF along
    } cases[] = {
        {"screen.png", testkit::EncodePng, true, true},
        {"web.webp", testkit::EncodeWebP, true, true},
        {"scan.tif", testkit::EncodeTiff, false, false},
        {"IMG_1.heic", testkit::EncodeHeif, false, true},
        {"photo.avif",
         [](FormatFixture fixture) {
             fixture.av1 = true;
             return testkit::EncodeHeif(fixture);
         },
         false, true},
    };
    testkit::TempDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FormatFixture fixture;
        fixture.width = 64;
        fixture.height = 40;
        fixture.smooth = true;
        fixture.icc = testkit::WideRgbProfile();
        fixture.exif = TiffBlock(testkit::CameraExif(entry.exif ? 6 : 1, 64, 40));
        if (!entry.exif)
            fixture.orientation = 6;
        WriteBytes(dir.file(entry.name), entry.encode(fixture));
        ResizeOptions options;
        options.size = 40; // the source's own size: a copy of its pixels
        options.upright = true;
        options.metadata = MetadataMode::All;
        const ResizeResult result = ResizeImageFile(JobFor(dir.file(entry.name), options));
        EXPECT_EQ(result.written, dir.file(removeext(entry.name) + "_small.jpg"));
        JpegImageFile written;
        written.LoadFromMemory(ReadBytes(result.written));
        EXPECT_EQ(written.Width(), 40);
        EXPECT_EQ(written.Height(), 64);
        EXPECT_EQ(written.IccProfile(), fixture.icc);
        EXPECT_EQ(ReadPhotoInfo(written).orientation, 1);
        EXPECT_EQ(bool(ReadPhotoInfo(written).exif), entry.carriesExif);
        EXPECT_LT(
            MeanDifference(DecodedJpeg(ReadBytes(result.written)), TurnedUpright(testkit::ExpectedPixels(fixture), 6)),
            3.0);
        EXPECT_TRUE(result.warnings.empty());
    }
}

// Without turning, the result keeps the orientation for the viewer, as a
// JPEG's does, and the size rules measure the photo as it is seen.
TEST(ImageFormats, ResizeKeepsTheOrientationForTheViewer)
{
    testkit::TempDir dir;
    FormatFixture fixture;
    fixture.width = 90;
    fixture.height = 60;
    fixture.orientation = 8;
    WriteBytes(dir.file("scan.tiff"), testkit::EncodeTiff(fixture));
    ResizeOptions options;
    options.size = 30;
    const ResizeResult result = ResizeImageFile(JobFor(dir.file("scan.tiff"), options));
    JpegImageFile written;
    written.LoadFromMemory(ReadBytes(result.written));
    EXPECT_EQ(written.Width(), 45);
    EXPECT_EQ(written.Height(), 30);
    EXPECT_EQ(ReadPhotoInfo(written).orientation, 8);
}

// A CMYK TIFF's profile cannot go with RGB pixels: they are converted through
// it to sRGB, and the result carries no profile.
TEST(ImageFormats, CmykTiffIsConvertedThroughItsProfile)
{
    testkit::TempDir dir;
    FormatFixture fixture;
    fixture.kind = Kind::Cmyk;
    fixture.black = 128; // Little CMS keeps no ink at all as the paper's white
    fixture.icc = testkit::FlatCmykProfile(200, 40, 90);
    WriteBytes(dir.file("print.tif"), testkit::EncodeTiff(fixture));
    const auto bytes = ReadBytes(dir.file("print.tif"));
    const auto source = OpenImageSource(ImageFormat::Tiff, bytes, dir.file("print.tif"));
    const Image24 pixels = AllRows(*source);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            EXPECT_NEAR(pixels.row(y)[x * 3 + 2], 200, 4);
            EXPECT_NEAR(pixels.row(y)[x * 3 + 1], 40, 4);
            EXPECT_NEAR(pixels.row(y)[x * 3 + 0], 90, 4);
        }
    ResizeOptions options;
    options.size = 10;
    const ResizeResult result = ResizeImageFile(JobFor(dir.file("print.tif"), options));
    JpegImageFile written;
    written.LoadFromMemory(ReadBytes(result.written));
    EXPECT_TRUE(written.IccProfile().empty());
    EXPECT_TRUE(result.warnings.empty());
}

TEST(ImageFormats, ResultsAreNamedJpg)
{
    ResizeOptions suffix;
    ResizeOptions overwrite;
    overwrite.mode = OutputMode::Overwrite;
    const struct {
        const char* source;
        const ResizeOptions& options;
        const char* destination;
    } cases[] = {
        {"/p/IMG_1.heic", suffix, "/p/IMG_1_small.jpg"},   {"/p/shot.PNG", suffix, "/p/shot_small.jpg"},
        {"/p/IMG_1.heic", overwrite, "/p/IMG_1.jpg"},      {"/p/scan.Tiff", overwrite, "/p/scan.jpg"},
        {"/p/web.webp", overwrite, "/p/web.jpg"},          {"/p/holiday.JPG", overwrite, "/p/holiday.JPG"},
        {"/p/holiday.jpeg", overwrite, "/p/holiday.jpeg"}, {"/p/no-extension", overwrite, "/p/no-extension"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.source);
        EXPECT_EQ(DestinationFor(entry.source, entry.options).path(), entry.destination);
    }
}

// Overwriting never touches a source in another format: its JPEG goes beside
// it, and an unrelated file that has that name stops the photo instead.
TEST(ImageFormats, OverwriteKeepsTheSourceAndAnyUnrelatedFile)
{
    testkit::TempDir dir;
    ResizeOptions options;
    options.size = 10;
    options.mode = OutputMode::Overwrite;
    const auto png = testkit::EncodePng({});
    WriteBytes(dir.file("screen.png"), png);
    const ResizeResult result = ResizeImageFile(JobFor(dir.file("screen.png"), options));
    EXPECT_EQ(result.written, dir.file("screen.jpg"));
    EXPECT_EQ(ReadBytes(dir.file("screen.png")), png);
    EXPECT_EQ(DecodedJpeg(ReadBytes(dir.file("screen.jpg"))).height(), 10);

    const std::vector<std::uint8_t> unrelated = {'k', 'e', 'e', 'p'};
    WriteBytes(dir.file("other.jpg"), unrelated);
    WriteBytes(dir.file("other.png"), png);
    EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(dir.file("other.png"), options)); }),
              "Cannot save \"" + dir.file("other.png") + "\" as \"" + dir.file("other.jpg") +
                  "\": a file of that name exists already, and it was not replaced");
    EXPECT_EQ(ReadBytes(dir.file("other.jpg")), unrelated);

    // A PNG named .jpg would have its own name.
    WriteBytes(dir.file("named.jpg"), png);
    EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(dir.file("named.jpg"), options)); }),
              "\"" + dir.file("named.jpg") +
                  "\" is a PNG image, and its resized JPEG cannot take its name. The file was not changed");
    EXPECT_EQ(ReadBytes(dir.file("named.jpg")), png);

    // The preview file is no file of the user's: each preview replaces it.
    for (const int size : {10, 12}) {
        options.size = size;
        const ResizeResult preview = ResizeImageFile(PreviewJobFor(dir.file("screen.png"), options, dir.file("tmp/")));
        EXPECT_EQ(DecodedJpeg(ReadBytes(preview.written)).height(), size);
    }
}

// Damaged and hostile files fail with a message that names the file and the
// format, and leave nothing behind.
TEST(ImageFormats, BadFilesFailWithTheirMessage)
{
    const auto png = testkit::EncodePng({});
    const auto webp = testkit::EncodeWebP({});
    const auto tiff = testkit::EncodeTiff({});
    const auto heif = testkit::EncodeHeif({});
    const auto cut = [](std::vector<std::uint8_t> bytes, std::size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // The PNG with a header that declares `width` x `height`, and Adam7 when
    // `interlaced`, its CRC made again.
    const auto pngDeclaring = [&](std::uint32_t width, std::uint32_t height, bool interlaced = false) {
        std::vector<std::uint8_t> bytes = png;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + std::size_t(i)] = std::uint8_t(width >> (24 - 8 * i));
            bytes[20 + std::size_t(i)] = std::uint8_t(height >> (24 - 8 * i));
        }
        bytes[28] = interlaced ? 1 : 0;
        // CRC-32 of the chunk's type and data, as PNG defines it.
        std::uint32_t crc = 0xFFFFFFFF;
        for (std::size_t at = 12; at < 29; ++at) {
            crc ^= bytes[at];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFF;
        for (int i = 0; i < 4; ++i)
            bytes[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message; // after "Cannot read "PATH" as a "
    } cases[] = {
        {"cut.png", cut(png, png.size() / 2), "PNG image: the file ends too early"},
        {"header-only.png", cut(png, 33), "PNG image: the file ends too early"},
        {"wide.png", pngDeclaring(70000, 20),
         "PNG image: it is 70000 x 20 pixels, and a side of at most 65500 can be read"},
        // A few hundred bytes that declare 65500 x 65500: streamed, the data
        // runs out after a few rows.
        {"bomb.png", pngDeclaring(65500, 65500), "PNG image: "},
        // Interlaced, the picture would be held whole: refused before any of it.
        {"bomb-interlaced.png", pngDeclaring(60000, 60000, true),
         "PNG image: its 60000 x 60000 pixels need more memory than the program may use for one picture"},
        {"cut.webp", cut(webp, webp.size() / 2), "WebP image: the file is damaged or cut short"},
        {"cut.tif", cut(tiff, 16), "TIFF image: Can not read TIFF directory count"},
        {"cut.heic", cut(heif, heif.size() / 3), "HEIF image: "},
    };
    // Far below the gigabytes a whole declared picture would take.
    const std::int64_t peakBefore = testkit::PeakResidentBytes();
    testkit::TempDir dir;
    ResizeOptions options;
    options.size = 10;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        WriteBytes(dir.file(entry.name), entry.bytes);
        const std::string message = MessageOf([&] { ResizeImageFile(JobFor(dir.file(entry.name), options)); });
        const std::string start = "Cannot read \"" + dir.file(entry.name) + "\" as a " + entry.message;
        EXPECT_EQ(message.substr(0, start.size()), start) << message;
        EXPECT_FALSE(fs::exists(dir.file(removeext(entry.name) + "_small.jpg")));
    }
    EXPECT_LT(testkit::PeakResidentBytes() - peakBefore, std::int64_t(512) << 20);
}

// A file in no format the program reads gets the JPEG codec's message, whatever
// its name: the codec is what every other file is read as.
TEST(ImageFormats, AFileInNoReadableFormatGetsTheJpegMessage)
{
    testkit::TempDir dir;
    WriteBytes(dir.file("animation.png"), Bytes("GIF89a\x01\0\x01\0"));
    const std::string message = MessageOf([&] { ResizeImageFile(JobFor(dir.file("animation.png"), {})); });
    EXPECT_EQ(message, "JPEG error #53");
}

TEST(ImageFormats, FoldersGiveTheirPhotosInEveryReadableFormat)
{
    testkit::TempDir dir;
    for (const char* name : {"a.jpg", "b.PNG", "c.jpeg", "d.webp", "e.tif", "f.TIFF", "g.heic", "h.HEIF", "i.hif",
                             "j.avif", "k.gif", "l.png.txt", ".m.png"})
        std::ofstream(dir.file(name)) << "x";
    const std::string folder = dir.path().string() + "/";
    const std::vector<std::string> expected = {folder + "a.jpg",  folder + "b.PNG",  folder + "d.webp",
                                               folder + "e.tif",  folder + "f.TIFF", folder + "g.heic",
                                               folder + "h.HEIF", folder + "i.hif",  folder + "j.avif"};
    EXPECT_EQ(ListFolderPhotos(dir.path().string()), expected);
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// The list's probe gives each format's size from its header alone: a PNG or
// WebP cut short after its header still has one, and no pixel is decoded.
TEST(ImageFormats, HeaderProbeGivesTheSizeWithoutDecoding)
{
    FormatFixture fixture;
    fixture.width = 41;
    fixture.height = 29;
    const auto cut = [](std::vector<std::uint8_t> bytes) {
        bytes.resize(48);
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"whole.png", testkit::EncodePng(fixture)},   {"cut.png", cut(testkit::EncodePng(fixture))},
        {"whole.webp", testkit::EncodeWebP(fixture)}, {"cut.webp", cut(testkit::EncodeWebP(fixture))},
        {"whole.tif", testkit::EncodeTiff(fixture)},  {"whole.heic", testkit::EncodeHeif(fixture)},
    };
    testkit::TempDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        WriteBytes(dir.file(entry.name), entry.bytes);
        const PhotoHeader header = ReadPhotoHeader(dir.file(entry.name));
        EXPECT_EQ(header.width, 41);
        EXPECT_EQ(header.height, 29);
        EXPECT_EQ(header.bytes, entry.bytes.size());
    }
    // A JPEG's header comes from its codec.
    WriteBytes(dir.file("photo.jpg"), testkit::EncodeFixture({41, 29}));
    EXPECT_EQ(ReadPhotoHeader(dir.file("photo.jpg")).width, 41);
    // A file in no format keeps the JPEG codec's message.
    WriteBytes(dir.file("animation.gif"), Bytes("GIF89a\x01\0\x01\0"));
    EXPECT_EQ(MessageOf([&] { ReadPhotoHeader(dir.file("animation.gif")); }), "JPEG error #53");
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// The fuzzing harnesses' check holds for every kind of file each format's
// writer makes, whole and cut short, and for bytes of another format.
TEST(ImageFormats, FuzzCheckHoldsForEveryFormat)
{
    const struct {
        ImageFormat format;
        Encoder encode;
        std::vector<Kind> kinds;
    } formats[] = {
        {ImageFormat::Png, testkit::EncodePng, {Kind::Rgb, Kind::Rgb16, Kind::Grey, Kind::Palette, Kind::RgbAlpha}},
        {ImageFormat::WebP, testkit::EncodeWebP, {Kind::Rgb, Kind::RgbAlpha}},
        {ImageFormat::Tiff, testkit::EncodeTiff, {Kind::Rgb, Kind::Rgb16, Kind::Grey, Kind::RgbAlpha, Kind::Cmyk}},
        {ImageFormat::Heif, testkit::EncodeHeif, {Kind::Rgb}},
    };
    const auto jpeg = testkit::EncodeFixture({16, 16});
    for (const auto& entry : formats)
        for (const Kind kind : entry.kinds) {
            FormatFixture fixture;
            fixture.kind = kind;
            fixture.orientation = 7;
            fixture.exif = TiffBlock(testkit::CameraExif(5, 37, 23));
            const auto bytes = entry.encode(fixture);
            for (const std::size_t keep : {bytes.size(), bytes.size() - 1, bytes.size() / 2, std::size_t(12)}) {
                SCOPED_TRACE(std::string(FormatName(entry.format)) + " " + std::to_string(int(kind)) + " " +
                             std::to_string(keep));
                EXPECT_EQ(MessageOf([&] { fuzz::CheckOtherFormat(entry.format, bytes.data(), keep); }), "(no error)");
            }
            EXPECT_EQ(MessageOf([&] { fuzz::CheckOtherFormat(entry.format, jpeg.data(), jpeg.size()); }), "(no error)");
        }
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// A source in another format is never "kept" as the result: its bytes are no
// JPEG, whatever their size.
TEST(ImageFormats, NeverBiggerStillWritesAJpeg)
{
    testkit::TempDir dir;
    FormatFixture fixture;
    fixture.kind = Kind::Palette; // a few hundred bytes, smaller than any JPEG of it
    const auto png = testkit::EncodePng(fixture);
    WriteBytes(dir.file("icon.png"), png);
    ResizeOptions options;
    options.size = fixture.height;
    options.neverBigger = true;
    const ResizeResult result = ResizeImageFile(JobFor(dir.file("icon.png"), options));
    EXPECT_FALSE(result.kept);
    EXPECT_GT(result.bytes, png.size());
    EXPECT_EQ(DecodedJpeg(ReadBytes(dir.file("icon_small.jpg"))).width(), fixture.width);
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// A 10-bit HEIC, as phones save HDR photos, comes as 8-bit pixels.
TEST(ImageFormats, TenBitHeifComesAs8Bits)
{
    FormatFixture fixture;
    fixture.width = 48;
    fixture.height = 32;
    fixture.smooth = true;
    fixture.kind = Kind::Rgb16;
    const auto bytes = testkit::EncodeHeif(fixture);
    const auto source = OpenImageSource(ImageFormat::Heif, bytes, "/p/IMG_2.heic");
    EXPECT_LT(MeanDifference(AllRows(*source), testkit::ExpectedPixels(fixture)), 3.0);
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// A HEIC that gives its Display P3 primaries in an nclx box rather than an
// ICC profile, as many phones write it, keeps its colours: the result carries
// a profile that shows them as the P3 profile of the JPEG tests does.
TEST(ImageFormats, HeifPrimariesBecomeAColourProfile)
{
    FormatFixture fixture;
    fixture.nclxPrimaries = 12; // Display P3
    const auto bytes = testkit::EncodeHeif(fixture);
    const auto source = OpenImageSource(ImageFormat::Heif, bytes, "/p/IMG_3.heic");
    const std::vector<std::uint8_t>& made = source->iccProfile();
    ASSERT_FALSE(made.empty());
    std::vector<std::string> dropped;
    EXPECT_EQ(OutputExtras(ReadPhotoInfo(*source), {}, 10, 10, &dropped).iccProfile, made);
    EXPECT_TRUE(dropped.empty());
    const std::vector<std::uint8_t> p3 = testkit::WideRgbProfile();
    cmsHPROFILE madeProfile = cmsOpenProfileFromMem(made.data(), cmsUInt32Number(made.size()));
    cmsHPROFILE p3Profile = cmsOpenProfileFromMem(p3.data(), cmsUInt32Number(p3.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_TRUE(madeProfile && p3Profile && srgb);
    cmsHTRANSFORM fromMade =
        cmsCreateTransform(madeProfile, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromP3 = cmsCreateTransform(p3Profile, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (const std::array<std::uint8_t, 3> colour :
         {std::array<std::uint8_t, 3>{200, 60, 40}, {30, 180, 90}, {70, 80, 220}, {128, 128, 128}}) {
        std::uint8_t viaMade[3];
        std::uint8_t viaP3[3];
        cmsDoTransform(fromMade, colour.data(), viaMade, 1);
        cmsDoTransform(fromP3, colour.data(), viaP3, 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(viaMade[c], viaP3[c], 2);
    }
    cmsDeleteTransform(fromMade);
    cmsDeleteTransform(fromP3);
    cmsCloseProfile(madeProfile);
    cmsCloseProfile(p3Profile);
    cmsCloseProfile(srgb);
    // Plain sRGB primaries need none.
    fixture.nclxPrimaries = 1;
    const auto srgbBytes = testkit::EncodeHeif(fixture);
    EXPECT_TRUE(OpenImageSource(ImageFormat::Heif, srgbBytes, "/p/IMG_4.heic")->iccProfile().empty());
}

} // namespace
} // namespace kestrova
