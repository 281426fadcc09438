#pragma once

#include "image24.h"

#include <string>

namespace kestrova {

enum class OutputMode {
    Overwrite,  // replace the source file
    WithSuffix, // write <name without extension><suffix>.jpg beside the source
};

// The values the engine uses for one file, formed afresh before each file.
struct ResizeOptions {
    int size = 400; // the target length of the shorter side, in pixels
    int quality = 80;
    OutputMode mode = OutputMode::WithSuffix;
    std::string suffix = "_small";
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
// nearest). Throws Error for a size below 1 and JpegError(JERR_IMAGE_TOO_BIG) when a side would
// pass the format's limit.
TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size);

struct Destination {
    std::string folder; // ends with '/' unless empty
    std::string name;
    std::string path() const { return folder + name; }
};

// Where the result for `path` goes: the preview file in the temporary folder,
// the source itself, or the source's name without extension + suffix + ".jpg".
Destination DestinationFor(const std::string& path, const ResizeOptions& options, bool preview);

// The fixed name of the preview file in the temporary folder.
inline const char* const kPreviewFileName = "tmpImage.jpg";

// Makes `folder` if needed, then encodes `image` at `quality` over folder + name.
void WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality);

struct ResizeResult {
    int sourceWidth;
    int sourceHeight;
    TargetSize target;
    std::string written; // the path of the file written
};

class JpegImageFile;

// What the codec noticed while decoding a file that it still decoded: a file
// cut short or with corrupt data gives warnings and a picture with a filled gap.
struct DecodeWarnings {
    long count = 0;
    std::string first; // libjpeg's text for the first warning
};

// Decodes a loaded file straight into an image whose shorter side is `size`
// (TargetSizeFor), feeding decoded rows to the resampler as it asks for them so
// the whole source is never held in memory. Throws Error or JpegError. The
// codec's warnings go to `warnings` when given.
Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen = false,
                      DecodeWarnings* warnings = nullptr);

// Decodes `path`, resamples it to the target size and writes it where the
// options (or the preview flag) say. A damaged source (one that decodes with
// warnings) is never overwritten, and a file saved with a suffix never replaces
// its source: both fail with an Error and leave the source as it was.
// `lowColourScreen` quantises colour files to 236 colours first, as for a screen
// of 8 bits per pixel or fewer.
ResizeResult ResizeImageFile(const std::string& path, const ResizeOptions& options, bool preview,
                             bool lowColourScreen = false);

} // namespace kestrova
