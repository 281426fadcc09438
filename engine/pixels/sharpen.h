#pragma once

#include "engine/pixels/image24.h"

namespace kestrova {

// How much a reduced picture is sharpened, as photographers do by hand after a
// large reduction.
enum class Sharpening {
    Off,
    Light,  // unsharp mask on luma: amount 0.3, radius (Gaussian sigma) 0.8 pixel
    Medium, // amount 0.6, the same radius
};

// Sharpens `image` in place: an unsharp mask on its luma, the difference
// between each pixel's luma and its blurred luma, times the amount, added to
// the pixel's three channels alike (so its colour stays), clamped to 0..255.
// In integers, defined to the last bit; a flat picture stays flat.
void SharpenLuma(Image24& image, Sharpening level);

} // namespace kestrova
