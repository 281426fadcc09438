#pragma once

#include "engine/pixels/image24.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::testkit {

// How a fixture JPEG is encoded. The encoder here is plain libjpeg, independent
// of the program's own encoder.
struct JpegFixture {
    int width = 16;
    int height = 16;
    enum class Kind { Colour, Greyscale, Cmyk, Ycck } kind = Kind::Colour;
    bool progressive = false;
    int quality = 90;
    bool arithmetic = false; // arithmetic entropy coding instead of Huffman
    // The luminance sampling factors of a colour fixture (2 x 2 is libjpeg's
    // default, 4:2:0; 1 x 1 is 4:4:4).
    int lumaH = 2;
    int lumaV = 2;
    int restartRows = 0; // a restart marker after this many MCU rows, or none
};

// The message of the exception `call` throws, or "(no error)".
std::string MessageOf(const std::function<void()>& call);

// A smooth, non-uniform test pattern: every pixel differs from its neighbours.
std::uint8_t PatternSample(int x, int y, int channel);

// Encodes the pattern as described.
std::vector<std::uint8_t> EncodeFixture(const JpegFixture& fixture);

// Byte surgery on encoded fixtures.
// The bytes of `jpeg` up to (not including) the first marker 0xFF `code`.
std::vector<std::uint8_t> CutBefore(const std::vector<std::uint8_t>& jpeg, std::uint8_t code);
// Offset of the first marker 0xFF `code` in `jpeg`.
std::size_t MarkerOffset(const std::vector<std::uint8_t>& jpeg, std::uint8_t code);
// Offset of the frame header's marker (SOF0, SOF1 or SOF2).
std::size_t FrameHeaderOffset(const std::vector<std::uint8_t>& jpeg);
// Replaces the frame header's height and width fields.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height);

// An Image24 filled with the pattern.
Image24 PatternImage(int width, int height);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// A fresh folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The folder's path with a trailing '/', followed by `name`.
    std::string file(const std::string& name) const { return path_.string() + "/" + name; }

private:
    std::filesystem::path path_;
};

// What a written JPEG says about itself, read back with libjpeg.
struct JpegFacts {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    bool baseline = false; // SOF0
    bool jfif = false;
    int sampling[3][2] = {};                             // h, v per component
    std::vector<std::vector<std::uint16_t>> quantTables; // in natural order
};
JpegFacts ReadJpegFacts(const std::vector<std::uint8_t>& bytes);

// The path of one of the small real photographs in tests/data/; throws when it
// is missing, so that a test cannot pass without it.
std::string TestPhoto(const std::string& name);

// How ReferenceDecode sets up libjpeg; the defaults are the program's settings.
struct ReferenceDecodeSettings {
    bool floatDct = true;
    bool blockSmoothing = true;
    int scaleDenominator = 1; // the codec's scaled inverse DCT: 1, 2, 4 or 8
};
// A colour JPEG decoded to blue-green-red by plain libjpeg at full scale, a
// reference independent of the program's decoder.
Image24 ReferenceDecode(const std::vector<std::uint8_t>& bytes, const ReferenceDecodeSettings& settings = {});

// The most this process has held in memory so far, in bytes.
std::int64_t PeakResidentBytes();

} // namespace kestrova::testkit
