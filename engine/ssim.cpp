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
constexpr double kSigma = 1.5;
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

std::array<double, 2 * kRadius + 1> GaussianWindow()
{
    std::array<double, 2 * kRadius + 1> window{};
    double total = 0;
    for (int i = -kRadius; i <= kRadius; ++i) {
        window[std::size_t(i + kRadius)] = std::exp(-double(i * i) / (2 * kSigma * kSigma));
        total += window[std::size_t(i + kRadius)];
    }
    for (double& weight : window)
        weight /= total;
    return window;
}

// `plane` (width x height) blurred by the window along rows, then columns.
std::vector<double> Blurred(const std::vector<double>& plane, int width, int height)
{
    static const auto window = GaussianWindow();
    std::vector<double> across(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -kRadius; k <= kRadius; ++k)
                sum += window[std::size_t(k + kRadius)] *
                       plane[std::size_t(y) * std::size_t(width) + std::size_t(std::clamp(x + k, 0, width - 1))];
            across[std::size_t(y) * std::size_t(width) + std::size_t(x)] = sum;
        }
    std::vector<double> result(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -kRadius; k <= kRadius; ++k)
                sum += window[std::size_t(k + kRadius)] *
                       across[std::size_t(std::clamp(y + k, 0, height - 1)) * std::size_t(width) + std::size_t(x)];
            result[std::size_t(y) * std::size_t(width) + std::size_t(x)] = sum;
        }
    return result;
}

} // namespace

double LumaSsim(const Image24& a, const Image24& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        throw Error("SSIM compares images of the same size");
    const int width = a.width();
    const int height = a.height();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count == 0)
        return 1.0;
    std::vector<double> x(count), y(count), xx(count), yy(count), xy(count);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* pa = a.row(row);
        const std::uint8_t* pb = b.row(row);
        for (int col = 0; col < width; ++col) {
            const std::size_t i = std::size_t(row) * std::size_t(width) + std::size_t(col);
            x[i] = LumaOf(pa + col * 3);
            y[i] = LumaOf(pb + col * 3);
            xx[i] = x[i] * x[i];
            yy[i] = y[i] * y[i];
            xy[i] = x[i] * y[i];
        }
    }
    const auto mx = Blurred(x, width, height);
    const auto my = Blurred(y, width, height);
    const auto sxx = Blurred(xx, width, height);
    const auto syy = Blurred(yy, width, height);
    const auto sxy = Blurred(xy, width, height);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double varianceX = sxx[i] - mx[i] * mx[i];
        const double varianceY = syy[i] - my[i] * my[i];
        const double covariance = sxy[i] - mx[i] * my[i];
        total += ((2 * mx[i] * my[i] + kC1) * (2 * covariance + kC2)) /
                 ((mx[i] * mx[i] + my[i] * my[i] + kC1) * (varianceX + varianceY + kC2));
    }
    return total / double(count);
}

} // namespace kestrova
