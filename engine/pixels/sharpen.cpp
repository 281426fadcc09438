#include "engine/pixels/sharpen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

namespace {

// Gaussian, sigma 0.8, 5 taps, in 1/256ths: sums to 256.
constexpr int kTaps[5] = {8, 59, 122, 59, 8};

// Luma in 1/256 levels: 0.299 R + 0.587 G + 0.114 B, from blue, green, red.
int LumaTimes256(const std::uint8_t* bgr) { return 29 * bgr[0] + 150 * bgr[1] + 77 * bgr[2]; }

} // namespace

void SharpenLuma(Image24& image, Sharpening level)
{
    if (level == Sharpening::Off)
        return;
    // The amount in 1/256ths.
    const int amount = level == Sharpening::Light ? 77 : 154;
    const int width = image.width();
    const int height = image.height();
    const auto at = [width](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    std::vector<int> luma(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[at(x, y)] = LumaTimes256(image.row(y) + x * 3);
    // Blurred along rows, then columns, edges extended; in 1/256 levels throughout.
    std::vector<int> across(luma.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::int64_t sum = 0;
            for (int k = -2; k <= 2; ++k)
                sum += std::int64_t(kTaps[k + 2]) * luma[at(std::clamp(x + k, 0, width - 1), y)];
            across[at(x, y)] = int((sum + 128) >> 8);
        }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            std::int64_t sum = 0;
            for (int k = -2; k <= 2; ++k)
                sum += std::int64_t(kTaps[k + 2]) * across[at(x, std::clamp(y + k, 0, height - 1))];
            const int blurred = int((sum + 128) >> 8);
            // The detail in levels, rounded to nearest (an arithmetic shift of a sum with its half).
            const std::int64_t detail = std::int64_t(luma[at(x, y)] - blurred) * amount;
            const int delta = int((detail + (1 << 15)) >> 16);
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<std::uint8_t>(std::clamp(row[x * 3 + c] + delta, 0, 255));
        }
    }
}

} // namespace kestrova
