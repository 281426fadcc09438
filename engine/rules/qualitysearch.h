#pragma once

#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"
#include "engine/pixels/picturesample.h"
#include "engine/rules/jobs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kestrova {

// The choice of a JPEG quality per photo, for the perceptual target (quality
// "auto") and the size target ("at most N KB"): one bisection over encodes of
// the one resized picture serves both.

// The lowest quality from `low` to `high` for which `meets` holds, by
// bisection: meets(found), and found is `low` or meets(found - 1) does not
// hold. Nothing when meets(high) does not hold. `meets` is asked about each
// quality at most once.
std::optional<int> LowestQualityMeeting(int low, int high, const std::function<bool(int)>& meets);

// The closeness that quality "auto" keeps between the resized picture and its
// encoding, for each level: the PooledCloseness of the SSIM over luma and
// colour (SsimPlanes::Colour). Each level is a floor: every photo at least as
// close as the median photo at quality 90 (high), 80 (normal) and 50 (small),
// measured on the sample photographs and the tests' photos
// (docs/performance.md).
double AutoQualityTarget(AutoQuality level);

// The lowest quality quality "auto" chooses, and the first it tries after 100.
inline constexpr int kAutoQualityLowest = 10;
inline constexpr int kAutoQualityFirstGuess = 80;

// The encoder's settings for `quality` under `options`: the chroma mode
// resolved, and optimised coding with `progressive` as asked.
EncoderSettings EncoderSettingsFor(int quality, const ResizeOptions& options, bool progressive = false);

// The lowest quality from kAutoQualityLowest to 100 whose encoding of `image`
// keeps AutoQualityTarget(level) against it (as LowestQualityKeeping has it),
// encoded as `options` say. Measured on SampleOf(image): the whole picture up to
// kSamplePixels, a fixed number of its tiles above, so that the search costs
// no more for a larger picture. Throws Error when QualitySearchBytes exceeds
// the memory limit (MaxJpegFileBytes).
int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options);

// How far below quality 100's closeness the search stops for a picture that
// no quality brings to the level's target: halved chroma caps how close a
// picture of fine colour detail can come, and the last qualities below 100
// then cost twice the bytes for almost nothing.
inline constexpr double kUnreachableTargetMargin = 0.005;

// The lowest quality from kAutoQualityLowest to 100 at which the parts of
// `sample`, each encoded on its own as `options` say, keep `target`: the
// PooledCloseness of the colour SSIM's per-pixel terms over every part's scored
// pixels (ColourCloseness itself for the one part of a whole picture). When
// quality 100 falls short of `target`, the lowest quality within
// kUnreachableTargetMargin of quality 100's closeness.
int LowestQualityKeeping(const std::vector<SamplePart>& sample, double target, const ResizeOptions& options);

// The most memory AutoQualityFor holds for a `width` x `height` picture beside
// the picture itself: its sample, the metric's reference statistics and a
// probe's working rows, at most kSamplePixels' worth whatever the picture's
// size.
std::uint64_t QualitySearchBytes(int width, int height);

// `image` decoded back from its JPEG encoding `bytes`.
Image24 DecodedPixels(const std::vector<std::uint8_t>& bytes);

} // namespace kestrova
