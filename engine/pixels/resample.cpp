/*
 * Blends each target pixel from the four nearest source pixels in integer arithmetic, so results
 * do not depend on floating point. In-memory 24-bit and palette images are wrapped as row sources
 * and go through the same loop as any other source. Column positions are worked out once, then
 * each target row fetches its upper and lower source rows and mixes them with weights that sum to
 * a constant.
 */
#include "engine/pixels/resample.h"

#include "engine/pixels/muldiv.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestrova {

namespace {

// Byte offsets of the two source columns a target column blends, and its
// fractional position between them.
struct ColumnSample {
    std::uint32_t left;
    std::uint32_t right;
    std::uint32_t frac;
};

// A 16.16 step. Only a one-pixel target can overflow 32 bits, and it never uses its step.
std::uint32_t FixedStep(int sourceSide, int targetSide)
{
    // Dividing by targetSide, not targetSide - 1, starts at source pixel 0 but normally stops
    // short of the last: 5 pixels to 2 gives a step of 2.0, sampling positions 0 and 2. targetSide
    // must not be 0.
    return static_cast<std::uint32_t>(MulDiv64(sourceSide - 1, 65536, targetSide));
}

} // namespace

void ResampleRows(SourceRows& source, Image24& target)
{
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    const int targetWidth = target.width();
    const int targetHeight = target.height();

    // Equal sizes need their own path: the general step for 4 to 4 pixels would be 0.75, not 1,
    // and would blur the picture.
    if (sourceWidth == targetWidth && sourceHeight == targetHeight) {
        for (int y = 0; y < targetHeight; ++y)
            std::memcpy(target.row(y), source.row(y), std::size_t(targetWidth) * 3);
        return;
    }

    const std::uint32_t stepX = FixedStep(sourceWidth, targetWidth);
    const std::uint32_t stepY = FixedStep(sourceHeight, targetHeight);
    const auto lastColumn = static_cast<std::uint32_t>(sourceWidth - 1);
    const auto lastRow = static_cast<std::uint32_t>(sourceHeight - 1);

    // The column positions are the same for every row: work them out once.
    std::vector<ColumnSample> columns(static_cast<std::size_t>(targetWidth));
    std::uint32_t posX = 0;
    for (auto& column : columns) {
        const std::uint32_t x0 = std::min(posX >> 16, lastColumn);
        // At the last column both offsets coincide, so nothing past the row's end is read.
        const std::uint32_t x1 = std::min(x0 + 1, lastColumn);
        column = {x0 * 3, x1 * 3, posX & 0xFFFFu};
        posX += stepX;
    }

    std::uint32_t posY = 0;
    std::uint8_t* out = target.row(0);
    for (int y = 0; y < targetHeight; ++y) {
        const std::uint32_t y0 = std::min(posY >> 16, lastRow);
        const std::uint32_t fracY = posY & 0xFFFFu;
        const std::uint8_t* upper = source.row(static_cast<int>(y0));
        // Asked for after `upper`, to keep the order SourceRows demands; `upper` must survive this
        // call.
        const std::uint8_t* lower = y0 < lastRow ? source.row(static_cast<int>(y0 + 1)) : upper;
        // The two row weights sum to 65537; that keeps a uniform source exact.
        const std::uint32_t upperW = (~posY & 0xFFFFu) + 1;
        const std::uint32_t lowerW = fracY + 1;

        std::uint8_t* pixel = out;
        for (const ColumnSample& column : columns) {
            // MulDiv(frac, weight, 65536); the sum stays below 2^32.
            const std::uint32_t w2 = (column.frac * upperW + 32768u) >> 16;
            // Taking the remainder, not rounding again, keeps the four weights' sum at 65537. With
            // both fractions 32768 they are 16384, 16384, 16384 and 16385.
            const std::uint32_t w1 = upperW - w2;
            const std::uint32_t w4 = (column.frac * lowerW + 32768u) >> 16;
            const std::uint32_t w3 = lowerW - w4;
            const std::uint8_t* a = upper + column.left;
            const std::uint8_t* b = upper + column.right;
            const std::uint8_t* c = lower + column.left;
            const std::uint8_t* d = lower + column.right;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(
                    (a[channel] * w1 + b[channel] * w2 + c[channel] * w3 + d[channel] * w4) >> 16);
            pixel += 3;
        }
        out += target.stride();
        posY += stepY;
    }
}

void ResampleBilinear(const Image24& source, Image24& target)
{
    Image24Rows rows(source);
    ResampleRows(rows, target);
}

void ResampleBilinear(const PaletteImage& source, Image24& target)
{
    PaletteRows rows(source);
    ResampleRows(rows, target);
}

PaletteRows::PaletteRows(const PaletteImage& image) : image_(image)
{
    for (auto& buffer : buffers_)
        buffer.resize(std::size_t(image.width) * 3);
}

const std::uint8_t* PaletteRows::row(int y)
{
    // Neighbouring rows differ in parity, so converting the lower row leaves the upper one's
    // buffer intact.
    std::uint8_t* bgr = buffers_[y & 1].data();
    PaletteRowToBgr(image_.palette, image_.row(y), image_.width, bgr);
    return bgr;
}

} // namespace kestrova
