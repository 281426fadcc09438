/*
 * Builds the metadata that tests put into JPEG photos, and splices it in or strips it out.
 * ExifData lays out TIFF directories as an Exif block, which CameraExif fills the way a camera
 * would. The profile makers build ICC profiles with Little CMS and serialise them through Saved,
 * and IccSegments cuts such bytes into numbered segments. WithSegments inserts segments into a
 * JPEG, while ApplicationSegments and WithoutApplicationSegments walk one through ForEachSegment
 * to read or remove them. The value helpers encode bytes that ExifData copies as they are, so both
 * must be given the same byte order.
 */
#include "photo_fixtures.h"

#include "fixtures.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace kestrova::testkit {

namespace {

// Overwrites bytes in place, so `out` must already reach at + bytes. The value 42 in two bytes
// becomes 00 2A when big-endian and 2A 00 otherwise.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out[at + std::size_t(i)] = std::uint8_t(value >> shift);
    }
}

// The directory's bytes: a 2-byte count, 12 for each entry, a 4-byte link to the next directory,
// then the values too long for an entry, padded to even lengths. Three entries, one with 20 bytes
// of text, take 2 + 36 + 4 + 20 = 62. ExifData places directories by this sum, so its choice of
// what goes outside must match the test here.
std::size_t IfdSize(const TiffIfd& ifd)
{
    std::size_t size = 2 + 12 * ifd.entries.size() + 4;
    for (const TiffEntry& entry : ifd.entries)
        if (entry.pointsTo < 0 && !entry.pointsToBlob && entry.data.size() > 4)
            size += entry.data.size() + entry.data.size() % 2;
    return size;
}

constexpr std::uint8_t kApp2 = 0xE2;

} // namespace

std::vector<std::uint8_t> ShortValue(std::uint16_t value, bool bigEndian)
{
    std::vector<std::uint8_t> out(2);
    Put(out, 0, value, 2, bigEndian);
    return out;
}

std::vector<std::uint8_t> LongValue(std::uint32_t value, bool bigEndian)
{
    std::vector<std::uint8_t> out(4);
    Put(out, 0, value, 4, bigEndian);
    return out;
}

std::vector<std::uint8_t> RationalValue(std::uint32_t numerator, std::uint32_t denominator, bool bigEndian)
{
    std::vector<std::uint8_t> out(8);
    Put(out, 0, numerator, 4, bigEndian);
    Put(out, 4, denominator, 4, bigEndian);
    return out;
}

// Keeps the terminating zero, which TIFF counts as part of the text: "Kestrel" gives 8 bytes.
std::vector<std::uint8_t> AsciiValue(const char* text) { return {text, text + std::strlen(text) + 1}; }

// Works in two passes: the first fixes where each directory starts, so that the second can write
// links to directories further on. `pointsTo` and `next` are indexes into `ifds`, and a negative
// one means no link. An entry's count is written as given, so the caller must match it to the
// data.
std::vector<std::uint8_t> ExifData(const std::vector<TiffIfd>& ifds, const std::vector<std::uint8_t>& blob,
                                   bool bigEndian)
{
    std::vector<std::size_t> offsets;
    std::size_t end = 8;
    for (const TiffIfd& ifd : ifds) {
        offsets.push_back(end);
        end += IfdSize(ifd);
    }
    const std::size_t blobOffset = end;
    // Zero-filled, so an inline value shorter than 4 bytes and the padding after odd lengths need
    // no writing.
    std::vector<std::uint8_t> tiff(end);
    tiff.insert(tiff.end(), blob.begin(), blob.end());
    tiff[0] = tiff[1] = bigEndian ? 'M' : 'I';
    Put(tiff, 2, 42, 2, bigEndian);
    Put(tiff, 4, 8, 4, bigEndian);
    for (std::size_t i = 0; i < ifds.size(); ++i) {
        const TiffIfd& ifd = ifds[i];
        std::size_t at = offsets[i];
        // Where this directory's long values begin, just after its link; it moves on with each
        // value stored there.
        std::size_t outside = at + 2 + 12 * ifd.entries.size() + 4;
        Put(tiff, at, std::uint32_t(ifd.entries.size()), 2, bigEndian);
        at += 2;
        for (const TiffEntry& entry : ifd.entries) {
            Put(tiff, at, entry.tag, 2, bigEndian);
            Put(tiff, at + 2, entry.type, 2, bigEndian);
            Put(tiff, at + 4, entry.count, 4, bigEndian);
            if (entry.pointsTo >= 0) {
                Put(tiff, at + 8, std::uint32_t(offsets[std::size_t(entry.pointsTo)]), 4, bigEndian);
            } else if (entry.pointsToBlob) {
                Put(tiff, at + 8, std::uint32_t(blobOffset), 4, bigEndian);
            } else if (entry.data.size() <= 4) {
                // Values of up to 4 bytes sit in the entry itself, from its first byte in either
                // byte order.
                std::memcpy(&tiff[at + 8], entry.data.data(), entry.data.size());
            } else {
                Put(tiff, at + 8, std::uint32_t(outside), 4, bigEndian);
                std::memcpy(&tiff[outside], entry.data.data(), entry.data.size());
                outside += entry.data.size() + entry.data.size() % 2;
            }
            at += 12;
        }
        // An offset of 0 ends the chain of directories.
        Put(tiff, at, ifd.next >= 0 ? std::uint32_t(offsets[std::size_t(ifd.next)]) : 0, 4, bigEndian);
    }
    std::vector<std::uint8_t> exif(6 + tiff.size());
    // The literal's own terminator is the sixth byte, giving the two zeros that JPEG's Exif prefix
    // needs. TIFF offsets count from after this prefix, which is why it is added last.
    std::memcpy(exif.data(), "Exif\0", 6);
    std::copy(tiff.begin(), tiff.end(), exif.begin() + 6);
    return exif;
}

// An `orientation` of 0 leaves the tag out. The links 1, 2 and 3 below are places in the list
// handed to ExifData at the end, so that order must not change alone. With the tag present the
// directories start at 8, 70, 132 and 162, and the thumbnail at 256.
std::vector<std::uint8_t> CameraExif(int orientation, int width, int height, bool bigEndian)
{
    const std::vector<std::uint8_t> thumbnail = EncodeFixture({8, 8});
    TiffIfd ifd0;
    if (orientation != 0)
        ifd0.entries.push_back({0x0112, 3, 1, ShortValue(std::uint16_t(orientation), bigEndian)});
    ifd0.entries.push_back({0x010F, 2, 8, AsciiValue("Kestrel")});
    ifd0.entries.push_back({0x8769, 4, 1, {}, 1});
    ifd0.entries.push_back({0x8825, 4, 1, {}, 2});
    ifd0.next = 3;
    TiffIfd exifIfd;
    exifIfd.entries.push_back({0x9003, 2, 20, AsciiValue("2024:05:17 10:42:07")});
    exifIfd.entries.push_back({0xA002, 4, 1, LongValue(std::uint32_t(width), bigEndian)});
    exifIfd.entries.push_back({0xA003, 4, 1, LongValue(std::uint32_t(height), bigEndian)});
    TiffIfd gps;
    gps.entries.push_back({0x0000, 1, 4, {2, 3, 0, 0}});
    gps.entries.push_back({0x0001, 2, 2, AsciiValue("N")});
    TiffIfd ifd1;
    ifd1.entries.push_back({0x0103, 3, 1, ShortValue(6, bigEndian)});
    ifd1.entries.push_back({0x011A, 5, 1, RationalValue(72, 1, bigEndian)});
    ifd1.entries.push_back({0x011B, 5, 1, RationalValue(72, 1, bigEndian)});
    ifd1.entries.push_back({0x0128, 3, 1, ShortValue(2, bigEndian)});
    // Points at the blob, here the thumbnail's JPEG data; the next entry gives its length.
    ifd1.entries.push_back({0x0201, 4, 1, {}, -1, true});
    ifd1.entries.push_back({0x0202, 4, 1, LongValue(std::uint32_t(thumbnail.size()), bigEndian)});
    return ExifData({ifd0, exifIfd, gps, ifd1}, thumbnail, bigEndian);
}

std::vector<JpegSegment> IccSegments(const std::vector<std::uint8_t>& profile, std::size_t pieceSize)
{
    // Rounds up, so a last partial piece counts: 250 bytes in pieces of 100 make 3. An empty
    // profile gives no segments. `pieceSize` must not be 0, and the count has to fit the single
    // byte that stores it.
    const std::size_t count = (profile.size() + pieceSize - 1) / pieceSize;
    std::vector<JpegSegment> segments;
    for (std::size_t i = 0; i < count; ++i) {
        JpegSegment segment{kApp2, {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0}};
        // Pieces are numbered from 1, and each also carries the total, so a reader can put them in
        // order and notice a missing one.
        segment.data.push_back(std::uint8_t(i + 1));
        segment.data.push_back(std::uint8_t(count));
        const auto from = profile.begin() + std::ptrdiff_t(i * pieceSize);
        const auto to = profile.begin() + std::ptrdiff_t(std::min(profile.size(), (i + 1) * pieceSize));
        segment.data.insert(segment.data.end(), from, to);
        segments.push_back(std::move(segment));
    }
    return segments;
}

namespace {

// A Little CMS profile handle is a plain void pointer, so unique_ptr needs this to close it.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Saves twice: with no buffer the call reports only the size needed, and the second call fills a
// buffer of that size. The profile stays open and remains the caller's.
std::vector<std::uint8_t> Saved(void* profile)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        throw std::runtime_error("cannot size the profile");
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        throw std::runtime_error("cannot save the profile");
    return bytes;
}

} // namespace

// A CMYK profile that turns any ink mix into the one given colour, so a test can tell from the
// result alone that the profile was applied.
std::vector<std::uint8_t> FlatCmykProfile(int red, int green, int blue)
{
    // The colour in Lab, as Little CMS sees sRGB.
    const Profile srgb(cmsCreate_sRGBProfile());
    const Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb.get(), TYPE_RGB_8, lab.get(), TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    const std::uint8_t rgb[3] = {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
    cmsCIELab colour{};
    cmsDoTransform(toLab, rgb, &colour, 1);
    cmsDeleteTransform(toLab);
    cmsUInt16Number encoded[3];
    // The grid below holds 16-bit numbers, so the floating-point Lab colour is encoded to match.
    cmsFloat2LabEncoded(encoded, &colour);

    const Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // A 2 x 2 x 2 x 2 grid with the same colour at every corner.
    std::vector<cmsUInt16Number> table;
    // Four inks with two grid points each give 2 * 2 * 2 * 2 = 16 corners, so 48 numbers. With
    // equal corners, interpolating between them gives the same colour too.
    for (int corner = 0; corner < 16; ++corner)
        table.insert(table.end(), encoded, encoded + 3);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // Stored as curves A, the grid, curves B: the layout the profile format has for it.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table.data()));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    // Writing the tag stores a copy, so the pipeline is still ours to free, together with the
    // stages it took over.
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    return Saved(profile.get());
}

std::vector<std::uint8_t> WideRgbProfile(std::size_t descriptionLength)
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE p3{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // Exponent, scale, offset, linear slope and threshold: below 0.04045 the curve is x / 12.92,
    // above it ((x + 0.055) / 1.055) to the power 2.4.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const Profile profile(cmsCreateRGBProfile(&d65, &p3, curves));
    // The profile holds its own copy by now, and the three channels share one curve, so it is
    // freed once.
    cmsFreeToneCurve(curve);
    // A long description makes the profile as large as a test needs, for instance too large for
    // one JPEG segment; 0 keeps the description Little CMS gives it.
    if (descriptionLength > 0) {
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(description, "en", "GB", std::string(descriptionLength, 'K').c_str());
        cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
    }
    return Saved(profile.get());
}

std::vector<std::uint8_t> GreyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    const Profile profile(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return Saved(profile.get());
}

// The new segments go right after the 2-byte start marker, in the order given and ahead of those
// the file already has. `jpeg` must hold at least that marker.
std::vector<std::uint8_t> WithSegments(const std::vector<std::uint8_t>& jpeg, const std::vector<JpegSegment>& segments)
{
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    for (const JpegSegment& segment : segments) {
        // The stored length includes its own two bytes: 100 bytes of data are written as 102, or
        // 00 66. As the field has 16 bits, the data may be at most 65533 bytes.
        const std::size_t length = segment.data.size() + 2;
        out.insert(out.end(), {0xFF, std::uint8_t(segment.marker), std::uint8_t(length >> 8), std::uint8_t(length)});
        out.insert(out.end(), segment.data.begin(), segment.data.end());
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

namespace {

// Calls `each(marker, start, end)` for every segment from after the start
// marker to the first scan; [start, end) covers the marker and its length.
template <class Each> void ForEachSegment(const std::vector<std::uint8_t>& jpeg, Each&& each)
{
    std::size_t at = 2;
    // Stops at the start of the first scan (0xDA), whose compressed data has no lengths to step
    // over, and also where no marker stands.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (at + 2 + length > jpeg.size())
            throw std::runtime_error("segment past the end");
        each(jpeg[at + 1], at, at + 2 + length);
        // Moves on by at least the marker's 2 bytes, so the loop ends even on a stored length of
        // 0.
        at += 2 + length;
    }
}

// APP0 to APP15, and also the comment segment, 0xFE.
bool IsApplicationSegment(int marker) { return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE; }

} // namespace

std::vector<JpegSegment> ApplicationSegments(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<JpegSegment> segments;
    ForEachSegment(jpeg, [&](int marker, std::size_t start, std::size_t end) {
        // The data starts 4 bytes in, past the marker and the length, which is the form
        // WithSegments takes back.
        if (IsApplicationSegment(marker))
            segments.push_back(
                {marker, {jpeg.begin() + std::ptrdiff_t(start + 4), jpeg.begin() + std::ptrdiff_t(end)}});
    });
    return segments;
}

std::vector<std::uint8_t> WithoutApplicationSegments(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    // Everything before this offset has been copied or dropped. With APP0 at 2 to 20 and APP1 at
    // 20 to 120, meeting APP1 copies 2 to 20 and moves this to 120.
    std::size_t copied = 2;
    ForEachSegment(jpeg, [&](int marker, std::size_t start, std::size_t end) {
        // APP0 stays, as it holds the JFIF header.
        if (IsApplicationSegment(marker) && marker != 0xE0) {
            out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(copied), jpeg.begin() + std::ptrdiff_t(start));
            copied = end;
        }
    });
    // The rest after the last dropped segment, including the scans, which the walk does not visit.
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(copied), jpeg.end());
    return out;
}

} // namespace kestrova::testkit
