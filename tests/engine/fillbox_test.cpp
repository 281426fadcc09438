// Filling a box by cropping: every result the box's size, the crop in the
// middle or where the eye goes, found on a small copy of the picture.
#include "engine/formats/jpegfile.h"
#include "engine/pixels/crop.h"
#include "engine/resize.h"
#include "engine/rules/photoinfo.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kestrova {
namespace {

using testkit::EncodeFixture;
using testkit::WriteBytes;

// What draws the eye in a scene's one region.
enum class Detail { Edges, SaturatedColour, SkinTone };

// A flat grey picture but for one region of `detail`.
Image24 Scene(int width, int height, const CropWindow& region, Detail detail)
{
    // The region is half-open, so left 300 with width 128 covers columns 300 to 427. Parts of it
    // outside the picture are never drawn, and an empty region leaves the whole picture grey.
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Three bytes a pixel, in blue, green, red order, which the colours below rely on.
            std::uint8_t* bgr = image.row(y) + x * 3;
            bgr[0] = bgr[1] = bgr[2] = 128;
            if (x < region.left || x >= region.left + region.width || y < region.top || y >= region.top + region.height)
                continue;
            switch (detail) {
            case Detail::Edges:
                // A checkerboard of 4-pixel squares: pixel (0, 0) gets 16, (4, 0) gets 240 and (4,
                // 4) gets 16 again. The three channels stay equal, so brightness edges are the
                // only thing that can draw the eye.
                bgr[0] = bgr[1] = bgr[2] = ((x / 4 + y / 4) % 2) ? 240 : 16;
                break;
            case Detail::SaturatedColour: // red
                bgr[0] = 20;
                bgr[1] = 20;
                bgr[2] = 230;
                break;
            case Detail::SkinTone:
                // Red 224, green 172, blue 140. The area is flat, so apart from its border only
                // the colour sets it apart from the grey.
                bgr[0] = 140;
                bgr[1] = 172;
                bgr[2] = 224;
                break;
            }
        }
    return image;
}

// How many of the picture's pixels one cell of the small copy spans along the longer side, rounded
// up. A longer side of exactly kAttentionSide gives 1, and one pixel more gives 2. The tests use
// it as the error they allow in a window's position.
int SmallCopyFactor(const Image24& image)
{
    return (std::max(image.width(), image.height()) + kAttentionSide - 1) / kAttentionSide;
}

TEST(CropWindowFor, AttentionFindsTheOneDetailedRegion)
{
    const struct {
        const char* what;
        int width, height;
        CropWindow region;
        Detail detail;
    } cases[] = {
        {"edges at the left", 512, 128, {0, 0, 128, 128}, Detail::Edges},
        {"edges right of the middle", 512, 128, {300, 0, 128, 128}, Detail::Edges},
        {"edges at the right", 512, 128, {384, 0, 128, 128}, Detail::Edges},
        {"edges at the top of a portrait", 128, 512, {0, 20, 128, 128}, Detail::Edges},
        {"edges at the bottom of a portrait", 128, 512, {0, 384, 128, 128}, Detail::Edges},
        {"saturated colour", 600, 150, {410, 0, 150, 150}, Detail::SaturatedColour},
        {"skin", 150, 600, {0, 70, 150, 150}, Detail::SkinTone},
        {"a large picture, searched small", 4000, 1000, {2600, 0, 1000, 1000}, Detail::Edges},
        {"a region smaller than the crop", 900, 300, {90, 50, 200, 200}, Detail::Edges},
        {"a region larger than the crop", 900, 300, {500, 0, 400, 300}, Detail::Edges},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image24 image = Scene(c.width, c.height, c.region, c.detail);
        // A square of the shorter side fills that axis completely, so the window can only slide
        // along the longer one.
        const int side = std::min(c.width, c.height);
        const CropWindow window = CropWindowFor(image, side, side, Gravity::Attention);
        EXPECT_EQ(window.width, side);
        EXPECT_EQ(window.height, side);
        // As much of the region as the window can hold, to within a cell of the small copy.
        const int factor = SmallCopyFactor(image);
        // The length two spans share on one axis. It is negative when they are apart, so a window
        // that misses the region fails by more than one that touches it.
        const auto overlap = [](int from, int length, int regionFrom, int regionLength) {
            return std::min(from + length, regionFrom + regionLength) - std::max(from, regionFrom);
        };
        // The smaller of the two widths is the most that can be shared. In a 900 x 300 picture the
        // window is 300 wide: a region 200 wide must lie inside it but for `factor` pixels, while
        // one 400 wide must fill it but for the same margin.
        EXPECT_GE(overlap(window.left, side, c.region.left, c.region.width), std::min(side, c.region.width) - factor)
            << window.left;
        EXPECT_GE(overlap(window.top, side, c.region.top, c.region.height), std::min(side, c.region.height) - factor)
            << window.top;
    }
}

TEST(CropWindowFor, CentreAndAFlatPictureTakeTheMiddle)
{
    // The empty region draws nothing, so the detail named here has no effect.
    const Image24 flat = Scene(301, 97, {0, 0, 0, 0}, Detail::Edges);
    // The detail lies in columns 0 to 59, clear of the middle window, so a centre crop that
    // followed it would be noticed.
    const Image24 detailed = Scene(301, 97, {0, 0, 60, 97}, Detail::Edges);
    // Odd remainders round down: 211 / 2 gives left 105, with 106 columns cut on the right, and 7
    // / 2 gives top 3, with 4 rows cut below.
    const CropWindow middle{(301 - 90) / 2, (97 - 90) / 2, 90, 90};
    EXPECT_EQ(CropWindowFor(flat, 90, 90, Gravity::Attention), middle);
    EXPECT_EQ(CropWindowFor(flat, 90, 90, Gravity::Centre), middle);
    EXPECT_EQ(CropWindowFor(detailed, 90, 90, Gravity::Centre), middle);
    // A side larger than the picture's is the picture's.
    const CropWindow wide = CropWindowFor(detailed, 400, 90, Gravity::Attention);
    // A width of 400 is held to 301, which leaves the window no room to move sideways. The height
    // of 90 still fits and is kept.
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.width, 301);
    EXPECT_EQ(wide.height, 90);
}

// Options for a box that is filled by cropping. Everything not set here keeps its default, and the
// tests add their filter, turning or limits afterwards.
ResizeOptions Filling(int width, int height, Gravity gravity)
{
    ResizeOptions options;
    options.sizing.rule = SizeRule::Box;
    options.sizing.boxWidth = width;
    options.sizing.boxHeight = height;
    options.sizing.fill = true;
    options.sizing.gravity = gravity;
    return options;
}

TEST(ResizeImageFile, AFilledBoxIsTheResultsSizeWhateverTheSource)
{
    // The larger of the two side ratios sets the scale. 300 x 200 into 50 x 150 takes 150 / 200 =
    // 0.75, giving 225 x 150, of which 50 columns stay. When enlarging is ruled out, 300 x 200
    // into 250 x 250 would need 1.25, so it stays at 1 and each side is cut to the smaller of
    // picture and box: 250 x 200.
    const struct {
        int sourceWidth, sourceHeight, boxWidth, boxHeight;
        bool noEnlarge;
        TargetSize result;
    } cases[] = {
        {300, 200, 100, 100, false, {100, 100}},
        {200, 300, 100, 100, false, {100, 100}},
        {250, 250, 100, 100, false, {100, 100}},
        {300, 200, 120, 60, false, {120, 60}},
        {200, 300, 120, 60, false, {120, 60}},
        {250, 250, 60, 120, false, {60, 120}},
        {300, 200, 400, 400, false, {400, 400}},
        {300, 200, 50, 150, false, {50, 150}},
        // Never enlarged: cropped at its own scale, to at most the box.
        {300, 200, 400, 400, true, {300, 200}},
        {300, 200, 250, 250, true, {250, 200}},
        {300, 200, 150, 100, true, {150, 100}},
    };
    // Neither the gravity nor the filter may change the size, so each case runs in all four
    // combinations.
    for (const auto& c : cases)
        for (const Gravity gravity : {Gravity::Centre, Gravity::Attention})
            for (const ResampleFilter filter : {ResampleFilter::Bilinear, ResampleFilter::Lanczos}) {
                SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " into " +
                             std::to_string(c.boxWidth) + "x" + std::to_string(c.boxHeight) +
                             (c.noEnlarge ? ", never enlarged" : "") +
                             (filter == ResampleFilter::Lanczos ? ", lanczos" : ""));
                testkit::TempDir dir;
                const std::string source = dir.file("photo.jpg");
                WriteBytes(source, EncodeFixture({c.sourceWidth, c.sourceHeight}));
                ResizeOptions options = Filling(c.boxWidth, c.boxHeight, gravity);
                options.sizing.noEnlarge = c.noEnlarge;
                options.filter = filter;
                const ResizeResult result = ResizeImageFile(JobFor(source, options));
                EXPECT_EQ(result.target, c.result);
                // The size is read back from the written file too, as the reported target alone
                // would not show what was encoded.
                const testkit::JpegFacts facts = testkit::ReadJpegFacts(testkit::ReadBytes(result.written));
                EXPECT_EQ(facts.width, c.result.width);
                EXPECT_EQ(facts.height, c.result.height);
            }
}

// A sideways photo turned upright is filled as the viewer sees it, and under a
// size limit the smaller results keep the box's shape.
TEST(ResizeImageFile, AFilledBoxKeepsItsShapeTurnedUprightAndUnderASizeLimit)
{
    testkit::TempDir dir;
    const std::string sideways = dir.file("sideways.jpg");
    JpegExtras extras;
    // 0xE1 is the APP1 marker, where a JPEG keeps its EXIF. Orientation 6 asks for a quarter turn
    // clockwise, so the stored 300 x 200 is seen as 200 x 300.
    extras.segments.push_back({0xE1, OrientationOnlyExif(6)});
    WriteBytes(sideways, JpegImageFile::EncodeToMemory(testkit::PatternImage(300, 200), 90, extras));
    // Seen upright, 200 x 300 is scaled by 0.6 to 120 x 180 and loses 120 rows. A box applied to
    // the stored sides without allowing for the turn would come out as 60 x 120.
    ResizeOptions upright = Filling(120, 60, Gravity::Attention);
    upright.upright = true;
    EXPECT_EQ(ResizeImageFile(JobFor(sideways, upright)).target, (TargetSize{120, 60}));
    const testkit::JpegFacts stored = testkit::ReadJpegFacts(testkit::ReadBytes(dir.file("sideways_small.jpg")));
    EXPECT_EQ(stored.width, 120);
    EXPECT_EQ(stored.height, 60);

    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegImageFile::EncodeToMemory(testkit::PatternImage(800, 600), 95));
    // Without the limit, 800 x 600 would be halved to 400 x 300 and cropped to 400 x 200.
    ResizeOptions limited = Filling(400, 200, Gravity::Centre);
    limited.maxKilobytes = 8;
    const ResizeResult result = ResizeImageFile(JobFor(photo, limited));
    // Shows that the limit did force a smaller picture; at the full 400 x 200 the shape check
    // below would prove nothing.
    EXPECT_LT(result.target.width, 400);
    // Whole-pixel sides cannot always give exactly 2: 101 x 50 is 2.02 and passes, 103 x 50 is
    // 2.06 and does not.
    EXPECT_NEAR(double(result.target.width) / result.target.height, 2.0, 0.05);
    EXPECT_LE(result.bytes, 8u * 1024);
}

// The picture the resize of `source` hands its encoder.
Image24 EncodedPicture(const std::string& source, const ResizeOptions& options)
{
    ResizeJob job = JobFor(source, options);
    Image24 picture;
    // Takes the pixels before JPEG compression, so that two results can be compared exactly. They
    // are copied into a local that outlives the call, and if the callback runs more than once the
    // last picture stays.
    job.encoding = [&](const Image24& encoded, int) { picture = encoded; };
    ResizeImageFile(job);
    return picture;
}

// The filled box is the picture resized to cover it, cropped: in the middle
// for centre, on the detailed region for attention.
TEST(ResizeImageFile, AFilledBoxIsTheCoveringPictureCropped)
{
    // The covering picture's shorter side equals the box. 640 x 192 becomes 320 x 96, with its
    // middle window at left 112, while the detail shrinks to columns 0 to 59, outside it. 200 x
    // 800 is halved to 100 x 400, so a region at top 80 is wanted at top 40.
    const struct {
        const char* what;
        int width, height;
        CropWindow region;
        Gravity gravity;
        ResampleFilter filter;
        int box;
        CropWindow want; // in the covering picture
    } cases[] = {
        {"centre, landscape",
         640,
         192,
         {0, 0, 120, 192},
         Gravity::Centre,
         ResampleFilter::Bilinear,
         96,
         {(320 - 96) / 2, 0, 96, 96}},
        {"centre, portrait",
         192,
         640,
         {0, 0, 192, 120},
         Gravity::Centre,
         ResampleFilter::Lanczos,
         96,
         {0, (320 - 96) / 2, 96, 96}},
        {"attention, landscape",
         400,
         100,
         {280, 0, 100, 100},
         Gravity::Attention,
         ResampleFilter::Bilinear,
         100,
         {280, 0, 100, 100}},
        {"attention, portrait",
         200,
         800,
         {0, 80, 200, 200},
         Gravity::Attention,
         ResampleFilter::Lanczos,
         100,
         {0, 40, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        const std::string source = dir.file("scene.jpg");
        WriteBytes(source, JpegImageFile::EncodeToMemory(Scene(c.width, c.height, c.region, Detail::Edges), 95));
        ResizeOptions covering;
        // This size is for the shorter side, which for a square box gives the smallest picture
        // that covers it.
        covering.size = c.box;
        covering.filter = c.filter;
        const Image24 whole = EncodedPicture(source, covering);
        ResizeOptions filling = Filling(c.box, c.box, c.gravity);
        // Both pictures need the same filter, or their pixels would differ even where the windows
        // agree.
        filling.filter = c.filter;
        const Image24 filled = EncodedPicture(source, filling);
        ASSERT_EQ(filled.width(), c.box);
        ASSERT_EQ(filled.height(), c.box);
        // Attention finds the region to within a cell of its small copy.
        const int slack = c.gravity == Gravity::Attention ? SmallCopyFactor(whole) : 0;
        std::optional<CropWindow> found;
        for (int dy = -slack; dy <= slack; ++dy)
            for (int dx = -slack; dx <= slack; ++dx) {
                const CropWindow window{c.want.left + dx, c.want.top + dy, c.box, c.box};
                // The bounds come first, so that no window reaching outside the picture is
                // cropped. For the portrait case the box is as wide as the covering picture, so
                // only a `dx` of 0 gets through.
                if (window.left >= 0 && window.top >= 0 && window.left + c.box <= whole.width() &&
                    window.top + c.box <= whole.height() && Cropped(whole, window) == filled)
                    found = window;
            }
        EXPECT_TRUE(found.has_value());
    }
}

} // namespace
} // namespace kestrova
