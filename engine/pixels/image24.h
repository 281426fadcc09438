#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

// Largest side the JPEG format allows; also the largest image the engine makes.
constexpr int kMaxJpegSide = 65500;

// A 24-bit image: rows of 3-byte pixels in blue, green, red order, row 0 at the top.
class Image24 {
public:
    Image24() = default;
    // Throws Error for a side below 1 and JpegError(JERR_IMAGE_TOO_BIG) for a side above kMaxJpegSide,
    // before anything is allocated.
    Image24(int width, int height);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    std::ptrdiff_t stride() const noexcept { return stride_; }
    std::uint8_t* row(int y) noexcept { return pixels_.data() + y * stride_; }
    const std::uint8_t* row(int y) const noexcept { return pixels_.data() + y * stride_; }

    bool operator==(const Image24& other) const;
    bool operator!=(const Image24& other) const { return !(*this == other); }

private:
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// An 8-bit image whose pixels index a palette of blue, green, red entries.
struct PaletteImage {
    using Entry = std::array<std::uint8_t, 3>; // blue, green, red

    PaletteImage() = default;
    PaletteImage(int width, int height);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // width * height, row after row
    std::vector<Entry> palette;

    const std::uint8_t* row(int y) const noexcept { return indices.data() + std::size_t(y) * width; }
    std::uint8_t* row(int y) noexcept { return indices.data() + std::size_t(y) * width; }
};

// Replaces each of `width` palette indices by its entry's blue, green and red bytes.
void PaletteRowToBgr(const std::vector<PaletteImage::Entry>& palette, const std::uint8_t* indices, int width,
                     std::uint8_t* bgr);

// The pixel-format conversion of a palette image to 24 bits.
Image24 ToImage24(const PaletteImage& image);

} // namespace kestrova
