/*
 * Checks the bilinear resampler against hand-computed grids, flat colours, same-size copies,
 * random images and palette input. Small cases pass through FromGrid, which writes each number
 * into three channels, and ChannelOf, which reads one channel back for comparison. Larger cases
 * compare whole images with ReferenceResample, a slow 16.16 fixed-point version of the same
 * sampling. The caller sizes the target image before each call, and that size sets the scale.
 */
#include "engine/pixels/muldiv.h"
#include "engine/pixels/resample.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kestrova {
namespace {

using Grid = std::vector<std::vector<int>>;

// An image whose three channels all hold the grid's values.
Image24 FromGrid(const Grid& grid)
{
    // The width comes from the first row, so the grid must be non-empty and rectangular, with
    // values from 0 to 255.
    Image24 image(int(grid[0].size()), int(grid.size()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c)
                image.row(y)[x * 3 + c] = std::uint8_t(grid[y][x]);
    return image;
}

Grid ChannelOf(const Image24& image, int channel)
{
    Grid grid(image.height(), std::vector<int>(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grid[y][x] = image.row(y)[x * 3 + channel];
    return grid;
}

// The arithmetic written out step by step, one MulDiv call per weight and no
// tables: the optimised resampler must agree with it on every byte.
Image24 ReferenceResample(const Image24& source, int targetWidth, int targetHeight)
{
    Image24 target(targetWidth, targetHeight);
    const int sw = source.width(), sh = source.height();
    // Without this shortcut an equal-size call would not be a copy: 37 to 37 pixels gives a step
    // of 36/37, so later pixels would be blends.
    if (sw == targetWidth && sh == targetHeight)
        return source;
    // Dividing by the target width, not the width minus one, makes sampling stop short of the last
    // column. For 2 to 3 pixels the step is 21845, giving positions 0, 0.33 and 0.67. A source one
    // pixel wide gives step 0.
    const auto stepX = std::uint32_t(MulDiv64(sw - 1, 65536, targetWidth));
    const auto stepY = std::uint32_t(MulDiv64(sh - 1, 65536, targetHeight));
    std::uint32_t posY = 0;
    for (int y = 0; y < targetHeight; ++y) {
        int y0 = int(posY >> 16);
        if (y0 > sh - 1)
            y0 = sh - 1;
        const std::uint32_t fracY = posY & 0xFFFF;
        const std::uint8_t* upper = source.row(y0);
        // On the last row the lower neighbour is the row itself, so no row past the image is read.
        const std::uint8_t* lower = y0 < sh - 1 ? source.row(y0 + 1) : upper;
        // This equals 65536 - fracY. With lowerW = fracY + 1 the two sum to 65537, not 65536.
        const std::uint32_t upperW = (~posY & 0xFFFF) + 1;
        const std::uint32_t lowerW = fracY + 1;
        std::uint32_t posX = 0;
        for (int x = 0; x < targetWidth; ++x) {
            const int x0 = int(posX >> 16);
            const std::uint32_t fracX = posX & 0xFFFF;
            int x1 = x0 + 1;
            if (x1 > sw - 1)
                x1 = sw - 1;
            // Each row weight is split by fracX, and the left pixel takes the remainder, so
            // rounding in MulDiv cannot change the sum of the four weights.
            const auto w2 = std::uint32_t(MulDiv(int(fracX), int(upperW), 65536));
            const std::uint32_t w1 = upperW - w2;
            const auto w4 = std::uint32_t(MulDiv(int(fracX), int(lowerW), 65536));
            const std::uint32_t w3 = lowerW - w4;
            for (int c = 0; c < 3; ++c) {
                // The sum is at most 255 * 65537, which fits in 32 bits. The shift drops the
                // fraction: between 0 and 100 at position 21845 the result is 33.
                const std::uint32_t value =
                    upper[x0 * 3 + c] * w1 + upper[x1 * 3 + c] * w2 + lower[x0 * 3 + c] * w3 + lower[x1 * 3 + c] * w4;
                target.row(y)[x * 3 + c] = std::uint8_t(value >> 16);
            }
            posX += stepX;
        }
        posY += stepY;
    }
    return target;
}

struct WorkedExample {
    const char* name;
    Grid source;
    Grid expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WorkedExample. Failures then show the case name.
void PrintTo(const WorkedExample& example, std::ostream* out) { *out << example.name; }

class ResampleWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(ResampleWorkedExample, GivesTheExactBytes)
{
    const auto& example = GetParam();
    const Image24 source = FromGrid(example.source);
    Image24 target(int(example.expected[0].size()), int(example.expected.size()));
    ResampleBilinear(source, target);
    // The channels hold equal values here, so swapped channels would pass; the random-image test
    // covers that.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(ChannelOf(target, channel), example.expected) << "channel " << channel;
}

// The names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, ResampleWorkedExample,
    ::testing::Values(
        WorkedExample{"enlarge2x2to3x3", {{0, 100}, {200, 255}}, {{0, 33, 66}, {66, 95, 123}, {133, 156, 180}}},
        // The last column and row never reach the source's last values.
        WorkedExample{"enlarge2x2to4x4",
                      {{0, 100}, {200, 255}},
                      {{0, 25, 50, 75}, {50, 72, 94, 116}, {100, 119, 138, 158}, {150, 166, 183, 199}}},
        WorkedExample{"reduce4x4to2x2",
                      {{0, 60, 120, 180}, {10, 70, 130, 190}, {20, 80, 140, 200}, {30, 90, 150, 210}},
                      {{0, 90}, {15, 105}}},
        // A one-pixel-wide source: the missing neighbour column never contributes.
        WorkedExample{"oneColumn", {{10}, {250}}, {{10, 10}, {130, 130}}},
        // A one-pixel-high source: the missing neighbour row never contributes.
        WorkedExample{"oneRow", {{10, 250}}, {{10, 130}, {10, 130}}},
        // A target of one row (and one column) samples the first source pixel.
        WorkedExample{"oneRowTarget", {{7, 100}, {200, 255}}, {{7, 53}}},
        WorkedExample{"onePixelTarget", {{7, 100}, {200, 255}}, {{7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resample, UniformSourceStaysExactForEveryValue)
{
    // Weights summing to 65537 keep flat colours exact: v * 65537 >> 16 is v for each byte value.
    for (int v = 0; v < 256; ++v) {
        const Image24 source = FromGrid(Grid(5, std::vector<int>(7, v)));
        Image24 target(11, 3);
        ResampleBilinear(source, target);
        for (int channel = 0; channel < 3; ++channel)
            ASSERT_EQ(ChannelOf(target, channel), Grid(3, std::vector<int>(11, v))) << "value " << v;
    }
}

TEST(Resample, EqualSizesCopyByteForByte)
{
    const Image24 source = testkit::PatternImage(37, 23);
    Image24 target(37, 23);
    ResampleBilinear(source, target);
    EXPECT_TRUE(target == source);
}

TEST(Resample, AgreesWithTheStepByStepArithmeticOnRandomImages)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(20261215);
    // Each entry is source width, source height, target width, target height. 640x480 to 639x479
    // gives a step of exactly 1, so the result is the source without its last column and row.
    // 13x11 to 13x12 keeps one dimension equal, which must not trigger the copy.
    const int sizes[][4] = {
        {227, 149, 61, 40}, {149, 227, 40, 61},   {31, 17, 400, 219}, {2, 2, 997, 3},   {1, 97, 13, 1262},
        {97, 1, 1262, 13},  {640, 480, 639, 479}, {13, 11, 13, 12},   {3, 3, 65500, 1}, {5000, 2, 7, 1},
    };
    for (const auto& s : sizes) {
        Image24 source(s[0], s[1]);
        for (int y = 0; y < s[1]; ++y)
            for (int x = 0; x < s[0] * 3; ++x)
                source.row(y)[x] = std::uint8_t(random());
        Image24 target(s[2], s[3]);
        ResampleBilinear(source, target);
        EXPECT_TRUE(target == ReferenceResample(source, s[2], s[3]))
            << s[0] << "x" << s[1] << " -> " << s[2] << "x" << s[3];
    }
}

TEST(Resample, PaletteSourceTakesEachEntrysColour)
{
    PaletteImage source(3, 2);
    source.palette = {{10, 20, 30}, {200, 100, 50}};
    // Indices run row by row, three to a row.
    source.indices = {0, 1, 0, 1, 1, 0};
    Image24 target(3, 2);
    ResampleBilinear(source, target); // same size: a copy after conversion
    const std::uint8_t expected[2][9] = {{10, 20, 30, 200, 100, 50, 10, 20, 30},
                                         {200, 100, 50, 200, 100, 50, 10, 20, 30}};
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::vector<std::uint8_t>(target.row(y), target.row(y) + 9),
                  std::vector<std::uint8_t>(expected[y], expected[y] + 9));

    Image24 enlarged(7, 5);
    ResampleBilinear(source, enlarged);
    // Converting first and then resampling must give the same bytes, so colours are blended, not
    // palette indices.
    EXPECT_TRUE(enlarged == ReferenceResample(ToImage24(source), 7, 5));
}

} // namespace
} // namespace kestrova
