#pragma once

#include "engine/base/errors.h"
#include "engine/pixels/resample.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The photo formats other than JPEG that the program reads: HEIF (HEIC, and
// AVIF where libheif decodes it), PNG, WebP and TIFF. Each is told by its first
// bytes, never by its name. JPEG keeps its own codec (jpegfile.h), with shrink
// on load; the other formats come here as rows of 24-bit pixels.
namespace kestrova {

enum class ImageFormat { Jpeg, Png, WebP, Tiff, Heif };

// The format whose signature `bytes` start with; Jpeg for anything else, so
// that the JPEG codec refuses it in its own words, as it always has.
ImageFormat FormatOf(const std::uint8_t* bytes, std::size_t size);

// The format's name in messages ("PNG").
const char* FormatName(ImageFormat format);

// The longest start of a file that FormatOf needs.
constexpr std::size_t kFormatSignatureBytes = 32;

// Where a reader takes a file's bytes from: the whole file in memory, or a
// file kept open and read with pread as the decode goes, so that a format
// whose rows stream never holds the whole file either.
struct FileBytes {
    const std::uint8_t* data = nullptr; // the file in memory, or null
    int descriptor = -1;                // else the open file
    std::uint64_t size = 0;
    // Copies up to `count` bytes from `offset` to `out` and says how many: fewer
    // at the end of the file, 0 on a read error.
    std::size_t read(std::uint64_t offset, void* out, std::size_t count) const noexcept;
    // The whole file in memory: `data`, or what `storage` is filled with.
    const std::uint8_t* whole(std::vector<std::uint8_t>& storage) const;
};

// A photo in one of the other formats as the pipeline reads it: its size, its
// own information and its pixels.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    ImageFormat format() const { return format_; }
    // The pixels' size as rows() gives them.
    int width() const { return width_; }
    int height() const { return height_; }
    // The orientation the format stores apart from the EXIF (TIFF's tag), 1 to
    // 8, still to apply to the pixels; 0 when the EXIF's counts. HEIF's own
    // rotation and mirror are applied to the pixels already.
    int orientation() const { return orientation_; }
    // The EXIF block from its TIFF header on, as PNG, WebP and HEIF keep it;
    // empty when there is none.
    const std::vector<std::uint8_t>& exif() const { return exif_; }
    // The ICC profile for the pixels rows() gives; empty when there is none, or
    // when the pixels were converted to sRGB (CMYK).
    const std::vector<std::uint8_t>& iccProfile() const { return iccProfile_; }
    // True when the EXIF's orientation tag does not describe the pixels (HEIF
    // has turned them already): it is to be read as 1.
    bool exifOrientationApplied() const { return exifOrientationApplied_; }
    // True when the file's pixels are CMYK, which rows() gives converted to
    // sRGB (through iccProfile() when it is a CMYK profile).
    bool cmyk() const { return cmyk_; }

    // Decodes the pixels from the start, as blue-green-red rows top to bottom
    // (16-bit samples rounded to 8 bits, palette and grey as RGB, alpha
    // composed over white). May be called again for a new decode; the source
    // must outlive the rows. Throws Error naming the file.
    virtual std::unique_ptr<SourceRows> rows() = 0;
    // What the decoder reported about the pixels of the last rows(), once they
    // have all been read: a damaged file it still decoded, its gaps filled.
    const DecodeWarnings& warnings() const { return warnings_; }

protected:
    ImageSource(ImageFormat format, std::string path) : format_(format), path_(std::move(path)) {}
    ImageFormat format_;
    std::string path_; // for messages
    int width_ = 0;
    int height_ = 0;
    int orientation_ = 1;
    bool exifOrientationApplied_ = false;
    bool cmyk_ = false;
    std::vector<std::uint8_t> exif_;
    std::vector<std::uint8_t> iccProfile_;
    // Filled by the decoder's warning and error handlers as rows() is read.
    DecodeWarnings warnings_;
};

// Reads the header and information of `bytes` (a file in `format`, not Jpeg,
// read from `path`), whose memory or descriptor must outlive the source. PNG
// and TIFF read the bytes as their rows are decoded; WebP and HEIF take the
// file whole. Throws Error naming the file when it is not a readable image of
// that format, or too large to decode within MaxJpegFileBytes() of memory.
std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const std::vector<std::uint8_t>& bytes,
                                             const std::string& path);

// True for the formats whose rows are decoded as the file is read (PNG, TIFF).
bool ReadsAsItDecodes(ImageFormat format);

struct ImageDimensions {
    int width = 0;
    int height = 0;
};

// The size of an image in `format` (not Jpeg) open at `descriptor` (of
// `size` bytes), whose first bytes are `start`: what a file list shows. Only
// what the format's header needs is read (with pread), no pixels are decoded.
// Throws Error naming the file.
ImageDimensions ReadImageDimensions(ImageFormat format, const std::vector<std::uint8_t>& start, int descriptor,
                                    std::uint64_t size, const std::string& path);

// The file name extensions, lower case and without the dot, of the formats the
// program reads, JPEG's first ("jpg", "jpeg", ..., "png", "webp", ...).
const std::vector<std::string>& ReadableExtensions();

// True when `name` ends in one of ReadableExtensions(), in any letter case.
bool HasReadableExtension(const std::string& name);

// True when `name` ends in ".jpg", ".jpeg", ".jpe" or ".jfif", in any letter case.
bool HasJpegExtension(const std::string& name);

// True when `name` ends in ".png", ".webp", ".tif", ".tiff", ".heic", ".heif",
// ".hif" or ".avif", in any letter case.
bool HasOtherFormatExtension(const std::string& name);

} // namespace kestrova
