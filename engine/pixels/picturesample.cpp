#include "engine/pixels/picturesample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kestrova {

namespace {

constexpr int kGrid = 16; // the largest JPEG MCU, 4:2:0

// The most tiles of `side` pixels that fit side by side along `length`.
int MostTiles(int length, int side) { return length >= side ? (length / kGrid) / (side / kGrid) : 1; }

// The starts of `count` tiles of `side` pixels spread evenly along `length`,
// on the grid: the spare length is shared out between them, so that each
// tile sits about the middle of its share of the picture.
std::vector<int> TileStarts(int length, int side, int count)
{
    if (side >= length)
        return {0};
    const int spare = length / kGrid - count * (side / kGrid);
    std::vector<int> starts;
    for (int i = 0; i < count; ++i)
        starts.push_back(kGrid * (i * (side / kGrid) + spare * (2 * i + 1) / (2 * count)));
    return starts;
}

} // namespace

std::vector<SampleTile> SampleTiles(int width, int height)
{
    if ((long long)width * height <= kSamplePixels)
        return {{{0, 0, width, height}, {0, 0, width, height}}};
    const int tileWidth = std::min(width, kSampleTileSide);
    const int tileHeight = std::min(height, kSampleTileSide);
    const int mostColumns = MostTiles(width, kSampleTileSide);
    const int mostRows = MostTiles(height, kSampleTileSide);
    // As many tiles as fit, in cells as near square as can be.
    int columns = 0;
    int rows = 0;
    double bestShape = 0;
    for (int r = 1; r <= std::min(kSampleTiles, mostRows); ++r) {
        const int c = std::min(kSampleTiles / r, mostColumns);
        const double shape = std::abs(std::log((double(width) / c) / (double(height) / r)));
        if (c * r > columns * rows || (c * r == columns * rows && shape < bestShape)) {
            columns = c;
            rows = r;
            bestShape = shape;
        }
    }
    std::vector<SampleTile> tiles;
    for (const int y : TileStarts(height, tileHeight, rows))
        for (const int x : TileStarts(width, tileWidth, columns)) {
            const int left = std::max(0, x - kSampleMargin);
            const int top = std::max(0, y - kSampleMargin);
            const int right = std::min(width, x + tileWidth + kSampleMargin);
            const int bottom = std::min(height, y + tileHeight + kSampleMargin);
            tiles.push_back({{left, top, right - left, bottom - top}, {x - left, y - top, tileWidth, tileHeight}});
        }
    return tiles;
}

std::vector<SamplePart> SampleOf(const Image24& image)
{
    std::vector<SamplePart> parts;
    for (const SampleTile& tile : SampleTiles(image.width(), image.height())) {
        Image24 pixels(tile.crop.width, tile.crop.height);
        for (int y = 0; y < tile.crop.height; ++y)
            std::memcpy(pixels.row(y), image.row(tile.crop.y + y) + std::ptrdiff_t(tile.crop.x) * 3,
                        std::size_t(tile.crop.width) * 3);
        parts.push_back({std::move(pixels), tile.scored});
    }
    return parts;
}

} // namespace kestrova
