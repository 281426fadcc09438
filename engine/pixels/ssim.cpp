#include "engine/pixels/ssim.h"

#include "engine/base/errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace kestrova {

namespace {

constexpr int kRadius = 5;
constexpr int kTaps = 2 * kRadius + 1;
constexpr double kSigma = 1.5;
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

const std::array<double, kTaps>& GaussianWindow()
{
    static const auto window = [] {
        std::array<double, kTaps> weights{};
        double total = 0;
        for (int i = -kRadius; i <= kRadius; ++i) {
            weights[std::size_t(i + kRadius)] = std::exp(-double(i * i) / (2 * kSigma * kSigma));
            total += weights[std::size_t(i + kRadius)];
        }
        for (double& weight : weights)
            weight /= total;
        return weights;
    }();
    return window;
}

// Streams the rows of a `width` x `height` image through the window and hands
// out, for each row of `region`, each of `Planes` quantities blurred along rows,
// then columns, edges extended, over the region's columns. `quantities(y, row,
// columns, inputs)` fills inputs[p][j] with quantity p of row y at column
// columns[j] (the region's columns with the window's reach on either side,
// clamped to the image); `emit(y, blurred)` takes row y's blurred values.
// Only the rows the region's window reaches are worked on, in a ring of 11,
// and every value is summed tap by tap in the same order as over whole planes,
// so the result does not depend on the region it is part of. The inner loops
// run over contiguous samples of `Value` without a bounds check (the compiler
// vectorises them).
template <typename Value, std::size_t Planes, typename Quantities, typename Emit>
void BlurredRows(int width, int height, const PixelRect& region, const RowReader& rows, Quantities quantities,
                 Emit emit)
{
    const auto& window = GaussianWindow();
    const auto w = std::size_t(region.width);
    std::vector<int> columns(w + 2 * kRadius);
    for (std::size_t j = 0; j < columns.size(); ++j)
        columns[j] = std::clamp(region.x - kRadius + int(j), 0, std::max(width - 1, 0));
    std::array<std::vector<Value>, Planes> inputs;
    const int end = region.y + region.height;
    const int first = std::max(region.y - kRadius, 0);
    const int last = std::min(end - 1 + kRadius, height - 1);
    // The last rows blurred along, row y at y % ring: a window's rows are that
    // many consecutive rows at most.
    const int ring = std::max(std::min(kTaps, last - first + 1), 1);
    std::array<std::vector<Value>, Planes> across;
    std::array<std::vector<Value>, Planes> blurred;
    std::array<Value*, Planes> inputRows{};
    std::array<const Value*, Planes> blurredRows{};
    for (std::size_t p = 0; p < Planes; ++p) {
        inputs[p].resize(columns.size());
        across[p].resize(std::size_t(ring) * w);
        blurred[p].resize(w);
        inputRows[p] = inputs[p].data();
        blurredRows[p] = blurred[p].data();
    }
    int next = region.y;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows(y);
        if (w == 0 || y < first || y > last)
            continue;
        quantities(y, row, columns, inputRows);
        for (std::size_t p = 0; p < Planes; ++p) {
            Value* out = &across[p][std::size_t(y % ring) * w];
            std::fill_n(out, w, Value(0));
            for (int k = 0; k < kTaps; ++k) {
                const auto weight = Value(window[std::size_t(k)]);
                const Value* in = inputs[p].data() + k;
                for (std::size_t x = 0; x < w; ++x)
                    out[x] += weight * in[x];
            }
        }
        // Row `next` is ready once the window's last row (or the image's) is in.
        for (; next < end && std::min(next + kRadius, height - 1) <= y; ++next) {
            for (std::size_t p = 0; p < Planes; ++p) {
                Value* out = blurred[p].data();
                std::fill_n(out, w, Value(0));
                for (int k = 0; k < kTaps; ++k) {
                    const auto weight = Value(window[std::size_t(k)]);
                    const int source = std::clamp(next + k - kRadius, 0, height - 1);
                    const Value* in = &across[p][std::size_t(source % ring) * w];
                    for (std::size_t x = 0; x < w; ++x)
                        out[x] += weight * in[x];
                }
            }
            emit(next, blurredRows);
        }
    }
}

RowReader RowsOf(const Image24& image)
{
    return [&image](int y) { return image.row(y); };
}

// What each plane of SsimPlanes measures of one pixel, and its weight.
template <std::size_t Channels> struct PlaneSet;

template <> struct PlaneSet<1> {
    static constexpr std::array<double, 1> weights = {1.0};
    static constexpr std::array<double, 1> c1 = {kC1};
    static constexpr std::array<double, 1> c2 = {kC2};
    static void values(const std::uint8_t* bgr, double* out) { out[0] = LumaOf(bgr); }
};

template <> struct PlaneSet<3> {
    // Each plane's loss counts whole: a grey picture loses only light.
    static constexpr std::array<double, 3> weights = {1, 1, 1};
    // The usual constants keep SSIM blind to the faint 8 x 8 blocks that low
    // qualities leave in a smooth sky, where the eye sees them first: light
    // takes a twentieth of them. Colour takes four times them: the eye needs
    // more contrast in colour than in light, and a photo's fine colour detail,
    // which 4:2:0 halves, goes unseen, where a saturated colour edge smeared
    // or blocky does not.
    static constexpr double lumaScale = 0.05;
    static constexpr double chromaScale = 4;
    static constexpr std::array<double, 3> c1 = {lumaScale * kC1, (chromaScale * kC1), (chromaScale * kC1)};
    static constexpr std::array<double, 3> c2 = {lumaScale * kC2, (chromaScale * kC2), (chromaScale * kC2)};
    static void values(const std::uint8_t* bgr, double* out)
    {
        const double luma = LumaOf(bgr);
        out[0] = luma;
        out[1] = 128 + 0.564 * (bgr[0] - luma);
        out[2] = 128 + 0.713 * (bgr[2] - luma);
    }
};

std::size_t ChannelsOf(SsimPlanes planes) { return planes == SsimPlanes::Luma ? 1 : 3; }

// What the window sums in: luma alone in double precision; colour, three
// times the sums, in single precision, twice as many to an instruction, with
// each value taken about the middle of its range so that the squares keep
// their precision.
template <std::size_t Channels> using Working = std::conditional_t<Channels == 1, double, float>;
constexpr double kMiddle = 128;

// The reference's blurred planes and their variances, pixel by pixel, each
// pixel's planes in turn.
template <std::size_t Channels>
void ReferenceStatistics(const Image24& reference, std::vector<Working<Channels>>& means,
                         std::vector<Working<Channels>>& variances)
{
    const auto w = std::size_t(reference.width());
    BlurredRows<Working<Channels>, 2 * Channels>(
        reference.width(), reference.height(), {0, 0, reference.width(), reference.height()}, RowsOf(reference),
        [](int, const std::uint8_t* row, const std::vector<int>& columns, const auto& inputs) {
            double values[Channels];
            for (std::size_t j = 0; j < columns.size(); ++j) {
                PlaneSet<Channels>::values(row + std::ptrdiff_t(columns[j]) * 3, values);
                for (std::size_t c = 0; c < Channels; ++c) {
                    const double value = values[c] - kMiddle;
                    inputs[2 * c][j] = Working<Channels>(value);
                    inputs[2 * c + 1][j] = Working<Channels>(value * value);
                }
            }
        },
        [&](int y, const auto& blurred) {
            Working<Channels>* mean = &means[std::size_t(y) * w * Channels];
            Working<Channels>* variance = &variances[std::size_t(y) * w * Channels];
            for (std::size_t x = 0; x < w; ++x)
                for (std::size_t c = 0; c < Channels; ++c) {
                    const double m = blurred[2 * c][x];
                    mean[x * Channels + c] = Working<Channels>(m + kMiddle);
                    variance[x * Channels + c] = Working<Channels>(blurred[2 * c + 1][x] - m * m);
                }
        });
}

// The sums of the weighted SSIM of each pixel of `region` of `other` against
// the reference and its statistics.
template <std::size_t Channels>
SsimSums WeightedSsimSums(const Image24& reference, const std::vector<Working<Channels>>& means,
                          const std::vector<Working<Channels>>& variances, const RowReader& other,
                          const PixelRect& region)
{
    const int width = reference.width();
    SsimSums sums;
    BlurredRows<Working<Channels>, 3 * Channels>(
        width, reference.height(), region, other,
        [&](int y, const std::uint8_t* row, const std::vector<int>& columns, const auto& inputs) {
            const std::uint8_t* referenceRow = reference.row(y);
            double values[Channels];
            double referenceValues[Channels];
            for (std::size_t j = 0; j < columns.size(); ++j) {
                const std::ptrdiff_t at = std::ptrdiff_t(columns[j]) * 3;
                PlaneSet<Channels>::values(row + at, values);
                PlaneSet<Channels>::values(referenceRow + at, referenceValues);
                for (std::size_t c = 0; c < Channels; ++c) {
                    const double value = values[c] - kMiddle;
                    inputs[3 * c][j] = Working<Channels>(value);
                    inputs[3 * c + 1][j] = Working<Channels>(value * value);
                    inputs[3 * c + 2][j] = Working<Channels>(value * (referenceValues[c] - kMiddle));
                }
            }
        },
        [&](int y, const auto& blurred) {
            const std::size_t from = (std::size_t(y) * std::size_t(width) + std::size_t(region.x)) * Channels;
            const Working<Channels>* referenceMean = &means[from];
            const Working<Channels>* referenceVariance = &variances[from];
            for (std::size_t x = 0; x < std::size_t(region.width); ++x) {
                // Luma alone gives its SSIM as it is; the colour planes add
                // up their losses.
                double term = 1;
                for (std::size_t c = 0; c < Channels; ++c) {
                    const double m0 = referenceMean[x * Channels + c];
                    const double v0 = referenceVariance[x * Channels + c];
                    const double centred = blurred[3 * c][x];
                    const double mean = centred + kMiddle;
                    const double variance = blurred[3 * c + 1][x] - centred * centred;
                    const double covariance = blurred[3 * c + 2][x] - (m0 - kMiddle) * centred;
                    const double c1 = PlaneSet<Channels>::c1[c];
                    const double c2 = PlaneSet<Channels>::c2[c];
                    const double ssim = ((2 * m0 * mean + c1) * (2 * covariance + c2)) /
                                        ((m0 * m0 + mean * mean + c1) * (v0 + variance + c2));
                    term = Channels == 1 ? ssim : term - PlaneSet<Channels>::weights[c] * (1 - ssim);
                }
                const double loss = 1 - term;
                sums.terms += term;
                sums.fourthPowers += (loss * loss) * (loss * loss);
            }
        });
    return sums;
}

} // namespace

SsimReference::SsimReference(const Image24& reference, SsimPlanes planes) : reference_(reference), planes_(planes)
{
    const std::size_t values = std::size_t(reference.width()) * std::size_t(reference.height()) * ChannelsOf(planes);
    if (values == 0)
        return;
    if (planes == SsimPlanes::Luma) {
        mean_.resize(values);
        variance_.resize(values);
        ReferenceStatistics<1>(reference, mean_, variance_);
    } else {
        colourMean_.resize(values);
        colourVariance_.resize(values);
        ReferenceStatistics<3>(reference, colourMean_, colourVariance_);
    }
}

double SsimReference::against(const Image24& other) const
{
    const double total = sumOver(other, {0, 0, reference_.width(), reference_.height()});
    const double pixels = double(reference_.width()) * double(reference_.height());
    return pixels == 0 ? 1.0 : total / pixels;
}

double SsimReference::sumOver(const Image24& other, const PixelRect& region) const
{
    if (other.width() != reference_.width() || other.height() != reference_.height())
        throw Error("SSIM compares images of the same size");
    return sumOver(RowsOf(other), region);
}

double SsimReference::sumOver(const RowReader& other, const PixelRect& region) const
{
    return sumsOver(other, region).terms;
}

SsimSums SsimReference::sumsOver(const RowReader& other, const PixelRect& region) const
{
    const int width = reference_.width();
    const int height = reference_.height();
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 || region.x + region.width > width ||
        region.y + region.height > height)
        throw Error("SSIM is summed within the image");
    if (width == 0 || height == 0)
        return {double(region.pixels()), 0};
    return planes_ == SsimPlanes::Luma ? WeightedSsimSums<1>(reference_, mean_, variance_, other, region)
                                       : WeightedSsimSums<3>(reference_, colourMean_, colourVariance_, other, region);
}

std::uint64_t SsimReferenceBytes(int width, int height, SsimPlanes planes)
{
    const std::uint64_t value = planes == SsimPlanes::Luma ? sizeof(Working<1>) : sizeof(Working<3>);
    return std::uint64_t(width) * std::uint64_t(height) * (3 + 2 * value * ChannelsOf(planes));
}

std::uint64_t SsimWorkingBytes(int width, int height, SsimPlanes planes)
{
    // Per quantity (3 a plane): the ring, a row of inputs with the window's
    // reach and a row blurred; the columns read.
    const auto w = std::uint64_t(width);
    const auto rows = std::uint64_t(std::min(kTaps, height));
    const std::uint64_t value = planes == SsimPlanes::Luma ? sizeof(Working<1>) : sizeof(Working<3>);
    return 3 * ChannelsOf(planes) * value * ((rows + 2) * w + 2 * kRadius) + sizeof(int) * (w + 2 * kRadius);
}

double LumaSsim(const Image24& a, const Image24& b) { return LumaSsimReference(a).against(b); }

double PooledCloseness(const SsimSums& sums, double pixels)
{
    if (pixels <= 0)
        return 1.0;
    const double meanLoss = 1 - sums.terms / pixels;
    const double normLoss = std::sqrt(std::sqrt(std::max(sums.fourthPowers, 0.0) / pixels));
    return 1 - (meanLoss + normLoss) / 2;
}

double ColourCloseness(const Image24& a, const Image24& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        throw Error("SSIM compares images of the same size");
    const SsimReference reference(a, SsimPlanes::Colour);
    return PooledCloseness(reference.sumsOver([&b](int y) { return b.row(y); }, {0, 0, a.width(), a.height()}),
                           double(a.width()) * a.height());
}

} // namespace kestrova
