#include "engine/preview.h"

#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "engine/rules/jobs.h"
#include "engine/rules/photoinfo.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kestrova {
namespace {

using testkit::ReadBytes;
using testkit::ReferenceDecode;
using testkit::TempDir;
using testkit::WriteBytes;

// A smooth picture whose every turn and flip looks different: red grows to
// the right, green downwards.
Image24 Gradient(int width, int height)
{
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.row(y) + 3 * x;
            pixel[0] = 40;
            pixel[1] = std::uint8_t(255 * y / (height - 1));
            pixel[2] = std::uint8_t(255 * x / (width - 1));
        }
    return image;
}

// The mean difference of two pictures of one size, per sample.
double MeanDifference(const Image24& a, const Image24& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 3 * a.width(); ++x)
            sum += std::abs(int(a.row(y)[x]) - int(b.row(y)[x]));
    return sum / (3.0 * a.width() * a.height());
}

// Scales `image` to `width` x `height` by the nearest pixel: a reference
// for a smooth picture, independent of the program's filters.
Image24 Nearest(const Image24& image, int width, int height)
{
    Image24 scaled(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                scaled.row(y)[3 * x + c] = image.row(y * image.height() / height)[3 * (x * image.width() / width) + c];
    return scaled;
}

class PreviewPicturesTest : public ::testing::TestWithParam<int> {};

// Whatever the photo's orientation, both pictures show it upright, at the
// size of the file written, and the result is that file's pixels.
TEST_P(PreviewPicturesTest, BothPicturesAreUprightAndTheResultIsTheFileWritten)
{
    const int orientation = GetParam();
    TempDir dir;
    const std::string source = dir.file("photo.jpg");
    const Image24 stored = Gradient(211, 137);
    JpegExtras extras;
    extras.segments.push_back({0xE1, OrientationOnlyExif(orientation)});
    WriteBytes(source, JpegImageFile::EncodeToMemory(stored, 95, extras));
    ResizeOptions options;
    options.size = 67;
    const ResizeResult written = ResizeImageFile(PreviewJobFor(source, options, dir.file("tmp") + "/"));

    const PreviewPictures pictures = ReadPreviewPictures(written.written, source);

    const Image24 upright = TurnedUpright(stored, orientation);
    const bool turned = orientation >= 5;
    EXPECT_EQ(pictures.result.width(), turned ? 67 : 103);
    EXPECT_EQ(pictures.result.height(), turned ? 103 : 67);
    EXPECT_EQ(pictures.result, TurnedUpright(ReferenceDecode(ReadBytes(written.written)), orientation));
    ASSERT_EQ(pictures.original.width(), pictures.result.width());
    ASSERT_EQ(pictures.original.height(), pictures.result.height());
    const Image24 expected = Nearest(upright, pictures.result.width(), pictures.result.height());
    EXPECT_LT(MeanDifference(pictures.original, expected), 6.0);
    EXPECT_LT(MeanDifference(pictures.result, expected), 6.0);
}

// Handed what the resize gave its encoder, the original is that picture,
// upright; the source is not read again.
TEST_P(PreviewPicturesTest, TheOriginalIsWhatTheResizeEncoded)
{
    const int orientation = GetParam();
    TempDir dir;
    const std::string source = dir.file("photo.jpg");
    JpegExtras extras;
    extras.segments.push_back({0xE1, OrientationOnlyExif(orientation)});
    WriteBytes(source, JpegImageFile::EncodeToMemory(Gradient(211, 137), 95, extras));
    ResizeOptions options;
    options.size = 67;
    ResizeJob job = PreviewJobFor(source, options, dir.file("tmp") + "/");
    EncodedPicture encoded;
    int calls = 0;
    job.encoding = [&](const Image24& picture, int turn) {
        encoded = {picture, turn};
        ++calls;
    };
    const ResizeResult written = ResizeImageFile(job);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(encoded.orientation, orientation);
    WriteBytes(source, {'g', 'o', 'n', 'e'}); // not read again

    const PreviewPictures pictures = ReadPreviewPictures(written.written, source, &encoded);

    EXPECT_EQ(pictures.original, TurnedUpright(encoded.picture, orientation));
    EXPECT_EQ(pictures.result.width(), pictures.original.width());
    EXPECT_LT(MeanDifference(pictures.original, pictures.result), 6.0);
}

INSTANTIATE_TEST_SUITE_P(EveryOrientation, PreviewPicturesTest, ::testing::Range(1, 9));

// Turned upright by the resize, the file carries no turn, and the pictures
// agree with it.
TEST(PreviewPictures, AResultTurnedUprightIsShownAsWritten)
{
    TempDir dir;
    const std::string source = dir.file("photo.jpg");
    JpegExtras extras;
    extras.segments.push_back({0xE1, OrientationOnlyExif(6)});
    WriteBytes(source, JpegImageFile::EncodeToMemory(Gradient(211, 137), 95, extras));
    ResizeOptions options;
    options.size = 67;
    options.upright = true;
    const ResizeResult written = ResizeImageFile(PreviewJobFor(source, options, dir.file("tmp") + "/"));

    const PreviewPictures pictures = ReadPreviewPictures(written.written, source);

    EXPECT_EQ(pictures.result, ReferenceDecode(ReadBytes(written.written)));
    EXPECT_EQ(pictures.result.width(), 67);
    EXPECT_LT(MeanDifference(pictures.original, pictures.result), 6.0);
}

} // namespace
} // namespace kestrova
