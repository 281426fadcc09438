#pragma once

#include "image24.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kestrova {

// What Decode() gives: 24 bits for colour files, a palette image for greyscale
// files and for any file decoded for a screen of 8 bits per pixel or fewer.
using DecodedImage = std::variant<Image24, PaletteImage>;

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
    // Decodes what is left of the image and checks the end of the stream.
    void finish();
    // The codec's corrupt-data warnings so far: a file cut short or with damaged
    // data decodes with the gap filled and at least one warning.
    long warnings() const;
    // libjpeg's text for the first of them ("Premature end of JPEG file"), or "".
    std::string firstWarning() const;

private:
    friend class JpegImageFile;
    struct State;
    explicit JpegRowDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    std::vector<PaletteImage::Entry> palette_;
    std::vector<std::uint8_t> scratch_;
};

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

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Greyscale() const { return greyscale_; }
    bool Progressive() const { return progressive_; }

    // Decodes the whole image. `quantizeForLowColourScreen` is the flag for a
    // screen of 8 bits per pixel or fewer: colour files then become palette images too.
    DecodedImage Decode(bool quantizeForLowColourScreen = false) const;
    // The same decode, handed out row by row.
    std::unique_ptr<JpegRowDecoder> StartDecode(bool quantizeForLowColourScreen = false) const;

    // Encodes `image` as a baseline JPEG at `quality` and writes it over `path`.
    static void Encode(const Image24& image, int quality, const std::string& path);
    // The encoding alone.
    static std::vector<std::uint8_t> EncodeToMemory(const Image24& image, int quality);

private:
    std::vector<std::uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
    bool greyscale_ = false;
    bool progressive_ = false;
};

} // namespace kestrova
