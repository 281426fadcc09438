#pragma once

#include <cstdint>
#include <vector>

namespace kestrova {

// Turns rows of CMYK samples into blue-green-red pixels: through the file's own
// ICC profile to sRGB when it has a usable CMYK one, else by the usual formula
// R = (1 - C)(1 - K) and so on. `inverted` is the Adobe convention (an Adobe
// segment in the file): the samples are stored as 255 - ink.
class CmykToBgr {
public:
    CmykToBgr(const std::vector<std::uint8_t>& iccProfile, bool inverted);
    ~CmykToBgr();
    CmykToBgr(const CmykToBgr&) = delete;
    CmykToBgr& operator=(const CmykToBgr&) = delete;

    // `width` pixels of 4 samples in, `width` pixels of 3 bytes out.
    void convert(const std::uint8_t* cmyk, int width, std::uint8_t* bgr) const;

private:
    void* transform_ = nullptr; // Little CMS's transform handle
    bool inverted_;
};

} // namespace kestrova
