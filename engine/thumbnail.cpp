#include "thumbnail.h"

#include "errors.h"
#include "imagesource.h"
#include "jpegfile.h"
#include "jpegreader.h"
#include "photoinfo.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrova {

namespace {

struct Size {
    int width;
    int height;
};

// `width` x `height` made to fit in `side` x `side`, its shape kept, never larger.
Size FitIn(int width, int height, int side)
{
    if (width <= side && height <= side)
        return {width, height};
    if (width >= height)
        return {side, std::max(1, int(std::lround(double(height) * side / width)))};
    return {std::max(1, int(std::lround(double(width) * side / height))), side};
}

// Averages the rows a source hands out, top to bottom, into `target`'s size:
// every source pixel counts once, in the target pixel it falls in.
class AreaShrink {
public:
    AreaShrink(int sourceWidth, int sourceHeight, Size target)
        : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), image_(target.width, target.height),
          columns_(std::size_t(sourceWidth)), sums_(std::size_t(target.width) * 3), counts_(std::size_t(target.width))
    {
        for (int x = 0; x < sourceWidth; ++x)
            columns_[std::size_t(x)] = int(std::int64_t(x) * target.width / sourceWidth);
    }

    // The next source row: `sourceWidth` blue-green-red pixels.
    void add(const std::uint8_t* row)
    {
        for (int x = 0; x < sourceWidth_; ++x, row += 3) {
            const std::size_t column = std::size_t(columns_[std::size_t(x)]);
            sums_[column * 3] += row[0];
            sums_[column * 3 + 1] += row[1];
            sums_[column * 3 + 2] += row[2];
            ++counts_[column];
        }
        ++rowsIn_;
        const int targetRow = int(std::int64_t(rowsIn_ - 1) * image_.height() / sourceHeight_);
        const bool lastOfTarget =
            rowsIn_ == sourceHeight_ || int(std::int64_t(rowsIn_) * image_.height() / sourceHeight_) != targetRow;
        if (lastOfTarget)
            flush(targetRow);
    }

    Image24 take() { return std::move(image_); }

private:
    void flush(int targetRow)
    {
        std::uint8_t* out = image_.row(targetRow);
        for (std::size_t x = 0; x < counts_.size(); ++x) {
            const std::uint32_t count = std::max<std::uint32_t>(1, counts_[x]);
            for (std::size_t c = 0; c < 3; ++c)
                out[x * 3 + c] = std::uint8_t((sums_[x * 3 + c] + count / 2) / count);
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        std::fill(counts_.begin(), counts_.end(), 0);
    }

    int sourceWidth_;
    int sourceHeight_;
    Image24 image_;
    std::vector<int> columns_;
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint32_t> counts_;
    int rowsIn_ = 0;
};

// Decodes a loaded JPEG at the largest reduction whose pixels still cover
// `target`, shrinking them to it.
Image24 DecodeShrunk(const JpegImageFile& file, int side)
{
    const Size target = FitIn(file.Width(), file.Height(), side);
    DecodeSettings settings;
    settings.greyscaleAsPalette = false;
    settings.integerDct = true;
    for (const int denominator : {8, 4, 2}) {
        const int width = (file.Width() + denominator - 1) / denominator;
        const int height = (file.Height() + denominator - 1) / denominator;
        if (width >= target.width && height >= target.height) {
            settings.scaleDenominator = denominator;
            break;
        }
    }
    const std::unique_ptr<JpegRowDecoder> decoder = file.StartDecode(settings);
    AreaShrink shrink(decoder->width(), decoder->height(), FitIn(decoder->width(), decoder->height(), side));
    std::vector<std::uint8_t> row(std::size_t(decoder->width()) * 3);
    for (int y = 0; y < decoder->height(); ++y) {
        decoder->readRow(row.data());
        shrink.add(row.data());
    }
    return shrink.take();
}

// The EXIF thumbnail, when it is a JPEG of the photo's shape (no bars added)
// at least as large as the picture wanted.
bool UsableExifThumbnail(const JpegImageFile& thumbnail, const JpegImageFile& photo, int side)
{
    const Size wanted = FitIn(photo.Width(), photo.Height(), side);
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
    const std::unique_ptr<SourceRows> rows = source->rows();
    AreaShrink shrink(rows->width(), rows->height(), FitIn(rows->width(), rows->height(), side));
    for (int y = 0; y < rows->height(); ++y)
        shrink.add(rows->row(y));
    return TurnedUpright(shrink.take(), info.orientation);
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
