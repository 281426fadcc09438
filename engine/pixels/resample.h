#pragma once

#include "engine/pixels/image24.h"

#include <cstdint>

namespace kestrova {

// Hands the resampler the source one 24-bit row at a time. Rows are asked for in
// non-decreasing order except that the row before the latest one may be asked
// again; a returned pointer stays valid until two newer rows have been asked for.
// That is what lets a decoder feed rows straight in.
class SourceRows {
public:
    virtual ~SourceRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual const std::uint8_t* row(int y) = 0;
    // True when row y is known to hold the same bytes as row y - 1 (both asked
    // for already), so that a resampler may reuse what it made of that row.
    virtual bool sameAsPrevious(int /*y*/) { return false; }
    // Reads what is left once the last row wanted was handed out, so that a
    // decoder checks the end of its stream (and notes what it found there).
    virtual void finish() {}
};

// Bilinear resampling in 16.16 fixed point, defined to the last bit: the one
// pixel-processing step of the program. The target keeps its size; every pixel
// of it is written.
void ResampleRows(SourceRows& source, Image24& target);

void ResampleBilinear(const Image24& source, Image24& target);
void ResampleBilinear(const PaletteImage& source, Image24& target);

// Source rows of an image already in memory.
class Image24Rows final : public SourceRows {
public:
    explicit Image24Rows(const Image24& image) : image_(image) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const std::uint8_t* row(int y) override { return image_.row(y); }

private:
    const Image24& image_;
};

// Source rows of a palette image, converted to 24 bits one row at a time.
class PaletteRows final : public SourceRows {
public:
    explicit PaletteRows(const PaletteImage& image);
    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    const std::uint8_t* row(int y) override;

private:
    const PaletteImage& image_;
    std::vector<std::uint8_t> buffers_[2];
};

} // namespace kestrova
