// TIFF through libtiff, which reports errors by return values and a handler
// per file (no longjmp). Strips of 8- or 16-bit RGB, grey or CMYK samples, and
// of palette or grey ones of 1 to 8 bits, are read row by row; anything else
// (tiles, planes, YCbCr, other depths) goes through libtiff's RGBA reader, a
// tile or strip at a time.
// What libtiff reports while decoding the pixels is the file's damage.
#include "engine/formats/imageformats.h"

#include "engine/formats/cmyk.h"
#include "engine/formats/jpegfile.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kestrova::formats {

namespace {

// The name libtiff is given for the file in memory.
constexpr const char* kTiffName = "photo";

struct TiffInput {
    FileBytes bytes;
    toff_t position;
    char message[256]; // the first error
    // What libtiff says once the pixels are being decoded (before, it is
    // about the tags, such as ones it does not know).
    DecoderComplaints complaints;
};

// libtiff's message without the name it puts in front: the program's messages name the file already.
void FormatTiffMessage(char* out, std::size_t size, const char* format, va_list arguments)
{
    std::vsnprintf(out, size, format, arguments);
    const std::size_t prefix = std::strlen(kTiffName) + 2;
    if (std::strncmp(out, kTiffName, prefix - 2) == 0 && std::strncmp(out + prefix - 2, ": ", 2) == 0)
        std::memmove(out, out + prefix, std::strlen(out + prefix) + 1);
    // "ZLib error: " with zlib's message left empty.
    std::size_t length = std::strlen(out);
    while (length > 0 && (out[length - 1] == ' ' || out[length - 1] == ':'))
        out[--length] = 0;
}

tsize_t TiffRead(thandle_t handle, tdata_t out, tsize_t length)
{
    auto* input = static_cast<TiffInput*>(handle);
    if (length < 0)
        return 0;
    const std::size_t got = input->bytes.read(input->position, out, std::size_t(length));
    input->position += got;
    return tsize_t(got);
}

tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }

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
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

int TiffClose(thandle_t) { return 0; }

int TiffFailed(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto* input = static_cast<TiffInput*>(user);
    char text[256];
    FormatTiffMessage(text, sizeof text, format, arguments);
    // The first error says what went wrong; the rest follow from it.
    if (input->message[0] == 0)
        std::memcpy(input->message, text, sizeof text);
    input->complaints.note(text);
    return 1;
}

int TiffWarned(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    char text[256];
    FormatTiffMessage(text, sizeof text, format, arguments);
    static_cast<TiffInput*>(user)->complaints.note(text);
    return 1;
}

// One libtiff handle on the file, at its first picture.
class TiffReader {
public:
    TiffReader(const FileBytes& bytes, const std::string& path) : path_(path)
    {
        input_ = {bytes, 0, {}, {}};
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
        TIFFOpenOptionsFree(options);
        if (!tiff_)
            fail();
    }
    ~TiffReader()
    {
        if (tiff_)
            TIFFClose(tiff_);
    }
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    TIFF* get() const { return tiff_; }
    // From now on libtiff's errors and warnings are about the pixels.
    void startDecoding() { input_.complaints.decoding = true; }
    // What libtiff reported about the pixels so far.
    // Damage the program found itself, counted with libtiff's.
    void complain(const char* text) { input_.complaints.note(text); }
    void reportComplaints(DecodeWarnings* warnings) const { input_.complaints.reportTo(warnings); }
    [[noreturn]] void fail() const
    {
        const char* complaint = input_.message[0] ? input_.message : input_.complaints.first;
        throw complaint[0] ? ReadError(path_, ImageFormat::Tiff, complaint)
                           : ReadError(path_, ImageFormat::Tiff, Problem{ProblemKind::FileDamaged, {}, {}});
    }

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

// The most samples a pixel may have: colours, alpha and a few more channels
// (a file may claim 65535, and a row of such pixels takes gigabytes).
constexpr int kMaxSamplesPerPixel = 64;

// How a picture's samples are laid out, when they can be read row by row.
struct RowLayout {
    int samples = 0; // per pixel
    int bits = 8;    // per sample: 8 or 16, or 1, 2 or 4 for one sample a pixel
    int colours = 3; // 1 grey, 3 RGB, 4 CMYK
    bool whiteIsZero = false;
    int alpha = 0; // 0 none, else EXTRASAMPLE_ASSOCALPHA or _UNASSALPHA
    // For a palette picture, its colours, blue-green-red; empty otherwise.
    std::vector<std::uint8_t> palette;
};

// The palette of a palette picture of `bits` a sample, blue-green-red, its
// 16-bit entries rounded to 8 bits (or kept, for the files that store 8-bit
// ones, as libtiff's own reader allows); empty when it has none.
std::vector<std::uint8_t> PaletteOf(TIFF* file, int bits)
{
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(file, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return {};
    const std::size_t entries = std::size_t(1) << bits;
    bool eightBit = true;
    for (std::size_t i = 0; i < entries && eightBit; ++i)
        eightBit = red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const auto to8 = [eightBit](std::uint16_t value) {
        return static_cast<std::uint8_t>(eightBit ? value : (value * 255u + 32767u) / 65535u);
    };
    std::vector<std::uint8_t> palette;
    for (std::size_t i = 0; i < entries; ++i)
        palette.insert(palette.end(), {to8(blue[i]), to8(green[i]), to8(red[i])});
    return palette;
}

bool RowsReadable(const TiffReader& tiff, RowLayout* layout)
{
    TIFF* file = tiff.get();
    if (TIFFIsTiled(file) || tiff.field<std::uint16_t>(TIFFTAG_PLANARCONFIG) != PLANARCONFIG_CONTIG)
        return false;
    const auto bits = tiff.field<std::uint16_t>(TIFFTAG_BITSPERSAMPLE);
    const auto format = tiff.field<std::uint16_t>(TIFFTAG_SAMPLEFORMAT);
    if ((bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT)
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
    case PHOTOMETRIC_PALETTE:
        if (bits == 16 || layout->samples != 1)
            return false;
        layout->colours = 1;
        layout->palette = PaletteOf(file, bits);
        if (layout->palette.empty())
            return false;
        break;
    case PHOTOMETRIC_SEPARATED:
        if (tiff.field<std::uint16_t>(TIFFTAG_INKSET) != INKSET_CMYK)
            return false;
        layout->colours = 4;
        break;
    default:
        return false;
    }
    if (layout->samples < layout->colours || (bits < 8 && layout->samples != 1))
        return false;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (layout->colours != 4 && layout->samples > layout->colours &&
        TIFFGetField(file, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 &&
        (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA))
        layout->alpha = extra[0];
    return true;
}

// 16-bit samples to 8 bits, rounded.
inline unsigned To8(unsigned sample16) { return (sample16 * 255u + 32767u) / 65535u; }

class TiffRows final : public SourceRows {
public:
    TiffRows(const FileBytes& bytes, const std::string& path, const RowLayout& layout,
             const std::vector<std::uint8_t>& cmykProfile, DecodeWarnings* warnings)
        : tiff_(bytes, path), layout_(layout), warnings_(warnings)
    {
        width_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH));
        height_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGELENGTH));
        raw_.resize(std::size_t(TIFFScanlineSize64(tiff_.get())));
        if (raw_.size() < (std::size_t(width_) * layout.samples * layout.bits + 7) / 8)
            tiff_.fail();
        samples_.resize(std::size_t(width_) * layout.samples);
        for (auto& buffer : rows_)
            buffer.resize(std::size_t(width_) * 3);
        if (layout.colours == 4)
            cmyk_ = std::make_unique<CmykToBgr>(cmykProfile, false);
        tiff_.startDecoding();
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::uint8_t* row(int y) override
    {
        while (rowsRead_ <= y) {
            std::uint8_t* out = rows_[rowsRead_ & 1].data();
            if (greyFrom_ < 0 && TIFFReadScanline(tiff_.get(), raw_.data(), std::uint32_t(rowsRead_), 0) < 0) {
                // Nothing of the picture could be read: there is nothing to show.
                if (rowsRead_ == 0)
                    tiff_.fail();
                // The rest shows grey, as a JPEG cut short does; libtiff is
                // not asked again for what it could not read.
                greyFrom_ = rowsRead_;
            }
            tiff_.reportComplaints(warnings_);
            if (greyFrom_ < 0)
                convert(out);
            else if (rowsRead_ < greyFrom_ + 2) // both buffers, once
                std::memset(out, 128, rows_[0].size());
            ++rowsRead_;
        }
        return rows_[y & 1].data();
    }

    bool sameAsPrevious(int y) override { return greyFrom_ >= 0 && y - 1 >= greyFrom_; }

private:
    // Samples of fewer than 8 bits (one a pixel) as a byte each, to `samples_`.
    void unpack()
    {
        const int bits = layout_.bits;
        const unsigned mask = (1u << bits) - 1u;
        const int perByte = 8 / bits;
        for (int x = 0; x < width_; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            samples_[std::size_t(x)] = static_cast<std::uint8_t>((raw_[std::size_t(x / perByte)] >> shift) & mask);
        }
    }

    void convert(std::uint8_t* out)
    {
        const std::size_t count = samples_.size();
        if (layout_.bits == 16) {
            const auto* wide = reinterpret_cast<const std::uint16_t*>(raw_.data());
            for (std::size_t i = 0; i < count; ++i)
                samples_[i] = static_cast<std::uint8_t>(To8(wide[i]));
        } else if (layout_.bits < 8) {
            unpack();
        } else {
            std::memcpy(samples_.data(), raw_.data(), count);
        }
        const int step = layout_.samples;
        const std::uint8_t* in = samples_.data();
        if (!layout_.palette.empty()) {
            for (int x = 0; x < width_; ++x, out += 3)
                std::memcpy(out, &layout_.palette[std::size_t(in[x]) * 3], 3);
            return;
        }
        if (layout_.colours == 4) {
            if (step == 4) {
                cmyk_->convert(in, width_, out);
            } else {
                std::vector<std::uint8_t> packed(std::size_t(width_) * 4);
                for (int x = 0; x < width_; ++x)
                    std::memcpy(&packed[std::size_t(x) * 4], in + std::size_t(x) * step, 4);
                cmyk_->convert(packed.data(), width_, out);
            }
            return;
        }
        // Grey of fewer than 8 bits spans the same black to white.
        const unsigned greyScale = layout_.bits < 8 ? 255u / ((1u << layout_.bits) - 1u) : 1u;
        for (int x = 0; x < width_; ++x, in += step, out += 3) {
            unsigned red, green, blue;
            if (layout_.colours == 1) {
                const unsigned grey = in[0] * greyScale;
                red = green = blue = layout_.whiteIsZero ? 255u - grey : grey;
            } else {
                red = in[0];
                green = in[1];
                blue = in[2];
            }
            if (layout_.alpha) {
                const unsigned alpha = in[layout_.colours];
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
    DecodeWarnings* warnings_;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    int greyFrom_ = -1; // the first row that could not be read
    std::vector<std::uint8_t> raw_;
    std::vector<std::uint8_t> samples_;
    std::vector<std::uint8_t> rows_[2];
    std::unique_ptr<CmykToBgr> cmyk_;
};

// How many bytes of pixels one byte of data may give at most in `compression`:
// data that could not hold a tile or strip is not decoded (libtiff would take
// the memory and time of its pixels whatever the file holds).
std::uint64_t MostExpansion(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS: // 2 bytes repeat one 128 times
        return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: // deflate's own limit
        return 1032;
    case COMPRESSION_LZW: // a 12-bit code stands for at most 4096 bytes
        return 2731;
    default: // JPEG, LZMA, ZSTD and the rest: a generous bound
        return 1 << 16;
    }
}

// libtiff's pixels, multiplied by alpha already, over white, as blue-green-red.
void RgbaOverWhite(const std::uint32_t* in, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) {
        const unsigned alpha = TIFFGetA(in[x]);
        out[0] = static_cast<std::uint8_t>(std::min(255u, TIFFGetB(in[x]) + 255u - alpha));
        out[1] = static_cast<std::uint8_t>(std::min(255u, TIFFGetG(in[x]) + 255u - alpha));
        out[2] = static_cast<std::uint8_t>(std::min(255u, TIFFGetR(in[x]) + 255u - alpha));
    }
}

// The pictures that are not read row by row (tiles, planes, YCbCr, other
// depths), through libtiff's RGBA reader one tile or strip at a time: the
// memory is one band of a tile's (or strip's) height. A tile that cannot be
// read, or whose data could not hold its pixels, shows grey, and is damage.
class TiffChunkRows final : public SourceRows {
public:
    TiffChunkRows(const FileBytes& bytes, const std::string& path, int orientation, DecodeWarnings* warnings)
        : tiff_(bytes, path), fileSize_(bytes.size), warnings_(warnings)
    {
        TIFF* file = tiff_.get();
        width_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH));
        height_ = int(tiff_.field<std::uint32_t>(TIFFTAG_IMAGELENGTH));
        tiled_ = TIFFIsTiled(file);
        chunkWidth_ = tiled_ ? int(tiff_.field<std::uint32_t>(TIFFTAG_TILEWIDTH)) : width_;
        const auto chunkHeight = tiff_.field<std::uint32_t>(tiled_ ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP);
        chunkHeight_ = int(std::min<std::uint32_t>(chunkHeight, std::uint32_t(height_)));
        if (chunkWidth_ < 1 || chunkHeight_ < 1)
            tiff_.fail();
        chunkWidth_ = std::min(chunkWidth_, width_);
        const std::uint64_t bandBytes = std::uint64_t(width_) * std::uint64_t(chunkHeight_) * 3 +
                                        std::uint64_t(chunkWidth_) * std::uint64_t(chunkHeight_) * 4;
        if (bandBytes > MaxJpegFileBytes())
            throw ReadError(path, ImageFormat::Tiff,
                            Problem{tiled_ ? ProblemKind::TilesPastMemory : ProblemKind::StripsPastMemory,
                                    {std::to_string(chunkWidth_), std::to_string(chunkHeight_)},
                                    {PastMemoryLimitProblem(bandBytes)}});
        planes_ = tiff_.field<std::uint16_t>(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE
                      ? tiff_.field<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL)
                      : 1;
        expansion_ = MostExpansion(tiff_.field<std::uint16_t>(TIFFTAG_COMPRESSION));
        char message[1024] = "";
        if (!TIFFRGBAImageOK(file, message) || !TIFFRGBAImageBegin(&image_, file, 0, message))
            throw message[0] ? ReadError(path, ImageFormat::Tiff, message)
                             : ReadError(path, ImageFormat::Tiff, Problem{ProblemKind::FileDamaged, {}, {}});
        begun_ = true;
        // In the file's own order: the orientation is the pipeline's to apply.
        image_.req_orientation = std::uint16_t(orientation);
        image_.stoponerr = 1;
        tiff_.startDecoding();
    }
    ~TiffChunkRows() override
    {
        if (begun_)
            TIFFRGBAImageEnd(&image_);
    }
    TiffChunkRows(const TiffChunkRows&) = delete;
    TiffChunkRows& operator=(const TiffChunkRows&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::uint8_t* row(int y) override
    {
        // The row before the band, asked again after the band's first.
        if (y < bandTop_)
            return previousLast_.data();
        const int top = y / chunkHeight_ * chunkHeight_;
        if (top != bandTop_)
            readBand(top);
        if (bandGrey_)
            return greyRow();
        return band_.data() + std::size_t(y - top) * std::size_t(width_) * 3;
    }

    bool sameAsPrevious(int y) override { return bandGrey_ && y > greyFrom_; }

private:
    const std::uint8_t* greyRow()
    {
        if (grey_.empty())
            grey_.assign(std::size_t(width_) * 3, 128);
        return grey_.data();
    }

    // Whether the data of every plane of the tile or strip at (left, top) is
    // in the file and could hold its pixels; says which one when not.
    bool dataCouldHold(int left, int top)
    {
        TIFF* file = tiff_.get();
        for (int plane = 0; plane < planes_; ++plane) {
            const std::uint32_t chunk =
                tiled_ ? TIFFComputeTile(file, std::uint32_t(left), std::uint32_t(top), 0, std::uint16_t(plane))
                       : TIFFComputeStrip(file, std::uint32_t(top), std::uint16_t(plane));
            const std::uint64_t bytes = TIFFGetStrileByteCount(file, chunk);
            const std::uint64_t needed =
                std::uint64_t(tiled_ ? TIFFTileSize64(file)
                                     : TIFFVStripSize64(file, std::uint32_t(std::min(chunkHeight_, height_ - top))));
            if (bytes < (needed + expansion_ - 1) / expansion_) {
                char text[256];
                std::snprintf(text, sizeof text, "%s %u has %llu bytes, too few for its %d x %d pixels",
                              tiled_ ? "tile" : "strip", chunk, static_cast<unsigned long long>(bytes), chunkWidth_,
                              chunkHeight_);
                tiff_.complain(text);
                return false;
            }
            const std::uint64_t offset = TIFFGetStrileOffset(file, chunk);
            if (offset > fileSize_ || bytes > fileSize_ - offset) {
                // Cut short by the file: libtiff reads what there is (not a
                // pixel is decoded into the empty buffer) and says so in its
                // own words, before the band's memory is taken.
                std::uint8_t none = 0;
                if (tiled_)
                    TIFFReadEncodedTile(file, chunk, &none, 0);
                else
                    TIFFReadEncodedStrip(file, chunk, &none, 0);
                return false;
            }
        }
        return true;
    }

    void readBand(int top)
    {
        if (bandTop_ >= 0) {
            const int last = std::min(chunkHeight_, height_ - bandTop_) - 1;
            const std::uint8_t* row =
                bandGrey_ ? greyRow() : band_.data() + std::size_t(last) * std::size_t(width_) * 3;
            previousLast_.assign(row, row + std::size_t(width_) * 3);
        }
        const bool greyBefore = bandGrey_ && bandTop_ + chunkHeight_ == top;
        const int rows = std::min(chunkHeight_, height_ - top);
        bool anyRead = false;
        for (int left = 0; left < width_; left += chunkWidth_) {
            const int columns = std::min(chunkWidth_, width_ - left);
            bool read = false;
            if (dataCouldHold(left, top)) {
                if (band_.empty()) {
                    band_.resize(std::size_t(width_) * std::size_t(chunkHeight_) * 3);
                    raster_.resize(std::size_t(chunkWidth_) * std::size_t(chunkHeight_));
                }
                image_.col_offset = left;
                image_.row_offset = top;
                read = TIFFRGBAImageGet(&image_, raster_.data(), std::uint32_t(columns), std::uint32_t(rows)) != 0;
            }
            if (read && !anyRead && left > 0) // the grey tiles before this one
                fillGrey(0, left, rows);
            if (read) {
                for (int y = 0; y < rows; ++y)
                    RgbaOverWhite(raster_.data() + std::size_t(y) * std::size_t(columns), columns,
                                  band_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(left)) * 3);
            } else if (anyRead) {
                fillGrey(left, columns, rows);
            }
            anyRead = anyRead || read;
        }
        tiff_.reportComplaints(warnings_);
        // Nothing of the picture's top could be read: there is nothing to show.
        if (top == 0 && !anyRead)
            tiff_.fail();
        bandTop_ = top;
        bandGrey_ = !anyRead;
        if (bandGrey_ && !greyBefore)
            greyFrom_ = top;
    }

    void fillGrey(int left, int columns, int rows)
    {
        for (int y = 0; y < rows; ++y)
            std::memset(band_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(left)) * 3, 128,
                        std::size_t(columns) * 3);
    }

    TiffReader tiff_;
    std::uint64_t fileSize_;
    DecodeWarnings* warnings_;
    TIFFRGBAImage image_{};
    bool begun_ = false;
    bool tiled_ = false;
    int width_ = 0;
    int height_ = 0;
    int chunkWidth_ = 0;  // of a tile, or the picture's width for strips
    int chunkHeight_ = 0; // of a tile or strip, at most the picture's height
    int planes_ = 1;
    std::uint64_t expansion_ = 1;
    int bandTop_ = -1;
    bool bandGrey_ = false;
    int greyFrom_ = 0;                  // the first row of the grey bands up to this one
    std::vector<std::uint8_t> band_;    // blue-green-red rows of the band
    std::vector<std::uint32_t> raster_; // one tile or strip from libtiff
    std::vector<std::uint8_t> grey_;
    std::vector<std::uint8_t> previousLast_; // the last row of the band before
};

// Refuses a picture whose pixels claim more samples than kMaxSamplesPerPixel.
void CheckSamplesPerPixel(const TiffReader& tiff, const std::string& path)
{
    const int samples = tiff.field<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL);
    if (samples > kMaxSamplesPerPixel)
        throw ReadError(path, ImageFormat::Tiff,
                        "its pixels have " + std::to_string(samples) + " samples each, and at most " +
                            std::to_string(kMaxSamplesPerPixel) + " can be read");
}

class TiffSource final : public ImageSource {
public:
    TiffSource(const FileBytes& bytes, const std::string& path) : ImageSource(ImageFormat::Tiff, path), bytes_(bytes)
    {
        const TiffReader tiff(bytes, path);
        const auto width = tiff.field<std::uint32_t>(TIFFTAG_IMAGEWIDTH);
        const auto height = tiff.field<std::uint32_t>(TIFFTAG_IMAGELENGTH);
        CheckSamplesPerPixel(tiff, path);
        streamed_ = RowsReadable(tiff, &layout_);
        CheckPictureSize(path, format_, width, height, 0);
        width_ = int(width);
        height_ = int(height);
        orientation_ = tiff.field<std::uint16_t>(TIFFTAG_ORIENTATION);
        if (orientation_ < 1 || orientation_ > 8)
            orientation_ = 1;
        std::uint32_t length = 0;
        void* profile = nullptr;
        if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &length, &profile) && profile)
            iccProfile_.assign(static_cast<std::uint8_t*>(profile), static_cast<std::uint8_t*>(profile) + length);
        cmyk_ = tiff.field<std::uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_SEPARATED;
    }

    std::unique_ptr<SourceRows> rows(const RowsRequest& /*request*/) override
    {
        warnings_ = {};
        if (streamed_)
            return std::make_unique<TiffRows>(bytes_, path_, layout_, iccProfile_, &warnings_);
        return std::make_unique<TiffChunkRows>(bytes_, path_, orientation_, &warnings_);
    }

private:
    FileBytes bytes_;
    bool streamed_ = false;
    RowLayout layout_;
};

} // namespace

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
