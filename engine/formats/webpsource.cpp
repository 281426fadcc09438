// WebP through libwebp: the first frame, decoded whole (the format gives no
// rows before the end), with the EXIF and ICCP chunks of its container.
#include "engine/formats/imageformats.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

namespace kestrova::formats {

namespace {

struct DemuxDelete {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
using DemuxHandle = std::unique_ptr<WebPDemuxer, DemuxDelete>;

template <class Bytes> DemuxHandle Demux(const Bytes& bytes, const std::string& path)
{
    const WebPData data{bytes.data(), bytes.size()};
    DemuxHandle demux(WebPDemux(&data));
    if (!demux)
        throw ReadError(path, ImageFormat::WebP, Problem{ProblemKind::FileDamagedOrCut, {}, {}});
    return demux;
}

std::vector<std::uint8_t> Chunk(WebPDemuxer* demux, const char* fourcc)
{
    WebPChunkIterator chunk;
    std::vector<std::uint8_t> data;
    if (WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
        data.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return data;
}

class WebPSource final : public ImageSource {
public:
    WebPSource(const FileBytes& file, const std::string& path) : ImageSource(ImageFormat::WebP, path)
    {
        const std::uint8_t* data = file.whole(storage_);
        bytes_ = {data, data + file.size};
        const DemuxHandle demux = Demux(bytes_, path);
        WebPIterator frame;
        if (!WebPDemuxGetFrame(demux.get(), 1, &frame))
            throw ReadError(path, ImageFormat::WebP, Problem{ProblemKind::NoPicture, {}, {}});
        width_ = frame.width;
        height_ = frame.height;
        WebPBitstreamFeatures features;
        const bool lossless = WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) == VP8_STATUS_OK &&
                              features.format == 2;
        const bool alpha = frame.has_alpha;
        WebPDemuxReleaseIterator(&frame);
        // Checked before any of it is allocated: the picture's BGR, with alpha
        // the BGRA it is composed from, and libwebp's own whole-picture
        // buffers (a lossless picture's ARGB, which later pixels may copy from;
        // a lossy one's alpha plane and its lossless decode).
        const int libwebpBytes = lossless ? 4 : alpha ? 5 : 0;
        CheckPictureSize(path, format_, width_, height_, 3 + (alpha ? 4 : 0) + libwebpBytes);
        iccProfile_ = Chunk(demux.get(), "ICCP");
        exif_ = Chunk(demux.get(), "EXIF");
        // Some writers keep JPEG's header in front of the TIFF data.
        if (exif_.size() >= 6 && std::memcmp(exif_.data(), "Exif\0\0", 6) == 0)
            exif_.erase(exif_.begin(), exif_.begin() + 6);
        orientation_ = 0;
    }

    std::unique_ptr<SourceRows> rows(const RowsRequest& /*request*/) override
    {
        const DemuxHandle demux = Demux(bytes_, path_);
        WebPIterator frame;
        if (!WebPDemuxGetFrame(demux.get(), 1, &frame))
            throw ReadError(path_, format_, Problem{ProblemKind::NoPicture, {}, {}});
        const WebPData data = frame.fragment;
        const bool alpha = frame.has_alpha;
        WebPDemuxReleaseIterator(&frame);
        Image24 image(width_, height_);
        if (!alpha) {
            // Straight into the picture, whose rows follow one another.
            const std::size_t bytes = std::size_t(image.stride()) * std::size_t(height_);
            if (!WebPDecodeBGRInto(data.bytes, data.size, image.row(0), bytes, int(image.stride())))
                throw ReadError(path_, format_, Problem{ProblemKind::PictureDataDamaged, {}, {}});
            return std::make_unique<WholeImageRows>(std::move(image));
        }
        std::vector<std::uint8_t> bgra(std::size_t(width_) * std::size_t(height_) * 4);
        if (!WebPDecodeBGRAInto(data.bytes, data.size, bgra.data(), bgra.size(), width_ * 4))
            throw ReadError(path_, format_, Problem{ProblemKind::PictureDataDamaged, {}, {}});
        for (int y = 0; y < height_; ++y)
            BgraOverWhite(bgra.data() + std::size_t(y) * std::size_t(width_) * 4, width_, image.row(y));
        return std::make_unique<WholeImageRows>(std::move(image));
    }

private:
    std::vector<std::uint8_t> storage_; // the file, when it was not in memory
    // The file's bytes, wherever they are.
    struct Span {
        const std::uint8_t* begin_;
        const std::uint8_t* end_;
        const std::uint8_t* data() const { return begin_; }
        std::size_t size() const { return std::size_t(end_ - begin_); }
    } bytes_{nullptr, nullptr};
};

} // namespace

std::unique_ptr<ImageSource> OpenWebP(const FileBytes& bytes, const std::string& path)
{
    return std::make_unique<WebPSource>(bytes, path);
}

ImageDimensions WebPDimensions(const std::vector<std::uint8_t>& start, const std::string& path)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(start.data(), start.size(), &features) != VP8_STATUS_OK)
        throw ReadError(path, ImageFormat::WebP, Problem{ProblemKind::NoReadableHeader, {}, {}});
    CheckPictureSize(path, ImageFormat::WebP, features.width, features.height, 0);
    return {features.width, features.height};
}

} // namespace kestrova::formats
