#pragma once

#include "engine/pixels/crop.h"

#include <string>

namespace kestrova {

// The arithmetic of the result's dimensions, apart from the decoding.

struct TargetSize {
    int width;
    int height;
    bool operator==(const TargetSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const TargetSize& other) const { return !(*this == other); }
};

// What the size number measures, or what else sets the result's size.
enum class SizeRule {
    ShorterSide, // the shorter side becomes the size (the default)
    LongerSide,
    Width,
    Height,
    Box,        // both sides at most the box's, proportions kept
    Percent,    // both sides scaled by a percentage
    Megapixels, // at most so many million pixels
};

// How the result's size is chosen, besides the size number of the side rules.
struct SizeRequest {
    SizeRule rule = SizeRule::ShorterSide;
    int boxWidth = 1920;
    int boxHeight = 1080;
    double percent = 50;
    double megapixels = 2;
    // A photo already within the rule keeps its own size.
    bool noEnlarge = false;
    // The box rule makes the result the box's size, cropping what sticks out
    // where `gravity` says.
    bool fill = false;
    Gravity gravity = Gravity::Centre;

    bool operator==(const SizeRequest& other) const
    {
        return rule == other.rule && boxWidth == other.boxWidth && boxHeight == other.boxHeight &&
               percent == other.percent && megapixels == other.megapixels && noEnlarge == other.noEnlarge &&
               fill == other.fill && gravity == other.gravity;
    }
    bool operator!=(const SizeRequest& other) const { return !(*this == other); }
};

// The largest percentage a size request may scale by.
inline constexpr double kMaxPercent = 1000;

// Why `request` cannot size any photo, naming the value, or "" when it can.
// The side rules' number is checked where it is used (TargetSizeFor).
std::string SizeRequestProblem(const SizeRequest& request);

// Reads "WIDTHxHEIGHT" (or "X") into the box sides of `request`, which then
// chooses the box rule; or says why the text is no box or the box can size no
// photo, and leaves `request` as it was.
std::string ReadBox(const std::string& text, SizeRequest& request);

// The shorter side becomes `size`, the other keeps the proportions (rounded to
// nearest). Throws Error for a size below 1 and JpegError(JERR_IMAGE_TOO_BIG),
// whose description gives the result's size, when a side would pass the
// format's limit.
TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size);

// The result's size for a `sourceWidth` x `sourceHeight` photo as `request`
// says, `size` being the side rules' number. The side not set keeps the
// proportions, rounded to nearest, never below 1. With request.noEnlarge a
// photo the rule would not shrink keeps its own size. A filled box is the
// result's size itself (with noEnlarge, at most the photo's sides when it
// would have to be enlarged). Throws as above, and Error for a request
// SizeRequestProblem refuses.
TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size, const SizeRequest& request);

// Whether `request` crops its result to the box.
inline bool FillsBox(const SizeRequest& request) { return request.rule == SizeRule::Box && request.fill; }

// The smallest size with the proportions of `sourceWidth` x `sourceHeight`
// that covers `box`: one side the box's, the other at least the box's.
TargetSize CoveringSize(int sourceWidth, int sourceHeight, TargetSize box);

// About 10% smaller than `size` on its longer side, at least one pixel less,
// the other side keeping the proportions of `source`; {0, 0} once 1 x 1 is passed.
TargetSize SmallerStep(TargetSize size, TargetSize source);

} // namespace kestrova
