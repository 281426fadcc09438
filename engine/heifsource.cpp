// HEIF (HEIC, and AVIF where libheif has a decoder for it) through libheif,
// whose C interface reports errors as return values. The primary picture is
// decoded whole (its tiles put together by libheif) with the file's own
// rotation and mirror applied, so its EXIF orientation no longer counts.
#include "imageformats.h"

#include <lcms2.h>
#include <libheif/heif.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kestrova::formats {

namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

// An ICC profile for pixels that the file describes by their primaries alone
// (an nclx box, as many phones write), so that a wide-gamut photo keeps its
// colours; empty for sRGB's own primaries, unknown ones, or HDR curves, which
// a profile of 8-bit pixels cannot describe.
std::vector<std::uint8_t> ProfileOfPrimaries(heif_image_handle* handle)
{
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> owned(
        nclx, heif_nclx_color_profile_free);
    const int primaries = nclx->color_primaries;
    const int transfer = nclx->transfer_characteristics;
    // 1 is sRGB's (BT.709), 2 unspecified; 16 (PQ) and 18 (HLG) are HDR curves.
    if (primaries == 1 || primaries == 2 || transfer == 16 || transfer == 18 || nclx->color_primary_white_y <= 0 ||
        nclx->color_primary_red_y <= 0 || nclx->color_primary_green_y <= 0 || nclx->color_primary_blue_y <= 0)
        return {};
    const cmsCIExyY white{nclx->color_primary_white_x, nclx->color_primary_white_y, 1.0};
    const cmsCIExyYTRIPLE colourants{{nclx->color_primary_red_x, nclx->color_primary_red_y, 1.0},
                                     {nclx->color_primary_green_x, nclx->color_primary_green_y, 1.0},
                                     {nclx->color_primary_blue_x, nclx->color_primary_blue_y, 1.0}};
    // The sRGB curve, which phones use with these primaries (Display P3 does).
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &colourants, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return {};
    cmsUInt32Number size = 0;
    std::vector<std::uint8_t> bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

// What libheif holds while it decodes a picture: the coded planes, the
// decoded ones and the RGB it converts them to; then the program's own copy.
constexpr int kDecodeBytesPerPixel = 12;

class HeifFile {
public:
    HeifFile(const std::uint8_t* bytes, std::size_t size, const std::string& path) : path_(path)
    {
        context_.reset(heif_context_alloc());
        if (!context_)
            throw std::bad_alloc();
        check(heif_context_read_from_memory_without_copy(context_.get(), bytes, size, nullptr));
        heif_image_handle* handle = nullptr;
        check(heif_context_get_primary_image_handle(context_.get(), &handle));
        handle_.reset(handle);
    }

    heif_image_handle* handle() const { return handle_.get(); }

    void check(const heif_error& error) const
    {
        if (error.code != heif_error_Ok)
            throw ReadError(path_, ImageFormat::Heif, error.message ? error.message : "the file is damaged");
    }

private:
    std::string path_;
    std::unique_ptr<heif_context, ContextFree> context_;
    std::unique_ptr<heif_image_handle, HandleRelease> handle_;
};

// The rows of the decoded picture, turned into blue-green-red pixels as the
// resampler asks for them, so that no second copy of the picture is made.
class HeifRows final : public SourceRows {
public:
    HeifRows(std::unique_ptr<heif_image, ImageRelease> image, const std::uint8_t* plane, int stride, int width,
             int height, bool alpha)
        : image_(std::move(image)), plane_(plane), stride_(stride), width_(width), height_(height), alpha_(alpha)
    {
        for (auto& buffer : rows_)
            buffer.resize(std::size_t(width) * 3);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::uint8_t* row(int y) override
    {
        std::uint8_t* out = rows_[y & 1].data();
        if (converted_[y & 1] == y)
            return out;
        const std::uint8_t* in = plane_ + std::ptrdiff_t(y) * stride_;
        if (alpha_) {
            for (int x = 0; x < width_; ++x, in += 4, out += 3) {
                out[0] = OverWhite(in[2], in[3]);
                out[1] = OverWhite(in[1], in[3]);
                out[2] = OverWhite(in[0], in[3]);
            }
        } else {
            for (int x = 0; x < width_; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        converted_[y & 1] = y;
        return rows_[y & 1].data();
    }

private:
    std::unique_ptr<heif_image, ImageRelease> image_;
    const std::uint8_t* plane_;
    int stride_;
    int width_;
    int height_;
    bool alpha_;
    std::vector<std::uint8_t> rows_[2];
    int converted_[2] = {-1, -1};
};

class HeifSource final : public ImageSource {
public:
    HeifSource(const FileBytes& bytes, const std::string& path)
        : ImageSource(ImageFormat::Heif, path), data_(bytes.whole(storage_)), size_(std::size_t(bytes.size))
    {
        const HeifFile file(data_, size_, path);
        heif_image_handle* handle = file.handle();
        // The size as shown, after the file's rotation.
        width_ = heif_image_handle_get_width(handle);
        height_ = heif_image_handle_get_height(handle);
        CheckPictureSize(path, format_, width_, height_, kDecodeBytesPerPixel);
        exifOrientationApplied_ = true;
        orientation_ = 1;
        const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
        if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
            iccProfile_.resize(heif_image_handle_get_raw_color_profile_size(handle));
            if (heif_image_handle_get_raw_color_profile(handle, iccProfile_.data()).code != heif_error_Ok)
                iccProfile_.clear();
        } else {
            iccProfile_ = ProfileOfPrimaries(handle);
        }
        heif_item_id exifId = 0;
        if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &exifId, 1) == 1) {
            std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, exifId));
            // The block starts with the offset of the TIFF header after it.
            if (block.size() >= 4 &&
                heif_image_handle_get_metadata(handle, exifId, block.data()).code == heif_error_Ok) {
                const std::size_t offset =
                    std::size_t(block[0]) << 24 | std::size_t(block[1]) << 16 | std::size_t(block[2]) << 8 | block[3];
                if (offset <= block.size() - 4)
                    exif_.assign(block.begin() + std::ptrdiff_t(4 + offset), block.end());
            }
        }
    }

    std::unique_ptr<SourceRows> rows() override
    {
        const HeifFile file(data_, size_, path_);
        const bool alpha = heif_image_handle_has_alpha_channel(file.handle());
        heif_image* decoded = nullptr;
        // Not strict: a damaged picture decodes with warnings, which are kept.
        file.check(heif_decode_image(file.handle(), &decoded, heif_colorspace_RGB,
                                     alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr));
        std::unique_ptr<heif_image, ImageRelease> owned(decoded);
        warnings_ = {};
        heif_error first{};
        if (heif_image_get_decoding_warnings(decoded, 0, &first, 1) > 0)
            warnings_ = {heif_image_get_decoding_warnings(decoded, 0, nullptr, 0),
                         first.message ? first.message : "the picture's data is damaged"};
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        if (!plane || heif_image_get_width(decoded, heif_channel_interleaved) != width_ ||
            heif_image_get_height(decoded, heif_channel_interleaved) != height_)
            throw ReadError(path_, format_, "the picture decodes to another size than the file says");
        return std::make_unique<HeifRows>(std::move(owned), plane, stride, width_, height_, alpha);
    }

private:
    std::vector<std::uint8_t> storage_; // the file, when it was not in memory
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

namespace {

// libheif's reader over a file descriptor, read with pread.
struct HeifFileReader {
    int descriptor;
    std::uint64_t size;
    std::int64_t position;
};

std::int64_t HeifPosition(void* user) { return static_cast<HeifFileReader*>(user)->position; }

int HeifRead(void* data, size_t size, void* user)
{
    auto* file = static_cast<HeifFileReader*>(user);
    auto* out = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::pread(file->descriptor, out, size, off_t(file->position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 1;
        out += got;
        size -= std::size_t(got);
        file->position += got;
    }
    return 0;
}

int HeifSeek(std::int64_t position, void* user)
{
    auto* file = static_cast<HeifFileReader*>(user);
    if (position < 0 || std::uint64_t(position) > file->size)
        return 1;
    file->position = position;
    return 0;
}

heif_reader_grow_status HeifWaitForSize(std::int64_t size, void* user)
{
    return std::uint64_t(size) <= static_cast<HeifFileReader*>(user)->size ? heif_reader_grow_status_size_reached
                                                                           : heif_reader_grow_status_size_beyond_eof;
}

} // namespace

ImageDimensions HeifDimensions(int descriptor, std::uint64_t size, const std::string& path)
{
    HeifFileReader file{descriptor, size, 0};
    heif_reader reader{1, HeifPosition, HeifRead, HeifSeek, HeifWaitForSize};
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        throw std::bad_alloc();
    const auto check = [&](const heif_error& error) {
        if (error.code != heif_error_Ok)
            throw ReadError(path, ImageFormat::Heif, error.message ? error.message : "the file is damaged");
    };
    check(heif_context_read_from_reader(context.get(), &reader, &file, nullptr));
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &handle));
    const std::unique_ptr<heif_image_handle, HandleRelease> owned(handle);
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    CheckPictureSize(path, ImageFormat::Heif, width, height, 0);
    return {width, height};
}

std::unique_ptr<ImageSource> OpenHeif(const FileBytes& bytes, const std::string& path)
{
    return std::make_unique<HeifSource>(bytes, path);
}

} // namespace kestrova::formats
