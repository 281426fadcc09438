#include "engine/formats/imageformats.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegsegments.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"

#include <cerrno>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <unistd.h>
#include <utility>

#include <jpeglib.h>

// A JPEG file as an ImageSource: the codec's rows, shrunk on load by its
// scaled inverse DCT when the fine filter asks for it.
namespace kestrova::formats {

namespace {

// libjpeg-turbo's SIMD colour conversion writes a row that starts on a 16- or
// 32-byte boundary with non-temporal stores, which bypass the cache. That suits
// a whole image, but the resampler reads each row right after it is decoded, and
// would then fetch it back from main memory. So a row buffer here starts 8 bytes
// past such a boundary, which keeps the rows in the cache.
constexpr std::uintptr_t kStreamingBoundary = 32;
constexpr std::uintptr_t kCachedRowOffset = 8;

// Feeds decoded rows to the resampler as it asks for them, so the whole source
// image is never held in memory. Keeps the two newest rows, and the codec's
// warnings so far in `warnings`.
class JpegRows final : public SourceRows {
public:
    JpegRows(std::unique_ptr<JpegRowDecoder> decoder, DecodeWarnings* warnings)
        : decoder_(std::move(decoder)), warnings_(warnings)
    {
        const std::size_t rowBytes = std::size_t(decoder_->width()) * 3;
        for (int i = 0; i < 2; ++i) {
            buffers_[i].resize(rowBytes + kStreamingBoundary);
            const auto address = reinterpret_cast<std::uintptr_t>(buffers_[i].data());
            // Unsigned arithmetic wraps modulo a power of two, a multiple of the boundary.
            rows_[i] = buffers_[i].data() + (kCachedRowOffset - address) % kStreamingBoundary;
        }
        if (decoder_->indexed())
            indices_.resize(std::size_t(decoder_->width()));
    }

    int width() const override { return decoder_->width(); }
    int height() const override { return decoder_->height(); }

    const std::uint8_t* row(int y) override
    {
        JpegRowDecoder& decoder = *decoder_;
        // In the codec's fill every row is the same: the ones in between are
        // passed over, and both buffers end up holding it.
        if (decoder.fillFrom() >= 0 && decoder.rowsRead() + 1 < y)
            decoder.skipFillRows(y - 1);
        while (decoder.rowsRead() <= y) {
            std::uint8_t* bgr = rows_[decoder.rowsRead() & 1];
            if (decoder.indexed()) {
                decoder.readRow(indices_.data());
                PaletteRowToBgr(decoder.palette(), indices_.data(), decoder.width(), bgr);
            } else {
                decoder.readRow(bgr);
            }
            noteWarnings();
        }
        return rows_[y & 1];
    }

    bool sameAsPrevious(int y) override { return decoder_->fillFrom() >= 0 && y - 1 >= decoder_->fillFrom(); }

    void finish() override
    {
        decoder_->finish();
        noteWarnings();
    }

private:
    void noteWarnings()
    {
        if (decoder_->warnings() != warnings_->count)
            *warnings_ = {decoder_->warnings(), decoder_->firstWarning()};
    }

    std::unique_ptr<JpegRowDecoder> decoder_;
    DecodeWarnings* warnings_;
    std::vector<std::uint8_t> buffers_[2];
    std::uint8_t* rows_[2] = {};
    std::vector<std::uint8_t> indices_;
};

class JpegSource final : public ImageSource {
public:
    JpegSource(std::vector<std::uint8_t> bytes, const std::string& path) : ImageSource(ImageFormat::Jpeg, path)
    {
        file_.LoadFromMemory(std::move(bytes));
        width_ = file_.Width();
        height_ = file_.Height();
        orientation_ = 0; // the EXIF's
        cmyk_ = file_.Cmyk();
        iccProfile_ = file_.IccProfile();
        iccProfileBroken_ = file_.IccProfileBroken();
        bool exifFound = false;
        for (const JpegSegment& segment : file_.Segments()) {
            if (!exifFound && IsExif(segment)) {
                exifFound = true;
                exif_.assign(segment.data.begin() + std::ptrdiff_t(kExifHeader.size()), segment.data.end());
            } else if (IsXmp(segment) || segment.marker == JPEG_COM) {
                xmpAndComments_.push_back(segment);
            }
        }
    }

    int shrinkOnLoad(int targetWidth, int targetHeight) const override
    {
        return ShrinkOnLoadDenominator(width_, height_, targetWidth, targetHeight);
    }

    const JpegImageFile* keepableJpeg() const override { return &file_; }
    bool exifThumbnailShowsPixels() const override { return true; }

    std::unique_ptr<SourceRows> rows(const RowsRequest& request) override
    {
        warnings_ = {};
        return std::make_unique<JpegRows>(file_.StartDecode(JpegDecodeSettings(request)), &warnings_);
    }

private:
    JpegImageFile file_;
};

// A JpegByteSource over an open file descriptor (the context points at it).
std::size_t ReadDescriptor(void* context, std::uint8_t* buffer, std::size_t capacity) noexcept
{
    const int descriptor = *static_cast<const int*>(context);
    ssize_t got;
    do
        got = ::read(descriptor, buffer, capacity);
    while (got < 0 && errno == EINTR);
    return got > 0 ? std::size_t(got) : 0;
}

} // namespace

DecodeSettings JpegDecodeSettings(const RowsRequest& request)
{
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = request.lowColourScreen;
    if (request.fineFilter) {
        settings.greyscaleAsPalette = false;
        settings.scaleDenominator = request.shrink;
        // Exact and the same on every machine, and faster than the float one.
        settings.integerDct = true;
    }
    return settings;
}

std::unique_ptr<ImageSource> OpenJpeg(const FileBytes& bytes, const std::string& path)
{
    if (bytes.takeable && bytes.takeable->data() == bytes.data)
        return std::make_unique<JpegSource>(std::move(*bytes.takeable), path);
    std::vector<std::uint8_t> storage;
    const std::uint8_t* whole = bytes.whole(storage);
    if (whole != storage.data())
        storage.assign(whole, whole + bytes.size);
    return std::make_unique<JpegSource>(std::move(storage), path);
}

PhotoHeader JpegHeaderAt(int descriptor) { return ReadJpegStreamHeader({ReadDescriptor, &descriptor}); }

} // namespace kestrova::formats
