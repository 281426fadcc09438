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

Image24 DecodeShrunk(const JpegImageFile& file, int side)
{
    return DecodeResized(file, FittingIn(side), true, false, ResampleFilter::Lanczos);
}

// The EXIF thumbnail, when it is a JPEG of the photo's shape (no bars added)
// at least as large as the picture wanted.
bool UsableExifThumbnail(const JpegImageFile& thumbnail, const JpegImageFile& photo, int side)
{
    const TargetSize wanted = FitIn(photo.Width(), photo.Height(), side);
    if (thumbnail.Width() < wanted.width || thumbnail.Height() < wanted.height)
        return false;
    const double photoShape = double(photo.Width()) / photo.Height();
    const double thumbnailShape = double(thumbnail.Width()) / thumbnail.Height();
    return std::abs(photoShape / thumbnailShape - 1.0) < 0.03;
}

Image24 JpegThumbnail(std::vector<std::uint8_t> bytes, int side)
{
    JpegImageFile file;
    file.LoadFromMemory(std::move(bytes));
    if (file.Width() < 1 || file.Height() < 1)
        throw Error("The file is empty");
    const PhotoInfo info = ReadPhotoInfo(file);
    if (info.exif && info.exif->data && info.exif->size > 0) {
        try {
            JpegImageFile thumbnail;
            thumbnail.LoadFromMemory({info.exif->data, info.exif->data + info.exif->size});
            if (UsableExifThumbnail(thumbnail, file, side))
                return TurnedUpright(DecodeShrunk(thumbnail, side), info.orientation);
        } catch (const std::exception&) {
            // A damaged thumbnail: the photo itself is decoded.
        }
    }
    return TurnedUpright(DecodeShrunk(file, side), info.orientation);
}

Image24 OtherFormatThumbnail(const PhotoFile& photo, const std::string& path, int side)
{
    const std::unique_ptr<ImageSource> source = OpenImageSource(photo.format, photo.source(), path);
    const PhotoInfo info = ReadPhotoInfo(*source);
    return TurnedUpright(DecodeResized(*source, FittingIn(side), true, ResampleFilter::Lanczos), info.orientation);
}

} // namespace

Image24 MakeThumbnail(const std::string& path, int side)
{
    PhotoFile photo = ReadPhotoFile(path);
    if (photo.format == ImageFormat::Jpeg)
        return JpegThumbnail(std::move(photo.bytes), side);
    return OtherFormatThumbnail(photo, path, side);
}

} // namespace kestrova
