#include "engine/formats/cmyk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrova {
namespace {

// Without a profile, each colour is what is left after its ink and the black,
// rounded to nearest: exact for every pair of ink and black, both stored ways.
TEST(CmykToBgr, TheFormulaRoundsToNearestForEveryInkAndBlack)
{
    for (const bool inverted : {false, true}) {
        const CmykToBgr convert({}, inverted);
        std::vector<std::uint8_t> cmyk;
        for (int ink = 0; ink < 256; ++ink)
            for (int black = 0; black < 256; ++black) {
                const auto stored = [&](int amount) { return std::uint8_t(inverted ? 255 - amount : amount); };
                // Cyan carries the ink; magenta and yellow none.
                cmyk.insert(cmyk.end(), {stored(ink), stored(0), stored(0), stored(black)});
            }
        std::vector<std::uint8_t> bgr(cmyk.size() / 4 * 3);
        convert.convert(cmyk.data(), int(cmyk.size() / 4), bgr.data());
        int wrong = 0;
        for (int ink = 0; ink < 256; ++ink)
            for (int black = 0; black < 256; ++black) {
                const std::size_t pixel = std::size_t(ink * 256 + black) * 3;
                const long red = std::lround((255.0 - ink) * (255.0 - black) / 255.0);
                const long white = std::lround((255.0 - black) * 255.0 / 255.0);
                if (bgr[pixel + 2] != red || bgr[pixel + 1] != white || bgr[pixel] != white)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << (inverted ? "inverted" : "plain");
    }
}

} // namespace
} // namespace kestrova
