/*
 * Allocates the engine's two kinds of pixel buffer, compares 24-bit pictures and expands palette
 * pixels to 24 bits. Both sized constructors run the same check before they store or allocate
 * anything, so a refused size costs no memory.
 */
#include "engine/pixels/image24.h"

#include "engine/base/errors.h"

#include <algorithm>
#include <cstring>

#include <jerror.h> // the codec's message codes

namespace kestrova {

namespace {

void CheckSides(int width, int height)
{
    // Tested before the upper bound, so 0 x 70000 throws Error, not CodecError.
    if (width < 1 || height < 1)
        throw Error("Invalid image size " + std::to_string(width) + " x " + std::to_string(height));
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw CodecError(JERR_IMAGE_TOO_BIG, kMaxJpegSide);
}

} // namespace

Image24::Image24(int width, int height)
{
    CheckSides(width, height);
    width_ = width;
    height_ = height;
    stride_ = std::ptrdiff_t(width) * 3;
    // Multiplied as std::size_t: 65500 x 65500 needs 12,870,750,000 bytes, more than a 32-bit int
    // holds.
    pixels_.resize(std::size_t(stride_) * std::size_t(height));
}

bool Image24::operator==(const Image24& other) const
{
    // Must come first: the loop reads rows of this image's size from both.
    if (width_ != other.width_ || height_ != other.height_)
        return false;
    for (int y = 0; y < height_; ++y)
        if (std::memcmp(row(y), other.row(y), std::size_t(width_) * 3) != 0)
            return false;
    return true;
}

PaletteImage::PaletteImage(int width_, int height_)
{
    CheckSides(width_, height_);
    width = width_;
    height = height_;
    // The indices start at 0 and the palette empty, so the image converts to black until it is
    // filled.
    indices.resize(std::size_t(width) * std::size_t(height));
}

void PaletteRowToBgr(const std::vector<PaletteImage::Entry>& palette, const std::uint8_t* indices, int width,
                     std::uint8_t* bgr)
{
    static const PaletteImage::Entry black{0, 0, 0};
    for (int x = 0; x < width; ++x, bgr += 3) {
        const std::size_t index = indices[x];
        // An index past the palette's end gives black: 200 with 16 entries, for example.
        const auto& entry = index < palette.size() ? palette[index] : black;
        bgr[0] = entry[0];
        bgr[1] = entry[1];
        bgr[2] = entry[2];
    }
}

Image24 ToImage24(const PaletteImage& image)
{
    Image24 result(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        PaletteRowToBgr(image.palette, image.row(y), image.width, result.row(y));
    return result;
}

} // namespace kestrova
