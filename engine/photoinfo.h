#pragma once

#include "image24.h"
#include "jpegfile.h"
#include "resize.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// What the engine reads from a photo's own information.
struct PhotoInfo {
    // The EXIF orientation, 1 to 8; 1 when the file has none, or none that reads.
    int orientation = 1;
};

// The orientation from the file's first EXIF segment. A malformed segment
// counts as none.
PhotoInfo ReadPhotoInfo(const JpegImageFile& file);

// `image` with its pixels moved as EXIF `orientation` says, so that it shows
// upright without the tag. Orientations 5 to 8 swap width and height.
Image24 TurnedUpright(Image24 image, int orientation);

// The smallest EXIF segment (APP1 data, "Exif" header included) that holds
// only the orientation, little-endian.
std::vector<std::uint8_t> OrientationOnlyExif(int orientation);

// What the output of `source` carries besides its pixels, which are `width` x
// `height` and already turned when `options.upright`:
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
JpegExtras OutputExtras(const JpegImageFile& source, const PhotoInfo& info, const ResizeOptions& options, int width,
                        int height, std::vector<std::string>* dropped = nullptr);

} // namespace kestrova
