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

    JpegImageFile result;
    result.LoadFromMemory(ReadJpegFile(written));
    const int resultOrientation = ReadPhotoInfo(result).orientation;
    // At its own size the decode is a copy of the file's pixels.
    pictures.result = TurnedUpright(DecodeResized(
                                        result,
                                        [](int width, int height) {
                                            return TargetSize{width, height};
                                        },
                                        true, false, ResampleFilter::Bilinear),
                                    resultOrientation);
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
    JpegImageFile file;
    std::unique_ptr<ImageSource> other;
    if (photo.format == ImageFormat::Jpeg)
        file.LoadFromMemory(std::move(photo.bytes));
    else
        other = OpenImageSource(photo.format, photo.source(), source);
    const int orientation = other ? ReadPhotoInfo(*other).orientation : ReadPhotoInfo(file).orientation;
    // Stored the other way round, the source is scaled to the turned size.
    const TargetSize stored = SeenUpright({width, height}, orientation);
    const TargetRule toStored = [stored](int, int) { return stored; };
    Image24 original = other ? DecodeResized(*other, toStored, true, ResampleFilter::Lanczos)
                             : DecodeResized(file, toStored, true, false, ResampleFilter::Lanczos);
    pictures.original = TurnedUpright(std::move(original), orientation);
    return pictures;
}

} // namespace kestrova
