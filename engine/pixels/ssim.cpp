#include "engine/pixels/ssim.h"

#include "engine/base/errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
// run over contiguous samples without a bounds check (the compiler vectorises
// them).
template <std::size_t Planes, typename Quantities, typename Emit>
void BlurredRows(int width, int height, const PixelRect& region, const RowReader& rows, Quantities quantities,
                 Emit emit)
{
    const auto& window = GaussianWindow();
    const auto w = std::size_t(region.width);
    std::vector<int> columns(w + 2 * kRadius);
    for (std::size_t j = 0; j < columns.size(); ++j)
        columns[j] = std::clamp(region.x - kRadius + int(j), 0, std::max(width - 1, 0));
    std::array<std::vector<double>, Planes> inputs;
    const int end = region.y + region.height;
    const int first = std::max(region.y - kRadius, 0);
    const int last = std::min(end - 1 + kRadius, height - 1);
    // The last rows blurred along, row y at y % ring: a window's rows are that
    // many consecutive rows at most.
    const int ring = std::max(std::min(kTaps, last - first + 1), 1);
    std::array<std::vector<double>, Planes> across;
    std::array<std::vector<double>, Planes> blurred;
    std::array<double*, Planes> inputRows{};
    std::array<const double*, Planes> blurredRows{};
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
            double* out = &across[p][std::size_t(y % ring) * w];
            std::fill_n(out, w, 0.0);
            for (int k = 0; k < kTaps; ++k) {
                const double weight = window[std::size_t(k)];
                const double* in = inputs[p].data() + k;
                for (std::size_t x = 0; x < w; ++x)
                    out[x] += weight * in[x];
            }
        }
        // Row `next` is ready once the window's last row (or the image's) is in.
        for (; next < end && std::min(next + kRadius, height - 1) <= y; ++next) {
            for (std::size_t p = 0; p < Planes; ++p) {
                double* out = blurred[p].data();
                std::fill_n(out, w, 0.0);
                for (int k = 0; k < kTaps; ++k) {
                    const double weight = window[std::size_t(k)];
                    const int source = std::clamp(next + k - kRadius, 0, height - 1);
                    const double* in = &across[p][std::size_t(source % ring) * w];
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

} // namespace

LumaSsimReference::LumaSsimReference(const Image24& reference) : reference_(reference)
{
    const std::size_t pixels = std::size_t(reference.width()) * std::size_t(reference.height());
    if (pixels == 0)
        return;
    mean_.resize(pixels);
    variance_.resize(pixels);
    const auto w = std::size_t(reference.width());
    BlurredRows<2>(
        reference.width(), reference.height(), {0, 0, reference.width(), reference.height()}, RowsOf(reference),
        [](int, const std::uint8_t* row, const std::vector<int>& columns, const std::array<double*, 2>& inputs) {
            for (std::size_t j = 0; j < columns.size(); ++j) {
                const double luma = LumaOf(row + std::ptrdiff_t(columns[j]) * 3);
                inputs[0][j] = luma;
                inputs[1][j] = luma * luma;
            }
        },
        [&](int y, const std::array<const double*, 2>& blurred) {
            double* mean = &mean_[std::size_t(y) * w];
            double* variance = &variance_[std::size_t(y) * w];
            for (std::size_t x = 0; x < w; ++x) {
                mean[x] = blurred[0][x];
                variance[x] = blurred[1][x] - mean[x] * mean[x];
            }
        });
}

double LumaSsimReference::against(const Image24& other) const
{
    const double total = sumOver(other, {0, 0, reference_.width(), reference_.height()});
    return mean_.empty() ? 1.0 : total / double(mean_.size());
}

double LumaSsimReference::sumOver(const Image24& other, const PixelRect& region) const
{
    if (other.width() != reference_.width() || other.height() != reference_.height())
        throw Error("SSIM compares images of the same size");
    return sumOver(RowsOf(other), region);
}

double LumaSsimReference::sumOver(const RowReader& other, const PixelRect& region) const
{
    const int width = reference_.width();
    const int height = reference_.height();
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 || region.x + region.width > width ||
        region.y + region.height > height)
        throw Error("SSIM is summed within the image");
    if (mean_.empty())
        return double(region.pixels());
    double total = 0;
    BlurredRows<3>(
        width, height, region, other,
        [&](int y, const std::uint8_t* row, const std::vector<int>& columns, const std::array<double*, 3>& inputs) {
            const std::uint8_t* referenceRow = reference_.row(y);
            for (std::size_t j = 0; j < columns.size(); ++j) {
                const std::ptrdiff_t at = std::ptrdiff_t(columns[j]) * 3;
                const double luma = LumaOf(row + at);
                inputs[0][j] = luma;
                inputs[1][j] = luma * luma;
                inputs[2][j] = luma * LumaOf(referenceRow + at);
            }
        },
        [&](int y, const std::array<const double*, 3>& blurred) {
            const std::size_t from = std::size_t(y) * std::size_t(width) + std::size_t(region.x);
            const double* referenceMean = &mean_[from];
            const double* referenceVariance = &variance_[from];
            for (std::size_t x = 0; x < std::size_t(region.width); ++x) {
                const double mean = blurred[0][x];
                const double variance = blurred[1][x] - mean * mean;
                const double covariance = blurred[2][x] - referenceMean[x] * mean;
                total += ((2 * referenceMean[x] * mean + kC1) * (2 * covariance + kC2)) /
                         ((referenceMean[x] * referenceMean[x] + mean * mean + kC1) *
                          (referenceVariance[x] + variance + kC2));
            }
        });
    return total;
}

std::uint64_t LumaSsimReferenceBytes(int width, int height)
{
    return std::uint64_t(width) * std::uint64_t(height) * (3 + 2 * sizeof(double));
}

std::uint64_t LumaSsimWorkingBytes(int width, int height)
{
    // Per quantity (3): the ring, a row of inputs with the window's reach and a
    // row blurred; the columns read.
    const auto w = std::uint64_t(width);
    const auto rows = std::uint64_t(std::min(kTaps, height));
    return 3 * sizeof(double) * ((rows + 2) * w + 2 * kRadius) + sizeof(int) * (w + 2 * kRadius);
}

double LumaSsim(const Image24& a, const Image24& b) { return LumaSsimReference(a).against(b); }

} // namespace kestrova
