/*
 * Builds small JPEGs in memory with libjpeg, alters their bytes and reads them back, so that tests
 * have known inputs and independent results. EncodeFixture takes its samples from PatternSample,
 * the formula PatternImage also uses, so a test can rebuild the picture it encoded. The two
 * readers share TestDecompressor, whose Run sets a jump target before it touches the source. An
 * error inside libjpeg jumps there through TestErrorExit and leaves as a std::runtime_error.
 * Temporary folders, plain file access and the peak memory figure round off the helpers.
 */
#include "fixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kestrova::testkit {

namespace {

// `pub` must stay the first member: libjpeg holds only a pointer to it, and TestErrorExit casts
// that pointer back to the whole struct to reach `jump`.
struct TestErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void TestErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TestErrorManager*>(info->err)->jump, 1);
}

// A decompressor over bytes in memory for the helpers below, destroyed however
// they end. Warnings are not printed: a cut file warns, and is meant to.
struct TestDecompressor {
    TestDecompressor()
    {
        // jpeg_std_error fills in the standard handlers, so the two overrides must come after it
        // or they would be lost.
        info.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = TestErrorExit;
        errors.pub.output_message = [](j_common_ptr) {};
        jpeg_create_decompress(&info);
    }
    ~TestDecompressor() { jpeg_destroy_decompress(&info); }
    // `info.err` points into this very object, so a copy would go on reporting to the errors of
    // the one it was copied from.
    TestDecompressor(const TestDecompressor&) = delete;
    TestDecompressor& operator=(const TestDecompressor&) = delete;

    // Runs `work` on the decompressor, its source `bytes` and its header read;
    // a codec error throws std::runtime_error(`failure`). Whatever `work`
    // keeps across the codec's calls lives outside it, so a jump skips no
    // destructor.
    template <class Work> void Run(const std::vector<std::uint8_t>& bytes, const char* failure, Work&& work)
    {
        // setjmp gives 0 on the first pass and 1 when TestErrorExit jumps back. The source is set
        // only after it, because jpeg_mem_src raises an error of its own for empty input, which
        // must also end as `failure`.
        if (setjmp(errors.jump))
            throw std::runtime_error(failure);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        work(info);
    }

    jpeg_decompress_struct info{};
    TestErrorManager errors{};
};

} // namespace

// Only exceptions derived from std::exception become text; others pass on to the caller.
std::string MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

std::uint8_t PatternSample(int x, int y, int channel)
{
    // The sum is cut to its low eight bits. For x = 10, y = 20, channel 1 it is 120 + 280 + 200 %
    // 14 = 404, which gives 148.
    return static_cast<std::uint8_t>((x * (7 + channel * 5) + y * (3 + channel * 11) + (x * y) % (13 + channel)) &
                                     0xFF);
}

Image24 PatternImage(int width, int height)
{
    Image24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.row(y)[x * 3 + c] = PatternSample(x, y, c);
    return image;
}

std::vector<std::uint8_t> EncodeFixture(const JpegFixture& fixture)
{
    jpeg_compress_struct info{};
    TestErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = TestErrorExit;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // CMYK and YCCK fixtures both hand over four CMYK samples per pixel; for YCCK libjpeg does the
    // conversion.
    const int components = fixture.kind == JpegFixture::Kind::Greyscale                                         ? 1
                           : fixture.kind == JpegFixture::Kind::Cmyk || fixture.kind == JpegFixture::Kind::Ycck ? 4
                                                                                                                : 3;
    // Allocated before setjmp, so a jump back passes over no construction and the throw below
    // still frees it.
    std::vector<JSAMPLE> row(std::size_t(fixture.width) * components);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error("fixture encoding failed");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(fixture.width);
    info.image_height = JDIMENSION(fixture.height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // Needs `in_color_space` and resets the coding parameters, so the input's layout is set before
    // it and the fixture's choices after it.
    jpeg_set_defaults(&info);
    if (fixture.kind == JpegFixture::Kind::Ycck) {
        // This call writes the sampling factors anew, so they are changed only afterwards.
        jpeg_set_colorspace(&info, JCS_YCCK);
        // Full-resolution colour, so the pattern's fine detail survives.
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    // Only the first component changes. The two chroma components keep 1 x 1, so lumaH = 2 means
    // chroma at half the width.
    if (fixture.kind == JpegFixture::Kind::Colour) {
        info.comp_info[0].h_samp_factor = fixture.lumaH;
        info.comp_info[0].v_samp_factor = fixture.lumaV;
    }
    info.restart_in_rows = fixture.restartRows;
    jpeg_set_quality(&info, fixture.quality, TRUE);
    // The progressive scans are laid out from the component count and colour space, so both must
    // be final by now.
    if (fixture.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = fixture.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < fixture.height; ++y) {
        for (int x = 0; x < fixture.width; ++x)
            for (int c = 0; c < components; ++c)
                row[std::size_t(x) * components + c] = PatternSample(x, y, c);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `buffer` and `size` are final once jpeg_finish_compress has run. The memory comes from
    // libjpeg but belongs to the caller, hence the copy and the free.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

std::size_t MarkerOffset(const std::vector<std::uint8_t>& jpeg, std::uint8_t code)
{
    // Starts past the two bytes of the SOI marker and compares raw byte pairs; segment lengths are
    // not followed.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    throw std::runtime_error("marker not found");
}

std::vector<std::uint8_t> CutBefore(const std::vector<std::uint8_t>& jpeg, std::uint8_t code)
{
    return {jpeg.begin(), jpeg.begin() + std::ptrdiff_t(MarkerOffset(jpeg, code))};
}

std::size_t FrameHeaderOffset(const std::vector<std::uint8_t>& jpeg)
{
    // The bound keeps eight bytes after the marker's first one, which WithFrameSize relies on when
    // it writes up to i + 8. Arithmetic-coded frames use other marker codes and are not looked
    // for.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2)
            return i;
    throw std::runtime_error("no frame header");
}

std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    const std::size_t i = FrameHeaderOffset(jpeg);
    // After the marker come two length bytes and one of precision, then height and width, high
    // byte first. A height of 300 is stored as 1 and 44; bits above the sixteenth are dropped.
    jpeg[i + 5] = std::uint8_t(height >> 8);
    jpeg[i + 6] = std::uint8_t(height);
    jpeg[i + 7] = std::uint8_t(width >> 8);
    jpeg[i + 8] = std::uint8_t(width);
    return jpeg;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open shows up here too, since writing to a failed stream leaves it failed.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Every call takes an error code so that the destructor does not throw. The walk meets a
    // folder before it descends, so the permission is back in time; links are skipped, as changing
    // them would reach their targets.
    std::error_code ignored;
    // Give back write permission first so a test that locked a folder can be cleaned.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

JpegFacts ReadJpegFacts(const std::vector<std::uint8_t>& bytes)
{
    TestDecompressor decompressor;
    // The work is empty because reading the header is enough: it stops at the first scan, with the
    // frame and the tables before it known.
    decompressor.Run(bytes, "not a readable JPEG", [](jpeg_decompress_struct&) {});
    const jpeg_decompress_struct& info = decompressor.info;
    JpegFacts facts;
    facts.width = int(info.image_width);
    facts.height = int(info.image_height);
    facts.components = info.num_components;
    facts.progressive = info.progressive_mode != 0;
    facts.jfif = info.saw_JFIF_marker != 0;
    facts.baseline = bytes.size() > 4;
    // SOF0 is the baseline frame marker; look for it among the markers.
    bool sof0 = false;
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            sof0 = true;
            break;
        }
    facts.baseline = sof0 && !facts.progressive;
    // `sampling` has room for three components; a fourth is left out, and absent ones stay 0.
    for (int c = 0; c < info.num_components && c < 3; ++c) {
        facts.sampling[c][0] = info.comp_info[c].h_samp_factor;
        facts.sampling[c][1] = info.comp_info[c].v_samp_factor;
    }
    // Empty slots are skipped, so an index in `quantTables` counts the tables present and is not
    // the slot number.
    for (auto* table : info.quant_tbl_ptrs) {
        if (!table)
            continue;
        facts.quantTables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    }
    return facts;
}

std::string TestPhoto(const std::string& name)
{
    const std::string path = std::string(KESTROVA_TEST_PHOTOS) + "/" + name;
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error("test photograph missing: " + path);
    return path;
}

Image24 ReferenceDecode(const std::vector<std::uint8_t>& bytes, const ReferenceDecodeSettings& settings)
{
    TestDecompressor decompressor;
    std::vector<std::uint8_t> pixels;
    decompressor.Run(bytes, "not a decodable JPEG", [&](jpeg_decompress_struct& info) {
        // These settings go between the header, whose reading sets defaults, and
        // jpeg_start_decompress, which acts on them.
        info.out_color_space = JCS_EXT_BGR;
        info.dct_method = settings.floatDct ? JDCT_FLOAT : JDCT_ISLOW;
        info.do_block_smoothing = settings.blockSmoothing ? TRUE : FALSE;
        info.scale_num = 1;
        info.scale_denom = unsigned(settings.scaleDenominator);
        jpeg_start_decompress(&info);
        // The output size is rounded up: 17 pixels at a denominator of 8 give 3, so a stride of 9
        // bytes.
        const std::size_t stride = std::size_t(info.output_width) * 3;
        pixels.resize(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
    const int width = int(decompressor.info.output_width);
    const int height = int(decompressor.info.output_height);
    const std::size_t stride = std::size_t(width) * 3;
    Image24 image(width, height);
    // Copied row by row through row(), so nothing here depends on how Image24 spaces its rows.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + stride * std::size_t(y), stride, image.row(y));
    return image;
}

std::int64_t PeakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes.
    return std::int64_t(usage.ru_maxrss) * 1024;
}

} // namespace kestrova::testkit
