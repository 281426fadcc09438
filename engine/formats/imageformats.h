#pragma once

#include "engine/base/errors.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/picturelimits.h"
#include "engine/pixels/image24.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// What the decoders of the other formats share; each lives in its own file.
namespace kestrova::formats {

// The Error "Cannot read "PATH" as a FORMAT image: DETAIL".
Error ReadError(const std::string& path, ImageFormat format, const std::string& detail);
// The same with a detail of the program's own, to be worded by a front end.
Error ReadError(const std::string& path, ImageFormat format, Problem detail);

// What a decoder's C callbacks (which must not throw) note of its complaints:
// those made once the pixels are being decoded are the file's damage.
struct DecoderComplaints {
    bool decoding = false;
    long count = 0;
    char first[256] = {};
    void note(const char* text) noexcept
    {
        if (decoding && count++ == 0)
            std::snprintf(first, sizeof first, "%s", text);
    }
    void reportTo(DecodeWarnings* warnings) const { warnings->tally(count, first); }
};

// Composes a pixel's colour `value` over white by its `alpha`, 8 bits each.
inline std::uint8_t OverWhite(unsigned value, unsigned alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// Blue-green-red-alpha pixels to blue-green-red ones over white.
void BgraOverWhite(const std::uint8_t* bgra, int width, std::uint8_t* bgr);

// Source rows of a picture decoded whole, which they own.
class WholeImageRows final : public SourceRows {
public:
    explicit WholeImageRows(Image24 image) : image_(std::move(image)) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const std::uint8_t* row(int y) override { return image_.row(y); }

private:
    Image24 image_;
};

// How the JPEG codec decodes for `request`: the fine filter's rows shrunk on
// load, by the integer inverse DCT, greyscale as 256 greys.
DecodeSettings JpegDecodeSettings(const RowsRequest& request);

std::unique_ptr<ImageSource> OpenJpeg(const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenPng(const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenWebP(const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenTiff(const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenHeif(const FileBytes& bytes, const std::string& path);

struct ImageDimensions {
    int width = 0;
    int height = 0;
};

// The size of a TIFF or HEIF file open at `descriptor` (of `size` bytes), read
// with pread so that only the parts its header needs are read.
ImageDimensions TiffDimensions(int descriptor, std::uint64_t size, const std::string& path);
ImageDimensions HeifDimensions(int descriptor, std::uint64_t size, const std::string& path);

// The header of the JPEG file open at `descriptor`, read from where the file
// stands (its start) up to the header's end and not past it.
PhotoHeader JpegHeaderAt(int descriptor);

ImageDimensions PngDimensions(const std::vector<std::uint8_t>& start, const std::string& path);
ImageDimensions WebPDimensions(const std::vector<std::uint8_t>& start, const std::string& path);

} // namespace kestrova::formats
