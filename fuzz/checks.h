#pragma once

#include "engine/formats/imagesource.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kestrova::fuzz {

// What the fuzzing harnesses check on one input, kept apart from libFuzzer so
// that the tests replay every input that ever failed. An input the engine turns
// down with an Error passes: a clear message is a right answer. Anything else
// wrong (another exception, a result of the wrong size, two decoding paths that
// disagree) throws Fault; a crash or a sanitizer report ends the process.
class Fault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Headers declaring more pixels than this are passed over, so that a run spends
// its time parsing rather than decoding grey fill a few bytes asked for.
constexpr std::int64_t kMaxPixels = 50'000'000;

// The shorter side the harnesses resize to.
constexpr int kTargetSize = 24;

// Loads the bytes, decodes them resized through the streaming path, reads the
// photo information, turns the result upright or not, encodes it with the
// information kept and decodes that encoding again.
void CheckResize(const std::uint8_t* data, std::size_t size);

// The streamed resize and the whole image decoded and then resampled give the
// same pixels, or the same message.
void CheckStreamingMatchesWholeDecode(const std::uint8_t* data, std::size_t size);

// CheckResize for a photo in one of the other formats, the bytes read as
// `format` whatever they start with: resized with either filter (by the
// input's length), its information read and kept, and encoded as a JPEG that
// decodes again at the size planned from the header.
void CheckOtherFormat(ImageFormat format, const std::uint8_t* data, std::size_t size);

} // namespace kestrova::fuzz
