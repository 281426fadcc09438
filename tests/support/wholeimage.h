#pragma once

#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"

#include <variant>

// The codec's whole-image decode, which the program does not use (it resizes
// row by row): for tests, fuzzing and benchmarks.
namespace kestrova::testkit {

// A whole decoded image: 24 bits for colour files, a palette image for
// greyscale files and for any file decoded for a screen of 8 bits per pixel or
// fewer.
using DecodedImage = std::variant<Image24, PaletteImage>;

// Decodes every row of `file` and checks the end of its stream.
DecodedImage DecodeWholeImage(const JpegImageFile& file, const DecodeSettings& settings = {});
// The same, with the flag for a screen of 8 bits per pixel or fewer: colour
// files then become palette images too.
DecodedImage DecodeWholeImage(const JpegImageFile& file, bool quantizeForLowColourScreen);

} // namespace kestrova::testkit
