/*
 * Routes work on a photo to the codec of its format through one table, whose entries hold a
 * signature test, name extensions, two traits, an opener and a header reader. Callers normally get
 * an ImageFormat from FormatOf or FormatNamed and pass it back to OpenImageSource or
 * ReadFormatHeader, which look up the entry and call its function. The table's order matters,
 * because its last entry accepts any bytes and also stands in for a format that is not listed.
 * FileBytes gives decoders the same reads over memory or a descriptor, and the helpers at the end
 * build their errors and flatten alpha.
 */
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

// The size test comes first, so memcmp never reads past a short buffer. The length comes from
// strlen, so `text` cannot hold a zero byte; IsTiff, whose signatures have one, compares its bytes
// singly.
bool At(const std::uint8_t* bytes, std::size_t size, std::size_t offset, const char* text)
{
    const std::size_t length = std::strlen(text);
    return size >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
}

bool IsPng(const std::uint8_t* bytes, std::size_t size) { return At(bytes, size, 0, "\x89PNG\r\n\x1a\n"); }

bool IsWebP(const std::uint8_t* bytes, std::size_t size)
{
    // Bytes 4 to 7 hold the RIFF chunk's length, which varies from file to file, so they are
    // passed over.
    return At(bytes, size, 0, "RIFF") && At(bytes, size, 8, "WEBP");
}

// Classic and big TIFF, in either byte order.
bool IsTiff(const std::uint8_t* bytes, std::size_t size)
{
    return size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0) ||
                         (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43)));
}

// ISO base media files that libheif reads: the brands of HEIC, HEIF and AVIF.
bool IsHeif(const std::uint8_t* bytes, std::size_t size)
{
    if (!At(bytes, size, 4, "ftyp") || size < 12)
        return false;
    // Only the major brand at offset 8 counts: a file that names one of these only among its
    // compatible brands falls through to the JPEG entry.
    for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"})
        if (At(bytes, size, 8, brand))
            return true;
    return false;
}

// What every other file is read as.
bool AnyFile(const std::uint8_t*, std::size_t) { return true; }

using HeaderReader = PhotoHeader (*)(const std::vector<std::uint8_t>& start, int descriptor, std::uint64_t size,
                                     const std::string& path);

// Sets the size alone; the other fields keep PhotoHeader's defaults.
PhotoHeader Sized(formats::ImageDimensions dimensions)
{
    PhotoHeader header;
    header.width = dimensions.width;
    header.height = dimensions.height;
    return header;
}

// The header of a format whose size its first bytes tell.
template <formats::ImageDimensions (*dimensions)(const std::vector<std::uint8_t>&, const std::string&)>
PhotoHeader FromStart(const std::vector<std::uint8_t>& start, int, std::uint64_t, const std::string& path)
{
    return Sized(dimensions(start, path));
}

// The header of a format whose size is read from the open file.
template <formats::ImageDimensions (*dimensions)(int, std::uint64_t, const std::string&)>
PhotoHeader FromFile(const std::vector<std::uint8_t>&, int descriptor, std::uint64_t size, const std::string& path)
{
    return Sized(dimensions(descriptor, size, path));
}

// Ignores `start` and reads from the descriptor's current position, so whoever fetched the first
// bytes must have left the file standing at its start.
PhotoHeader JpegHeader(const std::vector<std::uint8_t>&, int descriptor, std::uint64_t, const std::string&)
{
    return formats::JpegHeaderAt(descriptor);
}

// Each format the program reads, in the order its signature is looked for:
// JPEG last, as what every other file is read as.
struct FormatEntry {
    ImageFormat format;
    const char* name; // in messages ("PNG")
    bool (*startsLike)(const std::uint8_t* bytes, std::size_t size);
    std::vector<std::string> extensions; // lower case, without the dot
    bool readsAsItDecodes;               // rows decoded as the file is read, else the file whole
    bool resultMayReplace;               // its JPEG result may take its name
    std::unique_ptr<ImageSource> (*open)(const FileBytes& bytes, const std::string& path);
    HeaderReader header;
};

// clang-format off
const std::vector<FormatEntry>& Formats()
{
    // Built on the first call and kept until the program ends, so references to entries and their
    // names stay valid. A new format goes before JPEG, whose AnyFile would otherwise claim its
    // files first.
    static const std::vector<FormatEntry> formats{
        {ImageFormat::Png, "PNG", IsPng, {"png"}, true, false, formats::OpenPng, FromStart<formats::PngDimensions>},
        {ImageFormat::WebP, "WebP", IsWebP, {"webp"}, false, false, formats::OpenWebP,
         FromStart<formats::WebPDimensions>},
        {ImageFormat::Tiff, "TIFF", IsTiff, {"tif", "tiff"}, true, false, formats::OpenTiff,
         FromFile<formats::TiffDimensions>},
        {ImageFormat::Heif, "HEIF", IsHeif, {"heic", "heif", "hif", "avif"}, false, false, formats::OpenHeif,
         FromFile<formats::HeifDimensions>},
        {ImageFormat::Jpeg, "JPEG", AnyFile, {"jpg", "jpeg", "jpe", "jfif"}, false, true, formats::OpenJpeg,
         JpegHeader},
    };
    return formats;
}
// clang-format on

const FormatEntry& EntryOf(ImageFormat format)
{
    for (const FormatEntry& entry : Formats())
        if (entry.format == format)
            return entry;
    return Formats().back();
}

// Needs at least one character before the dot: "a.png" matches "png" (5 > 4, dot at index 1),
// while ".png" does not (4 > 4 fails).
bool EndsWithExtension(const std::string& name, const std::string& extension)
{
    return name.size() > extension.size() + 1 && name[name.size() - extension.size() - 1] == '.' &&
           ::strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

} // namespace

ImageFormat FormatOf(const std::uint8_t* bytes, std::size_t size)
{
    for (const FormatEntry& entry : Formats())
        if (entry.startsLike(bytes, size))
            return entry.format;
    return ImageFormat::Jpeg;
}

const char* FormatName(ImageFormat format) { return EntryOf(format).name; }

std::size_t FileBytes::read(std::uint64_t offset, void* out, std::size_t count) const noexcept
{
    // Nothing to read (an empty chunk may come with no buffer at all).
    if (offset >= size || count == 0)
        return 0;
    // Cannot wrap, as `offset` is below `size` here: with size 100 and offset 90, a count of 20
    // becomes 10. The minimum is taken in 64 bits before narrowing to size_t.
    count = std::size_t(std::min<std::uint64_t>(count, size - offset));
    if (data) {
        std::memcpy(out, data + offset, count);
        return count;
    }
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the descriptor's position alone and may return less than asked, hence the
        // loop, which resumes after the `done` bytes already copied.
        const ssize_t got =
            ::pread(descriptor, static_cast<std::uint8_t*>(out) + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An error discards the partial count and gives 0; a file that ends before `size` gives
        // what was copied so far.
        if (got <= 0)
            return got < 0 ? 0 : done;
        done += std::size_t(got);
    }
    return done;
}

// Without `data` the result points into `storage`, which must then outlive it and not be resized.
// Anything short of `size` bytes throws, so a caller never gets a partly filled buffer.
const std::uint8_t* FileBytes::whole(std::vector<std::uint8_t>& storage) const
{
    if (data)
        return data;
    storage.resize(std::size_t(size));
    if (read(0, storage.data(), storage.size()) != storage.size())
        throw Error(
            Problem{ProblemKind::CannotReadTheFile, {std::generic_category().message(errno ? errno : EIO)}, {}});
    return storage.data();
}

bool ReadsAsItDecodes(ImageFormat format) { return EntryOf(format).readsAsItDecodes; }

bool ResultMayReplace(ImageFormat format) { return EntryOf(format).resultMayReplace; }

std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const std::vector<std::uint8_t>& bytes,
                                             const std::string& path)
{
    // Leaves `takeable` null, so the reader may not empty the caller's vector.
    return OpenImageSource(format, FileBytes{bytes.data(), -1, bytes.size()}, path);
}

std::unique_ptr<ImageSource> OpenImageSource(ImageFormat format, const FileBytes& bytes, const std::string& path)
{
    return EntryOf(format).open(bytes, path);
}

PhotoHeader ReadFormatHeader(ImageFormat format, const std::vector<std::uint8_t>& start, int descriptor,
                             std::uint64_t size, const std::string& path)
{
    return EntryOf(format).header(start, descriptor, size, path);
}

// Goes by the name alone, so the answer can differ from what FormatOf finds in the file's bytes.
std::optional<ImageFormat> FormatNamed(const std::string& name)
{
    for (const FormatEntry& entry : Formats())
        for (const std::string& extension : entry.extensions)
            if (EndsWithExtension(name, extension))
                return entry.format;
    return std::nullopt;
}

namespace formats {

// The detail goes in as the third text, after path and format name; the overload below nests it as
// a Problem instead, leaving two texts.
Error ReadError(const std::string& path, ImageFormat format, const std::string& detail)
{
    return Error(Problem{ProblemKind::CannotReadAs, {path, FormatName(format), detail}, {}});
}

Error ReadError(const std::string& path, ImageFormat format, Problem detail)
{
    return Error(Problem{ProblemKind::CannotReadAs, {path, FormatName(format)}, {std::move(detail)}});
}

// The alpha byte is dropped after weighting the three colours: value 100 at alpha 128 gives (12800
// + 32385 + 127) / 255 = 177, alpha 0 gives 255 and alpha 255 keeps the value. `bgr` needs 3 *
// width bytes.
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
