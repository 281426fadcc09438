#pragma once

#include "engine/base/errors.h"
#include "engine/files/fileidentity.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/pixels/image24.h"
#include "engine/rules/jobs.h"
#include "engine/rules/targetsize.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrova {

// Makes `folder` if needed, then encodes `image` at `quality`, with `extras`
// after the JFIF header, over folder + name as ReplaceFileContents does under
// `condition`. Returns the bytes written.
std::uint64_t WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality,
                            const JpegExtras& extras = {}, const ReplaceCondition& condition = {});
// Makes `folder` if needed, then writes `bytes` over folder + name as
// WriteJpegFile does. Returns the bytes written.
std::uint64_t WriteFileBytes(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name,
                             const ReplaceCondition& condition = {});

struct ResizeResult {
    int sourceWidth;
    int sourceHeight;
    TargetSize target;   // the dimensions written, turned upright if asked
    std::string written; // the path of the file written
    std::uint64_t bytes; // its size, as the encoder made it
    // What the user should know about a file written all the same, one
    // sentence each: a damaged source, photo information left out.
    std::vector<std::string> warnings;
    int quality;        // the JPEG quality written
    bool qualityChosen; // the quality was chosen to fit a file size
    bool kept;          // the source was smaller than the result: kept as it is, or copied
    // The results of the further sizes, when one pass makes several.
    std::vector<ResizeResult> alsoWritten;
};

// The warning for a source that decoded with the codec's warnings, `first`
// being libjpeg's text for the first of them.
std::string DamagedSourceWarning(const std::string& first);

// The result's size for stored pixels of `width` x `height`.
using TargetRule = std::function<TargetSize(int width, int height)>;

// How a source is decoded into its result's pixels.
struct DecodePlan {
    TargetRule target;
    ResampleFilter filter = ResampleFilter::Bilinear;
    // A result of the source's own size is a copy of its pixels, whatever the filter.
    bool copyAtOwnSize = false;
    // The fine filter averages light (and the decoder does not shrink, which
    // would average gamma-encoded values).
    bool linearLight = false;
    // For a screen of 8 bits per pixel or fewer (a JPEG decodes through a palette).
    bool lowColourScreen = false;
    // The decode ends at the decoder's first warning, the picture unfinished:
    // enough to tell that a file is damaged.
    bool stopAtFirstWarning = false;
};

// Decodes `source` straight into an image of the size `plan.target` gives,
// feeding decoded rows to the resampler as it asks for them so the whole
// source is never held in memory; the fine filter asks the source to shrink
// on load as far as the target allows. The decoder's warnings go to
// `warnings` when given (and only then does the decode stop at the first).
// The result's memory is checked before it is allocated. Throws Error.
Image24 DecodeResized(ImageSource& source, const DecodePlan& plan, DecodeWarnings* warnings = nullptr);

// A size of the stored pixels as a viewer sees them after `orientation`, or
// back (the turn is its own inverse): orientations 5 to 8 swap the sides.
TargetSize SeenUpright(TargetSize stored, int orientation);

// A size of the stored pixels as the size rules measure it, or back: turned
// when the photo is turned upright by an orientation that swaps its sides.
TargetSize AsMeasured(TargetSize stored, const ResizeOptions& options, int orientation);

// The result's size for stored pixels of `width` x `height` as `options` say;
// when the photo is turned upright, the rule measures it as the viewer sees it.
TargetSize PlannedTarget(int width, int height, const ResizeOptions& options, int orientation);

// Decodes the job's source, resamples it to the target size and writes it to
// the job's destination. A damaged source (one that decodes with warnings) is
// never overwritten, and a file saved with a suffix never replaces its source:
// both fail with an Error and leave the source as it was.
ResizeResult ResizeImageFile(const ResizeJob& job);

} // namespace kestrova
