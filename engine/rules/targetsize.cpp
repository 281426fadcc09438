/*
 * Computes result dimensions in whole pixels from a photo's sides and a request, without touching
 * any picture. SizeRequestProblem holds the range checks that both ReadBox and the request form of
 * TargetSizeFor rely on. That form sets one side by the rule, derives the other through
 * InProportion and hands computed sizes to WithinTheFormat, while a photo kept by noEnlarge
 * returns early with its own sides. SmallerStep shrinks a size already worked out. Nothing is
 * remembered between calls.
 */
#include "engine/rules/targetsize.h"

#include "engine/base/errors.h"
#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"
#include "engine/pixels/muldiv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <system_error>

#include <jerror.h> // the codec's message codes

namespace kestrova {

namespace {

// Stream formatting drops trailing zeros, so 1000 reads "1000" where std::to_string would give
// "1000.000000".
std::string NumberText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The other side, in proportion to `side` as `other` is to `measured`, rounded to nearest, at least 1.
std::int64_t InProportion(std::int64_t side, int other, int measured)
{
    return std::max<std::int64_t>(1, MulDiv64(side, other, measured));
}

// Takes 64-bit sides so that the limit is tested before the casts to int. A side equal to
// kMaxJpegSide still passes.
TargetSize WithinTheFormat(std::int64_t width, std::int64_t height)
{
    if (width > kMaxJpegSide || height > kMaxJpegSide) {
        const JpegError limit = CodecError(JERR_IMAGE_TOO_BIG, kMaxJpegSide);
        throw JpegError(limit.code(), limit.description() + ": the result (" + std::to_string(width) + " x " +
                                          std::to_string(height) + ") would pass the limit");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

void CheckSideSize(int size)
{
    if (size < 1)
        throw Error("Invalid image size " + std::to_string(size) + ": the size must be at least 1 pixel");
}

// The largest size with the source's proportions and at most `pixels` pixels.
TargetSize WithinPixels(int width, int height, double pixels)
{
    const bool wide = width >= height;
    const int longer = wide ? width : height;
    const int shorter = wide ? height : width;
    // For 4000 x 3000 and 2000000 pixels the scale is about 0.408, so the longer side starts at
    // 1632 and the other becomes 1224, 1997568 pixels in all.
    const double scale = std::sqrt(pixels / (double(width) * double(height)));
    // The cap is far above any side a JPEG can have, so an oversized result is still refused at
    // the end.
    std::int64_t side = std::max<std::int64_t>(1, std::int64_t(std::min(double(longer) * scale, 1e9)));
    std::int64_t other = InProportion(side, shorter, longer);
    // The square root's rounding, and the other side's, may overshoot by a little.
    while (side > 1 && double(side) * double(other) > pixels) {
        // The other side is derived afresh at each step. On a thin strip its floor of 1 makes the
        // descent longer: 100000 x 1 for 50 pixels starts at 2236 and walks down to 50 x 1.
        --side;
        other = InProportion(side, shorter, longer);
    }
    return wide ? WithinTheFormat(side, other) : WithinTheFormat(other, side);
}

} // namespace

// Only the values the chosen rule reads are checked, so a 0 x 0 box is no problem under the
// percentage rule.
std::string SizeRequestProblem(const SizeRequest& request)
{
    switch (request.rule) {
    case SizeRule::Box:
        if (request.boxWidth < 1 || request.boxHeight < 1)
            return "Invalid box " + std::to_string(request.boxWidth) + " x " + std::to_string(request.boxHeight) +
                   ": both sides must be at least 1 pixel";
        break;
    case SizeRule::Percent:
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        // The megapixel test does the same.
        if (!(request.percent > 0 && request.percent <= kMaxPercent))
            return "Invalid percentage " + NumberText(request.percent) + ": it must be above 0 and at most " +
                   NumberText(kMaxPercent);
        break;
    case SizeRule::Megapixels:
        // One pixel is the smallest photo.
        if (!(request.megapixels >= 1e-6 && request.megapixels <= 1e6))
            return "Invalid megapixel count " + NumberText(request.megapixels) +
                   ": it must be at least 0.000001 (one pixel) and at most 1000000";
        break;
    default:
        break;
    }
    return {};
}

std::string ReadBox(const std::string& text, SizeRequest& request)
{
    // Parsing goes into a copy, assigned back only after both checks pass. The other fields, such
    // as fill and noEnlarge, carry over.
    SizeRequest box = request;
    box.rule = SizeRule::Box;
    const std::size_t x = text.find_first_of("xX");
    const auto side = [&](std::size_t from, std::size_t to, int& value) {
        // The number must use up its whole piece: "1920x1080px" fails because parsing stops at the
        // "p", and a value too large for int fails by its error code. A negative side parses and
        // is refused by SizeRequestProblem below.
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value);
        return from < to && error == std::errc() && end == text.data() + to;
    };
    if (x == std::string::npos || !side(0, x, box.boxWidth) || !side(x + 1, text.size(), box.boxHeight))
        return "\"" + text + "\" is not a box: give WIDTHxHEIGHT, for example 1920x1080";
    if (std::string problem = SizeRequestProblem(box); !problem.empty())
        return problem;
    request = box;
    return {};
}

TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size)
{
    CheckSideSize(size);
    std::int64_t width = size;
    std::int64_t height = size;
    // 4000 x 3000 with size 600 derives the width, 800; square and tall photos derive the height.
    // The derived side is never the shorter one, so it needs no floor of 1.
    if (double(sourceWidth) / double(sourceHeight) > 1.0)
        width = MulDiv64(size, sourceWidth, sourceHeight);
    else
        height = MulDiv64(size, sourceHeight, sourceWidth);
    return WithinTheFormat(width, height);
}

TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size, const SizeRequest& request)
{
    if (const std::string problem = SizeRequestProblem(request); !problem.empty())
        throw Error(problem);
    std::int64_t width = 0;
    std::int64_t height = 0;
    const auto widthSet = [&](std::int64_t side) {
        width = side;
        height = InProportion(side, sourceHeight, sourceWidth);
    };
    const auto heightSet = [&](std::int64_t side) {
        height = side;
        width = InProportion(side, sourceWidth, sourceHeight);
    };
    switch (request.rule) {
    case SizeRule::ShorterSide: {
        if (!request.noEnlarge)
            return TargetSizeFor(sourceWidth, sourceHeight, size);
        CheckSideSize(size);
        // A shorter side equal to `size` also counts as already within the rule.
        if (std::min(sourceWidth, sourceHeight) <= size)
            return {sourceWidth, sourceHeight};
        return TargetSizeFor(sourceWidth, sourceHeight, size);
    }
    case SizeRule::LongerSide:
        CheckSideSize(size);
        if (sourceWidth >= sourceHeight)
            widthSet(size);
        else
            heightSet(size);
        break;
    case SizeRule::Width:
        CheckSideSize(size);
        widthSet(size);
        break;
    case SizeRule::Height:
        CheckSideSize(size);
        heightSet(size);
        break;
    case SizeRule::Box:
        if (request.fill) {
            const TargetSize box{request.boxWidth, request.boxHeight};
            // Worked out even without noEnlarge, so a covering size past the format's limit throws
            // here although the box itself would fit.
            const TargetSize covering = CoveringSize(sourceWidth, sourceHeight, box);
            // Each side is limited separately: a 3000 x 800 photo for a 1920 x 1080 box would need
            // 4050 x 1080 to cover it, so the result is 1920 x 800.
            if (request.noEnlarge && (covering.width > sourceWidth || covering.height > sourceHeight))
                return {std::min(box.width, sourceWidth), std::min(box.height, sourceHeight)};
            return WithinTheFormat(box.width, box.height);
        }
        // Compares the two scales by cross-multiplying in 64 bits, which avoids both division and
        // int overflow. For 4000 x 3000 in 1920 x 1080, 5760000 exceeds 4320000, so the height
        // binds and the result is 1440 x 1080.
        if (std::int64_t(request.boxWidth) * sourceHeight <= std::int64_t(request.boxHeight) * sourceWidth)
            widthSet(request.boxWidth);
        else
            heightSet(request.boxHeight);
        break;
    case SizeRule::Percent:
        // Each side is rounded on its own, and the floor of 1 keeps 1% of 30 pixels from becoming
        // 0.
        width = std::max<std::int64_t>(1, std::llround(sourceWidth * request.percent / 100));
        height = std::max<std::int64_t>(1, std::llround(sourceHeight * request.percent / 100));
        break;
    case SizeRule::Megapixels: {
        // Has to come before WithinPixels, which also scales up a photo that has fewer pixels than
        // asked for.
        if (request.noEnlarge && double(sourceWidth) * sourceHeight <= request.megapixels * 1e6)
            return {sourceWidth, sourceHeight};
        return WithinPixels(sourceWidth, sourceHeight, request.megapixels * 1e6);
    }
    }
    // Reached by the longer side, width, height, unfilled box and percentage rules; the others
    // have returned by now.
    if (request.noEnlarge && width >= sourceWidth && height >= sourceHeight)
        return {sourceWidth, sourceHeight};
    return WithinTheFormat(width, height);
}

TargetSize CoveringSize(int sourceWidth, int sourceHeight, TargetSize box)
{
    // The reverse of the fitting test: the side needing the larger scale is set. To cover 1000 x
    // 1000, a 4000 x 3000 photo takes height 1000 and width 1333.
    if (std::int64_t(box.width) * sourceHeight >= std::int64_t(box.height) * sourceWidth)
        return WithinTheFormat(box.width,
                               std::max<std::int64_t>(box.height, InProportion(box.width, sourceHeight, sourceWidth)));
    return WithinTheFormat(std::max<std::int64_t>(box.width, InProportion(box.height, sourceWidth, sourceHeight)),
                           box.height);
}

TargetSize SmallerStep(TargetSize size, TargetSize source)
{
    // Orientation and proportions come from `source`, not from `size`, so rounding does not build
    // up over repeated steps.
    const bool wide = source.width >= source.height;
    const std::int64_t longer = wide ? size.width : size.height;
    // Subtracting 1 guarantees progress where rounding would stall: nine tenths of 4 rounds back
    // to 4, so the step takes 3. From 1000 the step is 900.
    const std::int64_t side = std::min(longer - 1, MulDiv64(longer, 9, 10));
    if (side < 1)
        return {0, 0};
    const std::int64_t other =
        wide ? InProportion(side, source.height, source.width) : InProportion(side, source.width, source.height);
    return wide ? TargetSize{int(side), int(other)} : TargetSize{int(other), int(side)};
}

} // namespace kestrova
