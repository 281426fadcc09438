#include "engine/rules/photoinfo.h"

#include "engine/formats/imagesource.h"
#include "engine/formats/jpegsegments.h"

#include <expat.h>
#include <lcms2.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include <jpeglib.h>

namespace kestrova {

namespace {

// The longest data a marker segment can hold after its length field.
constexpr std::size_t kMaxSegmentData = 65533;

bool Contains(const std::vector<std::uint8_t>& data, std::string_view text)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return bytes.find(text) != std::string_view::npos;
}

// libexif's reading of the segment, taken as it stands: no tags added or
// dropped. Empty when nothing in it could be read.
ExifHandle LoadExif(const JpegSegment& segment)
{
    ExifHandle exif(exif_data_new());
    if (!exif)
        return exif;
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), segment.data.data(), static_cast<unsigned int>(segment.data.size()));
    bool any = false;
    for (ExifContent* content : exif->ifd)
        any = any || content->count > 0;
    if (!any)
        exif.reset();
    return exif;
}

int OrientationIn(ExifData* exif)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2 || !entry->data)
        return 1;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

void RemoveAllEntries(ExifContent* content)
{
    while (content->count > 0)
        exif_content_remove_entry(content, content->entries[content->count - 1]);
}

// Sets a SHORT or LONG entry of one value, when the EXIF has it.
void SetNumber(ExifData* exif, ExifIfd ifd, ExifTag tag, int value)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
    if (!entry || !entry->data || entry->components != 1)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2)
        exif_set_short(entry->data, order, static_cast<ExifShort>(value));
    else if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4)
        exif_set_long(entry->data, order, static_cast<ExifLong>(value));
}

// `exif` edited for the output and saved, or empty when it would not fit in a
// segment.
std::vector<std::uint8_t> EditedExif(const ExifHandle& exif, const ResizeOptions& options, int width, int height)
{
    // The thumbnail shows the picture before the resize; it goes, with its IFD.
    std::free(exif->data); // libexif's default allocator is malloc's
    exif->data = nullptr;
    exif->size = 0;
    RemoveAllEntries(exif->ifd[EXIF_IFD_1]);
    if (options.metadata == MetadataMode::NoLocation)
        RemoveAllEntries(exif->ifd[EXIF_IFD_GPS]);
    // Upright pixels carry no orientation anywhere: a pointer that loops back
    // to IFD0 lets libexif load IFD0's tags into another IFD as well.
    if (options.upright)
        for (ExifContent* content : exif->ifd)
            while (ExifEntry* entry = exif_content_get_entry(content, EXIF_TAG_ORIENTATION))
                exif_content_remove_entry(content, entry);
    SetNumber(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, width);
    SetNumber(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, height);
    SetNumber(exif.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, width);
    SetNumber(exif.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH, height);

    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif.get(), &saved, &size);
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(saved, std::free);
    if (!saved || size > kMaxSegmentData)
        return {};
    return {saved, saved + size};
}

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Why the ICC profile `profile` cannot go with the output's pixels, which are
// always RGB, or "" when it can: Little CMS must read it, its own length field
// must agree, and it must describe RGB pixels well enough for a transform.
std::string ProfileProblem(const std::vector<std::uint8_t>& profile)
{
    constexpr const char* unreadable = "the colour profile was left out: it cannot be read";
    if (profile.size() > kMaxJpegIccProfileBytes)
        return "the colour profile was left out: its " + std::to_string(profile.size()) + " bytes are more than the " +
               std::to_string(kMaxJpegIccProfileBytes) + " a JPEG file can hold (255 segments)";
    const std::size_t declared = profile.size() < 4 ? 0
                                                    : (std::size_t(profile[0]) << 24 | std::size_t(profile[1]) << 16 |
                                                       std::size_t(profile[2]) << 8 | std::size_t(profile[3]));
    if (declared != profile.size())
        return unreadable;
    const ProfileHandle opened(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    if (!opened)
        return unreadable;
    // As numbers: a profile's bytes can hold any value, which Little CMS hands
    // back unchecked as its enumerations.
    const cmsUInt32Number space = cmsGetColorSpace(opened.get());
    if (space == cmsSigGrayData)
        return "the colour profile was left out: it is for grey pixels, and the result's are RGB";
    if (space == cmsSigCmykData)
        return "the colour profile was left out: it is for CMYK pixels, and the result's are RGB";
    const cmsUInt32Number profileClass = cmsGetDeviceClass(opened.get());
    if (space != cmsSigRgbData || profileClass == cmsSigLinkClass || profileClass == cmsSigAbstractClass ||
        profileClass == cmsSigNamedColorClass)
        return "the colour profile was left out: it is not a profile for RGB pixels";
    // Reads the tags a viewer needs; without optimisation it costs little.
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(opened.get(), TYPE_RGB_8, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (!transform)
        return unreadable;
    cmsDeleteTransform(transform);
    return {};
}

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// True when `size` bytes at `text` are one well-formed XML document (padding
// NULs at the end aside, which some writers leave).
bool WellFormedXml(const std::uint8_t* text, std::size_t size)
{
    while (size > 0 && text[size - 1] == 0)
        --size;
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser || size > std::size_t(INT32_MAX))
        return false;
    return XML_Parse(parser.get(), reinterpret_cast<const char*>(text), static_cast<int>(size), XML_TRUE) ==
           XML_STATUS_OK;
}

// The pieces of one extended XMP packet, by the GUID that names it.
struct ExtendedXmp {
    std::uint32_t fullLength = 0;
    std::map<std::uint32_t, const JpegSegment*> pieces; // by offset
    bool wellFormed() const
    {
        std::vector<std::uint8_t> whole;
        for (const auto& [offset, segment] : pieces) {
            if (offset != whole.size())
                return false;
            whole.insert(whole.end(), segment->data.begin() + kExtendedXmpPieceStart, segment->data.end());
        }
        return whole.size() == fullLength && WellFormedXml(whole.data(), whole.size());
    }
    // The header, the GUID (32 hex digits), the full length and the offset.
    static constexpr std::size_t kExtendedXmpPieceStart = 35 + 32 + 4 + 4;
};

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The XMP segments among `xmp` whose packets are well-formed XML: the main
// packet alone, an extended one put together from its pieces.
std::map<const JpegSegment*, bool> XmpVerdicts(const std::vector<const JpegSegment*>& xmp)
{
    std::map<const JpegSegment*, bool> verdicts;
    std::map<std::string, ExtendedXmp> extended;
    for (const JpegSegment* segment : xmp) {
        if (StartsWith(segment->data, kXmpHeader)) {
            verdicts[segment] =
                WellFormedXml(segment->data.data() + kXmpHeader.size(), segment->data.size() - kXmpHeader.size());
            continue;
        }
        verdicts[segment] = false;
        if (segment->data.size() < ExtendedXmp::kExtendedXmpPieceStart)
            continue;
        const std::uint8_t* fields = segment->data.data() + kExtendedXmpHeader.size();
        ExtendedXmp& packet = extended[std::string(reinterpret_cast<const char*>(fields), 32)];
        packet.fullLength = BigEndian32(fields + 32);
        packet.pieces[BigEndian32(fields + 36)] = segment;
    }
    for (const auto& [guid, packet] : extended)
        if (packet.wellFormed())
            for (const auto& [offset, segment] : packet.pieces)
                verdicts[segment] = true;
    return verdicts;
}

} // namespace

void ExifDataUnref::operator()(ExifData* data) const { exif_data_unref(data); }

PhotoInfo ReadPhotoInfo(const ImageSource& source)
{
    PhotoInfo info;
    info.cmyk = source.cmyk();
    info.iccProfile = source.iccProfile();
    info.iccProfileBroken = source.iccProfileBroken();
    if (!source.exif().empty()) {
        JpegSegment segment{JPEG_APP0 + 1, std::vector<std::uint8_t>(kExifHeader.begin(), kExifHeader.end())};
        segment.data.insert(segment.data.end(), source.exif().begin(), source.exif().end());
        info.exif = LoadExif(segment);
    }
    if (info.exif && source.exifOrientationApplied())
        SetNumber(info.exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1);
    if (source.orientation() > 0)
        info.orientation = source.orientation();
    else if (info.exif)
        info.orientation = OrientationIn(info.exif.get());
    info.xmpAndComments = source.xmpAndComments();
    return info;
}

Image24 TurnedUpright(Image24 image, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return image;
    const int width = image.width();
    const int height = image.height();
    // Each orientation is a mirror of x, of y, or both, after an optional
    // swap of the two axes (5 to 8).
    const bool swapped = orientation >= 5;
    const bool mirrorX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirrorY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    Image24 turned(swapped ? height : width, swapped ? width : height);
    for (int y = 0; y < turned.height(); ++y) {
        std::uint8_t* out = turned.row(y);
        for (int x = 0; x < turned.width(); ++x, out += 3) {
            // The stored pixel that shows at (x, y) once the orientation is applied.
            const int a = swapped ? y : x;
            const int b = swapped ? x : y;
            const int sx = mirrorX ? width - 1 - a : a;
            const int sy = mirrorY ? height - 1 - b : b;
            std::memcpy(out, image.row(sy) + std::ptrdiff_t(sx) * 3, 3);
        }
    }
    return turned;
}

std::vector<std::uint8_t> OrientationOnlyExif(int orientation)
{
    // clang-format off
    return {
        'E', 'x', 'i', 'f', 0, 0,
        'I', 'I', 42, 0, 8, 0, 0, 0,                 // little-endian TIFF header, IFD0 at offset 8
        1, 0,                                        // one entry:
        0x12, 0x01, 3, 0, 1, 0, 0, 0,                // Orientation, one SHORT,
        std::uint8_t(orientation), 0, 0, 0,          // its value
        0, 0, 0, 0,                                  // and no next IFD
    };
    // clang-format on
}

JpegExtras OutputExtras(PhotoInfo info, const ResizeOptions& options, int width, int height,
                        std::vector<std::string>* dropped)
{
    const auto drop = [dropped](std::string why) {
        if (dropped)
            dropped->push_back(std::move(why));
    };
    JpegExtras extras;
    // Pixels converted from CMYK are sRGB; the source's profile no longer applies.
    if (!info.cmyk && !info.iccProfile.empty()) {
        if (std::string problem = ProfileProblem(info.iccProfile); problem.empty())
            extras.iccProfile = std::move(info.iccProfile);
        else
            drop(std::move(problem));
    }
    if (!info.cmyk && info.iccProfileBroken)
        drop("the colour profile was left out: its pieces do not fit together");

    std::vector<std::uint8_t> exif;
    if (options.metadata != MetadataMode::None && info.exif)
        exif = EditedExif(info.exif, options, width, height);
    if (exif.empty() && !options.upright && info.orientation != 1)
        exif = OrientationOnlyExif(info.orientation);
    if (!exif.empty())
        extras.segments.push_back({JPEG_APP0 + 1, std::move(exif)});

    if (options.metadata == MetadataMode::None)
        return extras;
    std::vector<const JpegSegment*> xmp;
    for (const JpegSegment& segment : info.xmpAndComments)
        if (IsXmp(segment))
            xmp.push_back(&segment);
    const std::map<const JpegSegment*, bool> wellFormed = XmpVerdicts(xmp);
    bool malformedXmp = false;
    for (JpegSegment& segment : info.xmpAndComments) {
        const bool isXmpSegment = IsXmp(segment);
        if (isXmpSegment && options.metadata == MetadataMode::NoLocation && Contains(segment.data, "GPS"))
            continue;
        if (isXmpSegment && !wellFormed.at(&segment)) {
            malformedXmp = true;
            continue;
        }
        extras.segments.push_back(std::move(segment));
    }
    if (malformedXmp)
        drop("the XMP information was left out: it is not well-formed XML");
    return extras;
}

std::optional<std::vector<std::uint8_t>> KeptOriginal(const ImageSource& source, const ResizeOptions& options,
                                                      std::vector<std::string>* dropped)
{
    const JpegImageFile* kept = source.keepableJpeg();
    if (!kept)
        return std::nullopt;
    const JpegImageFile& file = *kept;
    PhotoInfo info = ReadPhotoInfo(source);
    const bool cmyk = info.cmyk;
    JpegExtras extras = OutputExtras(std::move(info), options, file.Width(), file.Height(), dropped);
    if (cmyk)
        extras.iccProfile = file.IccProfile();
    return WithInformationReplaced(file.Bytes(), extras);
}

} // namespace kestrova
