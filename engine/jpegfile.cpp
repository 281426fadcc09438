#include "jpegfile.h"

#include "errors.h"
#include "filewrite.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

static_assert(JPEG_LIB_VERSION == 62, "Kestrova's output is defined for libjpeg API version 62");

namespace kestrova {

namespace {

// libjpeg reports errors by calling error_exit, which must not return. Ours
// jumps back to the guarded call below, which throws once it is out of the C code.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // libjpeg's text for the first corrupt-data warning, empty while there is none.
    char firstWarning[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Nothing is printed. A stream cut short or with corrupt data decodes with the
// gap filled, as the codec does by itself; its warnings (level -1) are counted,
// so that the caller can tell a damaged file from a whole one. Trace messages
// are dropped.
void OnOutputMessage(j_common_ptr) {}
void OnEmitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (errors->pub.num_warnings++ == 0)
        errors->pub.format_message(info, errors->firstWarning);
}

void InitErrorManager(ErrorManager& errors)
{
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnErrorExit;
    errors.pub.output_message = OnOutputMessage;
    errors.pub.emit_message = OnEmitMessage;
}

// Runs `call`, which must touch only libjpeg and plain C data: a jump out of it
// skips no destructor. A codec error becomes a JpegError here. A callable that
// holds anything with a destructor or a copy of its own (a std::string captured
// by value) does not compile; what its body does is still up to the caller.
template <class Call> void Guarded(ErrorManager& errors, Call&& call)
{
    using Callable = std::decay_t<Call>;
    static_assert(std::is_trivially_copyable_v<Callable> && std::is_trivially_destructible_v<Callable>,
                  "only plain C data may live across the codec's longjmp");
    if (setjmp(errors.jump) != 0) {
        // format_message reads only the error manager of the object it is given.
        jpeg_common_struct owner{};
        owner.err = &errors.pub;
        char text[JMSG_LENGTH_MAX];
        errors.pub.format_message(&owner, text);
        throw JpegError(errors.pub.msg_code, text);
    }
    call();
}

// A compressed stream in memory that grows with malloc/realloc, owned here so
// that an aborted encode frees it.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET* buffer;
    std::size_t capacity;
};

void InitDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean GrowDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    const std::size_t grown = dest->capacity * 2;
    auto* buffer = static_cast<JOCTET*>(std::realloc(dest->buffer, grown));
    if (!buffer)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    dest->buffer = buffer;
    dest->pub.next_output_byte = buffer + dest->capacity;
    dest->pub.free_in_buffer = grown - dest->capacity;
    dest->capacity = grown;
    return TRUE;
}

void TermDestination(j_compress_ptr) {}

struct Compressor {
    Compressor() : dest{{}, nullptr, 0}
    {
        InitErrorManager(errors);
        info.err = &errors.pub;
        Guarded(errors, [this] { jpeg_create_compress(&info); });
        created = true;
    }
    ~Compressor()
    {
        if (created)
            jpeg_destroy_compress(&info);
        std::free(dest.buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct info{};
    ErrorManager errors{};
    MemoryDestination dest;
    bool created = false;
};

} // namespace

namespace {

// The most memory the decoder may give its whole-image buffers: the coefficients
// of a multi-scan (progressive) file and the frame of two-pass colour
// quantisation. A header may declare 65500 x 65500 pixels on a few bytes of data,
// which would ask for some 13 GB there; past this limit the codec stops with its
// own error (JERR_NO_BACKING_STORE) before allocating any of it. 2 GiB, or
// half the physical memory when that is less.
long DecoderMemoryLimit()
{
    constexpr long cap = 2L << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && pages / 2 < cap / pageSize)
        return pages / 2 * pageSize;
    return cap;
}

} // namespace

struct JpegRowDecoder::State {
    State()
    {
        InitErrorManager(errors);
        info.err = &errors.pub;
        Guarded(errors, [this] { jpeg_create_decompress(&info); });
        created = true;
        info.mem->max_memory_to_use = DecoderMemoryLimit();
    }
    ~State()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Opens the stream and reads its header; an empty stream fails with JERR_INPUT_EMPTY.
    void readHeader(const std::vector<std::uint8_t>& data)
    {
        Guarded(errors, [&] {
            jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
            jpeg_read_header(&info, TRUE);
        });
    }

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
};

JpegRowDecoder::JpegRowDecoder(std::unique_ptr<State> state) : state_(std::move(state))
{
    jpeg_decompress_struct& info = state_->info;
    if (info.quantize_colors) {
        const int components = info.out_color_components;
        palette_.resize(std::size_t(info.actual_number_of_colors));
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const auto red = static_cast<std::uint8_t>(info.colormap[0][i]);
            const auto green = static_cast<std::uint8_t>(info.colormap[components == 3 ? 1 : 0][i]);
            const auto blue = static_cast<std::uint8_t>(info.colormap[components == 3 ? 2 : 0][i]);
            palette_[i] = {blue, green, red};
        }
    }
    scratch_.resize(std::size_t(info.output_width) * std::size_t(info.output_components));
}

JpegRowDecoder::~JpegRowDecoder() = default;

int JpegRowDecoder::width() const { return static_cast<int>(state_->info.output_width); }
int JpegRowDecoder::height() const { return static_cast<int>(state_->info.output_height); }
bool JpegRowDecoder::indexed() const { return state_->info.quantize_colors != 0; }
int JpegRowDecoder::rowsRead() const { return static_cast<int>(state_->info.output_scanline); }
long JpegRowDecoder::warnings() const { return state_->errors.pub.num_warnings; }
std::string JpegRowDecoder::firstWarning() const
{
    return state_->errors.pub.num_warnings > 0 ? state_->errors.firstWarning : std::string();
}

void JpegRowDecoder::readRow(std::uint8_t* out)
{
    jpeg_decompress_struct* info = &state_->info;
    Guarded(state_->errors, [info, out] {
        JSAMPROW row = out;
        while (jpeg_read_scanlines(info, &row, 1) != 1) {
            // A memory source never suspends; a zero count would loop forever.
            ERREXIT(info, JERR_CANT_SUSPEND);
        }
    });
}

void JpegRowDecoder::finish()
{
    jpeg_decompress_struct* info = &state_->info;
    std::uint8_t* scratch = scratch_.data();
    Guarded(state_->errors, [info, scratch] {
        JSAMPROW row = scratch;
        while (info->output_scanline < info->output_height)
            if (jpeg_read_scanlines(info, &row, 1) != 1)
                ERREXIT(info, JERR_CANT_SUSPEND);
        jpeg_finish_decompress(info);
    });
}

std::uint64_t MaxJpegFileBytes() { return std::uint64_t(DecoderMemoryLimit()); }

void JpegImageFile::Load(const std::string& path)
{
    // The start-of-image marker: anything else is refused by the codec from its
    // first two bytes.
    LoadFromMemory(ReadWholeFile(path, MaxJpegFileBytes(), "\xFF\xD8"));
}

void JpegImageFile::LoadFromMemory(std::vector<std::uint8_t> data)
{
    data_ = std::move(data);
    width_ = height_ = 0;
    greyscale_ = progressive_ = false;
    if (data_.empty())
        return;
    JpegRowDecoder::State state;
    state.readHeader(data_);
    width_ = static_cast<int>(state.info.image_width);
    height_ = static_cast<int>(state.info.image_height);
    greyscale_ = state.info.jpeg_color_space == JCS_GRAYSCALE;
    progressive_ = jpeg_has_multiple_scans(&state.info) != 0;
}

std::unique_ptr<JpegRowDecoder> JpegImageFile::StartDecode(bool quantizeForLowColourScreen) const
{
    auto state = std::make_unique<JpegRowDecoder::State>();
    state->readHeader(data_);
    jpeg_decompress_struct* info = &state->info;
    info->scale_num = 1;
    info->scale_denom = 1;
    info->do_block_smoothing = TRUE;
    info->dct_method = JDCT_FLOAT;
    if (info->out_color_space == JCS_GRAYSCALE || quantizeForLowColourScreen) {
        info->quantize_colors = TRUE;
        info->desired_number_of_colors = 236;
    }
    if (info->out_color_space != JCS_GRAYSCALE)
        // The codec's own colour conversion to 24 bits, delivered in our byte
        // order; CMYK and YCCK files have none and fail here with JERR_CONVERSION_NOTIMPL.
        info->out_color_space = info->quantize_colors ? JCS_RGB : JCS_EXT_BGR;
    Guarded(state->errors, [info] { jpeg_start_decompress(info); });
    return std::unique_ptr<JpegRowDecoder>(new JpegRowDecoder(std::move(state)));
}

DecodedImage JpegImageFile::Decode(bool quantizeForLowColourScreen) const
{
    const auto decoder = StartDecode(quantizeForLowColourScreen);
    DecodedImage result;
    if (decoder->indexed()) {
        PaletteImage image(decoder->width(), decoder->height());
        image.palette = decoder->palette();
        for (int y = 0; y < image.height; ++y)
            decoder->readRow(image.row(y));
        result = std::move(image);
    } else {
        Image24 image(decoder->width(), decoder->height());
        for (int y = 0; y < image.height(); ++y)
            decoder->readRow(image.row(y));
        result = std::move(image);
    }
    decoder->finish();
    return result;
}

std::vector<std::uint8_t> JpegImageFile::EncodeToMemory(const Image24& image, int quality)
{
    Compressor compressor;
    compressor.dest.capacity = 65536;
    compressor.dest.buffer = static_cast<JOCTET*>(std::malloc(compressor.dest.capacity));
    if (!compressor.dest.buffer)
        throw std::bad_alloc();
    compressor.dest.pub.init_destination = InitDestination;
    compressor.dest.pub.empty_output_buffer = GrowDestination;
    compressor.dest.pub.term_destination = TermDestination;

    std::vector<JSAMPLE> rgb(std::size_t(image.width()) * 3);
    jpeg_compress_struct* info = &compressor.info;
    info->dest = &compressor.dest.pub;
    info->image_width = static_cast<JDIMENSION>(image.width());
    info->image_height = static_cast<JDIMENSION>(image.height());
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    Guarded(compressor.errors, [info, quality] {
        jpeg_set_defaults(info);
        info->dct_method = JDCT_FLOAT;
        jpeg_set_quality(info, quality, TRUE);
        jpeg_start_compress(info, TRUE);
    });

    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* bgr = image.row(y);
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
        JSAMPROW row = rgb.data();
        Guarded(compressor.errors, [info, row]() mutable { jpeg_write_scanlines(info, &row, 1); });
    }
    Guarded(compressor.errors, [info] { jpeg_finish_compress(info); });

    const std::size_t size = compressor.dest.capacity - compressor.dest.pub.free_in_buffer;
    return std::vector<std::uint8_t>(compressor.dest.buffer, compressor.dest.buffer + size);
}

void JpegImageFile::Encode(const Image24& image, int quality, const std::string& path)
{
    ReplaceFileContents(path, EncodeToMemory(image, quality));
}

} // namespace kestrova
