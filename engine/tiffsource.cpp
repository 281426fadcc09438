// TIFF through libtiff, which reports errors by return values and a handler
// per file (no longjmp). Strips of 8- or 16-bit RGB, grey or CMYK samples are
// read row by row; anything else (tiles, planes, palettes, YCbCr, other depths)
// goes through libtiff's RGBA reader, whole.
#include "imageformats.h"

#include "cmyk.h"
#include "jpegfile.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kestrova::formats {

namespace {

// The name libtiff is given for the file in memory.
constexpr const char* kTiffName = "photo";

// One object serves both as the handle of the I/O callbacks and as the user data of the error
// handlers. libtiff keeps its address, so it must stay in place for as long as the handle is open.
// An empty message means that no error has been reported yet.
struct TiffInput {
    FileBytes bytes;
    toff_t position;
    char message[256];
};

tsize_t TiffRead(thandle_t handle, tdata_t out, tsize_t length)
{
    auto* input = static_cast<TiffInput*>(handle);
    // A negative length cast to std::size_t would ask for an enormous read.
    if (length < 0)
        return 0;
    const std::size_t got = input->bytes.read(input->position, out, std::size_t(length));
    input->position += got;
    return tsize_t(got);
}

tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }

// SEEK_SET leaves the base at 0. toff_t is unsigned, so a backward seek arrives wrapped round and
// the addition wraps it back: position 100 with an offset of -20 gives 80.
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* input = static_cast<TiffInput*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = input->position;
    else if (whence == SEEK_END)
        base = input->bytes.size;
    input->position = base + offset;
    return input->position;
}

toff_t TiffSize(thandle_t handle) { return static_cast<TiffInput*>(handle)->bytes.size; }
// Returning 0 tells libtiff that no mapping is to be had, so all its input comes through TiffRead.
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

// Nothing to release: the TiffInput is a member of the TiffReader that opened the handle.
int TiffClose(thandle_t) { return 0; }

int TiffFailed(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto* input = static_cast<TiffInput*>(user);
    // The first error says what went wrong; the rest follow from it.
    if (input->message[0] == 0) {
        std::vsnprintf(input->message, sizeof input->message, format, arguments);
        // libtiff puts the name it was given in front: the message names the file already.
        const std::size_t prefix = std::strlen(kTiffName) + 2;
        // With "photo" the prefix is 7 characters, so "photo: Cannot read" becomes "Cannot read".
        // The two ranges overlap, hence memmove, and the extra byte carries the terminator along.
        if (std::strncmp(input->message, kTiffName, prefix - 2) == 0 &&
            std::strncmp(input->message + prefix - 2, ": ", 2) == 0)
            std::memmove(input->message, input->message + prefix, std::strlen(input->message + prefix) + 1);
    }
    // A non-zero result marks the error as handled, so libtiff does not pass it on to its global
    // handler.
    return 1;
}

// Warnings are dropped; the non-zero result keeps them from libtiff's global handler too.
int TiffWarned(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// One libtiff handle on the file, at its first picture.
class TiffReader {
public:
    TiffReader(const FileBytes& bytes, const std::string& path) : path_(path)
    {
        // Filled in before the open, since libtiff already reads the header and may report errors
        // while opening.
        input_ = {bytes, 0, {}};
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            throw std::bad_alloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, TiffFailed, &input_);
        TIFFOpenOptionsSetWarningHandlerExtR(options, TiffWarned, &input_);
        // libtiff's own allocation limit, for a file that claims huge tables.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaxJpegFileBytes()));
        // "m": no memory mapping, the reader is memory already.
        tiff_ = TIFFClientOpenExt(kTiffName, "rm", &input_, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                                  TiffUnmap, options);
        // libtiff has taken what it needs from the options by now. Freeing them before the check
        // below keeps them from leaking when fail() throws.
        TIFFOpenOptionsFree(options);
        if (!tiff_)
            fail();
    }
    ~TiffReader()
    {
        if (tiff_)
            TIFFClose(tiff_);
    }
    // A copy would close the same handle twice, and libtiff would still point at the first
    // object's input_.
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    TIFF* get() const { return tiff_; }
    [[noreturn]] void fail() const
    {
        throw ReadError(path_, ImageFormat::Tiff, input_.message[0] ? input_.message : "the file is damaged");
    }

    // T must be exactly the type libtiff stores for the tag (16 bits for BITSPERSAMPLE, 32 for
    // IMAGEWIDTH), because the pointer passes through a variadic call that checks nothing. A tag
    // that is absent and has no default leaves the value zero.
    template <class T> T field(ttag_t tag) const
    {
        T value{};
        TIFFGetFieldDefaulted(tiff_, tag, &value);
        return value;
    }

private:
    std::string path_;
    TiffInput input_;
    TIFF* tiff_ = nullptr;
};

// How a picture's samples are laid out, when they can be read row by row.
struct RowLayout {
    // May exceed `colours`: the rest are extra samples, of which only the first can count, as
    // alpha.
    int samples = 0; // per pixel
    int bits = 8;    // per sample, 8 or 16
    int colours = 3; // 1 grey, 3 RGB, 4 CMYK
    bool whiteIsZero = false;
    int alpha = 0; // 0 none, else EXTRASAMPLE_ASSOCALPHA or _UNASSALPHA
};

// Decides between the two ways of reading. False sends the picture to the RGBA reader, and the
// layout may then be half filled, so it means something only after true.
bool RowsReadable(const TiffReader& tiff, RowLayout* layout)
{
    TIFF* file = tiff.get();
    if (TIFFIsTiled(file) || tiff.field<std::uint16_t>(TIFFTAG_PLANARCONFIG) != PLANARCONFIG_CONTIG)
        return false;
    const auto bits = tiff.field<std::uint16_t>(TIFFTAG_BITSPERSAMPLE);
    const auto format = tiff.field<std::uint16_t>(TIFFTAG_SAMPLEFORMAT);
    if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT)
        return false;
    layout->bits = bits;
    layout->samples = tiff.field<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
    switch (tiff.field<std::uint16_t>(TIFFTAG_PHOTOMETRIC)) {
    case PHOTOMETRIC_RGB:
        layout->colours = 3;
        break;
    case PHOTOMETRIC_MINISBLACK:
        layout->colours = 1;
        break;
    case PHOTOMETRIC_MINISWHITE:
        layout->colours = 1;
        layout->whiteIsZero = true;
        break;
    case PHOTOMETRIC_SEPARATED:
        if (tiff.field<std::uint16_t>(TIFFTAG_INKSET) != INKSET_CMYK)
            return false;
        layout->colours = 4;
        break;
    default:
        return false;
    }
    // convert() reads `colours` samples from each pixel; with fewer it would run into the next
    // pixel or past the row.
    if (layout->samples < layout->colours)
        return false;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // Only the first extra sample is looked at, since convert() takes alpha from the one right
    // after the colours: in[3] for RGB, in[1] for grey. CMYK gets no alpha, and other extras are
    // stepped over. The array belongs to libtiff and is not freed here.
    if (layout->colours != 4 && layout->samples > layout->colours &&
        TIFFGetField(file, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 &&
        (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA))
        layout->alpha = extra[0];
    return true;
}

// 16-bit samples to 8 bits, rounded.
inline unsigned To8(unsigned sample16) { return (sample16 * 255u + 32767u) / 65535u; }

// Decodes on demand through a libtiff handle of its own, so each object starts again at the first
// row. Only the last two converted rows are held.
class TiffRows final : public SourceRows {
public:
    TiffRows(const FileBytes& bytes, const std::string& path, const RowLayout& layout,
             const std::vector<std::uint8_t>& cmykProfile)
        : tiff_(bytes, path), layout_(layout)
    {
        width_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH));
        height_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGELENGTH));
        raw_.resize(std::size_t(TIFFScanlineSize64(tiff_.get())));
        // convert() reads this many bytes from raw_, whatever scanline size libtiff works out. RGB
        // at 16 bits and 100 pixels wide needs 600. A size of 0, libtiff's answer on failure, ends
        // here as well.
        if (raw_.size() < std::size_t(width_) * layout.samples * (layout.bits / 8))
            tiff_.fail();
        samples_.resize(std::size_t(width_) * layout.samples);
        for (auto& buffer : rows_)
            buffer.resize(std::size_t(width_) * 3);
        if (layout.colours == 4)
            cmyk_ = std::make_unique<CmykToBgr>(cmykProfile, false);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    // Rows should be asked for from the top down, going back by one at most. Once row 5 is read,
    // the buffers hold rows 4 and 5, and asking for row 3 would return row 5. A returned pointer
    // keeps its contents until the row two further on is read.
    const std::uint8_t* row(int y) override
    {
        while (rowsRead_ <= y) {
            // Rows the caller skips are read and converted as well, because compressed data can
            // only be decoded in sequence.
            if (TIFFReadScanline(tiff_.get(), raw_.data(), std::uint32_t(rowsRead_), 0) < 0)
                tiff_.fail();
            convert(rows_[rowsRead_ & 1].data());
            ++rowsRead_;
        }
        return rows_[y & 1].data();
    }

private:
    // Turns the scanline in raw_ into 8-bit samples in samples_, then into blue, green, red bytes
    // at `out`, laid over white where there is alpha.
    void convert(std::uint8_t* out)
    {
        const std::size_t count = samples_.size();
        if (layout_.bits == 16) {
            // libtiff has already put 16-bit samples into the machine's byte order, so they can be
            // read as they stand. To8 then maps 32767 to 127 and 32768 to 128.
            const auto* wide = reinterpret_cast<const std::uint16_t*>(raw_.data());
            for (std::size_t i = 0; i < count; ++i)
                samples_[i] = static_cast<std::uint8_t>(To8(wide[i]));
        } else {
            std::memcpy(samples_.data(), raw_.data(), count);
        }
        const int step = layout_.samples;
        const std::uint8_t* in = samples_.data();
        if (layout_.colours == 4) {
            if (step == 4) {
                cmyk_->convert(in, width_, out);
            } else {
                // The converter is given four bytes a pixel, so extra samples are squeezed out
                // first. With 5 samples, pixel 2 moves from byte 10 to byte 8.
                std::vector<std::uint8_t> packed(std::size_t(width_) * 4);
                for (int x = 0; x < width_; ++x)
                    std::memcpy(&packed[std::size_t(x) * 4], in + std::size_t(x) * step, 4);
                cmyk_->convert(packed.data(), width_, out);
            }
            return;
        }
        for (int x = 0; x < width_; ++x, in += step, out += 3) {
            unsigned red, green, blue;
            if (layout_.colours == 1) {
                red = green = blue = layout_.whiteIsZero ? 255u - in[0] : in[0];
            } else {
                red = in[0];
                green = in[1];
                blue = in[2];
            }
            if (layout_.alpha) {
                const unsigned alpha = in[layout_.colours];
                // Red 100 at alpha 200 becomes 155. The limit matters for files whose colour
                // exceeds their alpha: 250 at alpha 200 would give 305.
                if (layout_.alpha == EXTRASAMPLE_ASSOCALPHA) {
                    // Already multiplied by alpha: white adds what it leaves.
                    red = std::min(255u, red + 255u - alpha);
                    green = std::min(255u, green + 255u - alpha);
                    blue = std::min(255u, blue + 255u - alpha);
                } else {
                    red = OverWhite(red, alpha);
                    green = OverWhite(green, alpha);
                    blue = OverWhite(blue, alpha);
                }
            }
            out[0] = static_cast<std::uint8_t>(blue);
            out[1] = static_cast<std::uint8_t>(green);
            out[2] = static_cast<std::uint8_t>(red);
        }
    }

    TiffReader tiff_;
    RowLayout layout_;
    int width_ = 0;
    int height_ = 0;
    // Also the number of the next row to read; it only goes up.
    int rowsRead_ = 0;
    std::vector<std::uint8_t> raw_;
    std::vector<std::uint8_t> samples_;
    std::vector<std::uint8_t> rows_[2];
    std::unique_ptr<CmykToBgr> cmyk_;
};

class TiffSource final : public ImageSource {
public:
    TiffSource(const FileBytes& bytes, const std::string& path) : ImageSource(ImageFormat::Tiff, path), bytes_(bytes)
    {
        const TiffReader tiff(bytes, path);
        const auto width = tiff.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH);
        const auto height = tiff.field<std::uint32_t>(TIFFTAG_IMAGELENGTH);
        // Settled before the size check, which has to know whether the whole picture will be held:
        // 4 bytes a pixel for the raster and 3 for the Image24 make the 7.
        streamed_ = RowsReadable(tiff, &layout_);
        // libtiff's RGBA reader holds the picture whole, 4 bytes a pixel, and
        // the picture is made of it.
        CheckPictureSize(path, format_, width, height, streamed_ ? 0 : 7);
        width_ = int(width);
        height_ = int(height);
        orientation_ = tiff.field<std::uint16_t>(TIFFTAG_ORIENTATION);
        // An orientation outside the eight defined values counts as 1, stored upright.
        if (orientation_ < 1 || orientation_ > 8)
            orientation_ = 1;
        std::uint32_t length = 0;
        void* profile = nullptr;
        // The profile's memory belongs to the libtiff handle, which closes at the end of this
        // constructor, so the bytes are copied.
        if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &length, &profile) && profile)
            iccProfile_.assign(static_cast<std::uint8_t*>(profile), static_cast<std::uint8_t*>(profile) + length);
        cmyk_ = tiff.field<std::uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_SEPARATED;
    }

    // Opens the file afresh on each call, so a picture can be read more than once.
    std::unique_ptr<SourceRows> rows() override
    {
        if (streamed_)
            return std::make_unique<TiffRows>(bytes_, path_, layout_, iccProfile_);
        const TiffReader tiff(bytes_, path_);
        std::vector<std::uint32_t> raster(std::size_t(width_) * std::size_t(height_));
        // In the file's own order: the orientation is the pipeline's to apply.
        if (!TIFFReadRGBAImageOriented(tiff.get(), std::uint32_t(width_), std::uint32_t(height_), raster.data(),
                                       orientation_, 0))
            tiff.fail();
        Image24 image(width_, height_);
        // The raster was requested in the orientation the file declares, so libtiff flips nothing
        // and raster row y is stored row y.
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* in = raster.data() + std::size_t(y) * std::size_t(width_);
            std::uint8_t* out = image.row(y);
            for (int x = 0; x < width_; ++x, out += 3) {
                const unsigned alpha = TIFFGetA(in[x]);
                // libtiff's pixels are multiplied by alpha already.
                out[0] = static_cast<std::uint8_t>(std::min(255u, TIFFGetB(in[x]) + 255u - alpha));
                // A fully transparent pixel (0 at alpha 0) turns white, 255; an opaque one keeps
                // its value.
                out[1] = static_cast<std::uint8_t>(std::min(255u, TIFFGetG(in[x]) + 255u - alpha));
                out[2] = static_cast<std::uint8_t>(std::min(255u, TIFFGetR(in[x]) + 255u - alpha));
            }
        }
        return std::make_unique<WholeImageRows>(std::move(image));
    }

private:
    FileBytes bytes_;
    bool streamed_ = false;
    RowLayout layout_;
};

} // namespace

// Reads through the descriptor, with no bytes in memory, and decodes no pixels. The size check
// comes before the narrowing to int.
ImageDimensions TiffDimensions(int descriptor, std::uint64_t size, const std::string& path)
{
    const TiffReader tiff(FileBytes{nullptr, descriptor, size}, path);
    const auto width = tiff.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH);
    const auto height = tiff.field<std::uint32_t>(TIFFTAG_IMAGELENGTH);
    CheckPictureSize(path, ImageFormat::Tiff, width, height, 0);
    return {int(width), int(height)};
}

std::unique_ptr<ImageSource> OpenTiff(const FileBytes& bytes, const std::string& path)
{
    return std::make_unique<TiffSource>(bytes, path);
}

} // namespace kestrova::formats
