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

// The SSIM on luma (LumaSsim) that quality "auto" keeps between the resized
// picture and its encoding, for each level; chosen from measurements on the
// sample photographs (docs/performance.md).
double AutoQualityTarget(AutoQuality level);

// The lowest quality quality "auto" chooses.
inline constexpr int kAutoQualityLowest = 10;

// The encoder's settings for `quality` under `options`: the chroma mode
// resolved, and optimised coding with `progressive` as asked.
EncoderSettings EncoderSettingsFor(int quality, const ResizeOptions& options, bool progressive = false);

// The lowest quality from kAutoQualityLowest to 100 whose encoding of `image`
// keeps AutoQualityTarget(level) against it (100 when none does), encoded as
// `options` say. Measured on SampleOf(image): the whole picture up to
// kSamplePixels, a fixed number of its tiles above, so that the search costs
// no more for a larger picture. Throws Error when QualitySearchBytes exceeds
// the memory limit (MaxJpegFileBytes).
int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options);

// The lowest quality from kAutoQualityLowest to 100 at which the parts of
// `sample`, each encoded on its own as `options` say, keep `target`: the mean
// of LumaSsim's per-pixel terms over every part's scored pixels (100 when no
// quality does). For the one part of a whole picture, LumaSsim itself.
int LowestQualityKeeping(const std::vector<SamplePart>& sample, double target, const ResizeOptions& options);

// The most memory AutoQualityFor holds for a `width` x `height` picture beside
// the picture itself: its sample, the metric's reference statistics and a
// probe's working rows, at most kSamplePixels' worth whatever the picture's
// size.
std::uint64_t QualitySearchBytes(int width, int height);

// `image` decoded back from its JPEG encoding `bytes`.
Image24 DecodedPixels(const std::vector<std::uint8_t>& bytes);

} // namespace kestrova
