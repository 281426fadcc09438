#include "engine/formats/jpegfile.h"

#include "engine/base/errors.h"
#include "engine/formats/cmyk.h"
#include "engine/formats/picturelimits.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <limits>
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
    // Set by a decode of a single scan: the entropy decoder then notes where it
    // met the end-of-image marker (the real one, or the source's fake one when
    // the data ran out) in the middle of the scan.
    bool watchForDataEnd;
    // The iMCU row being decoded when that happened, or -1. Every later iMCU row
    // is the codec's fill: all coefficients zero, a uniform mid-grey.
    long dataEndedInRow;
    // Set when the progress monitor stops a file with too many scans.
    bool tooManyScans;
};

[[noreturn]] void OnErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

Error TooManyScans() { return Error(Problem{ProblemKind::TooManyScans, {std::to_string(kMaxJpegScans)}, {}}); }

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
    if (errors->watchForDataEnd && errors->dataEndedInRow < 0 && errors->pub.msg_code == JWRN_HIT_MARKER) {
        // The Huffman decoder warns once when it runs into a marker and
        // decodes nothing more of the scan. After the end-of-image marker no
        // restart marker can set it going again.
        const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->unread_marker == JPEG_EOI)
            errors->dataEndedInRow = long(decompress->input_iMCU_row);
    }
}

// libjpeg-turbo's guard for untrusted files (djpeg -maxscans): each scan of a
// progressive file walks the whole picture again, and a scan can be a dozen
// bytes with no data. Called between iMCU rows while the scans are read.
void OnProgress(j_common_ptr info)
{
    if (!info->is_decompressor || reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->tooManyScans = true;
    std::longjmp(errors->jump, 1);
}

void InitErrorManager(ErrorManager& errors)
{
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnErrorExit;
    errors.pub.output_message = OnOutputMessage;
    errors.pub.emit_message = OnEmitMessage;
    errors.watchForDataEnd = false;
    errors.dataEndedInRow = -1;
    errors.tooManyScans = false;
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
        if (errors.tooManyScans)
            throw TooManyScans();
        throw JpegErrorFrom(errors.pub);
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

} // namespace

struct JpegRowDecoder::State {
    State()
    {
        InitErrorManager(errors);
        info.err = &errors.pub;
        Guarded(errors, [this] { jpeg_create_decompress(&info); });
        created = true;
        // The whole-image buffers (a progressive file's coefficients, two-pass
        // colour quantisation's frame) within the picture's limit: past it the
        // codec stops with its own error (JERR_NO_BACKING_STORE) before
        // allocating any of them.
        info.mem->max_memory_to_use = long(MaxJpegFileBytes());
    }
    ~State()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Opens the stream and reads its header; an empty stream fails with JERR_INPUT_EMPTY.
    // `keepSegments` keeps the APP1, APP2 and COM segments in info.marker_list.
    void readHeader(const std::vector<std::uint8_t>& data, bool keepSegments = false)
    {
        Guarded(errors, [&] {
            jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
            if (keepSegments)
                for (const int marker : {JPEG_APP0 + 1, JPEG_APP0 + 2, JPEG_COM})
                    jpeg_save_markers(&info, marker, 0xFFFF);
            jpeg_read_header(&info, TRUE);
        });
    }

    // The ICC profile of the kept APP2 segments; empty when there is none or
    // its pieces are numbered wrongly (the codec then only warns).
    std::vector<std::uint8_t> readIccProfile()
    {
        JOCTET* profile = nullptr;
        unsigned int length = 0;
        Guarded(errors, [&] {
            if (!jpeg_read_icc_profile(&info, &profile, &length))
                length = 0;
        });
        const std::unique_ptr<JOCTET, void (*)(void*)> owned(profile, std::free);
        return profile ? std::vector<std::uint8_t>(profile, profile + length) : std::vector<std::uint8_t>();
    }

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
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
int JpegRowDecoder::rowsRead() const { return rowsRead_; }
long JpegRowDecoder::warnings() const { return state_->errors.pub.num_warnings; }
std::string JpegRowDecoder::firstWarning() const
{
    return state_->errors.pub.num_warnings > 0 ? state_->errors.firstWarning : std::string();
}

void JpegRowDecoder::readRow(std::uint8_t* out)
{
    if (fillFrom_ >= 0) {
        std::memcpy(out, fillRow_.data(), fillRow_.size());
        ++rowsRead_;
        return;
    }
    jpeg_decompress_struct* info = &state_->info;
    // CMYK rows come to the scratch row first, then turn into 24 bits.
    std::uint8_t* decoded = cmyk_ ? scratch_.data() : out;
    Guarded(state_->errors, [info, decoded] {
        JSAMPROW row = decoded;
        while (jpeg_read_scanlines(info, &row, 1) != 1) {
            // A memory source never suspends; a zero count would loop forever.
            ERREXIT(info, JERR_CANT_SUSPEND);
        }
    });
    if (cmyk_)
        cmyk_->convert(decoded, width(), out);
    ++rowsRead_;
    if (state_->errors.dataEndedInRow >= 0)
        noteFill(out);
}

void JpegRowDecoder::noteFill(const std::uint8_t* row)
{
    const jpeg_decompress_struct& info = state_->info;
    // The first row whose iMCU row and the one above it hold no data: the
    // upsampling reaches one row group up.
    const long rowsPerIMCURow = long(info.max_v_samp_factor) * info.min_DCT_scaled_size;
    if (rowsRead_ - 1 < (state_->errors.dataEndedInRow + 2) * rowsPerIMCURow)
        return;
    const std::size_t pixelBytes = indexed() ? 1 : 3;
    const std::size_t rowBytes = std::size_t(width()) * pixelBytes;
    bool uniform = true;
    for (std::size_t i = pixelBytes; i < rowBytes && uniform; i += pixelBytes)
        uniform = std::memcmp(row, row + i, pixelBytes) == 0;
    if (uniform) {
        fillRow_.assign(row, row + rowBytes);
        fillFrom_ = rowsRead_ - 1;
        return;
    }
    // The fill is one colour, but a greyscale palette dithers it: the error
    // the codec diffuses never settles, so its fill rows go on differing a
    // little at their ends and cannot be copied exactly. The codec goes on
    // making them, unless what is left is larger than any photo (a header that
    // declares a huge picture over a few bytes): then the rest is the
    // palette's mid-grey, undithered.
    constexpr std::uint64_t kLargestDitheredFill = std::uint64_t(1) << 26; // pixels
    const std::uint64_t left = std::uint64_t(height() - rowsRead_) * std::uint64_t(width());
    if (!indexed() || palette_.empty() || left < kLargestDitheredFill)
        return;
    const auto distance = [](const PaletteImage::Entry& entry) { return std::abs(int(entry[0]) - 128); };
    std::size_t grey = 0;
    for (std::size_t i = 1; i < palette_.size(); ++i)
        if (distance(palette_[i]) < distance(palette_[grey]))
            grey = i;
    fillRow_.assign(rowBytes, static_cast<std::uint8_t>(grey));
    fillFrom_ = rowsRead_;
}

int JpegRowDecoder::fillFrom() const { return fillFrom_; }

void JpegRowDecoder::skipFillRows(int row)
{
    if (fillFrom_ >= 0 && row > rowsRead_)
        rowsRead_ = std::min(row, height());
}

void JpegRowDecoder::finish()
{
    // The data has ended: there is nothing left for the codec to read.
    if (fillFrom_ >= 0)
        return;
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

namespace {

// The scans of a JPEG stream, counted by walking its markers without decoding,
// up to the end-of-image marker or until the count passes `limit`. Segments
// are passed over by their length (a thumbnail inside one is no scan), and
// entropy-coded data byte by byte, where only a marker ends it.
int CountScans(const std::vector<std::uint8_t>& data, int limit)
{
    int scans = 0;
    std::size_t pos = 2; // after the start-of-image marker
    const std::size_t size = data.size();
    while (pos + 1 < size && scans <= limit) {
        const void* next = std::memchr(&data[pos], 0xFF, size - pos);
        if (!next)
            break;
        pos = std::size_t(static_cast<const std::uint8_t*>(next) - data.data());
        if (pos + 1 >= size)
            break;
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // a fill byte
            ++pos;
            continue;
        }
        if (marker == JPEG_EOI)
            break;
        // A stuffed zero, a restart marker or TEM: two bytes, no length.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= size)
            break;
        if (marker == 0xDA)
            ++scans;
        pos += 2 + ((std::size_t(data[pos + 2]) << 8) | data[pos + 3]);
    }
    return scans;
}

// A source manager that takes a stream's bytes a block at a time from a
// JpegByteSource; the header reader asks for no more blocks than the header spans.
struct StreamSource {
    jpeg_source_mgr pub;
    JpegByteSource bytes;
    JOCTET buffer[4096];
};

void InitStreamSource(j_decompress_ptr) {}

boolean FillStreamSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    std::size_t got = source->bytes.read(source->bytes.context, source->buffer, sizeof source->buffer);
    if (got == 0) {
        // As libjpeg's own file source does at the end: a fake end-of-image
        // marker, so a cut header fails with the codec's own error.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = got;
    return TRUE;
}

void SkipStreamSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    while (count > long(source->pub.bytes_in_buffer)) {
        count -= long(source->pub.bytes_in_buffer);
        FillStreamSource(info);
    }
    source->pub.next_input_byte += count;
    source->pub.bytes_in_buffer -= std::size_t(count);
}

void TermStreamSource(j_decompress_ptr) {}

} // namespace

PhotoHeader ReadJpegStreamHeader(const JpegByteSource& bytes)
{
    JpegRowDecoder::State state;
    StreamSource source{};
    source.bytes = bytes;
    source.pub.init_source = InitStreamSource;
    source.pub.fill_input_buffer = FillStreamSource;
    source.pub.skip_input_data = SkipStreamSource;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermStreamSource;
    jpeg_decompress_struct* decompress = &state.info;
    Guarded(state.errors, [decompress, &source] {
        decompress->src = &source.pub;
        jpeg_read_header(decompress, TRUE);
    });
    PhotoHeader header;
    header.width = static_cast<int>(decompress->image_width);
    header.height = static_cast<int>(decompress->image_height);
    header.greyscale = decompress->jpeg_color_space == JCS_GRAYSCALE;
    header.progressive = jpeg_has_multiple_scans(decompress) != 0;
    return header;
}

void JpegImageFile::LoadFromMemory(std::vector<std::uint8_t> data)
{
    data_ = std::move(data);
    width_ = height_ = 0;
    greyscale_ = progressive_ = cmyk_ = adobeInverted_ = false;
    segments_.clear();
    iccProfile_.clear();
    iccProfileBroken_ = false;
    if (data_.empty())
        return;
    JpegRowDecoder::State state;
    state.readHeader(data_, true);
    width_ = static_cast<int>(state.info.image_width);
    height_ = static_cast<int>(state.info.image_height);
    greyscale_ = state.info.jpeg_color_space == JCS_GRAYSCALE;
    progressive_ = jpeg_has_multiple_scans(&state.info) != 0;
    cmyk_ = state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK;
    adobeInverted_ = state.info.saw_Adobe_marker != 0;
    for (jpeg_saved_marker_ptr segment = state.info.marker_list; segment; segment = segment->next)
        if (segment->marker != JPEG_APP0 + 2)
            segments_.push_back({segment->marker, {segment->data, segment->data + segment->data_length}});
    iccProfile_ = state.readIccProfile();
    if (iccProfile_.empty())
        for (jpeg_saved_marker_ptr segment = state.info.marker_list; segment && !iccProfileBroken_;
             segment = segment->next)
            iccProfileBroken_ = segment->marker == JPEG_APP0 + 2 && segment->data_length >= 12 &&
                                std::memcmp(segment->data, "ICC_PROFILE", 12) == 0;
}

std::unique_ptr<JpegRowDecoder> JpegImageFile::StartDecode(bool quantizeForLowColourScreen) const
{
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = quantizeForLowColourScreen;
    return StartDecode(settings);
}

std::unique_ptr<JpegRowDecoder> JpegImageFile::StartDecode(const DecodeSettings& settings) const
{
    auto state = std::make_unique<JpegRowDecoder::State>();
    state->readHeader(data_);
    jpeg_decompress_struct* info = &state->info;
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned>(settings.scaleDenominator);
    info->do_block_smoothing = TRUE;
    info->dct_method = settings.integerDct ? JDCT_ISLOW : JDCT_FLOAT;
    if (cmyk_) {
        // The codec turns YCCK into CMYK; the colours are ours to convert, so
        // these files always come as 24 bits.
        info->out_color_space = JCS_CMYK;
    } else {
        const bool grey = info->out_color_space == JCS_GRAYSCALE;
        if ((grey && settings.greyscaleAsPalette) || settings.quantizeForLowColourScreen) {
            info->quantize_colors = TRUE;
            info->desired_number_of_colors = 236;
        }
        if (!grey || !info->quantize_colors)
            // The codec's own colour conversion to 24 bits, delivered in our
            // byte order (greys are repeated in the three bytes).
            info->out_color_space = info->quantize_colors ? JCS_RGB : JCS_EXT_BGR;
    }
    if (jpeg_has_multiple_scans(info)) {
        // Counted first, so that such a file is refused before any scan is
        // decoded; the progress monitor holds the decoder to the same limit.
        if (CountScans(data_, kMaxJpegScans) > kMaxJpegScans)
            throw TooManyScans();
        state->progress.progress_monitor = OnProgress;
        info->progress = &state->progress;
    } else if (!info->quantize_colors || info->out_color_space == JCS_GRAYSCALE) {
        // The two-pass colour quantiser dithers the fill, so only rows
        // without colour quantisation repeat exactly.
        state->errors.watchForDataEnd = true;
    }
    Guarded(state->errors, [info] { jpeg_start_decompress(info); });
    std::unique_ptr<JpegRowDecoder> decoder(new JpegRowDecoder(std::move(state)));
    if (cmyk_)
        decoder->cmyk_ = std::make_unique<CmykToBgr>(iccProfile_, adobeInverted_);
    return decoder;
}

std::vector<std::uint8_t> JpegImageFile::EncodeToMemory(const Image24& image, int quality, const JpegExtras& extras)
{
    EncoderSettings settings;
    settings.quality = quality;
    return EncodeToMemory(image, settings, extras);
}

std::vector<std::uint8_t> JpegImageFile::EncodeToMemory(const Image24& image, const EncoderSettings& settings,
                                                        const JpegExtras& extras)
{
    // libjpeg would number the segments past 255 modulo 256, a broken profile.
    if (extras.iccProfile.size() > kMaxJpegIccProfileBytes)
        throw Error(Problem{ProblemKind::ColourProfileTooLarge, {std::to_string(extras.iccProfile.size())}, {}});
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
    Guarded(compressor.errors, [info, &settings] {
        jpeg_set_defaults(info);
        info->dct_method = JDCT_FLOAT;
        jpeg_set_quality(info, settings.quality, TRUE);
        if (settings.fullChroma) {
            info->comp_info[0].h_samp_factor = 1;
            info->comp_info[0].v_samp_factor = 1;
        }
        info->optimize_coding = settings.optimizeCoding ? TRUE : FALSE;
        if (settings.progressive)
            jpeg_simple_progression(info);
        jpeg_start_compress(info, TRUE);
    });
    for (const JpegSegment& segment : extras.segments) {
        const JOCTET* data = segment.data.data();
        const auto length = static_cast<unsigned int>(segment.data.size());
        const int marker = segment.marker;
        Guarded(compressor.errors, [info, marker, data, length] { jpeg_write_marker(info, marker, data, length); });
    }
    if (!extras.iccProfile.empty()) {
        const JOCTET* data = extras.iccProfile.data();
        const auto length = static_cast<unsigned int>(extras.iccProfile.size());
        Guarded(compressor.errors, [info, data, length] { jpeg_write_icc_profile(info, data, length); });
    }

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

} // namespace kestrova
