#pragma once

#include "engine/pixels/image24.h"

#include <string>

namespace kestrova {

// The two pictures the preview window compares, both upright as a viewer
// shows them and of the same size.
struct PreviewPictures {
    Image24 result;   // the file written, decoded as it is (its artefacts too)
    Image24 original; // its source, scaled to the result's size
};

// The picture a resize handed its encoder (ResizeJob::encoding), and the
// orientation that still applies to it.
struct EncodedPicture {
    Image24 picture;
    int orientation = 1;
};

// Decodes the preview file `written` and takes the original from `encoded`,
// the source scaled by the resize that wrote it, when it is given and of the
// file's size. Otherwise (the source was kept as it is) `source`, a photo in
// any format read, is decoded again, shrunk on load through the fine filter.
// Throws Error or JpegError.
PreviewPictures ReadPreviewPictures(const std::string& written, const std::string& source,
                                    const EncodedPicture* encoded = nullptr);

} // namespace kestrova
