#pragma once

#include "image24.h"
#include "jobs.h"
#include "jpegfile.h"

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
// `options` say.
int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options);

// `image` decoded back from its JPEG encoding `bytes`.
Image24 DecodedPixels(const std::vector<std::uint8_t>& bytes);

} // namespace kestrova
