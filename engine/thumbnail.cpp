#include "engine/thumbnail.h"

#include "engine/base/errors.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "engine/rules/photoinfo.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// `width` x `height` made to fit in `side` x `side`, its shape kept, never larger.
TargetSize FitIn(int width, int height, int side)
{
    if (width <= side && height <= side)
        return {width, height};
    if (width >= height)
        return {side, std::max(1, int(std::lround(double(height) * side / width)))};
    return {std::max(1, int(std::lround(double(width) * side / height))), side};
}

// The fine filter, which shrinks on load: a photo is decoded at the largest
// reduction that still covers the thumbnail.
TargetRule FittingIn(int side)
{
    return [side](int width, int height) { return FitIn(width, height, side); };
}

Image24 DecodeShrunk(ImageSource& source, int side)
{
    DecodePlan plan;
    plan.target = FittingIn(side);
    plan.filter = ResampleFilter::Lanczos;
    plan.copyAtOwnSize = true;
    return DecodeResized(source, plan);
}

// The EXIF thumbnail, when it is a JPEG of the photo's shape (no bars added)
// at least as large as the picture wanted.
bool UsableExifThumbnail(const ImageSource& thumbnail, const ImageSource& photo, int side)
{
    const TargetSize wanted = FitIn(photo.width(), photo.height(), side);
    if (thumbnail.width() < wanted.width || thumbnail.height() < wanted.height)
        return false;
    const double photoShape = double(photo.width()) / photo.height();
    const double thumbnailShape = double(thumbnail.width()) / thumbnail.height();
    return std::abs(photoShape / thumbnailShape - 1.0) < 0.03;
}

} // namespace

Image24 MakeThumbnail(const std::string& path, int side)
{
    PhotoFile photo = ReadPhotoFile(path);
    const std::unique_ptr<ImageSource> source = OpenImageSource(photo.format, photo.source(), path);
    if (source->width() < 1 || source->height() < 1)
        throw Error(Problem{ProblemKind::EmptyFile, {}, {}});
    const PhotoInfo info = ReadPhotoInfo(*source);
    if (source->exifThumbnailShowsPixels() && info.exif && info.exif->data && info.exif->size > 0) {
        try {
            const std::vector<std::uint8_t> bytes(info.exif->data, info.exif->data + info.exif->size);
            const std::unique_ptr<ImageSource> thumbnail = OpenImageSource(ImageFormat::Jpeg, bytes, path);
            if (UsableExifThumbnail(*thumbnail, *source, side))
                return TurnedUpright(DecodeShrunk(*thumbnail, side), info.orientation);
        } catch (const std::exception&) {
            // A damaged thumbnail: the photo itself is decoded.
        }
    }
    return TurnedUpright(DecodeShrunk(*source, side), info.orientation);
}

} // namespace kestrova
