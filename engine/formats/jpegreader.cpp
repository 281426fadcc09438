#include "engine/formats/jpegreader.h"

#include "engine/files/filewrite.h"
#include "engine/formats/imagesource.h"

#include <cerrno>
#include <unistd.h>

namespace kestrova {

namespace {

// A JpegByteSource over an open file descriptor (the context points at it).
std::size_t ReadDescriptor(void* context, std::uint8_t* buffer, std::size_t capacity) noexcept
{
    const int descriptor = *static_cast<const int*>(context);
    ssize_t got;
    do
        got = ::read(descriptor, buffer, capacity);
    while (got < 0 && errno == EINTR);
    return got > 0 ? std::size_t(got) : 0;
}

} // namespace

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

JpegHeader ReadJpegHeader(const std::string& path, FileIdentity* identity)
{
    const OpenedFile file = OpenRegularFile(path);
    if (identity)
        *identity = file.identity;
    if (file.size == 0)
        return {};
    int descriptor = file.descriptor.get();
    JpegHeader header = ReadJpegStreamHeader({ReadDescriptor, &descriptor});
    header.bytes = file.size;
    return header;
}

JpegHeader ReadImageHeader(const std::string& path, FileIdentity* identity)
{
    const OpenedFile file = OpenRegularFile(path);
    if (identity)
        *identity = file.identity;
    if (file.size == 0)
        return {};
    int descriptor = file.descriptor.get();
    // The first bytes, read in place: the JPEG reader starts from the file's start.
    std::vector<std::uint8_t> start(64);
    ssize_t got;
    do
        got = ::pread(descriptor, start.data(), start.size(), 0);
    while (got < 0 && errno == EINTR);
    start.resize(got > 0 ? std::size_t(got) : 0);
    const ImageFormat format = FormatOf(start.data(), start.size());
    JpegHeader header;
    if (format == ImageFormat::Jpeg) {
        header = ReadJpegStreamHeader({ReadDescriptor, &descriptor});
    } else {
        const ImageDimensions dimensions = ReadImageDimensions(format, start, descriptor, file.size, path);
        header.width = dimensions.width;
        header.height = dimensions.height;
    }
    header.bytes = file.size;
    return header;
}

} // namespace kestrova
