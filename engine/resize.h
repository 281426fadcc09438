#pragma once

#include "image24.h"
#include "jpegfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

enum class OutputMode {
    Overwrite,  // replace the source file
    WithSuffix, // write <name without extension><suffix>.jpg beside the source
};

enum class ResampleFilter {
    Bilinear, // exact: 2 x 2 bilinear of the fully decoded image, defined to the byte
    Lanczos,  // fine: shrink on load, then Lanczos-3 (engine/lanczos.h)
};

// What the output keeps of the source's own information (EXIF, XMP, comments)
// beyond its orientation and colour profile, which it always keeps.
enum class MetadataMode {
    None,
    NoLocation, // all but the GPS position
    All,
};

// The values the engine uses for one file, formed afresh before each file.
struct ResizeOptions {
    int size = 400; // the target length of the shorter side, in pixels
    int quality = 80;
    OutputMode mode = OutputMode::WithSuffix;
    std::string suffix = "_small";
    // When not empty, the result goes into this folder (ending with '/') instead
    // of beside the source; the mode still names it.
    std::string outputFolder;
    ResampleFilter filter = ResampleFilter::Bilinear;
    // Turns the pixels as the EXIF orientation says and writes no orientation.
    bool upright = false;
    MetadataMode metadata = MetadataMode::None;
};

// Why `suffix` cannot name the files saved with a suffix, or "" when it can: an
// empty suffix gives the source's own name (or, for "a.jpeg", the unrelated
// "a.jpg"), and a '/' puts the file into another folder.
std::string SuffixProblem(const std::string& suffix);

struct TargetSize {
    int width;
    int height;
};

// The shorter side becomes `size`, the other keeps the proportions (rounded to
// nearest). Throws Error for a size below 1 and JpegError(JERR_IMAGE_TOO_BIG),
// whose description gives the result's size, when a side would pass the
// format's limit.
TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size);

struct Destination {
    std::string folder; // ends with '/' unless empty
    std::string name;
    std::string path() const { return folder + name; }
};

// Where the result for `source` goes: the source itself, or the source's name
// without extension + suffix + ".jpg"; in options.outputFolder when it is set,
// else in the source's folder.
Destination DestinationFor(const std::string& source, const ResizeOptions& options);

// The fixed name of the preview file in the temporary folder.
inline const char* const kPreviewFileName = "tmpImage.jpg";

// The preview file in `tempFolder` (a folder text ending with '/', or empty).
Destination PreviewDestination(const std::string& tempFolder);

// One file's resize, complete: what to read, where to write and how. The
// destination is the caller's choice (DestinationFor, PreviewDestination); the
// output mode and suffix of `options` play no part in the engine.
struct ResizeJob {
    std::string source;
    Destination destination;
    ResizeOptions options;
    // Quantise colour files to 236 colours first, as for a screen of 8 bits per
    // pixel or fewer.
    bool lowColourScreen = false;
};

// The job that resizes `source` where `options` say (overwrite or suffix).
ResizeJob JobFor(const std::string& source, const ResizeOptions& options, bool lowColourScreen = false);
// The job that resizes `source` into the preview file in `tempFolder`.
ResizeJob PreviewJobFor(const std::string& source, const ResizeOptions& options, const std::string& tempFolder,
                        bool lowColourScreen = false);

// Makes `folder` if needed, then encodes `image` at `quality`, with `extras`
// after the JFIF header, over folder + name as ReplaceFileContents does under
// `condition`. Returns the bytes written.
std::uint64_t WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality,
                            const JpegExtras& extras = {}, const ReplaceCondition& condition = {});

struct ResizeResult {
    int sourceWidth;
    int sourceHeight;
    TargetSize target;   // the dimensions written, turned upright if asked
    std::string written; // the path of the file written
    std::uint64_t bytes; // its size, as the encoder made it
    // What the user should know about a file written all the same, one
    // sentence each: a damaged source, photo information left out.
    std::vector<std::string> warnings;
};

// The warning for a source that decoded with the codec's warnings, `first`
// being libjpeg's text for the first of them.
std::string DamagedSourceWarning(const std::string& first);

// What the codec noticed while decoding a file that it still decoded: a file
// cut short or with corrupt data gives warnings and a picture with a filled gap.
struct DecodeWarnings {
    long count = 0;
    std::string first; // libjpeg's text for the first warning
};

// Decodes a loaded file straight into an image whose shorter side is `size`
// (TargetSizeFor), feeding decoded rows to the resampler as it asks for them so
// the whole source is never held in memory. Throws Error or JpegError. The
// codec's warnings go to `warnings` when given; with `stopAtFirstWarning` the
// decode ends at the first of them, and the picture is then unfinished.
Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen = false,
                      ResampleFilter filter = ResampleFilter::Bilinear, DecodeWarnings* warnings = nullptr,
                      bool stopAtFirstWarning = false);

// How the fine filter decodes `file` for a target of `target`: shrunk on load,
// integer inverse DCT, greyscale as 256 greys.
DecodeSettings LanczosDecodeSettings(const JpegImageFile& file, TargetSize target, bool lowColourScreen);

// Decodes the job's source, resamples it to the target size and writes it to
// the job's destination. A damaged source (one that decodes with warnings) is
// never overwritten, and a file saved with a suffix never replaces its source:
// both fail with an Error and leave the source as it was.
ResizeResult ResizeImageFile(const ResizeJob& job);

} // namespace kestrova
