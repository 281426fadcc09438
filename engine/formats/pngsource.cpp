// PNG through libpng. libpng reports errors by longjmp: each call into it is
// made from a small function that holds nothing but plain C data, whose
// setjmp turns the error into a return value; the message is kept in a plain
// buffer and thrown as an Error only once libpng's frames are gone.
#include "engine/formats/imageformats.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kestrova::formats {

namespace {

// A file on disk is read through a block: libpng asks for a few bytes at a
// time (a chunk's length, its type, its CRC), and a pread for each would make
// a file of many small chunks cost seconds.
constexpr std::size_t kReadBlockBytes = 64 * 1024;

struct PngInput {
    FileBytes bytes;
    std::uint64_t position;
    char message[256];
    std::uint8_t* block;          // kReadBlockBytes, owned by the reader
    std::uint64_t blockStart;     // where the block's bytes come from in the file
    std::size_t blockSize;        // how many it holds
    DecoderComplaints complaints; // libpng's warnings
};

// Copies up to `count` bytes from `offset` to `out` and says how many: fewer
// at the end of the file, 0 on a read error.
std::size_t ReadBytes(PngInput& input, std::uint64_t offset, std::uint8_t* out, std::size_t count) noexcept
{
    if (input.bytes.data || count >= kReadBlockBytes)
        return input.bytes.read(offset, out, count);
    if (offset < input.blockStart || offset + count > input.blockStart + input.blockSize) {
        input.blockStart = offset;
        input.blockSize = input.bytes.read(offset, input.block, kReadBlockBytes);
    }
    // The block covers the start asked for now, and the whole of it unless the file ends.
    const std::size_t skip = std::size_t(offset - input.blockStart);
    const std::size_t got = std::min(count, input.blockSize - skip);
    std::memcpy(out, input.block + skip, got);
    return got;
}

void PngFailed(png_structp png, png_const_charp message)
{
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->message, sizeof input->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarned(png_structp png, png_const_charp message)
{
    static_cast<PngInput*>(png_get_error_ptr(png))->complaints.note(message);
}

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (ReadBytes(*input, input->position, out, length) != length)
        png_error(png, "the file ends too early");
    input->position += length;
}

bool PngReadInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Asks for 8-bit blue-green-red rows, with alpha where the file has any.
bool PngSetUp(png_structp png, png_infop info, int* passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);   // palette to RGB, grey to 8 bits, transparency to alpha
    png_set_scale_16(png); // 16 bits to 8, rounded
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool PngReadRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

bool PngReadImage(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// libpng's two structures for one decode, owned.
struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngHandles() = default;
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;
    ~PngHandles() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng's limits on what it keeps of the chunks it reads (its own defaults,
// which a build may change): chunks kept, and the bytes of one (the colour
// profile inflated, for one).
constexpr png_uint_32 kMaxKeptChunks = 1000;
constexpr png_alloc_size_t kMaxChunkBytes = 8'000'000;

// One libpng decode of the file, from its signature on.
class PngReader {
public:
    PngReader(const FileBytes& bytes, const std::string& path) : path_(path)
    {
        input_ = {bytes, 0, {}, block_.data(), 0, 0, {}};
        handles_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input_, PngFailed, PngWarned);
        png_ = handles_.png;
        if (png_)
            info_ = handles_.info = png_create_info_struct(png_);
        if (!png_ || !info_)
            throw std::bad_alloc();
        png_set_read_fn(png_, &input_, PngRead);
        // The program's own limit is checked below; libpng's must not be lower.
        png_set_user_limits(png_, 0x7fffffff, 0x7fffffff);
        // Text, EXIF (read apart, in one piece) and suggested palettes are not
        // used: libpng passes over them instead of inflating text chunks or
        // reading eXIf a byte at a time. The chunks it still keeps, and the
        // profile it inflates, are held to libpng's usual limits whatever
        // its build says.
        static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0eXIf\0sPLT";
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
        png_set_chunk_cache_max(png_, kMaxKeptChunks);
        png_set_chunk_malloc_max(png_, kMaxChunkBytes);
        check(PngReadInfo(png_, info_));
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    // From now on libpng's warnings are about the pixels.
    void startDecoding() { input_.complaints.decoding = true; }
    // libpng's warnings about the pixels so far.
    void reportWarnings(DecodeWarnings* warnings) const { input_.complaints.reportTo(warnings); }
    void check(bool done) const
    {
        if (!done)
            throw ReadError(path_, ImageFormat::Png, input_.message);
    }

private:
    std::string path_;
    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(kReadBlockBytes);
    PngInput input_;
    // Destroyed even when the constructor throws, as a member.
    PngHandles handles_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// What a walk over the file's chunks finds.
struct PngChunks {
    std::vector<std::uint8_t> exif; // the first eXIf chunk's data (before or after the pixels)
    std::uint64_t pixelBytes = 0;   // the IDAT chunks' data, compressed
};

// The chunks' lengths are trusted only as far as the file goes.
PngChunks WalkChunks(const FileBytes& bytes)
{
    std::vector<std::uint8_t> block(kReadBlockBytes);
    PngInput input{bytes, 0, {}, block.data(), 0, 0, {}};
    PngChunks chunks;
    std::uint64_t at = 8;
    std::uint8_t header[8];
    while (at <= bytes.size && bytes.size - at >= 12 && ReadBytes(input, at, header, 8) == 8) {
        const std::uint64_t length =
            std::uint64_t(header[0]) << 24 | std::uint64_t(header[1]) << 16 | std::uint64_t(header[2]) << 8 | header[3];
        // A chunk the file cuts short counts with what it holds: libpng then
        // reports the cut itself, in its own words.
        if (std::memcmp(header + 4, "IDAT", 4) == 0)
            chunks.pixelBytes += std::min(length, bytes.size - at - 8);
        if (length > bytes.size - at - 12 || std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(header + 4, "eXIf", 4) == 0 && chunks.exif.empty()) {
            std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
            if (ReadBytes(input, at + 8, data.data(), data.size()) == data.size())
                chunks.exif = std::move(data);
        }
        at += 12 + length;
    }
    return chunks;
}

// Deflate gives at most 1032 bytes for one compressed byte (a 258-byte match
// in two bits): a file whose pixel data could not inflate to the picture it
// declares is cut short or damaged, and libpng would fail on it once its data
// ran out. Refused before anything is allocated.
void CheckPixelData(const PngReader& reader, std::uint64_t pixelBytes, const std::string& path)
{
    constexpr std::uint64_t kMostInflatedPerByte = 1032;
    const std::uint64_t width = png_get_image_width(reader.png(), reader.info());
    const std::uint64_t height = png_get_image_height(reader.png(), reader.info());
    const std::uint64_t bitsPerPixel =
        std::uint64_t(png_get_bit_depth(reader.png(), reader.info())) * png_get_channels(reader.png(), reader.info());
    // The rows without their filter bytes: less than any interlacing needs.
    const std::uint64_t needed = height * ((width * bitsPerPixel + 7) / 8);
    if (pixelBytes * kMostInflatedPerByte < needed)
        throw ReadError(path, ImageFormat::Png,
                        "its " + std::to_string(pixelBytes) + " bytes of compressed pixels cannot hold " +
                            std::to_string(width) + " x " + std::to_string(height) +
                            " pixels (deflate makes at most 1032 bytes of one): the file is cut short or damaged");
}

class PngRows final : public SourceRows {
public:
    PngRows(const FileBytes& bytes, const std::string& path, DecodeWarnings* warnings)
        : reader_(bytes, path), warnings_(warnings)
    {
        int passes = 1;
        reader_.check(PngSetUp(reader_.png(), reader_.info(), &passes));
        reader_.startDecoding();
        width_ = int(png_get_image_width(reader_.png(), reader_.info()));
        height_ = int(png_get_image_height(reader_.png(), reader_.info()));
        channels_ = png_get_channels(reader_.png(), reader_.info());
        const std::size_t rowBytes = png_get_rowbytes(reader_.png(), reader_.info());
        rowBytes_ = rowBytes;
        if (passes > 1) {
            // An interlaced file gives its rows only after its last pass: it is
            // decoded whole (CheckPictureSize allowed for it).
            whole_.resize(rowBytes * std::size_t(height_));
            std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
            for (int y = 0; y < height_; ++y)
                rows[std::size_t(y)] = whole_.data() + rowBytes * std::size_t(y);
            reader_.check(PngReadImage(reader_.png(), rows.data()));
            reader_.reportWarnings(warnings_);
        } else {
            raw_.resize(rowBytes);
        }
        for (auto& buffer : rows_)
            buffer.resize(std::size_t(width_) * 3);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::uint8_t* row(int y) override
    {
        while (rowsRead_ <= y) {
            const std::uint8_t* raw;
            if (whole_.empty()) {
                reader_.check(PngReadRow(reader_.png(), raw_.data()));
                reader_.reportWarnings(warnings_);
                raw = raw_.data();
            } else {
                raw = whole_.data() + rowBytes_ * std::size_t(rowsRead_);
            }
            std::uint8_t* out = rows_[rowsRead_ & 1].data();
            if (channels_ == 4)
                BgraOverWhite(raw, width_, out);
            else
                std::memcpy(out, raw, std::size_t(width_) * 3);
            ++rowsRead_;
        }
        return rows_[y & 1].data();
    }

private:
    PngReader reader_;
    DecodeWarnings* warnings_;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 3;
    int rowsRead_ = 0;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> raw_;
    std::vector<std::uint8_t> whole_;
    std::vector<std::uint8_t> rows_[2];
};

class PngSource final : public ImageSource {
public:
    PngSource(const FileBytes& bytes, const std::string& path) : ImageSource(ImageFormat::Png, path), bytes_(bytes)
    {
        const PngReader reader(bytes, path);
        width_ = int(std::min<png_uint_32>(png_get_image_width(reader.png(), reader.info()), 0x7fffffff));
        height_ = int(std::min<png_uint_32>(png_get_image_height(reader.png(), reader.info()), 0x7fffffff));
        const bool interlaced = png_get_interlace_type(reader.png(), reader.info()) != PNG_INTERLACE_NONE;
        CheckPictureSize(path, format_, width_, height_, interlaced ? 4 : 0);
        PngChunks chunks = WalkChunks(bytes);
        CheckPixelData(reader, chunks.pixelBytes, path);
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 length = 0;
        if (png_get_iCCP(reader.png(), reader.info(), &name, &compression, &profile, &length) && profile)
            iccProfile_.assign(profile, profile + length);
        exif_ = std::move(chunks.exif);
        orientation_ = 0; // the EXIF's, when there is one
    }

    std::unique_ptr<SourceRows> rows(const RowsRequest& /*request*/) override
    {
        warnings_ = {};
        return std::make_unique<PngRows>(bytes_, path_, &warnings_);
    }

private:
    FileBytes bytes_;
};

} // namespace

std::unique_ptr<ImageSource> OpenPng(const FileBytes& bytes, const std::string& path)
{
    return std::make_unique<PngSource>(bytes, path);
}

ImageDimensions PngDimensions(const std::vector<std::uint8_t>& start, const std::string& path)
{
    // The signature, then the IHDR chunk's length and type, then the size.
    if (start.size() < 24 || std::memcmp(&start[12], "IHDR", 4) != 0)
        throw ReadError(path, ImageFormat::Png, Problem{ProblemKind::NoHeader, {}, {}});
    const auto number = [&](std::size_t at) {
        return std::uint32_t(start[at]) << 24 | std::uint32_t(start[at + 1]) << 16 | std::uint32_t(start[at + 2]) << 8 |
               start[at + 3];
    };
    const std::uint32_t width = number(16);
    const std::uint32_t height = number(20);
    CheckPictureSize(path, ImageFormat::Png, width, height, 0);
    return {int(width), int(height)};
}

} // namespace kestrova::formats
