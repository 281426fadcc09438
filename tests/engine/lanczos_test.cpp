/*
 * Tests the Lanczos resampler from the bottom up: the choice of decode denominator, the
 * fixed-point weights, the resampled pixels, and last the files that ResizeImageFile writes. The
 * pixel tests take two independent routes to the same picture. DecodeResized is compared byte for
 * byte with ResampleLanczos run over a whole decoded image, and within one level with a
 * double-precision resampler written out here. Both comparisons go through WithWholeDecode, which
 * decodes with the fine filter's own settings, so a difference points at the resampling and not at
 * the decode. Synthetic pictures (flat, hard edges, rings) supply the content where a kernel goes
 * wrong most visibly.
 */
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/jpegdecode.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::DecodedImage;
using testkit::DecodeWholeImage;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::ReadBytes;
using testkit::WriteBytes;

constexpr double kPi = 3.14159265358979323846;

// Calls `sample` once per byte, so a pattern may differ between channels; `channel` is the byte's
// place in the pixel, 0 to 2.
Image24 Filled(int width, int height, const std::function<std::uint8_t(int x, int y, int channel)>& sample)
{
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.row(y)[x * 3 + c] = sample(x, y, c);
    return image;
}

// Parses the bytes without decoding pixels, so a test can load once and then decode the same file
// at many sizes and denominators.
JpegImageFile Loaded(const std::vector<std::uint8_t>& bytes)
{
    JpegImageFile file;
    file.LoadFromMemory(bytes);
    return file;
}

// Stripes, checks and steps with hard edges in every channel: the kernel's
// negative lobes overshoot on them, so clamping and rounding are exercised.
Image24 HardEdges(int width, int height)
{
    return Filled(width, height, [](int x, int y, int c) {
        // The stripe width grows with the channel (2, 3 and 4 columns), so edges fall at different
        // places in each. At x = 2, y = 0, channel 0 has 2 / 2 = 1, a stripe, and gives 190, while
        // channel 1 has 2 / 3 = 0 and gives 60.
        const bool stripe = ((x / (2 + c) + y / 3) & 1) != 0;
        const bool block = ((x / 17 + y / 13) & 1) != 0;
        return static_cast<std::uint8_t>(stripe ? (block ? 255 : 190) : (block ? 0 : 60));
    });
}

// A zone plate: rings whose frequency rises from nothing at the top left corner
// to the source's Nyquist limit (half a cycle per pixel) at the far corner.
double ZonePlateFrequency(double x, double y, double farthest) { return 0.5 * std::hypot(x, y) / farthest; }

Image24 ZonePlate(int width, int height)
{
    // Measured between pixel centres, as ZonePlateFrequency expects: for 640 x 480 it is
    // hypot(639, 479), about 798.6, and the frequency reaches 0.5 exactly at the last pixel.
    const double farthest = std::hypot(width - 1, height - 1);
    return Filled(width, height, [farthest](int x, int y, int) {
        // Phase k r^2 has the local frequency k r / pi cycles per pixel.
        const double k = kPi * 0.5 / farthest;
        // The cosine's swing of 127 around 127.5 spans 0.5 to 254.5, which rounds to 1 to 255, so
        // the cast to a byte needs no clamp.
        return static_cast<std::uint8_t>(std::lround(127.5 + 127.0 * std::cos(k * (double(x) * x + double(y) * y))));
    });
}

// Decodes the whole file as the fine filter does for `size` and hands the
// decoded image to `use`, as 24 bits or palette indices.
template <class Use> void WithWholeDecode(const JpegImageFile& file, int size, bool lowColourScreen, Use&& use)
{
    const TargetSize target = TargetSizeFor(file.Width(), file.Height(), size);
    const DecodeSettings settings = LanczosDecodeSettings(file, target, lowColourScreen);
    const DecodedImage decoded = DecodeWholeImage(file, settings);
    // The extent keeps the file's own size beside the denominator, because the decoded size is
    // rounded up. A side of 997 at 1/8 decodes to 125 pixels but covers 124.625; using 125 would
    // shift the sampling positions slightly across the picture.
    const DecodedExtent extent{file.Width(), file.Height(), settings.scaleDenominator};
    use(decoded, extent, target);
}

// The same resize with the whole decoded image in memory: no streaming.
Image24 WholeImageLanczos(const JpegImageFile& file, int size, bool lowColourScreen)
{
    Image24 result;
    WithWholeDecode(file, size, lowColourScreen,
                    [&](const DecodedImage& decoded, const DecodedExtent& extent, TargetSize target) {
                        // The result has to get its size before the visit, since ResampleLanczos
                        // takes its target dimensions from the image it fills. The visit covers
                        // both forms of decode, 24 bits and palette.
                        result = Image24(target.width, target.height);
                        std::visit([&](const auto& source) { ResampleLanczos(source, extent, result); }, decoded);
                    });
    return result;
}

// A plain Lanczos-3 in double precision: every source pixel of the row or
// column is looked at, no fixed point, no streaming, one rounding at the end.
double ReferenceKernel(double x)
{
    // The kernel is even, so the sign of the distance is dropped first. Zero needs its own answer
    // because the formula below would be 0 / 0 there; the limit is 1.
    x = std::fabs(x);
    if (x == 0)
        return 1;
    if (x >= 3)
        return 0;
    // This is sinc(x) times sinc(x / 3) with the two denominators, pi x and pi x / 3, multiplied
    // together.
    return 3 * std::sin(kPi * x) * std::sin(kPi * x / 3) / (kPi * kPi * x * x);
}

// One row of weights per target pixel, with an entry for each source pixel, mostly zeros.
// `sourceSide` counts decoded pixels, while `extent` is the length they really cover and may be a
// fraction.
std::vector<std::vector<double>> ReferenceWeights(int sourceSide, double extent, int targetSide)
{
    const double scale = extent / targetSide;
    // When shrinking, the kernel is widened by the scale so that it averages away detail the
    // target cannot hold. When enlarging it keeps its normal width of three source pixels to
    // either side.
    const double stretch = std::max(1.0, scale);
    std::vector<std::vector<double>> weights(std::size_t(targetSide),
                                             std::vector<double>(std::size_t(sourceSide), 0.0));
    for (int i = 0; i < targetSide; ++i) {
        // Pixel centres lie at half positions, hence the two halves. With a scale of 2, target
        // pixel 0 is centred at 0.5, midway between source pixels 0 and 1.
        const double centre = (i + 0.5) * scale - 0.5;
        double total = 0;
        for (int s = 0; s < sourceSide; ++s)
            total += weights[std::size_t(i)][std::size_t(s)] = ReferenceKernel((s - centre) / stretch);
        // Near a border part of the kernel falls outside the source, and sampling it at whole
        // pixels does not sum exactly to a constant either. Dividing by the total makes the
        // weights sum to 1, so a flat area keeps its level.
        for (double& weight : weights[std::size_t(i)])
            weight /= total;
    }
    return weights;
}

Image24 ReferenceLanczos(const Image24& source, double extentWidth, double extentHeight, int targetWidth,
                         int targetHeight)
{
    const auto columns = ReferenceWeights(source.width(), extentWidth, targetWidth);
    const auto rows = ReferenceWeights(source.height(), extentHeight, targetHeight);
    // The horizontal pass keeps its results as unrounded doubles, one row per source row and
    // `targetWidth` pixels across. Rounding or clamping here would add an error that the vertical
    // pass then spreads.
    std::vector<double> across(std::size_t(source.height()) * targetWidth * 3);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < targetWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                double value = 0;
                for (int s = 0; s < source.width(); ++s)
                    value += columns[std::size_t(x)][std::size_t(s)] * source.row(y)[s * 3 + c];
                across[(std::size_t(y) * targetWidth + x) * 3 + c] = value;
            }
    Image24 target(targetWidth, targetHeight);
    for (int y = 0; y < targetHeight; ++y)
        for (int i = 0; i < targetWidth * 3; ++i) {
            double value = 0;
            for (int s = 0; s < source.height(); ++s)
                value += rows[std::size_t(y)][std::size_t(s)] * across[std::size_t(s) * targetWidth * 3 + i];
            // The negative lobes can push a sum below 0 or above 255 beside a hard edge, so the
            // value is clamped before it is narrowed to a byte.
            target.row(y)[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    return target;
}

// Both images must have the same size: the loops take their bounds from `a` alone.
int LargestDifference(const Image24& a, const Image24& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < a.width() * 3; ++i)
            largest = std::max(largest, std::abs(a.row(y)[i] - b.row(y)[i]));
    return largest;
}

// The denominator is 1, 2, 4 or 8, and what remains for the resampler must be at least 2 on the
// tighter axis. For 5312 to 711 the factor is 7.47: 4 would leave 1.87, so 2 is taken.
TEST(Lanczos, ShrinkOnLoadTakesTheLargestDenominatorThatLeavesAFactorOfTwo)
{
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
        int denominator;
    };
    const Case cases[] = {
        {6000, 4000, 600, 400, 4},   // a factor of 10: 10 / 8 is below 2
        {6000, 4000, 375, 250, 8},   // exactly 16
        {6000, 4000, 376, 251, 4},   // just under 16
        {6000, 4000, 1500, 1000, 2}, // exactly 4
        {6000, 4000, 1501, 1000, 1}, // just under 4 across
        {6000, 4000, 3000, 2000, 1},
        {4000, 6000, 400, 600, 4}, // portrait
        {5312, 2988, 711, 400, 2}, // 7.47
        {6000, 4000, 400, 267, 4}, // the smaller of the two factors counts: 14.98
        {6000, 100, 600, 10, 4},
        {100, 100, 400, 400, 1}, // an enlargement
        {1, 1, 1, 1, 1},
        {65500, 65500, 1, 1, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShrinkOnLoadDenominator(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight), c.denominator)
            << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.targetWidth << "x" << c.targetHeight;
}

TEST(Lanczos, TheDecodeShrinksByTheChosenDenominator)
{
    // 997 x 613: prime sides, so no denominator divides them and the codec rounds up.
    const JpegImageFile file = Loaded(EncodeFixture({997, 613}));
    // The size is the height for this landscape file, so 613 / 150 = 4.09 allows a denominator of
    // 2, and 613 / 30 = 20.4 allows 8.
    const struct {
        int size, denominator;
    } cases[] = {{400, 1}, {150, 2}, {75, 4}, {30, 8}, {1000, 1}};
    for (const auto& c : cases) {
        const DecodeSettings settings =
            LanczosDecodeSettings(file, TargetSizeFor(file.Width(), file.Height(), c.size), false);
        EXPECT_EQ(settings.scaleDenominator, c.denominator) << c.size;
        EXPECT_TRUE(settings.integerDct);
        const Image24 decoded = std::get<Image24>(DecodeWholeImage(file, settings));
        // Rounded up, as the codec does: 997 at 1/2 gives 499 columns, not 498.
        EXPECT_EQ(decoded.width(), (997 + c.denominator - 1) / c.denominator) << c.size;
        EXPECT_EQ(decoded.height(), (613 + c.denominator - 1) / c.denominator) << c.size;
    }
}

TEST(Lanczos, WeightsOfEveryTargetPixelSumToOneInFixedPoint)
{
    // The fractional extents mimic a shrunken decode: 3989 / 8 = 498.625 is held in 499 pixels,
    // and 5 / 2 = 2.5 in 3. The last cases have fewer source pixels than the kernel is wide.
    for (const auto& [source, extent, target] : {std::tuple{1500, 1500.0, 600}, std::tuple{499, 498.625, 37},
                                                 std::tuple{7, 7.0, 400}, std::tuple{3, 2.5, 1}, std::tuple{1, 1.0, 9}})
        for (const int multiple : {1, 8}) {
            // `multiple` pads the stride to whole groups of weights. The window of `taps` entries
            // must lie inside the source, but the padding may reach past its end, as with one
            // source pixel and a stride of 8, so its weights must be zero.
            const LanczosTaps taps = LanczosTapsFor(source, extent, target, multiple);
            ASSERT_EQ(taps.first.size(), std::size_t(target));
            ASSERT_EQ(taps.stride % multiple, 0);
            ASSERT_GE(taps.stride, taps.taps);
            for (int i = 0; i < target; ++i) {
                EXPECT_GE(taps.first[std::size_t(i)], 0);
                EXPECT_LE(taps.first[std::size_t(i)] + taps.taps, source);
                int sum = 0;
                for (int k = 0; k < taps.stride; ++k) {
                    const int weight = taps.weights[std::size_t(i * taps.stride + k)];
                    sum += weight;
                    if (k >= taps.taps) {
                        EXPECT_EQ(weight, 0) << "padding at " << i;
                    }
                }
                // Exact equality matters: weights rounded one by one can miss the total by a few
                // units, which would slightly brighten or darken flat areas.
                EXPECT_EQ(sum, 1 << kLanczosWeightBits) << source << " -> " << target << " at " << i;
            }
        }
}

TEST(Lanczos, AUniformPictureStaysUniformAtEveryDenominator)
{
    // Prime sides; the uniform colour encodes as flat blocks, which every
    // scaled inverse DCT decodes flat too.
    const Image24 flat = Filled(997, 613, [](int, int, int c) { return static_cast<std::uint8_t>(40 + 70 * c); });
    const JpegImageFile file = Loaded(JpegImageFile::EncodeToMemory(flat, 90));
    const Image24 whole = std::get<Image24>(DecodeWholeImage(file));
    // The expected colour comes from the decoded file, not from `flat`, because the JPEG encode
    // may itself move a level.
    const std::uint8_t* decoded = whole.row(0);
    for (const int size : {1, 30, 75, 150, 400, 613, 1000}) {
        const Image24 resized = DecodeResized(file, size, false, ResampleFilter::Lanczos);
        for (int y = 0; y < resized.height(); ++y)
            for (int x = 0; x < resized.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(resized.row(y)[x * 3 + c], decoded[c]) << "size " << size << " at " << x << "," << y;
    }
}

TEST(Lanczos, EqualsAPlainDoublePrecisionReferenceWithinOneLevel)
{
    // Sources of odd and prime sizes, the sharp one at quality 100 so that
    // the edges survive the encode; sizes that shrink by every denominator and
    // enlarge, with extents that are fractions.
    const JpegImageFile sharp = Loaded(JpegImageFile::EncodeToMemory(HardEdges(211, 139), 100));
    const JpegImageFile smooth = Loaded(EncodeFixture({173, 101}));
    for (const JpegImageFile* file : {&sharp, &smooth})
        for (const int size : {3, 11, 17, 40, 70, 139, 160}) {
            WithWholeDecode(
                *file, size, false, [&](const DecodedImage& decoded, const DecodedExtent& extent, TargetSize target) {
                    // The reference starts from the same decoded pixels that the shrunken decode
                    // yields, so the one level of tolerance covers just fixed-point arithmetic and
                    // rounding.
                    const Image24 expected =
                        ReferenceLanczos(std::get<Image24>(decoded), double(extent.fileWidth) / extent.denominator,
                                         double(extent.fileHeight) / extent.denominator, target.width, target.height);
                    const Image24 resized = DecodeResized(*file, size, false, ResampleFilter::Lanczos);
                    EXPECT_LE(LargestDifference(resized, expected), 1)
                        << file->Width() << "x" << file->Height() << " at size " << size;
                });
        }
}

TEST(Lanczos, StreamedEqualsWholeImageByteForByte)
{
    struct Case {
        JpegFixture fixture;
        bool lowColourScreen;
    };
    // These cover the row formats the streaming path can receive: 24-bit rows from colour and grey
    // files, and palette rows from a grey file and from a colour file quantised for a low-colour
    // screen.
    const Case cases[] = {
        {{997, 613}, false},
        {{409, 283, JpegFixture::Kind::Colour, true}, false}, // progressive
        {{331, 211, JpegFixture::Kind::Greyscale}, false},    // 256 greys as 24 bits
        {{331, 211, JpegFixture::Kind::Greyscale}, true},     // palette rows
        {{257, 263}, true},
    };
    for (const Case& c : cases) {
        const JpegImageFile file = Loaded(EncodeFixture(c.fixture));
        for (const int size : {1, 7, 30, 75, 150, 400})
            EXPECT_TRUE(DecodeResized(file, size, c.lowColourScreen, ResampleFilter::Lanczos) ==
                        WholeImageLanczos(file, size, c.lowColourScreen))
                << c.fixture.width << "x" << c.fixture.height << " at size " << size;
    }
}

TEST(Lanczos, StreamedEqualsWholeImageOnTheSamplePhotographs)
{
    for (const char* photo : {"testorig.jpg", "video-progressive.jpg", "video-grey-progressive.jpg"}) {
        const std::string path = testkit::TestPhoto(photo);
        JpegImageFile file;
        file.LoadFromMemory(ReadJpegFile(path));
        for (const int size : {1, 12, 37, 60, 149})
            EXPECT_TRUE(DecodeResized(file, size, false, ResampleFilter::Lanczos) ==
                        WholeImageLanczos(file, size, false))
                << photo << " at size " << size;
    }
}

// The mean square distance from mid-grey of the target pixels whose source
// content lies beyond what the target can hold (local frequency over 1.25
// times the target's Nyquist limit): a resizer should leave them flat grey,
// and whatever is there has been aliased down from finer rings.
double AliasEnergy(const Image24& target, int sourceWidth, int sourceHeight)
{
    // Taken from the width and used for both axes, so the target must keep the source's
    // proportions.
    const double scale = double(sourceWidth) / target.width();
    const double farthest = std::hypot(sourceWidth - 1, sourceHeight - 1);
    double energy = 0;
    int count = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const double frequency = ZonePlateFrequency((x + 0.5) * scale - 0.5, (y + 0.5) * scale - 0.5, farthest);
            // Frequency times scale is in cycles per target pixel, where the limit is 0.5. The
            // margin leaves out rings just past it, which a real filter only partly removes. At a
            // scale of 2.4 the measured pixels start at 0.26 cycles per source pixel, about 52% of
            // the way to the far corner.
            if (frequency * scale < 0.5 * 1.25)
                continue;
            // One channel is enough, because the zone plate has the same value in all three.
            const double difference = target.row(y)[x * 3 + 1] - 127.5;
            energy += difference * difference;
            ++count;
        }
    EXPECT_GT(count, target.width() * target.height() / 4) << "too few pixels measured";
    return energy / count;
}

TEST(ResizeImageFile, LanczosLeavesATenthOfTheBilinearAliasEnergyOnAZonePlate)
{
    testkit::TempDir dir;
    const std::string source = dir.file("zone.jpg");
    WriteBytes(source, JpegImageFile::EncodeToMemory(ZonePlate(640, 480), 95));
    // Factors of 2.4, 4.8 and 9.6: shrink on load by 1, 2 and 4.
    for (const int size : {200, 100, 50}) {
        // Indexed by whether the filter is Lanczos: 0 holds the bilinear energy, 1 the Lanczos
        // one.
        double energy[2];
        for (const ResampleFilter filter : {ResampleFilter::Bilinear, ResampleFilter::Lanczos}) {
            ResizeOptions options;
            options.size = size;
            // The highest quality keeps the loss of the written JPEG small beside the alias energy
            // being measured.
            options.quality = 100;
            options.filter = filter;
            const ResizeResult result = ResizeImageFile(JobFor(source, options));
            JpegImageFile written;
            written.LoadFromMemory(ReadJpegFile(result.written));
            energy[filter == ResampleFilter::Lanczos] =
                AliasEnergy(std::get<Image24>(DecodeWholeImage(written)), 640, 480);
        }
        EXPECT_LE(energy[1] * 10, energy[0])
            << "size " << size << ": bilinear " << energy[0] << ", lanczos " << energy[1];
    }
}

TEST(ResizeImageFile, WritesTheLanczosResizeWhenAskedAndTheBilinearOneByDefault)
{
    testkit::TempDir dir;
    const std::string source = dir.file("edges.jpg");
    WriteBytes(source, JpegImageFile::EncodeToMemory(HardEdges(307, 199), 95));
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(source));

    ResizeOptions options;
    options.size = 45;
    options.quality = 70;
    // The filter is left unset here, which is what tests the default. The bytes are read before
    // the second job runs, so the comparison does not depend on where that job writes.
    const auto bilinear = ReadBytes(ResizeImageFile(JobFor(source, options)).written);
    options.filter = ResampleFilter::Lanczos;
    const ResizeResult result = ResizeImageFile(JobFor(source, options));
    const auto lanczos = ReadBytes(result.written);

    // 45 x 307 / 199 = 69.4, so the width becomes 69.
    EXPECT_EQ(result.target.width, 69);
    EXPECT_EQ(result.target.height, 45);
    // Comparing whole files works because encoding the same pixels at the same quality gives the
    // same bytes.
    EXPECT_EQ(lanczos, JpegImageFile::EncodeToMemory(DecodeResized(file, 45, false, ResampleFilter::Lanczos), 70));
    EXPECT_EQ(bilinear, JpegImageFile::EncodeToMemory(DecodeResized(file, 45), 70));
    // Without this, a picture on which both filters agree would let the test pass even if the
    // option were ignored.
    EXPECT_NE(lanczos, bilinear);
}

} // namespace
} // namespace kestrova
