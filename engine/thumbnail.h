#pragma once

#include "engine/pixels/image24.h"

#include <string>

// The small pictures of the image list.
namespace kestrova {

// The side of the square a list's thumbnail fits in, in pixels.
constexpr int kThumbnailSide = 48;

// A picture of the photo at `path` that fits in `side` x `side` pixels (never
// larger than the photo), upright as a viewer shows it. A JPEG's EXIF
// thumbnail is used when it has one of the photo's shape and at least that
// size; otherwise the photo is decoded at 1/8 (or the least reduction that
// still covers the size) and shrunk. Other formats are decoded whole and
// shrunk. Throws Error or JpegError for a file that cannot be read or decoded.
Image24 MakeThumbnail(const std::string& path, int side = kThumbnailSide);

} // namespace kestrova
