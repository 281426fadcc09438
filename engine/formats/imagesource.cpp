#include "engine/formats/imagesource.h"

#include "engine/base/errors.h"
#include "engine/formats/imageformats.h"
#include "engine/formats/jpegfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

bool At(const std::uint8_t* bytes, std::size_t size, std::size_t offset, const char* text)
{
    const std::size_t length = std::strlen(text);
    return size >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
}

// ISO base media files that libheif reads: the brands of HEIC, HEIF and AVIF.
bool IsHeif(const std::uint8_t* bytes, std::size_t size)
{
    if (!At(bytes, size, 4, "ftyp") || size < 12)
        return false;
    for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"})
        if (At(bytes, size, 8, brand))
            return true;
    return false;
}

} // namespace

ImageFormat FormatOf(const std::uint8_t* bytes, std::size_t size)
{
    if (At(bytes, size, 0, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (At(bytes, size, 0, "RIFF") && At(bytes, size, 8, "WEBP"))
        return ImageFormat::WebP;
    if (size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0) ||
                      (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43))))
        return ImageFormat::Tiff;
    if (IsHeif(bytes, size))
        return ImageFormat::Heif;
    return ImageFormat::Jpeg;
}

const char* FormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::WebP:
        return "WebP";
    case ImageFormat::Tiff:
        return "TIFF";
    case ImageFormat::Heif:
        return "HEIF";
    case ImageFormat::Jpeg:
        break;
    }
    return "JPEG";
}

std::size_t FileBytes::read(std::uint64_t offset, void* out, std::size_t count) const noexcept
{
    // Nothing to read (an empty chunk may come with no buffer at all).
    if (offset >= size || count == 0)
        return 0;
    count = std::size_t(std::min<std::uint64_t>(count, size - offset));
    if (data) {
        std::memcpy(out, data + offset, count);
        return count;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor, static_cast<std::uint8_t*>(out) + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? 0 : done;
        done += std::size_t(got);
    }
    return done;
}

const std::uint8_t* FileBytes::whole(std::vector<std::uint8_t>& storage) const
{
    if (data)
        return data;
    storage.resize(std::size_t(size));
    if (read(0, storage.data(), storage.size()) != storage.size())
        throw Error("Cannot read the file: " + std::generic_category().message(errno ? errno : EIO));
    return storage.data();
}

bool ReadsAsItDecodes(ImageFormat format) { return format == ImageFormat::Png || format == ImageFormat::Tiff; }

std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const std::vector<std::uint8_t>& bytes,
                                             const std::string& path)
{
    return OpenImageSource(format, FileBytes{bytes.data(), -1, bytes.size()}, path);
}

std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const FileBytes& bytes, const std::string& path)
{
    switch (format) {
    case ImageFormat::Png:
        return formats::OpenPng(bytes, path);
    case ImageFormat::WebP:
        return formats::OpenWebP(bytes, path);
    case ImageFormat::Tiff:
        return formats::OpenTiff(bytes, path);
    case ImageFormat::Heif:
        return formats::OpenHeif(bytes, path);
    case ImageFormat::Jpeg:
        break;
    }
    throw Error("JPEG files are read by the JPEG codec");
}

ImageDimensions ReadImageDimensions(ImageFormat format, const std::vector<std::uint8_t>& start, int descriptor,
                                    std::uint64_t size, const std::string& path)
{
    switch (format) {
    case ImageFormat::Png:
        return formats::PngDimensions(start, path);
    case ImageFormat::WebP:
        return formats::WebPDimensions(start, path);
    case ImageFormat::Tiff:
        return formats::TiffDimensions(descriptor, size, path);
    case ImageFormat::Heif:
        return formats::HeifDimensions(descriptor, size, path);
    case ImageFormat::Jpeg:
        break;
    }
    throw Error("JPEG files are read by the JPEG codec");
}

const std::vector<std::string>& ReadableExtensions()
{
    static const std::vector<std::string> extensions{"jpg", "jpeg", "jpe",  "jfif", "png", "webp",
                                                     "tif", "tiff", "heic", "heif", "hif", "avif"};
    return extensions;
}

namespace {

bool EndsWithExtension(const std::string& name, const std::string& extension)
{
    return name.size() > extension.size() + 1 && name[name.size() - extension.size() - 1] == '.' &&
           ::strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

} // namespace

bool HasReadableExtension(const std::string& name)
{
    for (const std::string& extension : ReadableExtensions())
        if (EndsWithExtension(name, extension))
            return true;
    return false;
}

bool HasOtherFormatExtension(const std::string& name) { return HasReadableExtension(name) && !HasJpegExtension(name); }

bool HasJpegExtension(const std::string& name)
{
    for (const char* extension : {"jpg", "jpeg", "jpe", "jfif"})
        if (EndsWithExtension(name, extension))
            return true;
    return false;
}

namespace formats {

Error ReadError(const std::string& path, ImageFormat format, const std::string& detail)
{
    return Error("Cannot read \"" + path + "\" as a " + FormatName(format) + " image: " + detail);
}

void CheckPictureSize(const std::string& path, ImageFormat format, long long width, long long height, int bytesPerPixel)
{
    if (width < 1 || height < 1)
        throw ReadError(path, format, "it has no pixels");
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw ReadError(path, format,
                        "it is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, and a side of at most " + std::to_string(kMaxJpegSide) + " can be read");
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel);
    if (bytes > MaxJpegFileBytes())
        throw ReadError(path, format,
                        "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels " +
                            PastMemoryLimit(bytes));
}

void BgraOverWhite(const std::uint8_t* bgra, int width, std::uint8_t* bgr)
{
    for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        bgr[0] = OverWhite(bgra[0], bgra[3]);
        bgr[1] = OverWhite(bgra[1], bgra[3]);
        bgr[2] = OverWhite(bgra[2], bgra[3]);
    }
}

} // namespace formats

} // namespace kestrova
