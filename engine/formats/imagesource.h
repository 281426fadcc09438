#pragma once

#include "engine/base/errors.h"
#include "engine/formats/jpegfile.h"
#include "engine/pixels/resample.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The photo formats the program reads: JPEG, HEIF (HEIC, and AVIF where libheif
// decodes it), PNG, WebP and TIFF. Each is told by its first bytes, never by
// its name, and each is read through an ImageSource, which gives its pixels as
// rows of 24-bit pixels.
namespace kestrova {

enum class ImageFormat { Jpeg, Png, WebP, Tiff, Heif };

// The format whose signature `bytes` start with; Jpeg for anything else, so
// that the JPEG codec refuses it in its own words.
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
    // The vector `data` points into, when the reader may take it over (a
    // JPEG's codec keeps the file whole): it is then left empty.
    std::vector<std::uint8_t>* takeable = nullptr;
    // Copies up to `count` bytes from `offset` to `out` and says how many: fewer
    // at the end of the file, 0 on a read error.
    std::size_t read(std::uint64_t offset, void* out, std::size_t count) const noexcept;
    // The whole file in memory: `data`, or what `storage` is filled with.
    const std::uint8_t* whole(std::vector<std::uint8_t>& storage) const;
};

// How the pipeline asks a source for its rows.
struct RowsRequest {
    // The reduction the decoder makes as it decodes, 1 or one that
    // shrinkOnLoad() offered: the rows are the picture's size divided by it,
    // rounded up.
    int shrink = 1;
    // The rows feed the fine filter, which wants them exact and the same on
    // every machine (a JPEG's integer inverse DCT, greys as 256 greys); else
    // the exact filter's decode.
    bool fineFilter = false;
    // For a screen of 8 bits per pixel or fewer: a JPEG decodes through a palette.
    bool lowColourScreen = false;
};

// A photo as the pipeline reads it: its size, its own information and its pixels.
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
    // The EXIF block from its TIFF header on (a JPEG's first EXIF segment
    // without its "Exif" header); empty when there is none.
    const std::vector<std::uint8_t>& exif() const { return exif_; }
    // The XMP packets (APP1) and comments (COM) of a JPEG, in the file's order.
    const std::vector<JpegSegment>& xmpAndComments() const { return xmpAndComments_; }
    // The ICC profile for the pixels rows() gives; empty when there is none, or
    // when the pixels were converted to sRGB (CMYK, but for a JPEG's).
    const std::vector<std::uint8_t>& iccProfile() const { return iccProfile_; }
    // True when the file has pieces of an ICC profile that do not fit together.
    bool iccProfileBroken() const { return iccProfileBroken_; }
    // True when the EXIF's orientation tag does not describe the pixels (HEIF
    // has turned them already): it is to be read as 1.
    bool exifOrientationApplied() const { return exifOrientationApplied_; }
    // True when the file's pixels are CMYK, which rows() gives converted to
    // sRGB (through iccProfile() when it is a CMYK profile; a CMYK JPEG's
    // profile is kept, as the profile of its pixels, for a copy of the file).
    bool cmyk() const { return cmyk_; }

    // The largest reduction the decoder can make as it decodes that still
    // leaves at least `targetWidth` x `targetHeight` pixels for the fine filter
    // (a JPEG's scaled inverse DCT, as libvips's loaders shrink on load); 1
    // when it cannot shrink. WebP does not offer libwebp's scaling: it would
    // change the pixels its results have.
    virtual int shrinkOnLoad(int /*targetWidth*/, int /*targetHeight*/) const { return 1; }
    // The JPEG file the source reads, whose own bytes may stand for a result
    // that would be larger ("keep the original if it is smaller"); null for a
    // file in another format, which a JPEG result never stands in for.
    virtual const JpegImageFile* keepableJpeg() const { return nullptr; }
    // True when the EXIF thumbnail is trusted to show the stored pixels, as a
    // camera's JPEG keeps it; the other formats' files are mostly made by
    // programs that turn the pixels (HEIF) or leave a stale thumbnail.
    virtual bool exifThumbnailShowsPixels() const { return false; }

    // Decodes the pixels from the start, as blue-green-red rows top to bottom
    // (16-bit samples rounded to 8 bits, palette and grey as RGB, alpha
    // composed over white), as `request` asks. May be called again for a new
    // decode; the source must outlive the rows. Throws Error naming the file
    // (a JPEG's codec throws JpegError).
    virtual std::unique_ptr<SourceRows> rows(const RowsRequest& request) = 0;
    std::unique_ptr<SourceRows> rows() { return rows(RowsRequest{}); }
    // What the decoder reported about the pixels of the last rows() so far: a
    // damaged file it still decoded, its gaps filled.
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
    bool iccProfileBroken_ = false;
    std::vector<std::uint8_t> exif_;
    std::vector<JpegSegment> xmpAndComments_;
    std::vector<std::uint8_t> iccProfile_;
    // Filled by the decoder's warning and error handlers as rows() is read.
    DecodeWarnings warnings_;
};

// Reads the header and information of `bytes` (a file in `format`, read from
// `path`), whose memory or descriptor must outlive the source. PNG and TIFF
// read the bytes as their rows are decoded; JPEG, WebP and HEIF take the file
// whole. Throws Error naming the file when it is not a readable image of that
// format, or too large to decode within MaxJpegFileBytes() of memory (a JPEG's
// codec throws JpegError; an empty JPEG file opens, with no pixels, and fails
// when its rows are decoded).
std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const FileBytes& bytes, const std::string& path);
std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const std::vector<std::uint8_t>& bytes,
                                             const std::string& path);

// True for the formats whose rows are decoded as the file is read (PNG, TIFF).
bool ReadsAsItDecodes(ImageFormat format);

// True for the formats whose file its JPEG result may replace (JPEG alone).
bool ResultMayReplace(ImageFormat format);

// The header of a photo in `format` open at `descriptor` (of `size` bytes, read
// from its start), whose first bytes are `start`: what a file list shows. Only
// what the format's header needs is read, no pixels are decoded; `bytes` is
// left 0. Throws Error naming the file, or JpegError.
PhotoHeader ReadFormatHeader(ImageFormat format, const std::vector<std::uint8_t>& start, int descriptor,
                             std::uint64_t size, const std::string& path);

// The format whose extension `name` ends in ("jpg", "jpeg", "jpe", "jfif",
// "png", "webp", "tif", "tiff", "heic", "heif", "hif", "avif"), in any letter
// case; nothing for a name without one of them.
std::optional<ImageFormat> FormatNamed(const std::string& name);

} // namespace kestrova
