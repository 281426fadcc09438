#pragma once

#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"
#include "engine/rules/jobs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// libexif's parsed EXIF, declared as libexif does.
typedef struct _ExifData ExifData;

namespace kestrova {

struct ExifDataUnref {
    void operator()(ExifData* data) const;
};
// One EXIF block as libexif reads it, owned.
using ExifHandle = std::unique_ptr<ExifData, ExifDataUnref>;

// A photo's own information, read from its file once; the pipeline turns the
// pixels by it and OutputExtras makes the output's information from it.
struct PhotoInfo {
    // The EXIF orientation, 1 to 8; 1 when the file has none, or none that reads.
    int orientation = 1;
    // The pixels are CMYK or YCCK, which decode to sRGB.
    bool cmyk = false;
    // The ICC profile put together from the file's pieces, and whether there
    // were pieces that do not fit together.
    std::vector<std::uint8_t> iccProfile;
    bool iccProfileBroken = false;
    // The first EXIF segment as libexif reads it, no tags added or dropped;
    // null when there is none or nothing in it reads.
    ExifHandle exif;
    // The XMP packets (main and extended pieces) and the comments, in the
    // file's order.
    std::vector<JpegSegment> xmpAndComments;
};

class ImageSource;
// Reads the information of a photo in any format: its EXIF block, its colour
// profile, its orientation (the format's own, else the EXIF's), and a JPEG's
// XMP and comments. A malformed EXIF segment counts as none. When the pixels
// are turned already (HEIF), the orientation is 1 and so is the EXIF's
// orientation tag.
PhotoInfo ReadPhotoInfo(const ImageSource& source);

// `image` with its pixels moved as EXIF `orientation` says, so that it shows
// upright without the tag. Orientations 5 to 8 swap width and height.
Image24 TurnedUpright(Image24 image, int orientation);

// The smallest EXIF segment (APP1 data, "Exif" header included) that holds
// only the orientation, little-endian.
std::vector<std::uint8_t> OrientationOnlyExif(int orientation);

// What the output carries besides its pixels, which are `width` x `height` and
// already turned when `options.upright`; `info` is taken over, its EXIF edited
// in place rather than read again:
// - the ICC profile, unless the pixels were converted from CMYK to sRGB;
// - with MetadataMode::None, an orientation other than 1 (not when upright);
// - with All or NoLocation, the EXIF with its thumbnail removed, its pixel
//   dimensions set to the output's, every orientation tag removed when upright and
//   the GPS position removed for NoLocation; then the XMP packets (for
//   NoLocation only those that hold no GPS position) and the comments.
// A malformed EXIF segment is left out; the orientation-only one stands in.
// A colour profile that Little CMS cannot read or that is not for RGB pixels,
// and XMP that is not well-formed XML, are left out too, each with a sentence
// saying so added to `dropped` when given.
JpegExtras OutputExtras(PhotoInfo info, const ResizeOptions& options, int width, int height,
                        std::vector<std::string>* dropped = nullptr);

// The source's own JPEG file (ImageSource::keepableJpeg) as its result,
// carrying only the information the output would (OutputExtras at the file's
// own size; a CMYK file keeps the profile of its CMYK pixels, which stay), its
// picture neither decoded nor encoded again (WithInformationReplaced). Nothing
// for a source in another format, or when the file's markers cannot be
// rewritten. The sentences for what was left out for a fault go to `dropped`.
std::optional<std::vector<std::uint8_t>> KeptOriginal(const ImageSource& source, const ResizeOptions& options,
                                                      std::vector<std::string>* dropped = nullptr);

} // namespace kestrova
