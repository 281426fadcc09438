// The list's thumbnails as the engine makes them: plain pixels, fitted, upright.
#include "engine/thumbnail.h"

#include "engine/base/errors.h"
#include "engine/formats/jpegfile.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using testkit::TempDir;
using testkit::WriteBytes;

// A photo far larger than a thumbnail, without one in its EXIF, is decoded at
// a reduction and shrunk to fit, its shape kept; one smaller than the
// thumbnail keeps its size.
TEST(MakeThumbnail, FitsThePhotoInTheSquareKeepingItsShape)
{
    TempDir dir;
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& c :
         {Case{601, 997, 29, 48}, Case{997, 601, 48, 29}, Case{800, 600, 48, 36}, Case{31, 17, 31, 17}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string path = dir.file("photo.jpg");
        WriteBytes(path, testkit::EncodeFixture({c.width, c.height}));
        const Image24 thumbnail = MakeThumbnail(path);
        EXPECT_EQ(thumbnail.width(), c.expectedWidth);
        EXPECT_EQ(thumbnail.height(), c.expectedHeight);
    }
}

// A camera's 8 x 8 EXIF thumbnail is too small for the list: the photo is
// decoded instead, and turned as its orientation says.
TEST(MakeThumbnail, ATooSmallExifThumbnailIsPassedOver)
{
    TempDir dir;
    const std::string path = dir.file("camera.jpg");
    const std::vector<std::uint8_t> photo = testkit::EncodeFixture({120, 80});
    WriteBytes(path, testkit::WithSegments(photo, {{0xE1, testkit::CameraExif(6, 120, 80)}}));
    const Image24 thumbnail = MakeThumbnail(path);
    EXPECT_EQ(thumbnail.width(), 32); // turned a quarter: tall
    EXPECT_EQ(thumbnail.height(), 48);
}

// The other formats are decoded whole and shrunk, turned by their own
// orientation (TIFF's tag).
TEST(MakeThumbnail, OtherFormatsAreShrunkAndTurned)
{
    TempDir dir;
    testkit::FormatFixture png;
    png.width = 90;
    png.height = 60;
    const std::string pngPath = dir.file("photo.png");
    WriteBytes(pngPath, testkit::EncodePng(png));
    const Image24 fromPng = MakeThumbnail(pngPath);
    EXPECT_EQ(fromPng.width(), 48);
    EXPECT_EQ(fromPng.height(), 32);

    testkit::FormatFixture tiff = png;
    tiff.orientation = 6;
    const std::string tiffPath = dir.file("photo.tif");
    WriteBytes(tiffPath, testkit::EncodeTiff(tiff));
    const Image24 fromTiff = MakeThumbnail(tiffPath);
    EXPECT_EQ(fromTiff.width(), 32);
    EXPECT_EQ(fromTiff.height(), 48);
}

TEST(MakeThumbnail, AFileThatIsNoPhotoThrows)
{
    TempDir dir;
    const std::string path = dir.file("not.jpg");
    WriteBytes(path, {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    EXPECT_THROW(MakeThumbnail(path), std::exception);
    WriteBytes(path, {});
    EXPECT_THROW(MakeThumbnail(path), Error);
}

} // namespace
} // namespace kestrova
