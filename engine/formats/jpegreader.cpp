#include "engine/formats/jpegreader.h"

#include "engine/files/filewrite.h"
#include "engine/formats/imageformats.h"
#include "engine/formats/imagesource.h"

#include <cerrno>
#include <unistd.h>

namespace kestrova {

std::vector<std::uint8_t> ReadJpegFile(const std::string& path, FileIdentity* identity)
{
    // The start-of-image marker: anything else is refused by the codec from its
    // first two bytes.
    return ReadWholeFile(path, MaxJpegFileBytes(), "\xFF\xD8", identity);
}

PhotoFile ReadPhotoFile(const std::string& path, FileIdentity* identity)
{
    // One open: its first bytes tell the format, then it is kept open for the
    // formats read as they decode, or read whole from it.
    PhotoFile photo;
    OpenedFile opened = OpenRegularFile(path, MaxJpegFileBytes());
    if (identity)
        *identity = opened.identity;
    photo.modified = opened.modified;
    std::uint8_t start[kFormatSignatureBytes];
    ssize_t got;
    do
        got = ::pread(opened.descriptor.get(), start, sizeof start, 0);
    while (got < 0 && errno == EINTR);
    photo.format = FormatOf(start, got > 0 ? std::size_t(got) : 0);
    if (ReadsAsItDecodes(photo.format)) {
        photo.opened = std::move(opened);
        return photo;
    }
    // Of a file that starts like no JPEG only the first block is read, as
    // ReadJpegFile does: the codec refuses it from its first bytes.
    photo.bytes = ReadOpenedFile(opened, path, MaxJpegFileBytes(),
                                 photo.format == ImageFormat::Jpeg ? std::string_view("\xFF\xD8") : std::string_view());
    return photo;
}

PhotoHeader ReadPhotoHeader(const std::string& path, FileIdentity* identity)
{
    const OpenedFile file = OpenRegularFile(path);
    if (identity)
        *identity = file.identity;
    if (file.size == 0)
        return {};
    const int descriptor = file.descriptor.get();
    // The first bytes, read in place: the JPEG reader starts from the file's start.
    std::vector<std::uint8_t> start(64);
    ssize_t got;
    do
        got = ::pread(descriptor, start.data(), start.size(), 0);
    while (got < 0 && errno == EINTR);
    start.resize(got > 0 ? std::size_t(got) : 0);
    PhotoHeader header = ReadFormatHeader(FormatOf(start.data(), start.size()), start, descriptor, file.size, path);
    header.bytes = file.size;
    return header;
}

} // namespace kestrova
