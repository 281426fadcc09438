#pragma once

#include "engine/formats/jpegfile.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrova {

// What the APP1 segments a photo's information lives in start with.
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kExtendedXmpHeader{"http://ns.adobe.com/xmp/extension/\0", 35};

// True when `data` starts with `prefix`.
bool StartsWith(const std::vector<std::uint8_t>& data, std::string_view prefix);

// True for an EXIF segment (APP1, "Exif" header).
bool IsExif(const JpegSegment& segment);

// True for a segment of an XMP packet, main or extended (APP1).
bool IsXmp(const JpegSegment& segment);

// `jpeg`, a whole JPEG file, carrying `extras` instead of its own information,
// without decoding it: its APPn and COM segments are left out but for the JFIF
// header (APP0) and Adobe's colour transform (APP14), which tell the decoder
// how to read the pixels; `extras` follow the JFIF header as the encoder writes
// them (the segments, then the ICC profile over APP2 segments); the tables and
// the scans are copied byte for byte up to the end-of-image marker, and what
// follows it is left out. Nothing when the file's markers do not walk as a
// JPEG's do, or an extra does not fit in a segment.
std::optional<std::vector<std::uint8_t>> WithInformationReplaced(const std::vector<std::uint8_t>& jpeg,
                                                                 const JpegExtras& extras);

} // namespace kestrova
