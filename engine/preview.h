#pragma once

#include "image24.h"

#include <string>

namespace kestrova {

// The two pictures the preview window compares, both upright as a viewer
// shows them and of the same size.
struct PreviewPictures {
    Image24 result;   // the file written, decoded as it is (its artefacts too)
    Image24 original; // its source, scaled to the result's size
};

// Decodes the preview file `written` and scales `source` (a photo in any
// format read) to the same size. The original is decoded shrunk on load
// through the fine filter, so it costs a fraction of the resize that made
// `written`. Throws Error or JpegError.
PreviewPictures ReadPreviewPictures(const std::string& written, const std::string& source);

} // namespace kestrova
