#include "engine/preview.h"

#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "engine/rules/photoinfo.h"

#include <memory>
#include <utility>

namespace kestrova {

PreviewPictures ReadPreviewPictures(const std::string& written, const std::string& source,
                                    const EncodedPicture* encoded)
{
    PreviewPictures pictures;

    std::vector<std::uint8_t> resultBytes = ReadJpegFile(written);
    const std::unique_ptr<ImageSource> result = OpenImageSource(
        ImageFormat::Jpeg, FileBytes{resultBytes.data(), -1, resultBytes.size(), &resultBytes}, written);
    // At its own size the decode is a copy of the file's pixels.
    DecodePlan copy;
    copy.target = [](int width, int height) { return TargetSize{width, height}; };
    copy.copyAtOwnSize = true;
    pictures.result = TurnedUpright(DecodeResized(*result, copy), ReadPhotoInfo(*result).orientation);
    const int width = pictures.result.width();
    const int height = pictures.result.height();

    if (encoded) {
        // The source as the resize scaled it, before the encoder: no second
        // decode of a photo that may be large.
        Image24 original = TurnedUpright(encoded->picture, encoded->orientation);
        if (original.width() == width && original.height() == height) {
            pictures.original = std::move(original);
            return pictures;
        }
    }

    PhotoFile photo = ReadPhotoFile(source);
    const std::unique_ptr<ImageSource> file = OpenImageSource(photo.format, photo.source(), source);
    const int orientation = ReadPhotoInfo(*file).orientation;
    // Stored the other way round, the source is scaled to the turned size.
    const TargetSize stored = SeenUpright({width, height}, orientation);
    DecodePlan scaled;
    scaled.target = [stored](int, int) { return stored; };
    scaled.filter = ResampleFilter::Lanczos;
    scaled.copyAtOwnSize = true;
    Image24 original = DecodeResized(*file, scaled);
    pictures.original = TurnedUpright(std::move(original), orientation);
    return pictures;
}

} // namespace kestrova
