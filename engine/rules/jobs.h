#pragma once

#include "engine/pixels/sharpen.h"
#include "engine/rules/namepattern.h"
#include "engine/rules/targetsize.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrova {

class Image24;

// What a batch decides for each file before any pixel is read: the options,
// where the result goes, and the one job that puts them together.

enum class OutputMode {
    Overwrite,  // replace the source file
    WithSuffix, // write <name without extension><suffix>.jpg beside the source
};

enum class ResampleFilter {
    Bilinear, // exact: 2 x 2 bilinear of the fully decoded image, defined to the byte
    Lanczos,  // fine: shrink on load, then Lanczos-3 (engine/lanczos.h)
};

// The quality chosen per photo: the lowest whose encoding stays within a
// perceptual target of the resized picture (see kAutoQualityTargets).
enum class AutoQuality {
    Off, // the quality asked
    High,
    Normal,
    Small,
};

// The resolution of the colour (chroma) in the file written.
enum class ChromaMode {
    Half, // 4:2:0, halved both ways
    Full, // 4:4:4
    Auto, // 4:4:4 from quality 90 up, as libvips does, else 4:2:0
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
    int size = 400; // the length of the side sizing.rule names (the shorter one by default), in pixels
    // How the result's size is chosen; by default the shorter side becomes `size`.
    SizeRequest sizing;
    int quality = 80;
    // The quality was asked for (a number or auto). When it was not and a size
    // limit is set, the limit chooses the quality up to 100 (QualityCeiling).
    bool qualityAsked = false;
    // When not Off, the quality is chosen per photo and `quality` is its ceiling.
    AutoQuality autoQuality = AutoQuality::Off;
    // Optimised Huffman tables, and progressive scans when they are smaller.
    bool optimize = false;
    ChromaMode chroma = ChromaMode::Half;
    // The fine filter averages light rather than gamma-encoded values.
    bool linearLight = false;
    // The fine filter's result is sharpened when it is a reduction.
    Sharpening sharpening = Sharpening::Off;
    // When the result would be larger than its source, the source is kept:
    // left as it is when overwriting, else its bytes are copied.
    bool neverBigger = false;
    // When above 0, each result is at most so many KB (of 1024 bytes): the
    // quality is lowered, down to minQuality, and then the dimensions, until it fits.
    int maxKilobytes = 0;
    int minQuality = 30;
    OutputMode mode = OutputMode::WithSuffix;
    std::string suffix = "_small";
    // When not empty, a result saved with a suffix is named by this pattern
    // (engine/rules/namepattern.h) + ".jpg" instead, the suffix aside.
    std::string namePattern;
    // When not empty, the result goes into this folder (ending with '/') instead
    // of beside the source; the mode still names it.
    std::string outputFolder;
    ResampleFilter filter = ResampleFilter::Bilinear;
    // Turns the pixels as the EXIF orientation says and writes no orientation.
    bool upright = false;
    MetadataMode metadata = MetadataMode::None;
    // Each result takes its source's modification time, so that lists sorted
    // by date keep their order.
    bool keepDates = false;
    // Pixels in another colour space (a Display P3 or Adobe RGB profile) are
    // converted to sRGB, for viewers that ignore profiles.
    bool srgb = false;
    // When overwriting, each original goes into the user's Trash, whence the
    // file manager restores it, before its result takes its name.
    bool trashOriginals = false;
    // When not empty, one result for each of these sizes (each measured as
    // `size` is, the first made first) from a single decode, in place of `size`.
    std::vector<int> sizes;
};

// The most sizes one pass makes.
constexpr std::size_t kMostSizes = 16;
// The name pattern of a result of several sizes when none is given.
inline const char* const kSizesNamePattern = "{name}_{size}";
// The pattern the results are named by: the one given, else kSizesNamePattern
// for several sizes; empty for the suffix.
std::string NamePatternOf(const ResizeOptions& options);

// The quality written, or under a size limit the highest one tried: the
// quality asked, else under a limit 100 (the highest that fits), else the
// default quality.
int QualityCeiling(const ResizeOptions& options);

// Why `suffix` cannot name the files saved with a suffix, or "" when it can: an
// empty suffix gives the source's own name (or, for "a.jpeg", the unrelated
// "a.jpg"), and a '/' puts the file into another folder.
std::string SuffixProblem(const std::string& suffix);

struct Destination {
    std::string folder; // ends with '/' unless empty
    std::string name;
    // Written as ReplaceCondition::ownFileOnly says: never through a link, and
    // over nothing but a regular file of the user's own.
    bool ownFileOnly = false;
    // The name pattern holds tokens known only after the resize, which
    // completes `name` (ResizeJob::FinalDestination); until then they stand
    // in it as written.
    bool namedLate = false;
    std::string path() const { return folder + name; }
};

// Where the result for `source` goes: the source itself (overwriting), or the
// source's name without extension + suffix + ".jpg"; in options.outputFolder
// when it is set, else in the source's folder. A source named as a photo in
// another format (".png", ".heic", ...) is never overwritten: its result is
// its name without extension + ".jpg". With options.namePattern the name is
// the pattern's + ".jpg", `place` of `places` being the source's {n}.
Destination DestinationFor(const std::string& source, const ResizeOptions& options, int place = 0, int places = 0);

// What a name pattern knows of the result for `source`, `place` of `places`
// in its batch, before the photo is read.
NameFacts EarlyNameFacts(const std::string& source, const ResizeOptions& options, int place, int places);

// The fixed name of the preview file in the temporary folder.
inline const char* const kPreviewFileName = "tmpImage.jpg";

// The preview file in `tempFolder` (a folder text ending with '/', or empty):
// a temporary folder may be shared, so it is an ownFileOnly destination.
Destination PreviewDestination(const std::string& tempFolder);

// One file's resize, complete: what to read, where to write and how. The
// destination is the caller's choice (DestinationFor, PreviewDestination); the
// resize itself reads of `options` only what shapes the pixels and the output
// (size, quality, filter, orientation, photo information), and of the mode
// only whether the source may be replaced.
struct ResizeJob {
    std::string source;
    Destination destination;
    ResizeOptions options;
    // Quantise colour files to 236 colours first, as for a screen of 8 bits per
    // pixel or fewer.
    bool lowColourScreen = false;
    // When set, is handed the picture as it goes to the encoder and the EXIF
    // orientation that still applies to it (1 when it was turned upright);
    // not called when the source is kept as it is.
    std::function<void(const Image24& picture, int orientation)> encoding = nullptr;
    // The source's place in its batch, from 1, and the batch's count: {n}.
    int place = 0;
    int places = 0;
    // When set, is handed the path of a result named late (Destination::namedLate)
    // before it is written, and throws Error when another file of the batch
    // takes that name.
    std::function<void(const std::string& path)> claimName = nullptr;
};

// The job that resizes `source` where `options` say (overwrite or suffix).
ResizeJob JobFor(const std::string& source, const ResizeOptions& options, bool lowColourScreen = false, int place = 0,
                 int places = 0);
// One job for each of `job`'s sizes, each making that size alone and named for
// it; just `job` when it makes one size.
std::vector<ResizeJob> SizeJobs(const ResizeJob& job);

// The job that resizes `source` into the preview file in `tempFolder`, which it
// replaces whatever options.mode says.
ResizeJob PreviewJobFor(const std::string& source, const ResizeOptions& options, const std::string& tempFolder,
                        bool lowColourScreen = false);

} // namespace kestrova
