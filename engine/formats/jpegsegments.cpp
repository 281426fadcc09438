#include "engine/formats/jpegsegments.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace kestrova {

namespace {

constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::uint8_t kApp14 = 0xEE;
constexpr std::uint8_t kApp15 = 0xEF;
constexpr std::uint8_t kCom = 0xFE;

// The most bytes a segment holds after its length field.
constexpr std::size_t kMaxSegmentData = 65533;
// An ICC piece's header: "ICC_PROFILE\0", its number and the count.
constexpr char kIccName[] = "ICC_PROFILE";
constexpr std::size_t kIccHeader = sizeof kIccName + 2;

// Markers that stand alone, without a length: the restart markers and TEM.
bool StandsAlone(std::uint8_t marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01; }

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* text, std::size_t length)
{
    return size >= length && std::memcmp(data, text, length) == 0;
}

class SegmentWriter {
public:
    explicit SegmentWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // False when `size` bytes do not fit in one segment.
    bool write(std::uint8_t marker, const std::uint8_t* data, std::size_t size)
    {
        if (size > kMaxSegmentData)
            return false;
        const std::size_t length = size + 2;
        out_.insert(out_.end(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
        out_.insert(out_.end(), data, data + size);
        return true;
    }

    // The profile split over APP2 segments the standard way, as libjpeg's
    // jpeg_write_icc_profile does.
    bool writeIcc(const std::vector<std::uint8_t>& profile)
    {
        const std::size_t piece = kMaxSegmentData - kIccHeader;
        const std::size_t count = (profile.size() + piece - 1) / piece;
        if (count > 255)
            return false;
        std::vector<std::uint8_t> data;
        for (std::size_t i = 0; i < count; ++i) {
            data.assign(kIccName, kIccName + sizeof kIccName);
            data.push_back(std::uint8_t(i + 1));
            data.push_back(std::uint8_t(count));
            const auto from = profile.begin() + std::ptrdiff_t(i * piece);
            data.insert(data.end(), from, from + std::ptrdiff_t(std::min(piece, profile.size() - i * piece)));
            write(kApp2, data.data(), data.size());
        }
        return true;
    }

private:
    std::vector<std::uint8_t>& out_;
};

} // namespace

std::optional<std::vector<std::uint8_t>> WithInformationReplaced(const std::vector<std::uint8_t>& jpeg,
                                                                 const JpegExtras& extras)
{
    const std::size_t size = jpeg.size();
    if (size < 2 || jpeg[0] != 0xFF || jpeg[1] != kSoi)
        return std::nullopt;
    std::vector<std::uint8_t> out{0xFF, kSoi};
    out.reserve(size);
    SegmentWriter writer(out);
    bool extrasWritten = false;
    const auto writeExtras = [&] {
        extrasWritten = true;
        for (const JpegSegment& segment : extras.segments)
            if (!writer.write(std::uint8_t(segment.marker), segment.data.data(), segment.data.size()))
                return false;
        return extras.iccProfile.empty() || writer.writeIcc(extras.iccProfile);
    };

    bool inScan = false;
    std::size_t at = 2;
    while (at < size) {
        if (inScan) {
            // Entropy-coded data runs to the next marker but for the stuffed
            // 0xFF 0x00 and the restart markers; it is copied as it is.
            std::size_t end = at;
            while (end + 1 < size && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0x00 && jpeg[end + 1] != 0xFF &&
                                       !StandsAlone(jpeg[end + 1])))
                ++end;
            if (end + 1 >= size) { // cut short: all of it is the scan's
                out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
                break;
            }
            out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.begin() + std::ptrdiff_t(end));
            at = end;
        }
        if (jpeg[at] != 0xFF)
            return std::nullopt;
        while (at < size && jpeg[at] == 0xFF) // fill bytes
            ++at;
        if (at >= size)
            break;
        const std::uint8_t marker = jpeg[at++];
        if (marker == kEoi) {
            out.insert(out.end(), {0xFF, kEoi});
            break;
        }
        if (marker == kSoi)
            return std::nullopt;
        if (StandsAlone(marker)) {
            out.insert(out.end(), {0xFF, marker});
            continue;
        }
        if (at + 2 > size)
            return std::nullopt;
        const std::size_t length = std::size_t(jpeg[at]) << 8 | jpeg[at + 1];
        if (length < 2 || at + length > size)
            return std::nullopt;
        const std::uint8_t* data = jpeg.data() + at + 2;
        const std::size_t dataSize = length - 2;
        at += length;

        const bool jfif = marker == kApp0 && StartsWith(data, dataSize, "JFIF", 5);
        const bool adobe = marker == kApp14 && StartsWith(data, dataSize, "Adobe", 5);
        if (((marker >= kApp0 && marker <= kApp15) || marker == kCom) && !jfif && !adobe) {
            // A segment that breaks off a scan's data ends that scan early; without
            // it, what follows would be read as more of the scan. Only one followed
            // by another segment's marker can go.
            if (inScan && !(at + 1 < size && jpeg[at] == 0xFF && jpeg[at + 1] != 0x00 && jpeg[at + 1] != 0xFF &&
                            !StandsAlone(jpeg[at + 1])))
                return std::nullopt;
            continue;
        }
        if (!extrasWritten && !jfif && !writeExtras())
            return std::nullopt;
        writer.write(marker, data, dataSize);
        if (!extrasWritten && !writeExtras())
            return std::nullopt;
        inScan = inScan || marker == kSos;
    }
    if (!extrasWritten && !writeExtras())
        return std::nullopt;
    return out;
}

bool StartsWith(const std::vector<std::uint8_t>& data, std::string_view prefix)
{
    return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

bool IsExif(const JpegSegment& segment)
{
    return segment.marker == JPEG_APP0 + 1 && StartsWith(segment.data, kExifHeader);
}

bool IsXmp(const JpegSegment& segment)
{
    return segment.marker == JPEG_APP0 + 1 &&
           (StartsWith(segment.data, kXmpHeader) || StartsWith(segment.data, kExtendedXmpHeader));
}

} // namespace kestrova
