#include "engine/formats/cmyk.h"

#include "engine/pixels/srgb.h"

#include <lcms2.h>

namespace kestrova {

CmykToBgr::CmykToBgr(const std::vector<std::uint8_t>& iccProfile, bool inverted) : inverted_(inverted)
{
    // A profile Little CMS cannot read, or one for another colour space, leaves
    // the formula in charge.
    transform_ = TransformToSrgb(iccProfile, cmsSigCmykData, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8);
}

CmykToBgr::~CmykToBgr()
{
    if (transform_)
        cmsDeleteTransform(transform_);
}

void CmykToBgr::convert(const std::uint8_t* cmyk, int width, std::uint8_t* bgr) const
{
    if (transform_) {
        cmsDoTransform(transform_, cmyk, bgr, static_cast<cmsUInt32Number>(width));
        return;
    }
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        // What is left of each colour after its ink and the black, rounded.
        const unsigned white = inverted_ ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned left = inverted_ ? cmyk[c] : 255u - cmyk[c];
            bgr[2 - c] = static_cast<std::uint8_t>((left * white + 127) / 255);
        }
    }
}

} // namespace kestrova
