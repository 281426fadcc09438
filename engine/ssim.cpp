/*
 * Scores how alike two pictures are by SSIM over luma, weighting each pixel's neighbourhood with a
 * Gaussian window. LumaSsimReference works out the reference's luma, local means and variances
 * once, in its constructor. Each sumOver call then blurs the other picture's statistics and adds
 * up the per-pixel terms of a region, and against turns the sum over the whole image into an
 * average. LumaSsim wraps this for a single pair.
 */
#include "ssim.h"

#include "errors.h"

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
// 6.5025 here and 58.5225 below. They keep the denominators above zero where both pictures are
// black or flat.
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
        // Scaled to sum to 1, so blurring a flat area leaves its value unchanged.
        for (double& weight : weights)
            weight /= total;
        return weights;
    }();
    return window;
}

std::vector<double> LumaPlane(const Image24& image)
{
    std::vector<double> plane(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            plane[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] = LumaOf(image.row(y) + x * 3);
    return plane;
}

// `plane` (width x height) blurred by the window along rows, then columns,
// edges extended. Tap by tap over whole rows, so the inner loops run over
// contiguous samples without a bounds check (the compiler vectorises them).
std::vector<double> Blurred(const std::vector<double>& plane, int width, int height)
{
    // Needs at least one row and one column, since the edge samples are read unconditionally;
    // callers turn empty images away first. Two passes cost 22 multiplications a pixel instead of
    // 121 for the square window.
    const auto& window = GaussianWindow();
    const auto w = std::size_t(width);
    std::vector<double> across(plane.size());
    std::vector<double> padded(w + 2 * kRadius);
    for (int y = 0; y < height; ++y) {
        const double* row = &plane[std::size_t(y) * w];
        std::fill_n(padded.begin(), kRadius, row[0]);
        std::copy_n(row, w, padded.begin() + kRadius);
        std::fill_n(padded.begin() + kRadius + std::ptrdiff_t(w), kRadius, row[w - 1]);
        double* out = &across[std::size_t(y) * w];
        std::fill_n(out, w, 0.0);
        for (int k = 0; k < kTaps; ++k) {
            const double weight = window[std::size_t(k)];
            // Tap k reads from k samples further on, so out[x] gathers padded[x] to padded[x +
            // 10], centred on row[x].
            const double* in = padded.data() + k;
            for (std::size_t x = 0; x < w; ++x)
                out[x] += weight * in[x];
        }
    }
    std::vector<double> result(plane.size(), 0.0);
    for (int y = 0; y < height; ++y) {
        double* out = &result[std::size_t(y) * w];
        for (int k = 0; k < kTaps; ++k) {
            const double weight = window[std::size_t(k)];
            // Clamping repeats the edge rows: for y = 0, taps 0 to 5 all read row 0.
            const double* in = &across[std::size_t(std::clamp(y + k - kRadius, 0, height - 1)) * w];
            for (std::size_t x = 0; x < w; ++x)
                out[x] += weight * in[x];
        }
    }
    return result;
}

// `b` must be at least as long as `a`, whose size sets the loop.
std::vector<double> Product(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> product(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        product[i] = a[i] * b[i];
    return product;
}

} // namespace

LumaSsimReference::LumaSsimReference(const Image24& reference)
    : width_(reference.width()), height_(reference.height()), luma_(LumaPlane(reference))
{
    if (luma_.empty())
        return;
    mean_ = Blurred(luma_, width_, height_);
    variance_ = Blurred(Product(luma_, luma_), width_, height_);
    // Variance as the mean of the squares less the square of the mean, so mean_ has to be filled
    // first.
    for (std::size_t i = 0; i < variance_.size(); ++i)
        variance_[i] -= mean_[i] * mean_[i];
}

double LumaSsimReference::against(const Image24& other) const
{
    const double total = sumOver(other, {0, 0, width_, height_});
    // An empty image scores 1.0 instead of dividing zero by zero.
    return luma_.empty() ? 1.0 : total / double(luma_.size());
}

double LumaSsimReference::sumOver(const Image24& other, const PixelRect& region) const
{
    if (other.width() != width_ || other.height() != height_)
        throw Error("SSIM compares images of the same size");
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 || region.x + region.width > width_ ||
        region.y + region.height > height_)
        throw Error("SSIM is summed within the image");
    if (luma_.empty())
        return double(region.pixels());
    // The whole picture is blurred even for a small region, so windows at the region's edge still
    // see the pixels outside it.
    const std::vector<double> luma = LumaPlane(other);
    const std::vector<double> mean = Blurred(luma, width_, height_);
    const std::vector<double> square = Blurred(Product(luma, luma), width_, height_);
    const std::vector<double> cross = Blurred(Product(luma, luma_), width_, height_);
    double total = 0;
    for (int y = region.y; y < region.y + region.height; ++y)
        for (std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(region.x),
                         end = i + std::size_t(region.width);
             i < end; ++i) {
            const double variance = square[i] - mean[i] * mean[i];
            const double covariance = cross[i] - mean_[i] * mean[i];
            // Identical pictures give exactly matching factors and a term of 1. Flat areas of 100
            // and 110 have no variance, so kC2 cancels and the term is 22006.5 / 22106.5, about
            // 0.995.
            total += ((2 * mean_[i] * mean[i] + kC1) * (2 * covariance + kC2)) /
                     ((mean_[i] * mean_[i] + mean[i] * mean[i] + kC1) * (variance_[i] + variance + kC2));
        }
    return total;
}

// Rebuilds the statistics of `a` at each call; to score several pictures against one, keep a
// LumaSsimReference.
double LumaSsim(const Image24& a, const Image24& b) { return LumaSsimReference(a).against(b); }

} // namespace kestrova
