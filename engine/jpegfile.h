#pragma once

#include "fileidentity.h"
#include "image24.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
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

// What the encoder writes after the JFIF header: the segments in order, then
// the ICC profile split over APP2 segments the standard way.
struct JpegExtras {
    std::vector<JpegSegment> segments;
    std::vector<std::uint8_t> iccProfile;
};

// What Decode() gives: 24 bits for colour files, a palette image for greyscale
// files and for any file decoded for a screen of 8 bits per pixel or fewer.
using DecodedImage = std::variant<Image24, PaletteImage>;

// What a JPEG file's header tells without decoding any pixels.
struct JpegHeader {
    int width = 0;
    int height = 0;
    bool greyscale = false;
    bool progressive = false;
    std::uint64_t bytes = 0; // the file's size
};

// Reads the header of the JPEG file at `path` and nothing after it, so adding a
// large photo from a slow disk costs a few kilobytes. An empty file gives width
// and height 0, as JpegImageFile::Load does. Throws Error "Cannot open file ..."
// or JpegError.
JpegHeader ReadJpegHeader(const std::string& path);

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
    friend JpegHeader ReadJpegHeader(const std::string& path);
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

// The largest file JpegImageFile::Load reads: the file is held in memory beside
// the decoder's whole-image buffers, which work within the same limit (2 GiB, or
// half the physical memory when that is less).
std::uint64_t MaxJpegFileBytes();

// The program's layer over libjpeg: the header without decoding, the whole
// decode, and the encode, with the codec settings that fix the output bytes.
class JpegImageFile {
public:
    // Reads the whole file and its header. An empty file is accepted with width
    // and height 0. Throws Error "Cannot open file ..." or JpegError. Only the
    // first bytes of a file that does not start like a JPEG are read, and a file
    // larger than MaxJpegFileBytes() fails at once.
    void Load(const std::string& path);
    // Takes the file's bytes from memory instead, as Load does after reading.
    void LoadFromMemory(std::vector<std::uint8_t> data);
    // The file Load read, as it was when opened; all zero after LoadFromMemory.
    const FileIdentity& Identity() const { return identity_; }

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

    // Decodes the whole image. `quantizeForLowColourScreen` is the flag for a
    // screen of 8 bits per pixel or fewer: colour files then become palette images too.
    DecodedImage Decode(bool quantizeForLowColourScreen = false) const;
    DecodedImage Decode(const DecodeSettings& settings) const;
    // The same decode, handed out row by row. CMYK and YCCK files always give
    // 24 bits.
    std::unique_ptr<JpegRowDecoder> StartDecode(bool quantizeForLowColourScreen = false) const;
    std::unique_ptr<JpegRowDecoder> StartDecode(const DecodeSettings& settings) const;

    // Encodes `image` as a baseline JPEG at `quality`, with `extras` after the
    // JFIF header, and writes it over `path` as ReplaceFileContents does.
    static void Encode(const Image24& image, int quality, const std::string& path, const JpegExtras& extras = {},
                       const ReplaceCondition& condition = {});
    // The encoding alone.
    static std::vector<std::uint8_t> EncodeToMemory(const Image24& image, int quality, const JpegExtras& extras = {});

private:
    std::vector<std::uint8_t> data_;
    FileIdentity identity_;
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
