#include "engine/pixels/crop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrova {

namespace {

// One cell of the small copy: its average red, green and blue (each 0 to
// 255), and how much its luma varies within it (its detail finer than a cell).
struct Cell {
    int red = 0;
    int green = 0;
    int blue = 0;
    int lumaSpread = 0; // the standard deviation
};

int Luma(int red, int green, int blue) { return (77 * red + 150 * green + 29 * blue) >> 8; }

// `image` summed up over `factor` x `factor` blocks (the last ones of a row or
// column partial), row after row.
std::vector<Cell> BlockCells(const Image24& image, int factor, int columns, int rows)
{
    struct Sums {
        std::int64_t red = 0, green = 0, blue = 0, luma = 0, lumaSquared = 0, count = 0;
    };
    std::vector<Sums> sums(std::size_t(columns) * std::size_t(rows));
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* pixel = image.row(y);
        Sums* row = sums.data() + std::size_t(y / factor) * std::size_t(columns);
        for (int x = 0; x < image.width(); ++x, pixel += 3) {
            Sums& cell = row[x / factor];
            const int luma = Luma(pixel[2], pixel[1], pixel[0]);
            cell.red += pixel[2];
            cell.green += pixel[1];
            cell.blue += pixel[0];
            cell.luma += luma;
            cell.lumaSquared += luma * luma;
            ++cell.count;
        }
    }
    std::vector<Cell> cells(sums.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Sums& sum = sums[i];
        const double mean = double(sum.luma) / double(sum.count);
        const double variance = std::max(0.0, double(sum.lumaSquared) / double(sum.count) - mean * mean);
        cells[i] = {int(sum.red / sum.count), int(sum.green / sum.count), int(sum.blue / sum.count),
                    int(std::sqrt(variance))};
    }
    return cells;
}

// A colour of lit skin, of any complexion: red clearly above green above
// blue, green and blue in the proportions to red that skin keeps (a pale
// yellow, a beige highlight, a dim brown or an orange is none).
bool LooksLikeSkin(const Cell& c)
{
    return Luma(c.red, c.green, c.blue) > 90 && c.red - c.green >= 20 && c.green > c.blue &&
           c.green * 100 >= c.red * 55 && c.green * 100 <= c.red * 88 && c.blue * 100 >= c.red * 25 &&
           c.blue * 100 <= c.red * 80;
}

// Below this chroma (of 255) a colour is not saturated enough to draw the eye.
constexpr int kSaturatedChroma = 60;
// What a cell of skin adds, about as much as a clear edge.
constexpr int kSkinScore = 64;

// How much each cell draws the eye: its edges (the Laplacian of the cells'
// luma, and the detail within the cell), its saturation and whether it looks
// like skin.
std::vector<std::int64_t> AttentionScores(const std::vector<Cell>& cells, int columns, int rows)
{
    std::vector<int> luma(cells.size());
    std::transform(cells.begin(), cells.end(), luma.begin(),
                   [](const Cell& c) { return Luma(c.red, c.green, c.blue); });
    const auto at = [&](int x, int y) {
        return luma[std::size_t(std::clamp(y, 0, rows - 1)) * std::size_t(columns) +
                    std::size_t(std::clamp(x, 0, columns - 1))];
    };
    std::vector<std::int64_t> scores(cells.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const Cell& c = cells[std::size_t(y) * std::size_t(columns) + std::size_t(x)];
            const int edge = std::abs(4 * at(x, y) - at(x - 1, y) - at(x + 1, y) - at(x, y - 1) - at(x, y + 1));
            const int chroma = std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
            const std::int64_t score = 2 * (edge + c.lumaSpread) + std::max(0, chroma - kSaturatedChroma) / 2 +
                                       (LooksLikeSkin(c) ? kSkinScore : 0);
            // Squared, so that a strong feature outweighs a wide soft one (a
            // blurred background's gentle slopes, a sensor's noise).
            scores[std::size_t(y) * std::size_t(columns) + std::size_t(x)] = score * score;
        }
    return scores;
}

CropWindow Centred(int imageWidth, int imageHeight, int width, int height)
{
    return {(imageWidth - width) / 2, (imageHeight - height) / 2, width, height};
}

// The window whose cells of the small copy score highest in sum; of equal
// ones, the nearest the middle (a flat picture is cropped in the middle).
CropWindow AttentionWindow(const Image24& image, int width, int height)
{
    const int factor = std::max(1, (std::max(image.width(), image.height()) + kAttentionSide - 1) / kAttentionSide);
    const int columns = (image.width() + factor - 1) / factor;
    const int rows = (image.height() + factor - 1) / factor;
    const std::vector<std::int64_t> scores = AttentionScores(BlockCells(image, factor, columns, rows), columns, rows);
    // Sums of the cells above and left of each corner.
    const std::size_t stride = std::size_t(columns) + 1;
    std::vector<std::int64_t> corner(stride * (std::size_t(rows) + 1));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            corner[(y + 1) * stride + x + 1] = scores[std::size_t(y) * std::size_t(columns) + std::size_t(x)] +
                                               corner[y * stride + x + 1] + corner[(y + 1) * stride + x] -
                                               corner[y * stride + x];
    const int windowColumns = std::clamp((width + factor / 2) / factor, 1, columns);
    const int windowRows = std::clamp((height + factor / 2) / factor, 1, rows);
    const auto windowSum = [&](int x, int y) {
        const std::size_t x1 = std::size_t(x) + std::size_t(windowColumns);
        const std::size_t y1 = std::size_t(y) + std::size_t(windowRows);
        return corner[y1 * stride + x1] - corner[y * stride + x1] - corner[y1 * stride + x] + corner[y * stride + x];
    };
    const int spareColumns = columns - windowColumns;
    const int spareRows = rows - windowRows;
    int bestX = spareColumns / 2;
    int bestY = spareRows / 2;
    const std::int64_t middleSum = windowSum(bestX, bestY);
    std::int64_t best = middleSum;
    int bestDistance = 0;
    for (int y = 0; y <= spareRows; ++y)
        for (int x = 0; x <= spareColumns; ++x) {
            const std::int64_t sum = windowSum(x, y);
            // Twice the distance from the middle, in cells, so that it is whole.
            const int distance = std::abs(2 * x - spareColumns) + std::abs(2 * y - spareRows);
            if (sum > best || (sum == best && sum > middleSum && distance < bestDistance)) {
                best = sum;
                bestDistance = distance;
                bestX = x;
                bestY = y;
            }
        }
    // No window draws the eye more than the middle one: the middle of the picture itself.
    if (best == middleSum)
        return Centred(image.width(), image.height(), width, height);
    return {std::clamp(bestX * factor, 0, image.width() - width),
            std::clamp(bestY * factor, 0, image.height() - height), width, height};
}

} // namespace

CropWindow CropWindowFor(const Image24& image, int width, int height, Gravity gravity)
{
    width = std::min(width, image.width());
    height = std::min(height, image.height());
    if (gravity == Gravity::Attention && (width < image.width() || height < image.height()))
        return AttentionWindow(image, width, height);
    return Centred(image.width(), image.height(), width, height);
}

Image24 Cropped(const Image24& image, const CropWindow& window)
{
    Image24 cropped(window.width, window.height);
    for (int y = 0; y < window.height; ++y)
        std::memcpy(cropped.row(y), image.row(window.top + y) + std::size_t(window.left) * 3,
                    std::size_t(window.width) * 3);
    return cropped;
}

} // namespace kestrova
