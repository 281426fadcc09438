#pragma once

#include "engine/pixels/image24.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// The conversion of RGB pixels from the colour space an ICC profile describes
// to sRGB, with the perceptual intent (as libvips exports a profile), for
// viewers that show every photo as sRGB. It converts nothing when the profile
// is missing, cannot be read, is not for RGB pixels, or describes sRGB
// already (each colour of a test grid comes back within one level).
class SrgbConversion {
public:
    explicit SrgbConversion(const std::vector<std::uint8_t>& iccProfile);
    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // Whether the pixels change, and so the output's profile with them.
    bool converts() const { return transform_ != nullptr; }
    // Converts `image`'s pixels in place; nothing when it converts nothing.
    void apply(Image24& image) const;

private:
    void* transform_ = nullptr; // Little CMS's transform handle
};

// A Little CMS transform of pixels in `inputFormat` (a TYPE_ constant) from
// the colour space `iccProfile` describes to sRGB's blue-green-red bytes, with
// the perceptual intent; null when the profile is missing, cannot be read or is
// not for `colourSpace` (a cmsColorSpaceSignature). The caller deletes it.
void* TransformToSrgb(const std::vector<std::uint8_t>& iccProfile, std::uint32_t colourSpace,
                      std::uint32_t inputFormat);

// A small ICC profile of sRGB (Little CMS's own), for pixels converted to it.
const std::vector<std::uint8_t>& SrgbProfile();

} // namespace kestrova
