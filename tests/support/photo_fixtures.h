#pragma once

#include "engine/formats/jpegfile.h"

#include <cstdint>
#include <vector>

// Photo information for the fixtures: EXIF blocks, ICC profiles and the byte
// surgery that puts them into an encoded JPEG and takes them out again.
namespace kestrova::testkit {

// One TIFF directory entry. `data` is the value as stored (in the block's byte
// order); `pointsTo` >= 0 makes it a LONG offset to that directory instead.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
    std::uint32_t count;
    std::vector<std::uint8_t> data;
    int pointsTo = -1;
    bool pointsToBlob = false; // a LONG offset to the blob after the directories
};

struct TiffIfd {
    std::vector<TiffEntry> entries;
    int next = -1; // the directory that follows in the chain, or none
};

// "Exif\0\0" and a TIFF block holding `ifds` (the first is IFD0) and then `blob`.
std::vector<std::uint8_t> ExifData(const std::vector<TiffIfd>& ifds, const std::vector<std::uint8_t>& blob = {},
                                   bool bigEndian = false);

// The values of a SHORT, a LONG, a RATIONAL and an ASCII entry in that byte order.
std::vector<std::uint8_t> ShortValue(std::uint16_t value, bool bigEndian = false);
std::vector<std::uint8_t> LongValue(std::uint32_t value, bool bigEndian = false);
std::vector<std::uint8_t> RationalValue(std::uint32_t numerator, std::uint32_t denominator, bool bigEndian = false);
std::vector<std::uint8_t> AsciiValue(const char* text);

// A camera's EXIF: the orientation (left out when 0), the camera's make,
// the stored pixel dimensions and date in the Exif IFD, a GPS position in the
// GPS IFD, and an 8 x 8 thumbnail in IFD1, described as cameras do: its
// compression (JPEG), resolution (72 dpi), offset and length.
std::vector<std::uint8_t> CameraExif(int orientation, int width, int height, bool bigEndian = false);

// `profile` split over APP2 segments of at most `pieceSize` profile bytes, the
// standard way: "ICC_PROFILE\0", sequence number from 1, count.
std::vector<JpegSegment> IccSegments(const std::vector<std::uint8_t>& profile, std::size_t pieceSize);

// A CMYK ICC profile (made with Little CMS) that shows every CMYK value as the
// sRGB colour red, green, blue.
std::vector<std::uint8_t> FlatCmykProfile(int red, int green, int blue);

// An RGB ICC profile, Display P3 like: P3 primaries, D65, the sRGB curve.
// A description of `descriptionLength` characters makes it that much larger.
std::vector<std::uint8_t> WideRgbProfile(std::size_t descriptionLength = 0);

// A greyscale ICC profile: D50, gamma 2.2.
std::vector<std::uint8_t> GreyProfile();

// `jpeg` with `segments` inserted right after its start marker.
std::vector<std::uint8_t> WithSegments(const std::vector<std::uint8_t>& jpeg, const std::vector<JpegSegment>& segments);
// The segments before the first scan, in order, all markers except SOF/DHT/DQT/DRI/SOS.
std::vector<JpegSegment> ApplicationSegments(const std::vector<std::uint8_t>& jpeg);
// `jpeg` without its APP1 to APP15 and COM segments (APP0, JFIF, stays).
std::vector<std::uint8_t> WithoutApplicationSegments(const std::vector<std::uint8_t>& jpeg);

} // namespace kestrova::testkit
