#include "photoinfo.h"

#include <libexif/exif-data.h>

#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <jpeglib.h>

namespace kestrova {

namespace {

constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kExtendedXmpHeader{"http://ns.adobe.com/xmp/extension/\0", 35};
// The longest data a marker segment can hold after its length field.
constexpr std::size_t kMaxSegmentData = 65533;

bool StartsWith(const std::vector<std::uint8_t>& data, std::string_view prefix)
{
    return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

bool Contains(const std::vector<std::uint8_t>& data, std::string_view text)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return bytes.find(text) != std::string_view::npos;
}

const JpegSegment* FirstExif(const JpegImageFile& file)
{
    for (const JpegSegment& segment : file.Segments())
        if (segment.marker == JPEG_APP0 + 1 && StartsWith(segment.data, kExifHeader))
            return &segment;
    return nullptr;
}

struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifHandle = std::unique_ptr<ExifData, ExifDataUnref>;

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

// The source's EXIF edited for the output, or empty when it cannot be read or
// would not fit in a segment.
std::vector<std::uint8_t> EditedExif(const JpegSegment& segment, const ResizeOptions& options, int width, int height)
{
    const ExifHandle exif = LoadExif(segment);
    if (!exif)
        return {};
    // The thumbnail shows the picture before the resize; it goes, with its IFD.
    std::free(exif->data); // libexif's default allocator is malloc's
    exif->data = nullptr;
    exif->size = 0;
    RemoveAllEntries(exif->ifd[EXIF_IFD_1]);
    if (options.metadata == MetadataMode::NoLocation)
        RemoveAllEntries(exif->ifd[EXIF_IFD_GPS]);
    if (options.upright)
        if (ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
            exif_content_remove_entry(exif->ifd[EXIF_IFD_0], entry);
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

} // namespace

PhotoInfo ReadPhotoInfo(const JpegImageFile& file)
{
    PhotoInfo info;
    if (const JpegSegment* segment = FirstExif(file))
        if (const ExifHandle exif = LoadExif(*segment))
            info.orientation = OrientationIn(exif.get());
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

JpegExtras OutputExtras(const JpegImageFile& source, const PhotoInfo& info, const ResizeOptions& options, int width,
                        int height)
{
    JpegExtras extras;
    // Pixels converted from CMYK are sRGB; the source's profile no longer applies.
    if (!source.Cmyk())
        extras.iccProfile = source.IccProfile();

    std::vector<std::uint8_t> exif;
    if (options.metadata != MetadataMode::None)
        if (const JpegSegment* segment = FirstExif(source))
            exif = EditedExif(*segment, options, width, height);
    if (exif.empty() && !options.upright && info.orientation != 1)
        exif = OrientationOnlyExif(info.orientation);
    if (!exif.empty())
        extras.segments.push_back({JPEG_APP0 + 1, std::move(exif)});

    if (options.metadata == MetadataMode::None)
        return extras;
    for (const JpegSegment& segment : source.Segments()) {
        const bool xmp = segment.marker == JPEG_APP0 + 1 &&
                         (StartsWith(segment.data, kXmpHeader) || StartsWith(segment.data, kExtendedXmpHeader));
        if (xmp && options.metadata == MetadataMode::NoLocation && Contains(segment.data, "GPS"))
            continue;
        if (xmp || segment.marker == JPEG_COM)
            extras.segments.push_back(segment);
    }
    return extras;
}

} // namespace kestrova
