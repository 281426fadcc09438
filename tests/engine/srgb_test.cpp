// --srgb: a photo in another colour space comes out in sRGB, so that viewers
// that ignore profiles show what colour-managed ones do.
#include "engine/pixels/srgb.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kPureRed = {255, 0, 0};
// sRGB's red as Display P3 values: inside P3, so converting changes them.
constexpr Rgb kSrgbRedInP3 = {234, 51, 35};

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// An sRGB profile of a camera's own, not byte for byte the one --srgb writes.
std::vector<std::uint8_t> CameraSrgbProfile()
{
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "GB", "A camera's sRGB");
    cmsWriteTag(srgb.get(), cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(srgb.get(), nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(srgb.get(), bytes.data(), &size);
    return bytes;
}

// A 64 x 32 photo whose left half is `left` and right half `right`, at
// quality 100, carrying `profile` in APP2 segments.
std::vector<std::uint8_t> TwoPatches(Rgb left, Rgb right, const std::vector<std::uint8_t>& profile)
{
    Image24 image(64, 32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& colour = x < 32 ? left : right;
            std::uint8_t* pixel = image.row(y) + x * 3;
            pixel[0] = std::uint8_t(colour[2]);
            pixel[1] = std::uint8_t(colour[1]);
            pixel[2] = std::uint8_t(colour[0]);
        }
    return testkit::WithSegments(JpegImageFile::EncodeToMemory(image, 100), testkit::IccSegments(profile, 60000));
}

struct Written {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> profile;
    Rgb left;  // the centre of each half, as stored
    Rgb right; //
};

Written Resized(const std::vector<std::uint8_t>& source, bool srgb)
{
    testkit::TempDir dir;
    testkit::WriteBytes(dir.file("photo.jpg"), source);
    ResizeOptions options;
    options.size = 16;
    options.quality = 100;
    options.srgb = srgb;
    const ResizeResult result = ResizeImageFile(JobFor(dir.file("photo.jpg"), options));
    Written written;
    written.bytes = testkit::ReadBytes(result.written);
    JpegImageFile file;
    file.LoadFromMemory(written.bytes);
    written.profile = file.IccProfile();
    const Image24 pixels = testkit::ReferenceDecode(written.bytes);
    const auto at = [&](int x) {
        const std::uint8_t* pixel = pixels.row(pixels.height() / 2) + x * 3;
        return Rgb{pixel[2], pixel[1], pixel[0]};
    };
    written.left = at(pixels.width() / 4);
    written.right = at(pixels.width() * 3 / 4);
    return written;
}

// What a viewer that honours `profile` shows for `stored`: the colour in sRGB.
Rgb AsShown(const std::vector<std::uint8_t>& profile, Rgb stored)
{
    const Profile source(cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsHTRANSFORM transform =
        cmsCreateTransform(source.get(), TYPE_RGB_8, srgb.get(), TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    const std::uint8_t in[3] = {std::uint8_t(stored[0]), std::uint8_t(stored[1]), std::uint8_t(stored[2])};
    std::uint8_t out[3] = {};
    cmsDoTransform(transform, in, out, 1);
    cmsDeleteTransform(transform);
    return {out[0], out[1], out[2]};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not within " << tolerance
                   << " of (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

// P3's pure red becomes sRGB's clipped red, and sRGB's red given as P3 values
// becomes sRGB's red again; the result carries an sRGB profile, so a viewer
// that ignores it and one that honours it show the same colours.
TEST(Srgb, WideGamutColoursBecomeSrgbsAndLookTheSameEverywhere)
{
    const std::vector<std::uint8_t> p3 = testkit::WideRgbProfile();
    const Written written = Resized(TwoPatches(kPureRed, kSrgbRedInP3, p3), true);
    EXPECT_TRUE(Near(written.left, kPureRed, 3));
    EXPECT_TRUE(Near(written.right, kPureRed, 3));
    ASSERT_FALSE(written.profile.empty());
    EXPECT_LT(written.profile.size(), 1024u);
    for (const Rgb& stored : {written.left, written.right, Rgb{10, 128, 240}, Rgb{200, 100, 50}})
        EXPECT_TRUE(Near(AsShown(written.profile, stored), stored, 1));
}

// Without --srgb the photo keeps its profile and its values: a viewer that
// ignores the profile shows the second patch dull, one that honours it red.
TEST(Srgb, WithoutItTheProfileAndTheValuesStay)
{
    const std::vector<std::uint8_t> p3 = testkit::WideRgbProfile();
    const Written written = Resized(TwoPatches(kPureRed, kSrgbRedInP3, p3), false);
    EXPECT_EQ(written.profile, p3);
    EXPECT_TRUE(Near(written.left, kPureRed, 3));
    EXPECT_TRUE(Near(written.right, kSrgbRedInP3, 3));
    EXPECT_TRUE(Near(AsShown(p3, written.right), kPureRed, 4));
}

// The profile written with converted pixels carries a fixed date, not the
// moment it was made, so that a photo's result is the same bytes at any time;
// lcms2 sets no profile ID that the fixed date would spoil.
TEST(Srgb, TheProfileWrittenIsTheSameAtAnyTime)
{
    const std::vector<std::uint8_t>& profile = SrgbProfile();
    ASSERT_GE(profile.size(), 128u);
    const std::vector<std::uint8_t> date(profile.begin() + 24, profile.begin() + 36);
    EXPECT_EQ(date, (std::vector<std::uint8_t>{0x07, 0xEA, 0, 12, 0, 15, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(profile.begin() + 84, profile.begin() + 100), std::vector<std::uint8_t>(16, 0));
}

// A photo without a profile, with an sRGB one or with CMYK pixels (decoded
// to sRGB through their own profile) is written byte for byte as without --srgb.
TEST(Srgb, LeavesPhotosInSrgbAlone)
{
    testkit::JpegFixture cmyk;
    cmyk.width = 64;
    cmyk.height = 32;
    cmyk.kind = testkit::JpegFixture::Kind::Cmyk;
    const struct {
        const char* what;
        std::vector<std::uint8_t> source;
    } cases[] = {
        {"no profile", TwoPatches(kPureRed, kSrgbRedInP3, {})},
        {"an sRGB profile", TwoPatches(kPureRed, kSrgbRedInP3, CameraSrgbProfile())},
        {"CMYK with its profile",
         testkit::WithSegments(testkit::EncodeFixture(cmyk),
                               testkit::IccSegments(testkit::FlatCmykProfile(200, 40, 90), 60000))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Resized(c.source, true).bytes, Resized(c.source, false).bytes);
    }
}

} // namespace
} // namespace kestrova
