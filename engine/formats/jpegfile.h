#pragma once

#include "engine/formats/picturelimits.h"
#include "engine/pixels/image24.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {

class CmykToBgr;

// A marker segment as a JPEG file stores it: the marker (JPEG_APP0 + n or
// JPEG_COM) and the bytes after its length field.
struct JpegSegment {
    int marker;
    std::vector<std::uint8_t> data;
    bool operator==(const JpegSegment& other) const { return marker == other.marker && data == other.data; }
};

// The largest ICC profile a JPEG file holds: its APP2 segments are numbered
// in one byte, 255 of them at most, of 65519 bytes of the profile each.
constexpr std::size_t kMaxJpegIccProfileBytes = 255 * 65519;

// What the encoder writes after the JFIF header: the segments in order, then
// the ICC profile split over APP2 segments the standard way (at most
// kMaxJpegIccProfileBytes of it: a larger one is an Error).
struct JpegExtras {
    std::vector<JpegSegment> segments;
    std::vector<std::uint8_t> iccProfile;
};

// How the encoder writes: the quality, and the choices that leave the default
// (baseline, standard Huffman tables, 4:2:0 chroma), which the golden outputs
// are made with.
struct EncoderSettings {
    int quality = 80;
    // Optimised Huffman tables: the same pixels in fewer bytes.
    bool optimizeCoding = false;
    // Progressive scans (with optimised tables): the same pixels again.
    bool progressive = false;
    // Colour at full resolution (4:4:4) instead of halved both ways (4:2:0).
    bool fullChroma = false;
};

// What a photo file's header tells without decoding any pixels: its size,
// and for a JPEG whether it is greyscale or progressive.
struct PhotoHeader {
    int width = 0;
    int height = 0;
    bool greyscale = false;
    bool progressive = false;
    std::uint64_t bytes = 0; // the file's size
};

// Where the header reader takes a stream's bytes from, a block at a time:
// `read` puts up to `capacity` bytes into `buffer` and says how many, 0 at the
// end of the stream or on a read error. It is called from inside the codec, so
// it must not throw.
struct JpegByteSource {
    std::size_t (*read)(void* context, std::uint8_t* buffer, std::size_t capacity) noexcept;
    void* context;
};

// Reads a JPEG stream's header from `source` and nothing after it, so a large
// photo on a slow disk costs a few kilobytes. `bytes` is left 0. A stream cut
// short in its header fails with the codec's own error. Throws JpegError.
PhotoHeader ReadJpegStreamHeader(const JpegByteSource& source);

// Decodes a JPEG held in memory one row at a time, top to bottom. Created by
// JpegImageFile::StartDecode; the data must outlive it.
class JpegRowDecoder {
public:
    ~JpegRowDecoder();
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

    int width() const;
    int height() const;
    // True when rows come as palette indices (see palette()), false for 24-bit rows.
    bool indexed() const;
    const std::vector<PaletteImage::Entry>& palette() const { return palette_; }
    // Rows handed out so far.
    int rowsRead() const;
    // Decodes the next row: width() indices, or width() blue-green-red pixels.
    void readRow(std::uint8_t* out);
    // Once the data of a single-scan file has run out, the codec fills the rest
    // of the picture with one colour. From the first row found to be wholly in
    // that fill, the rows are copies of it, made without the codec: its index,
    // or -1 while the rows are decoded. (A greyscale palette dithers the fill;
    // its rows are copied only past 64 million pixels of fill, as undithered
    // mid-grey.)
    int fillFrom() const;
    // In the fill, moves on to `row` without handing out the rows before it.
    void skipFillRows(int row);
    // Decodes what is left of the image and checks the end of the stream.
    void finish();
    // The codec's corrupt-data warnings so far: a file cut short or with damaged
    // data decodes with the gap filled and at least one warning.
    long warnings() const;
    // libjpeg's text for the first of them ("Premature end of JPEG file"), or "".
    std::string firstWarning() const;

private:
    friend class JpegImageFile;
    friend PhotoHeader ReadJpegStreamHeader(const JpegByteSource& source);
    struct State;
    explicit JpegRowDecoder(std::unique_ptr<State> state);
    void noteFill(const std::uint8_t* row);
    std::unique_ptr<State> state_;
    int rowsRead_ = 0;
    int fillFrom_ = -1;
    std::vector<std::uint8_t> fillRow_;
    std::vector<PaletteImage::Entry> palette_;
    std::vector<std::uint8_t> scratch_;
    std::unique_ptr<CmykToBgr> cmyk_; // set for CMYK and YCCK files
};

// How a file is decoded. The defaults are the exact filter's decode.
struct DecodeSettings {
    // For a screen of 8 bits per pixel or fewer: colour files become palette images too.
    bool quantizeForLowColourScreen = false;
    // Greyscale files come as palette images (236 greys); false gives them as
    // 24-bit rows of 256 greys.
    bool greyscaleAsPalette = true;
    // 1, 2, 4 or 8: the codec's scaled inverse DCT makes an image of the file's
    // size divided by this, rounded up.
    int scaleDenominator = 1;
    // The integer inverse DCT instead of the floating-point one.
    bool integerDct = false;
};

// The most scans a progressive file may have to be decoded, as libjpeg-turbo
// suggests for files from untrusted sources: every scan walks the whole
// picture again, and an empty one takes a dozen bytes. A photo has about ten.
constexpr int kMaxJpegScans = 500;

// The program's layer over libjpeg, on memory alone: a JPEG file's bytes in,
// its header at once and then its pixels row by row; pixels in, the encoded
// bytes out. Reading and writing files is left to the callers (see
// jpegreader.h and WriteJpegFile), with the codec settings that fix the output
// bytes kept here.
class JpegImageFile {
public:
    // Takes a JPEG file's bytes and reads their header. No bytes are accepted,
    // as an empty file, with width and height 0. Throws JpegError.
    void LoadFromMemory(std::vector<std::uint8_t> data);

    // The file's bytes, as given.
    const std::vector<std::uint8_t>& Bytes() const { return data_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Greyscale() const { return greyscale_; }
    bool Progressive() const { return progressive_; }
    // CMYK and YCCK files; they decode to 24 bits through CmykToBgr.
    bool Cmyk() const { return cmyk_; }
    // The file's APP1 (EXIF, XMP) and COM segments, in the file's order.
    const std::vector<JpegSegment>& Segments() const { return segments_; }
    // The file's ICC profile put together from its APP2 segments; empty when
    // there is none or its pieces do not fit together.
    const std::vector<std::uint8_t>& IccProfile() const { return iccProfile_; }
    // True when the file has pieces of an ICC profile that do not fit together.
    bool IccProfileBroken() const { return iccProfileBroken_; }

    // Decodes the image row by row: 24 bits for colour files, palette indices
    // for greyscale files and for any file decoded for a screen of 8 bits per
    // pixel or fewer (`quantizeForLowColourScreen`). CMYK and YCCK files always
    // give 24 bits.
    std::unique_ptr<JpegRowDecoder> StartDecode(bool quantizeForLowColourScreen = false) const;
    std::unique_ptr<JpegRowDecoder> StartDecode(const DecodeSettings& settings) const;

    // Encodes `image` as a baseline JPEG at `quality`, with `extras` after the
    // JFIF header; the result's size is the file's byte count.
    static std::vector<std::uint8_t> EncodeToMemory(const Image24& image, int quality, const JpegExtras& extras = {});
    // The same with the encoder's other choices.
    static std::vector<std::uint8_t> EncodeToMemory(const Image24& image, const EncoderSettings& settings,
                                                    const JpegExtras& extras = {});

private:
    std::vector<std::uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
    bool greyscale_ = false;
    bool progressive_ = false;
    bool cmyk_ = false;
    bool adobeInverted_ = false;
    std::vector<JpegSegment> segments_;
    std::vector<std::uint8_t> iccProfile_;
    bool iccProfileBroken_ = false;
};

} // namespace kestrova
