#pragma once

#include "engine/pixels/image24.h"

namespace kestrova {

// Which part of a picture a crop keeps.
enum class Gravity {
    Centre,    // the middle
    Attention, // the part a viewer looks at: edges, saturated colour, skin tones
};

// A rectangle of a picture's pixels.
struct CropWindow {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CropWindow& other) const
    {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};

// The longest side of the small copy the attention search scores: the search
// costs one pass over the picture and a fixed amount besides, whatever its size.
inline constexpr int kAttentionSide = 128;

// The `width` x `height` window of `image` that `gravity` keeps, each side at
// most the picture's.
CropWindow CropWindowFor(const Image24& image, int width, int height, Gravity gravity);

// The pixels of `window`, which lies inside `image`.
Image24 Cropped(const Image24& image, const CropWindow& window);

} // namespace kestrova
