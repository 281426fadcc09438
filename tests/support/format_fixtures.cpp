/*
 * Encodes one described picture as PNG, WebP, TIFF or HEIF and works out the pixels a reader
 * should get from it. FixturePicture supplies the blue-green-red base that both sides start from.
 * FileRow turns it into the samples of the chosen kind for PNG, TIFF and HEIF, while WebP packs
 * its own pixels. ExpectedPixels applies the same helper formulas and then reduces the result to
 * 8-bit colour on white, so a change to a helper moves file and expectation together. Failed
 * checks throw through Require, but a libpng error ends the process.
 */
#include "format_fixtures.h"

#include "fixtures.h"

#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace kestrova::testkit {

namespace {

using Kind = FormatFixture::Kind;

// PaletteEntry counts on 16: its alpha, i * 17, runs from 0 to exactly 255, and a larger index
// would wrap round.
constexpr int kPaletteSize = 16;

// A 16-bit sample near the picture's 8-bit one, with low bits of its own.
std::uint16_t WideSample(std::uint8_t sample, int x, int y, int channel)
{
    // 257 spreads 0..255 over 0..65535, and the added part stays within -128..128, less than half
    // a step, so dividing by 257 and rounding returns the 8-bit sample. For sample 100 at x = 1, y
    // = 1, channel 0: 25700 + 48 - 128 = 25620, and 25620 / 257 = 99.7, which rounds to 100.
    const int wide = sample * 257 + (x * 37 + y * 11 + channel * 5) % 257 - 128;
    return static_cast<std::uint16_t>(std::clamp(wide, 0, 65535));
}

// A plain mean, rounded down: 10, 20 and 31 give 20. File and expectation both use it, so no
// luminance weights come into play.
std::uint8_t Grey(const std::uint8_t* bgr) { return static_cast<std::uint8_t>((bgr[0] + bgr[1] + bgr[2]) / 3); }

// Palette entry `i`: red, green, blue, alpha.
std::array<std::uint8_t, 4> PaletteEntry(int i)
{
    // Entry 5 is red 80, green 175, blue 40, alpha 85.
    return {std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 8), std::uint8_t(i * 17)};
}
// Each row starts two entries further on, so x = 15, y = 3 gives 21 % 16 = 5.
int PaletteIndex(int x, int y) { return (x + 2 * y) % kPaletteSize; }
// Covers clear as well as solid pixels: it is 0 at the origin, and x = 10, y = 5 gives 355 & 255 =
// 99.
std::uint8_t Alpha(int x, int y) { return static_cast<std::uint8_t>((x * 29 + y * 13) & 255); }

std::uint8_t OverWhite(int value, int alpha)
{
    // Alpha 0 gives 255 whatever the value, and alpha 255 gives the value itself. A value of 100
    // at alpha 51 gives 20 + 204 = 224.
    return static_cast<std::uint8_t>(std::lround((value * alpha + 255.0 * (255 - alpha)) / 255.0));
}

// The fixture's samples in the file's order for row y: RGB(A), grey, palette
// indices or CMYK; 16-bit ones big-endian when `bigEndian`, else native.
std::vector<std::uint8_t> FileRow(const FormatFixture& fixture, const Image24& base, int y, bool bigEndian)
{
    std::vector<std::uint8_t> row;
    for (int x = 0; x < fixture.width; ++x) {
        const std::uint8_t* bgr = base.row(y) + x * 3;
        switch (fixture.kind) {
        case Kind::Rgb:
            row.insert(row.end(), {bgr[2], bgr[1], bgr[0]});
            break;
        case Kind::RgbAlpha:
            row.insert(row.end(), {bgr[2], bgr[1], bgr[0], Alpha(x, y)});
            break;
        case Kind::Rgb16:
            // `c` counts in red, green, blue order, hence bgr[2 - c]. ExpectedPixels must pass
            // WideSample the same channel number, or the low bits would differ.
            for (int c = 0; c < 3; ++c) {
                const std::uint16_t sample = WideSample(bgr[2 - c], x, y, c);
                if (bigEndian) {
                    row.push_back(std::uint8_t(sample >> 8));
                    row.push_back(std::uint8_t(sample));
                } else {
                    // Takes the two bytes as they lie in memory, which is the order libtiff
                    // expects from its caller.
                    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&sample);
                    row.insert(row.end(), bytes, bytes + 2);
                }
            }
            break;
        case Kind::Grey:
            row.push_back(Grey(bgr));
            break;
        case Kind::Palette:
            row.push_back(std::uint8_t(PaletteIndex(x, y)));
            break;
        case Kind::Cmyk:
            // Each ink is the complement of its colour, so red 200 becomes cyan 55; black is one
            // constant for the whole picture.
            row.insert(row.end(), {std::uint8_t(255 - bgr[2]), std::uint8_t(255 - bgr[1]), std::uint8_t(255 - bgr[0]),
                                   std::uint8_t(fixture.black)});
            break;
        }
    }
    return row;
}

void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("cannot make the fixture: ") + what);
}

// libpng's writer, from memory to memory; its errors end the test run.
void PngAppend(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector EncodePng gave to png_set_write_fn, so it must outlive the
    // writing.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// The bytes are already in the vector, so there is nothing to do. It still has to be passed,
// because libpng's default flush takes the io pointer for a FILE.
void PngFlush(png_structp) {}
// libpng does not allow its error handler to return. Aborting here spares EncodePng a setjmp and a
// clean-up path.
void PngAbort(png_structp, png_const_charp message)
{
    std::fprintf(stderr, "libpng: %s\n", message);
    std::abort();
}

} // namespace

Image24 FixturePicture(const FormatFixture& fixture)
{
    // A picture that is given wins over `smooth`. Its size is not compared with the fixture's, yet
    // the callers loop over the fixture's width and height, so it must be at least that large.
    if (fixture.picture)
        return *fixture.picture;
    if (!fixture.smooth)
        return PatternImage(fixture.width, fixture.height);
    Image24 picture(fixture.width, fixture.height);
    for (int y = 0; y < fixture.height; ++y)
        for (int x = 0; x < fixture.width; ++x) {
            std::uint8_t* pixel = picture.row(y) + x * 3;
            // The ramps reach 255 at the last column and row: with a width of 5, x = 2 gives 127.
            // The max keeps a picture one pixel wide or high from dividing by zero.
            pixel[2] = std::uint8_t(x * 255 / std::max(1, fixture.width - 1));
            pixel[1] = std::uint8_t(y * 255 / std::max(1, fixture.height - 1));
            pixel[0] = std::uint8_t(255 - (x + y) * 255 / std::max(1, fixture.width + fixture.height - 2));
        }
    return picture;
}

// Describes the pixels as they are stored: the fixture's orientation and colour profile are not
// applied here.
Image24 ExpectedPixels(const FormatFixture& fixture)
{
    const Image24 base = FixturePicture(fixture);
    Image24 expected(fixture.width, fixture.height);
    for (int y = 0; y < fixture.height; ++y)
        for (int x = 0; x < fixture.width; ++x) {
            const std::uint8_t* in = base.row(y) + x * 3;
            std::uint8_t* out = expected.row(y) + x * 3;
            switch (fixture.kind) {
            case Kind::Rgb:
            case Kind::Cmyk:
                std::copy(in, in + 3, out);
                break;
            case Kind::RgbAlpha:
                for (int c = 0; c < 3; ++c)
                    out[c] = OverWhite(in[c], Alpha(x, y));
                break;
            case Kind::Rgb16:
                // Undoes WideSample by rounding to the nearest multiple of 257, which gives back
                // the base sample.
                for (int c = 0; c < 3; ++c)
                    out[2 - c] = static_cast<std::uint8_t>(std::lround(WideSample(in[2 - c], x, y, c) / 257.0));
                break;
            case Kind::Grey:
                out[0] = out[1] = out[2] = Grey(in);
                break;
            case Kind::Palette: {
                // The entry is in red, green, blue order and the output is reversed. Red 80 at
                // alpha 85 over white becomes 197.
                const auto entry = PaletteEntry(PaletteIndex(x, y));
                for (int c = 0; c < 3; ++c)
                    out[2 - c] = OverWhite(entry[std::size_t(c)], entry[3]);
                break;
            }
            }
        }
    return expected;
}

std::vector<std::uint8_t> EncodePng(const FormatFixture& fixture)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngAbort, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngAppend, PngFlush);
    int colourType = PNG_COLOR_TYPE_RGB;
    if (fixture.kind == Kind::Grey)
        colourType = PNG_COLOR_TYPE_GRAY;
    else if (fixture.kind == Kind::Palette)
        colourType = PNG_COLOR_TYPE_PALETTE;
    else if (fixture.kind == Kind::RgbAlpha)
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    // The header comes first, since libpng checks the palette and transparency set below against
    // its colour type and depth.
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height),
                 fixture.kind == Kind::Rgb16 ? 16 : 8, colourType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (fixture.kind == Kind::Palette) {
        png_color colours[kPaletteSize];
        png_byte alphas[kPaletteSize];
        for (int i = 0; i < kPaletteSize; ++i) {
            const auto entry = PaletteEntry(i);
            colours[i] = {entry[0], entry[1], entry[2]};
            alphas[i] = entry[3];
        }
        png_set_PLTE(png, info, colours, kPaletteSize);
        // Gives each palette entry its own alpha. The last argument, a single transparent colour,
        // is for pictures without a palette.
        png_set_tRNS(png, info, alphas, kPaletteSize, nullptr);
    }
    if (!fixture.icc.empty())
        png_set_iCCP(png, info, "photo", PNG_COMPRESSION_TYPE_BASE, fixture.icc.data(),
                     png_uint_32(fixture.icc.size()));
    if (!fixture.exif.empty())
        png_set_eXIf_1(png, info, png_uint_32(fixture.exif.size()), const_cast<png_bytep>(fixture.exif.data()));
    // Level 1 trades file size for speed; the decoded pixels are the same, as PNG is lossless.
    if (fixture.fast)
        png_set_compression_level(png, 1);
    // Writes the chunks that go before the image data, so the palette, profile and Exif must be
    // set by now.
    png_write_info(png, info);
    const Image24 base = FixturePicture(fixture);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(FileRow(fixture, base, y, true));
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes all rows at once because Adam7 goes over the picture in several passes. The 16-bit
    // samples were built big-endian, as PNG stores them.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeWebP(const FormatFixture& fixture)
{
    const Image24 base = FixturePicture(fixture);
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < fixture.height; ++y)
        for (int x = 0; x < fixture.width; ++x) {
            const std::uint8_t* bgr = base.row(y) + x * 3;
            // Kinds other than RgbAlpha are stored as opaque colour straight from the base
            // picture.
            bgra.insert(bgra.end(),
                        {bgr[0], bgr[1], bgr[2], fixture.kind == Kind::RgbAlpha ? Alpha(x, y) : std::uint8_t(255)});
        }
    std::uint8_t* encoded = nullptr;
    // The fast path is lossy at quality 85, so its pixels only come near the expected ones. The
    // lossless path may still change colours under alpha 0, which does not show, as OverWhite
    // makes those pixels white.
    const std::size_t size =
        fixture.fast ? WebPEncodeBGRA(bgra.data(), fixture.width, fixture.height, fixture.width * 4, 85, &encoded)
                     : WebPEncodeLosslessBGRA(bgra.data(), fixture.width, fixture.height, fixture.width * 4, &encoded);
    Require(size > 0, "WebP encode");
    WebPData image{encoded, size};
    // The 1 asks for a copy, so the encoder's buffer can be freed at once, even before the result
    // is checked.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPFree(encoded);
    Require(mux, "WebP container");
    if (!fixture.icc.empty()) {
        const WebPData chunk{fixture.icc.data(), fixture.icc.size()};
        Require(WebPMuxSetChunk(mux, "ICCP", &chunk, 1) == WEBP_MUX_OK, "ICCP chunk");
    }
    if (!fixture.exif.empty()) {
        const WebPData chunk{fixture.exif.data(), fixture.exif.size()};
        Require(WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK, "EXIF chunk");
    }
    // The assembled file has memory of its own: it outlives the mux and is freed by WebPDataClear
    // after the copy.
    WebPData assembled;
    WebPDataInit(&assembled);
    Require(WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK, "WebP assemble");
    WebPMuxDelete(mux);
    std::vector<std::uint8_t> out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return out;
}

std::vector<std::uint8_t> EncodeTiff(const FormatFixture& fixture)
{
    // An array and not a pointer to a literal, because mkstemp writes the real name over the X's.
    char name[] = "/tmp/kestrova-fixture-XXXXXX";
    const int descriptor = ::mkstemp(name);
    Require(descriptor >= 0, "temporary TIFF file");
    TIFF* tiff = TIFFFdOpen(descriptor, name, "w");
    Require(tiff, "TIFF open");
    int samples = 3;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    if (fixture.kind == Kind::Grey) {
        samples = 1;
        photometric = PHOTOMETRIC_MINISBLACK;
    } else if (fixture.kind == Kind::Cmyk) {
        samples = 4;
        photometric = PHOTOMETRIC_SEPARATED;
    } else if (fixture.kind == Kind::RgbAlpha) {
        samples = 4;
        // Unassociated alpha means the colours are not multiplied by it, which is how FileRow
        // stores them.
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    Require(fixture.kind != Kind::Palette, "TIFF palette");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(fixture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(fixture.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, fixture.kind == Kind::Rgb16 ? 16 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    // Samples lie side by side within a pixel, matching FileRow's layout.
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // Small strips make even a small fixture span several: 10 rows give strips of 4, 4 and 2.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
    // Only the tag is written; the rows keep their stored order, and turning the picture is left
    // to the reader.
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, std::uint16_t(fixture.orientation));
    if (!fixture.icc.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(fixture.icc.size()), fixture.icc.data());
    const Image24 base = FixturePicture(fixture);
    for (int y = 0; y < fixture.height; ++y) {
        // Native order, since libtiff takes 16-bit samples as the host holds them.
        std::vector<std::uint8_t> row = FileRow(fixture, base, y, false);
        Require(TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) >= 0, "TIFF row");
    }
    // Closing writes out the remaining data and the directory and closes the descriptor, so the
    // file is read only after it.
    TIFFClose(tiff);
    std::vector<std::uint8_t> bytes = ReadBytes(name);
    ::unlink(name);
    return bytes;
}

namespace {

heif_error HeifAppend(heif_context*, const void* data, size_t size, void* userdata)
{
    // `userdata` is the vector handed to heif_context_write. The writer may call this more than
    // once, so bytes are added at the end.
    auto* out = static_cast<std::vector<std::uint8_t>*>(userdata);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

void RequireHeif(const heif_error& error, const char* what) { Require(error.code == heif_error_Ok, what); }

} // namespace

std::vector<std::uint8_t> EncodeHeif(const FormatFixture& fixture)
{
    Require(fixture.kind == Kind::Rgb || fixture.kind == Kind::Rgb16, "HEIF of other kinds");
    // 16-bit samples are stored as 10-bit ones, as phones store HDR photos.
    const bool tenBits = fixture.kind == Kind::Rgb16;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    RequireHeif(heif_context_get_encoder_for_format(context, fixture.av1 ? heif_compression_AV1 : heif_compression_HEVC,
                                                    &encoder),
                "HEIF encoder");
    // Both qualities are lossy, so a decoded picture comes near ExpectedPixels without having to
    // equal it.
    heif_encoder_set_lossy_quality(encoder, fixture.fast ? 85 : 95);
    if (fixture.fast)
        heif_encoder_set_parameter_string(encoder, "preset", "ultrafast");
    heif_image* image = nullptr;
    RequireHeif(heif_image_create(fixture.width, fixture.height, heif_colorspace_RGB,
                                  tenBits ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image),
                "HEIF image");
    RequireHeif(heif_image_add_plane(image, heif_channel_interleaved, fixture.width, fixture.height, tenBits ? 10 : 8),
                "plane");
    int stride = 0;
    // `stride` can be larger than a row's bytes, so each row is copied to its own start at y *
    // stride.
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const Image24 base = FixturePicture(fixture);
    for (int y = 0; y < fixture.height; ++y) {
        std::vector<std::uint8_t> row = FileRow(fixture, base, y, !tenBits);
        // Keeps the top ten of sixteen bits, low byte first, as the RRGGBB_LE layout wants. Sample
        // 25620 becomes 400, stored as 144 and 1; 65535 becomes 1023. With 8-bit rows the loop
        // does not run.
        for (std::size_t at = 0; tenBits && at + 1 < row.size(); at += 2) {
            const unsigned sample = (row[at] | unsigned(row[at + 1]) << 8) >> 6;
            row[at] = std::uint8_t(sample);
            row[at + 1] = std::uint8_t(sample >> 8);
        }
        std::copy(row.begin(), row.end(), plane + std::ptrdiff_t(y) * stride);
    }
    if (!fixture.icc.empty())
        RequireHeif(heif_image_set_raw_color_profile(image, "prof", fixture.icc.data(), fixture.icc.size()), "ICC");
    heif_encoding_options* options = heif_encoding_options_alloc();
    // libheif numbers its orientations 1 to 8 as Exif does, so the value is cast unchanged.
    options->image_orientation = static_cast<heif_orientation>(fixture.orientation);
    heif_color_profile_nclx* nclx = nullptr;
    if (fixture.nclxPrimaries > 0) {
        nclx = heif_nclx_color_profile_alloc();
        RequireHeif(heif_nclx_color_profile_set_color_primaries(nclx, std::uint16_t(fixture.nclxPrimaries)), "nclx");
        RequireHeif(heif_nclx_color_profile_set_transfer_characteristics(nclx, 13), "nclx"); // sRGB
        RequireHeif(heif_nclx_color_profile_set_matrix_coefficients(nclx, 6), "nclx");
        // The options keep only this pointer, so the profile must live until the encoding is done;
        // it is freed at the end.
        options->output_nclx_profile = nclx;
        // libheif leaves the box out by default, for an old macOS.
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
        RequireHeif(heif_image_set_nclx_color_profile(image, nclx), "nclx");
    }
    heif_image_handle* handle = nullptr;
    RequireHeif(heif_context_encode_image(context, image, encoder, options, &handle), "HEIF encode");
    // Exif is attached to an encoded image through its handle, so it comes after the encoding and
    // before the file is written.
    if (!fixture.exif.empty())
        RequireHeif(heif_context_add_exif_metadata(context, handle, fixture.exif.data(), int(fixture.exif.size())),
                    "EXIF");
    std::vector<std::uint8_t> out;
    heif_writer writer{1, HeifAppend};
    RequireHeif(heif_context_write(context, &writer, &out), "HEIF write");
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    if (nclx)
        heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

} // namespace kestrova::testkit
