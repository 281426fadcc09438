#pragma once

#include "image24.h"
#include "jpegfile.h"

#include <string>

namespace kestrova {

enum class OutputMode {
    Overwrite,  // replace the source file
    WithSuffix, // write <name without extension><suffix>.jpg beside the source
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
    // Turns the pixels as the EXIF orientation says and writes no orientation.
    bool upright = false;
    MetadataMode metadata = MetadataMode::None;
};

struct TargetSize {
    int width;
    int height;
};

// The shorter side becomes `size`, the other keeps the proportions (rounded to
// nearest). Throws Error for a size below 1 and JpegError(41) when a side would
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

// Makes `folder` if needed, then encodes `image` at `quality`, with `extras`
// after the JFIF header, over folder + name.
void WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality,
                   const JpegExtras& extras = {});

struct ResizeResult {
    int sourceWidth;
    int sourceHeight;
    TargetSize target;   // the dimensions written, turned upright if asked
    std::string written; // the path of the file written
};

// Decodes a loaded file straight into an image whose shorter side is `size`
// (TargetSizeFor), feeding decoded rows to the resampler as it asks for them so
// the whole source is never held in memory. Throws Error or JpegError.
Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen = false);

// Decodes `path`, resamples it to the target size and writes it where the
// options (or the preview flag) say.
// `lowColourScreen` quantises colour files to 236 colours first, as for a screen
// of 8 bits per pixel or fewer.
ResizeResult ResizeImageFile(const std::string& path, const ResizeOptions& options, bool preview,
                             bool lowColourScreen = false);

} // namespace kestrova
