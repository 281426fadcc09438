// The choices for smaller files and truer pictures: the SSIM metric, quality
// "auto", optimised coding, chroma, linear light and sharpening.
#include "engine/formats/jpegreader.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/picturesample.h"
#include "engine/pixels/sharpen.h"
#include "engine/pixels/ssim.h"
#include "engine/resize.h"
#include "engine/rules/qualitysearch.h"
#include "support/fixtures.h"
#include "support/jpegdecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

namespace kestrova {
namespace {

// SSIM as its definition reads: for each pixel, the Gaussian-weighted means,
// variances and covariance over its 11 x 11 window (edges extended), in
// double precision, nothing shared between pixels.
double ReferenceSsim(const Image24& a, const Image24& b)
{
    const int width = a.width();
    const int height = a.height();
    double weights[11];
    double total = 0;
    for (int i = 0; i < 11; ++i)
        total += weights[i] = std::exp(-double((i - 5) * (i - 5)) / (2 * 1.5 * 1.5));
    const double c1 = 6.5025;  // (0.01 * 255)^2
    const double c2 = 58.5225; // (0.03 * 255)^2
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
            for (int j = -5; j <= 5; ++j)
                for (int i = -5; i <= 5; ++i) {
                    const int sx = std::clamp(x + i, 0, width - 1);
                    const int sy = std::clamp(y + j, 0, height - 1);
                    const double w = weights[i + 5] * weights[j + 5] / (total * total);
                    const double lx = LumaOf(a.row(sy) + sx * 3);
                    const double ly = LumaOf(b.row(sy) + sx * 3);
                    mx += w * lx;
                    my += w * ly;
                    xx += w * lx * lx;
                    yy += w * ly * ly;
                    xy += w * lx * ly;
                }
            const double vx = xx - mx * mx, vy = yy - my * my, cxy = xy - mx * my;
            sum += ((2 * mx * my + c1) * (2 * cxy + c2)) / ((mx * mx + my * my + c1) * (vx + vy + c2));
        }
    return sum / (double(width) * height);
}

Image24 Shifted(const Image24& image, int by)
{
    Image24 result(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c)
                result.row(y)[x * 3 + c] = image.row(y)[std::min(x + by, image.width() - 1) * 3 + c];
    return result;
}

Image24 Blurred(const Image24& image)
{
    Image24 result(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = -1; k <= 1; ++k)
                    sum += image.row(y)[std::clamp(x + k, 0, image.width() - 1) * 3 + c];
                result.row(y)[x * 3 + c] = std::uint8_t((sum + 1) / 3);
            }
    return result;
}

Image24 Noisy(const Image24& image)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-20, 20);
    Image24 result = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() * 3; ++x)
            result.row(y)[x] = std::uint8_t(std::clamp(image.row(y)[x] + noise(random), 0, 255));
    return result;
}

TEST(Ssim, AgreesWithTheDefinitionOnKnownPairs)
{
    const Image24 picture = testkit::PatternImage(37, 23);
    EXPECT_DOUBLE_EQ(LumaSsim(picture, picture), 1.0);
    const struct {
        const char* name;
        Image24 other;
    } cases[] = {{"shifted", Shifted(picture, 2)}, {"blurred", Blurred(picture)}, {"noisy", Noisy(picture)}};
    for (const auto& c : cases) {
        const double ssim = LumaSsim(picture, c.other);
        EXPECT_NEAR(ssim, ReferenceSsim(picture, c.other), 1e-9) << c.name;
        EXPECT_LT(ssim, 0.999) << c.name;
        EXPECT_DOUBLE_EQ(LumaSsim(c.other, picture), ssim) << c.name << ": symmetric";
    }
    EXPECT_LT(LumaSsim(picture, Noisy(Noisy(picture))), LumaSsim(picture, Noisy(picture)));
}

// The comparison streams rows through a ring of window rows over the region
// scored only: on pictures shorter, narrower and taller than the window and
// on regions at every edge, a region's sum is the sum of its pixels' own
// terms, the mean is the definition's, and the rows are read once, in order.
TEST(Ssim, ScoresEachPixelAloneWhateverTheRegionAndThePictureShape)
{
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {9, 1}, {1, 9}, {6, 4}, {12, 13}, {37, 23}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Image24 picture = testkit::PatternImage(width, height);
        const Image24 other = Noisy(picture);
        const LumaSsimReference reference(picture);
        EXPECT_NEAR(reference.against(other), ReferenceSsim(picture, other), 1e-9);
        std::vector<double> terms;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                terms.push_back(reference.sumOver(other, {x, y, 1, 1}));
        const PixelRect regions[] = {
            {0, 0, width, height},
            {width / 2, 0, width - width / 2, height / 2 + 1},
            {0, height - 1, width, 1},
            {width - 1, height / 3, 1, height - height / 3},
            {std::min(1, width - 1), std::min(6, height - 1), (width - 1) / 2 + 1, (height - 1) / 4 + 1},
            {0, 0, 0, 0}};
        for (const PixelRect& region : regions) {
            double expected = 0;
            for (int y = region.y; y < region.y + region.height; ++y)
                for (int x = region.x; x < region.x + region.width; ++x)
                    expected += terms[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            int asked = 0;
            const double streamed = reference.sumOver(
                [&](int y) {
                    EXPECT_EQ(y, asked++) << "rows in order, each once";
                    return other.row(y);
                },
                region);
            EXPECT_EQ(streamed, expected)
                << region.x << "," << region.y << " " << region.width << " x " << region.height;
            EXPECT_EQ(asked, height);
        }
    }
}

// The colour measure sees a change of colour that leaves the light as it
// was, and sums each pixel on its own: a picture's sums are its parts' sums.
TEST(Ssim, ColourSeesWhatLumaMissesAndSumsByParts)
{
    const Image24 picture = testkit::PatternImage(64, 48);
    Image24 recoloured = picture;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = recoloured.row(y) + x * 3;
            // More red, less blue: much the same luma.
            p[2] = std::uint8_t(std::min(p[2] + 10, 255));
            p[0] = std::uint8_t(std::max(p[0] - 26, 0));
        }
    // 1 for the same picture, to the single precision the colour is summed in.
    EXPECT_NEAR(ColourCloseness(picture, picture), 1.0, 1e-6);
    EXPECT_GT(LumaSsim(picture, recoloured), 0.999);
    EXPECT_LT(ColourCloseness(picture, recoloured), 0.99);
    const SsimReference reference(picture, SsimPlanes::Colour);
    const auto rows = [&](int y) { return recoloured.row(y); };
    const SsimSums whole = reference.sumsOver(rows, {0, 0, 64, 48});
    SsimSums parts = reference.sumsOver(rows, {0, 0, 64, 20});
    parts += reference.sumsOver(rows, {0, 20, 64, 28});
    EXPECT_NEAR(parts.terms, whole.terms, 1e-9);
    EXPECT_NEAR(parts.fourthPowers, whole.fourthPowers, 1e-12);
    EXPECT_NEAR(PooledCloseness(whole, 64 * 48), ColourCloseness(picture, recoloured), 1e-12);
}

Image24 ResizedPhoto(const char* name, int size)
{
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(testkit::TestPhoto(name)));
    return DecodeResized(file, size);
}

// A flat-colour painting: wide wavy bands of saturated colours of much the
// same light, meeting in sharp edges. Luma alone sees little in it; halved or
// coarsely quantised chroma smears each edge into a blocky seam.
Image24 FlatColourPainting(int width, int height)
{
    constexpr double kBand = 150;
    static const std::uint8_t colours[][3] = {// blue, green, red
                                              {40, 30, 220},  {200, 60, 30},  {60, 160, 20},
                                              {20, 200, 240}, {170, 40, 180}, {200, 180, 30}};
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double along = x + 0.7 * y + 12 * std::sin(y / 17.0);
            const auto& colour = colours[int(along / kBand) % 6];
            std::copy_n(colour, 3, image.row(y) + x * 3);
        }
    return image;
}

struct AutoQualityPicture {
    const char* name;
    Image24 picture;
};

std::vector<AutoQualityPicture> AutoQualityPictures()
{
    std::vector<AutoQualityPicture> pictures;
    for (const char* photo : {"storm-641x427.jpg", "seeding-745x425-progressive.jpg", "large-509x337.jpg"})
        pictures.push_back({photo, ResizedPhoto(photo, 200)});
    pictures.push_back({"flat colour", FlatColourPainting(240, 160)});
    return pictures;
}

// The closeness auto keeps for `level`: its target, or, when quality 100
// falls short of it, within the search's margin of quality 100's.
double FloorFor(AutoQuality level, double atBest)
{
    return std::min(AutoQualityTarget(level), atBest - kUnreachableTargetMargin);
}

// Each level is a floor: the quality chosen keeps the picture at least as
// close as the level's target, colour included, and the one below does not.
TEST(QualityAuto, ChoosesTheLowestQualityThatKeepsTheFloor)
{
    for (const ChromaMode chroma : {ChromaMode::Half, ChromaMode::Auto})
        for (const auto& [name, image] : AutoQualityPictures()) {
            ResizeOptions options;
            options.chroma = chroma;
            const auto closenessAt = [&](int quality) {
                return ColourCloseness(
                    image, DecodedPixels(JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(quality, options))));
            };
            const double atBest = closenessAt(100);
            for (const AutoQuality level : {AutoQuality::High, AutoQuality::Normal, AutoQuality::Small}) {
                SCOPED_TRACE(std::string(name) + ", level " + std::to_string(int(level)) + ", chroma " +
                             std::to_string(int(chroma)));
                const int quality = AutoQualityFor(image, level, options);
                EXPECT_GE(closenessAt(quality), FloorFor(level, atBest));
                if (quality > kAutoQualityLowest) {
                    EXPECT_LT(closenessAt(quality - 1), FloorFor(level, atBest)) << "at " << quality;
                }
                EXPECT_EQ(AutoQualityFor(image, level, options), quality) << "the same picture, the same choice";
            }
        }
    // A higher target never takes a lower quality.
    const Image24 image = ResizedPhoto("storm-641x427.jpg", 200);
    EXPECT_LE(AutoQualityFor(image, AutoQuality::Small, {}), AutoQualityFor(image, AutoQuality::Normal, {}));
    EXPECT_LE(AutoQualityFor(image, AutoQuality::Normal, {}), AutoQualityFor(image, AutoQuality::High, {}));
}

// The mean of the SSIM of a single plane of Cb or Cr as JPEG stores them.
double ChromaSsim(const Image24& a, const Image24& b, int plane)
{
    const auto chroma = [plane](const Image24& image) {
        Image24 grey(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const std::uint8_t* p = image.row(y) + x * 3;
                const double luma = LumaOf(p);
                const double value = 128 + (plane == 1 ? 0.564 * (p[0] - luma) : 0.713 * (p[2] - luma));
                std::fill_n(grey.row(y) + x * 3, 3, std::uint8_t(std::clamp(std::lround(value), 0L, 255L)));
            }
        return grey;
    };
    return LumaSsim(chroma(a), chroma(b));
}

// Luma alone drives a flat-colour painting to the lowest qualities, where its
// colour edges turn to blocks. Measured with colour, auto gives it what 4:2:0
// can at best; with chroma "auto" (4:4:4 from quality 90) it keeps each colour
// plane as close as the floor.
TEST(QualityAuto, KeepsTheColourOfAFlatColourPainting)
{
    const Image24 painting = FlatColourPainting(480, 320);
    ResizeOptions options;
    const auto decodedAt = [&](int quality) {
        return DecodedPixels(JpegImageFile::EncodeToMemory(painting, EncoderSettingsFor(quality, options)));
    };
    // The luma SSIM a typical photo keeps at quality 80 (0.97 to 0.99).
    constexpr double kTypicalLumaSsim = 0.98;
    const int lumaOnly = LowestQualityMeeting(kAutoQualityLowest, 100, [&](int quality) {
                             return LumaSsim(painting, decodedAt(quality)) >= kTypicalLumaSsim;
                         }).value_or(100);
    EXPECT_LE(lumaOnly, 30);
    EXPECT_GE(AutoQualityFor(painting, AutoQuality::Normal, options), 90) << "luma alone chose " << lumaOnly;
    options.chroma = ChromaMode::Auto;
    const int quality = AutoQualityFor(painting, AutoQuality::Normal, options);
    const Image24 chosen = decodedAt(quality);
    EXPECT_GE(ColourCloseness(painting, chosen), AutoQualityTarget(AutoQuality::Normal));
    for (const int plane : {1, 2})
        EXPECT_GE(ChromaSsim(painting, chosen, plane), AutoQualityTarget(AutoQuality::Normal)) << "plane " << plane;
}

TEST(QualitySearch, AsksEachQualityOnceAndFindsTheBoundary)
{
    for (const int boundary : {10, 11, 37, 99, 100}) {
        std::vector<int> asked;
        const auto found = LowestQualityMeeting(10, 100, [&](int quality) {
            asked.push_back(quality);
            return quality >= boundary;
        });
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, boundary);
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end()) << "asked twice";
        EXPECT_LE(asked.size(), 9u);
    }
    EXPECT_FALSE(LowestQualityMeeting(10, 100, [](int) { return false; }));
}

// Pictures of every shape: sampled whole up to the bound, above it a few tiles
// on the block grid, wherever the picture's size would take them.
TEST(PictureSample, StaysWithinItsBoundOnTheBlockGridWhateverThePictureSize)
{
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1},      {640, 960},     {960, 641}, {1025, 600}, {5312, 2988}, {6000, 4000},
                 {3000, 250}, {65500, 65500}, {65500, 1}, {1, 65500},  {65500, 20},  {100, 10000}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::vector<SampleTile> tiles = SampleTiles(width, height);
        ASSERT_FALSE(tiles.empty());
        long long cropped = 0;
        for (const SampleTile& tile : tiles)
            cropped += tile.crop.pixels();
        EXPECT_LE(cropped, kSamplePixels);
        EXPECT_LE(QualitySearchBytes(width, height), QualitySearchBytes(640, 960)) << "the largest sampled whole";
        if ((long long)width * height <= kSamplePixels) {
            ASSERT_EQ(tiles.size(), 1u);
            for (const PixelRect& whole : {tiles[0].crop, tiles[0].scored})
                EXPECT_TRUE(whole.x == 0 && whole.y == 0 && whole.width == width && whole.height == height);
            continue;
        }
        PixelRect reach{width, height, 0, 0}; // left, top, right, bottom of the scored parts
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const PixelRect& crop = tiles[i].crop;
            const PixelRect& scored = tiles[i].scored;
            const int left = crop.x + scored.x;
            const int top = crop.y + scored.y;
            EXPECT_TRUE(crop.x % 16 == 0 && crop.y % 16 == 0 && left % 16 == 0 && top % 16 == 0) << "tile " << i;
            EXPECT_TRUE(crop.x + crop.width <= width && crop.y + crop.height <= height) << "tile " << i;
            EXPECT_TRUE(scored.width == std::min(width, kSampleTileSide) &&
                        scored.height == std::min(height, kSampleTileSide))
                << "tile " << i;
            // A margin on every side that is not the picture's edge.
            EXPECT_TRUE(scored.x >= kSampleMargin || crop.x == 0) << "tile " << i;
            EXPECT_TRUE(scored.y >= kSampleMargin || crop.y == 0) << "tile " << i;
            EXPECT_TRUE(crop.width - scored.x - scored.width >= kSampleMargin || crop.x + crop.width == width)
                << "tile " << i;
            EXPECT_TRUE(crop.height - scored.y - scored.height >= kSampleMargin || crop.y + crop.height == height)
                << "tile " << i;
            for (std::size_t j = 0; j < i; ++j) {
                const int otherLeft = tiles[j].crop.x + tiles[j].scored.x;
                const int otherTop = tiles[j].crop.y + tiles[j].scored.y;
                EXPECT_TRUE(left >= otherLeft + scored.width || otherLeft >= left + scored.width ||
                            top >= otherTop + scored.height || otherTop >= top + scored.height)
                    << "tiles " << j << " and " << i << " overlap";
            }
            reach = {std::min(reach.x, left), std::min(reach.y, top), std::max(reach.width, left + scored.width),
                     std::max(reach.height, top + scored.height)};
        }
        // Spread over the picture, not bunched in a corner: across its middle,
        // over at least half of it or the one tile that fits.
        EXPECT_TRUE(reach.x < width / 2 && reach.width > width / 2 &&
                    reach.width - reach.x >= std::min(width / 2, kSampleTileSide))
            << reach.x << " to " << reach.width;
        EXPECT_TRUE(reach.y < height / 2 && reach.height > height / 2 &&
                    reach.height - reach.y >= std::min(height / 2, kSampleTileSide))
            << reach.y << " to " << reach.height;
    }
}

// A part of a sample encoded on its own scores each of its scored pixels
// exactly as the whole picture's encoding does: the sample measures the
// whole picture's own per-pixel values, only fewer of them.
TEST(PictureSample, ScoresEachPixelAsTheWholePictureDoes)
{
    const Image24 picture = ResizedPhoto("storm-641x427.jpg", 660);
    ASSERT_GT((long long)picture.width() * picture.height(), kSamplePixels);
    const std::vector<SampleTile> tiles = SampleTiles(picture.width(), picture.height());
    const std::vector<SamplePart> sample = SampleOf(picture);
    ASSERT_EQ(sample.size(), tiles.size());
    ASSERT_GT(sample.size(), 4u);
    const LumaSsimReference whole(picture);
    const SsimReference wholeInColour(picture, SsimPlanes::Colour);
    // Chroma at half size (4:2:0) and full (4:4:4).
    for (const auto& [quality, chroma] : {std::pair{30, ChromaMode::Half}, std::pair{95, ChromaMode::Full}}) {
        ResizeOptions options;
        options.chroma = chroma;
        const EncoderSettings settings = EncoderSettingsFor(quality, options);
        const Image24 decoded = DecodedPixels(JpegImageFile::EncodeToMemory(picture, settings));
        for (std::size_t i = 0; i < sample.size(); ++i) {
            const PixelRect& scored = sample[i].scored;
            const PixelRect inPicture{tiles[i].crop.x + scored.x, tiles[i].crop.y + scored.y, scored.width,
                                      scored.height};
            const Image24 part = DecodedPixels(JpegImageFile::EncodeToMemory(sample[i].pixels, settings));
            EXPECT_EQ(LumaSsimReference(sample[i].pixels).sumOver(part, scored), whole.sumOver(decoded, inPicture))
                << "tile " << i << " at quality " << quality;
            const SsimSums inPart = SsimReference(sample[i].pixels, SsimPlanes::Colour)
                                        .sumsOver([&](int y) { return part.row(y); }, scored);
            const SsimSums inWhole = wholeInColour.sumsOver([&](int y) { return decoded.row(y); }, inPicture);
            EXPECT_EQ(inPart.terms, inWhole.terms) << "tile " << i << " at quality " << quality << ", in colour";
            EXPECT_EQ(inPart.fourthPowers, inWhole.fourthPowers) << "tile " << i << " at quality " << quality;
        }
    }
}

// Above the bound the search measures a sample; it chooses within one quality
// of the search that measures every pixel. The sample's per-pixel values are
// the whole picture's own (the test above), so the only gap is the mean over a
// few tiles against the mean over every pixel; near the target one quality
// moves the closeness about as much as the tiles' mean is off by, so the two
// means may fall either side of the target at the boundary's quality.
constexpr int kSampledQualityTolerance = 1;

TEST(QualityAuto, ChoosesOnASampleOfALargePictureAsOnTheWholeOfIt)
{
    const ResizeOptions options;
    for (const char* photo : {"storm-641x427.jpg", "seeding-745x425-progressive.jpg"}) {
        const Image24 picture = ResizedPhoto(photo, 800);
        ASSERT_GT((long long)picture.width() * picture.height(), kSamplePixels);
        const std::vector<SamplePart> whole = {{picture, {0, 0, picture.width(), picture.height()}}};
        for (const AutoQuality level : {AutoQuality::High, AutoQuality::Normal}) {
            const int everyPixel = LowestQualityKeeping(whole, AutoQualityTarget(level), options);
            const int sampled = AutoQualityFor(picture, level, options);
            EXPECT_NEAR(sampled, everyPixel, kSampledQualityTolerance) << photo << " at level " << int(level);
        }
    }
}

TEST(OptimisedCoding, DecodesToTheSamePixelsInFewerBytes)
{
    for (const char* photo : {"storm-641x427.jpg", "video-cmyk.jpg", "large-509x337.jpg"}) {
        const Image24 image = ResizedPhoto(photo, 200);
        ResizeOptions options;
        const auto plain = JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(80, options));
        options.optimize = true;
        const auto optimised = JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(80, options));
        const auto progressive = JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(80, options, true));
        EXPECT_TRUE(DecodedPixels(optimised) == DecodedPixels(plain)) << photo;
        EXPECT_TRUE(DecodedPixels(progressive) == DecodedPixels(plain)) << photo;
        EXPECT_LT(optimised.size(), plain.size()) << photo;
        EXPECT_TRUE(testkit::ReadJpegFacts(progressive).progressive) << photo;
    }
}

TEST(Chroma, FullFromQualityNinetyUpWhenAuto)
{
    const Image24 image = testkit::PatternImage(32, 24);
    const struct {
        ChromaMode mode;
        int quality;
        int lumaSampling; // 2 for 4:2:0, 1 for 4:4:4
    } cases[] = {
        {ChromaMode::Half, 95, 2}, {ChromaMode::Full, 50, 1}, {ChromaMode::Auto, 89, 2}, {ChromaMode::Auto, 90, 1}};
    for (const auto& c : cases) {
        ResizeOptions options;
        options.chroma = c.mode;
        const auto facts =
            testkit::ReadJpegFacts(JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(c.quality, options)));
        EXPECT_EQ(facts.sampling[0][0], c.lumaSampling) << int(c.mode) << " at " << c.quality;
        EXPECT_EQ(facts.sampling[0][1], c.lumaSampling) << int(c.mode) << " at " << c.quality;
    }
}

TEST(LinearLight, TheTablesGiveEverySampleBack)
{
    const std::int16_t* toLinear = SrgbToLinearTable();
    const std::uint8_t* toSrgb = LinearToSrgbTable();
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(toSrgb[toLinear[value]], value);
    EXPECT_EQ(toLinear[255], (1 << kLinearLightBits) - 1);
}

// Columns one pixel wide, white and black in turn.
Image24 Lines(int width, int height)
{
    Image24 lines(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            lines.row(y)[x] = (x / 3) % 2 == 0 ? 255 : 0;
    return lines;
}

// Black and white lines one pixel wide, halved: averaging light gives the grey
// that has the light of the pattern (sRGB 188), averaging gamma-encoded values 128.
TEST(LinearLight, HalvedLinesKeepTheirLight)
{
    const Image24 lines = Lines(64, 64);
    for (const bool linear : {false, true}) {
        Image24 half(32, 32);
        Image24Rows rows(lines);
        ResampleLanczos(rows, {64, 64, 1}, half, linear);
        // Away from the edges, where the kernel is cut.
        for (int y = 4; y < 28; ++y)
            for (int x = 4 * 3; x < 28 * 3; ++x) {
                if (linear) {
                    ASSERT_GE(half.row(y)[x], 186) << x << "," << y;
                    ASSERT_LE(half.row(y)[x], 190) << x << "," << y;
                } else {
                    ASSERT_NEAR(half.row(y)[x], 128, 2) << x << "," << y;
                }
            }
    }
    // A uniform picture stays the same in linear light.
    for (const int value : {0, 1, 17, 128, 254, 255}) {
        Image24 flat(40, 30);
        for (int y = 0; y < 30; ++y)
            std::fill_n(flat.row(y), 40 * 3, std::uint8_t(value));
        Image24 small(13, 10);
        Image24Rows rows(flat);
        ResampleLanczos(rows, {40, 30, 1}, small, true);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 13 * 3; ++x)
                ASSERT_EQ(small.row(y)[x], value);
    }
}

// At a reduction the codec could shrink by, linear light still reads the
// whole picture: the codec's shrink would average gamma-encoded values first.
TEST(LinearLight, IsNotUndoneByTheCodecsShrink)
{
    const Image24 lines = Lines(256, 256);
    ResizeOptions lossless;
    lossless.chroma = ChromaMode::Full;
    testkit::TempDir dir;
    const std::string source = dir.file("lines.jpg");
    testkit::WriteBytes(source, JpegImageFile::EncodeToMemory(lines, EncoderSettingsFor(100, lossless)));
    for (const bool linear : {false, true}) {
        ResizeOptions options;
        options.filter = ResampleFilter::Lanczos;
        options.linearLight = linear;
        options.size = 32; // an eighth: the codec would shrink by 4
        options.quality = 100;
        options.chroma = ChromaMode::Full;
        const Image24 small = DecodedPixels(testkit::ReadBytes(ResizeImageFile(JobFor(source, options)).written));
        double sum = 0;
        for (int y = 8; y < 24; ++y)
            for (int x = 8 * 3; x < 24 * 3; ++x)
                sum += small.row(y)[x];
        EXPECT_NEAR(sum / (16 * 16 * 3), linear ? 188 : 128, 3) << (linear ? "linear" : "gamma");
    }
}

TEST(Sharpening, LeavesAFlatPictureFlatAndStrengthensAnEdge)
{
    for (const Sharpening level : {Sharpening::Light, Sharpening::Medium}) {
        Image24 flat(17, 11);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 17; ++x) {
                flat.row(y)[x * 3] = 40;
                flat.row(y)[x * 3 + 1] = 120;
                flat.row(y)[x * 3 + 2] = 200;
            }
        const Image24 before = flat;
        SharpenLuma(flat, level);
        EXPECT_TRUE(flat == before);
    }
    // A step from dark to light grey: the dark side gets darker at the edge,
    // the light side lighter, more so at medium.
    const auto edge = [](Sharpening level) {
        Image24 image(16, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16 * 3; ++x)
                image.row(y)[x] = x / 3 < 8 ? 80 : 160;
        SharpenLuma(image, level);
        return std::pair{int(image.row(2)[7 * 3]), int(image.row(2)[8 * 3])};
    };
    EXPECT_EQ(edge(Sharpening::Off), (std::pair{80, 160}));
    EXPECT_LT(edge(Sharpening::Light).first, 80);
    EXPECT_GT(edge(Sharpening::Light).second, 160);
    EXPECT_LT(edge(Sharpening::Medium).first, edge(Sharpening::Light).first);
    EXPECT_GT(edge(Sharpening::Medium).second, edge(Sharpening::Light).second);
}

TEST(ResizeImageFile, ReportsTheQualityAutoChoseAndWritesIt)
{
    testkit::TempDir dir;
    const std::string source = dir.file("storm.jpg");
    std::filesystem::copy_file(testkit::TestPhoto("storm-641x427.jpg"), source);
    ResizeOptions options;
    options.size = 200;
    options.autoQuality = AutoQuality::Normal;
    options.optimize = true;
    const ResizeResult result = ResizeImageFile(JobFor(source, options));
    EXPECT_TRUE(result.qualityChosen);
    // The same picture, asked at that quality, gives the same file.
    ResizeOptions fixed = options;
    fixed.autoQuality = AutoQuality::Off;
    fixed.quality = result.quality;
    const auto chosen = testkit::ReadBytes(result.written);
    std::filesystem::remove(result.written);
    EXPECT_EQ(testkit::ReadBytes(ResizeImageFile(JobFor(source, fixed)).written), chosen);
}

// Under a size limit with chroma "auto", 4:4:4 a few qualities lower is taken
// over 4:2:0 at the top when the budget holds it at a high quality; 4:2:0
// and 4:4:4 asked for stay as asked. The limit holds whatever the chroma.
TEST(ResizeImageFile, ChoosesTheChromaWithTheQualityUnderASizeLimit)
{
    testkit::TempDir dir;
    const std::string source = dir.file("painting.jpg");
    EncoderSettings lossless;
    lossless.quality = 100;
    lossless.fullChroma = true;
    testkit::WriteBytes(source, JpegImageFile::EncodeToMemory(FlatColourPainting(480, 320), lossless));
    ResizeOptions options;
    options.size = 320;
    // A budget that holds 4:4:4 at quality 88 and not at 90.
    options.chroma = ChromaMode::Full;
    options.quality = 88;
    const ResizeResult at88 = ResizeImageFile(JobFor(source, options));
    options.quality = 100;
    options.maxKilobytes = int((at88.bytes + 1023) / 1024);
    const struct {
        ChromaMode mode;
        int lumaSampling; // 2 for 4:2:0, 1 for 4:4:4
    } cases[] = {{ChromaMode::Auto, 1}, {ChromaMode::Half, 2}, {ChromaMode::Full, 1}};
    for (const auto& c : cases) {
        options.chroma = c.mode;
        const ResizeResult result = ResizeImageFile(JobFor(source, options));
        const auto bytes = testkit::ReadBytes(result.written);
        EXPECT_LE(bytes.size(), std::size_t(options.maxKilobytes) * 1024) << int(c.mode);
        EXPECT_EQ(testkit::ReadJpegFacts(bytes).sampling[0][0], c.lumaSampling) << int(c.mode);
        EXPECT_EQ(testkit::ReadJpegFacts(bytes).sampling[0][1], c.lumaSampling) << int(c.mode);
        if (c.mode == ChromaMode::Auto) {
            EXPECT_TRUE(result.quality >= 88 && result.quality < 90)
                << result.quality << ": 4:4:4 below the quality chroma auto takes it from";
        }
    }
}

} // namespace
} // namespace kestrova
