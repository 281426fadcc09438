// HEIF (HEIC, and AVIF where libheif has a decoder for it) through libheif,
// whose C interface reports errors as return values. The primary picture is
// decoded whole (its tiles put together by libheif) with the file's own
// rotation and mirror applied, so its EXIF orientation no longer counts.
#include "engine/formats/imageformats.h"

#include <lcms2.h>
#include <libheif/heif.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <unistd.h>

namespace kestrova::formats {

namespace {

// Reads a HEIF picture in two stages. OpenHeif builds a HeifSource, whose constructor parses the
// file, refuses a grid its tiles cannot fill, and notes size, colour profile and EXIF without
// decoding pixels. A later call of rows() parses the same bytes again, decodes them and hands the
// image to a HeifRows, which converts one row at a time; the bytes must therefore last as long as
// the source. HeifDimensions is a separate, lighter path that learns just the size through a file
// descriptor. The small structs here let unique_ptr give libheif's objects back, also when an
// error is thrown.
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
    // Takes ownership before the first test of the values, so that each early return below also
    // frees the box.
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> owned(
        nclx, heif_nclx_color_profile_free);
    const int primaries = nclx->color_primaries;
    const int transfer = nclx->transfer_characteristics;
    // 1 is sRGB's (BT.709), 2 unspecified; 16 (PQ) and 18 (HLG) are HDR curves.
    if (primaries == 1 || primaries == 2 || transfer == 16 || transfer == 18 || nclx->color_primary_white_y <= 0 ||
        nclx->color_primary_red_y <= 0 || nclx->color_primary_green_y <= 0 || nclx->color_primary_blue_y <= 0)
        return {};
    // The third number is the luminance Y, set to 1. The small y of each point was tested above
    // because turning xyY into XYZ divides by it.
    const cmsCIExyY white{nclx->color_primary_white_x, nclx->color_primary_white_y, 1.0};
    const cmsCIExyYTRIPLE colourants{{nclx->color_primary_red_x, nclx->color_primary_red_y, 1.0},
                                     {nclx->color_primary_green_x, nclx->color_primary_green_y, 1.0},
                                     {nclx->color_primary_blue_x, nclx->color_primary_blue_y, 1.0}};
    // The sRGB curve, which phones use with these primaries (Display P3 does).
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    // Type 4 is a power curve with a straight foot: ((x + 0.055) / 1.055) ^ 2.4 from x = 0.04045
    // up, and x / 12.92 below. The two pieces meet: at 0.04045 both give about 0.00313.
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    if (!curve)
        return {};
    // One curve serves all three channels. The profile takes its own copy of it, so it can be
    // freed straight after, whether or not the profile was made.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &colourants, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return {};
    cmsUInt32Number size = 0;
    std::vector<std::uint8_t> bytes;
    // The first call, without a buffer, only reports the size needed; the second writes the
    // profile. A failed write empties the result, so the caller gets a whole profile or none.
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

// The boxes of a HEIF file, read only as far as the check of a grid needs:
// bounds are checked on every read, and anything unexpected ends the reading
// (libheif then reads the file in its own words).
class BoxReader {
public:
    // Keeps pointers into the caller's bytes and copies nothing, so the bytes must outlive the
    // reader and the readers made from it.
    BoxReader(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
    bool empty() const { return at_ == end_; }
    // Reads a big-endian number of 0 to 8 bytes and moves past it: bytes 01 02 give 258. A width
    // of 0 reads nothing and gives 0, which ReadMeta relies on for fields that are absent. A width
    // over 8, or more bytes than are left, throws before anything is read.
    std::uint64_t number(int bytes)
    {
        if (bytes < 0 || bytes > 8 || std::size_t(end_ - at_) < std::size_t(bytes))
            throw Malformed{};
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | *at_++;
        return value;
    }
    // The next box: its type, and a reader of its body.
    BoxReader box(std::string* type)
    {
        std::uint64_t size = number(4);
        // Copies the four type letters without moving, clipped to what is left; the number(4)
        // after it moves past them and throws if there were fewer than four.
        type->assign(reinterpret_cast<const char*>(at_), std::min<std::size_t>(4, std::size_t(end_ - at_)));
        number(4);
        std::size_t header = 8;
        // A size of 1 means the real size follows as 8 bytes, making the header 16 bytes long; a
        // size of 0 means the box runs to the end of its surroundings. The size counts the header,
        // so a box of size 20 with a plain header has a body of 12 bytes.
        if (size == 1) {
            size = number(8);
            header = 16;
        } else if (size == 0) {
            size = std::size_t(end_ - at_) + header;
        }
        // The first test must come first: without it, size - header would wrap round to a huge
        // number for a size below the header's.
        if (size < header || size - header > std::uint64_t(end_ - at_))
            throw Malformed{};
        const BoxReader body(at_, std::size_t(size - header));
        at_ += size - header;
        return body;
    }
    // The next box as a full box: its body after its version and flags.
    BoxReader fullBox(std::string* type, int* version, std::uint32_t* flags)
    {
        BoxReader body = box(type);
        const auto versionAndFlags = std::uint32_t(body.number(4));
        *version = int(versionAndFlags >> 24);
        *flags = versionAndFlags & 0xFFFFFF;
        return body;
    }
    const std::uint8_t* position() const { return at_; }
    struct Malformed {};

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// The grid's items, as the meta box gives them.
struct GridItems {
    std::uint32_t primary = 0;
    std::map<std::uint32_t, std::string> types;
    std::map<std::uint32_t, std::vector<std::uint32_t>> tiles;  // 'dimg' references
    // Boxes other than ispe get an entry too, because items refer to properties by their place in
    // this list.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes; // each property's ispe, else 0 x 0
    std::map<std::uint32_t, std::vector<std::size_t>> properties;
    // Each item's first extent: construction method, offset and length.
    std::map<std::uint32_t, std::array<std::uint64_t, 3>> places;
    // Points into the file's bytes, and stays null when the meta box has no idat.
    const std::uint8_t* idat = nullptr;
    std::size_t idatSize = 0;
};

// Walks the children of the meta box in whatever order they come and files what they say under
// item numbers. Nothing is resolved here, since a box may refer to items that a later box
// describes. A malformed box throws and leaves `items` partly filled.
void ReadMeta(BoxReader meta, GridItems* items)
{
    std::string type;
    int version = 0;
    std::uint32_t flags = 0;
    while (!meta.empty()) {
        // Remembered so that the box can be read a second time from its header, once its type
        // shows that it is a full box.
        const std::uint8_t* start = meta.position();
        BoxReader body = meta.box(&type);
        if (type == "idat") {
            items->idat = body.position();
            items->idatSize = std::size_t(meta.position() - body.position());
            continue;
        }
        if (type == "iprp") {
            while (!body.empty()) {
                BoxReader part = body.box(&type);
                if (type == "ipco") {
                    while (!part.empty()) {
                        BoxReader property = part.box(&type);
                        std::pair<std::uint32_t, std::uint32_t> size{0, 0};
                        if (type == "ispe") {
                            property.number(4);
                            // The braces matter: they make the two reads happen left to right,
                            // width first and then height, which the arguments of a function call
                            // would not promise.
                            size = {std::uint32_t(property.number(4)), std::uint32_t(property.number(4))};
                        }
                        items->sizes.push_back(size);
                    }
                } else if (type == "ipma") {
                    const auto versionAndFlags = std::uint32_t(part.number(4));
                    const bool wideIds = versionAndFlags >> 24 >= 1;
                    const bool wideIndices = versionAndFlags & 1;
                    for (std::uint64_t entries = part.number(4); entries > 0; --entries) {
                        auto& list = items->properties[std::uint32_t(part.number(wideIds ? 4 : 2))];
                        // The top bit of each index only marks the property as essential, so it is
                        // masked off: a one-byte 0x83 is property 3. The low flag bit chooses
                        // two-byte indices, with 15 bits of number.
                        for (std::uint64_t count = part.number(1); count > 0; --count)
                            list.push_back(
                                std::size_t(part.number(wideIndices ? 2 : 1) & (wideIndices ? 0x7FFF : 0x7F)));
                    }
                }
            }
            continue;
        }
        // idat and iprp, dealt with above, are plain boxes. The ones wanted from here on carry a
        // version and flags, so the box is read again from its start as a full box.
        BoxReader full(start, std::size_t(meta.position() - start));
        body = full.fullBox(&type, &version, &flags);
        if (type == "pitm") {
            items->primary = std::uint32_t(body.number(version == 0 ? 2 : 4));
        } else if (type == "iinf") {
            body.number(version == 0 ? 2 : 4);
            while (!body.empty()) {
                BoxReader infe = body.fullBox(&type, &version, &flags);
                // Only entries of version 2 and later have the four-letter item type. `version`
                // now belongs to the entry and no longer to iinf, whose own version was used
                // before the loop.
                if (type != "infe" || version < 2)
                    continue;
                const auto id = std::uint32_t(infe.number(version == 2 ? 2 : 4));
                infe.number(2);
                const auto itemType = infe.number(4);
                items->types[id] = {char(itemType >> 24), char(itemType >> 16), char(itemType >> 8), char(itemType)};
            }
        } else if (type == "iref") {
            while (!body.empty()) {
                BoxReader reference = body.box(&type);
                // `version` is still that of iref, since box() leaves it alone; it decides between
                // two-byte and four-byte item numbers for the whole list.
                const auto from = std::uint32_t(reference.number(version == 0 ? 2 : 4));
                std::vector<std::uint32_t> to;
                for (std::uint64_t count = reference.number(2); count > 0; --count)
                    to.push_back(std::uint32_t(reference.number(version == 0 ? 2 : 4)));
                if (type == "dimg")
                    items->tiles[from] = std::move(to);
            }
        } else if (type == "iloc") {
            const auto sizes = body.number(2);
            // Each width is one hexadecimal digit: 0x4440 means offsets, lengths and base offsets
            // of 4 bytes and no extent index. A width over 8 is refused by number().
            const int offsetSize = int(sizes >> 12), lengthSize = int(sizes >> 8 & 15), baseSize = int(sizes >> 4 & 15);
            const int indexSize = version >= 1 ? int(sizes & 15) : 0;
            for (std::uint64_t count = body.number(version < 2 ? 2 : 4); count > 0; --count) {
                const auto id = std::uint32_t(body.number(version < 2 ? 2 : 4));
                const std::uint64_t method = version >= 1 ? body.number(2) & 15 : 0;
                body.number(2);
                const std::uint64_t base = body.number(baseSize);
                std::array<std::uint64_t, 3> place{method, 0, 0};
                // Every extent must be read to reach the next item, though only the first is kept.
                // The offset stored is already the sum of base and extent offset.
                for (std::uint64_t extents = body.number(2), i = 0; i < extents; ++i) {
                    body.number(indexSize);
                    const std::uint64_t offset = body.number(offsetSize);
                    const std::uint64_t length = body.number(lengthSize);
                    if (i == 0)
                        place = {method, base + offset, length};
                }
                items->places[id] = place;
            }
        }
    }
}

// The pixels a grid item's tiles are, as their ispe says; 0 x 0 when unknown.
std::pair<std::uint32_t, std::uint32_t> ItemSize(const GridItems& items, std::uint32_t id)
{
    // Property indices count from 1, and 0 stands for no property, hence the test and the - 1.
    // Properties that are not an ispe have a width of 0 in `sizes` and are passed over.
    const auto found = items.properties.find(id);
    if (found != items.properties.end())
        for (const std::size_t index : found->second)
            if (index >= 1 && index <= items.sizes.size() && items.sizes[index - 1].first > 0)
                return items.sizes[index - 1];
    return {0, 0};
}

// Refuses a primary picture made of a grid of tiles that do not cover the
// size the grid declares: libheif 1.15 would make a picture of that size,
// gigabytes for a file of a few hundred bytes, and leave the rest as it was in memory.
void CheckGridTilesCoverIt(const std::uint8_t* data, std::size_t size, const std::string& path)
{
    GridItems items;
    try {
        BoxReader file(data, size);
        std::string type;
        while (!file.empty()) {
            BoxReader body = file.box(&type);
            if (type == "meta") {
                // Skips the version and flags of meta, which ReadMeta does not expect.
                body.number(4);
                ReadMeta(body, &items);
                break;
            }
        }
        if (items.types[items.primary] != "grid")
            return;
        const auto place = items.places.find(items.primary);
        const auto tiles = items.tiles.find(items.primary);
        if (place == items.places.end() || tiles == items.tiles.end() || tiles->second.empty())
            return;
        const auto [method, offset, length] = place->second;
        // Method 0 counts the offset from the start of the file, method 1 from the start of idat's
        // body. With any other method the grid's description is not looked for and the check ends.
        const std::uint8_t* base = method == 0 ? data : method == 1 ? items.idat : nullptr;
        const std::size_t available = method == 0 ? size : items.idatSize;
        // Comparing length with what is left after offset avoids the sum offset + length, which
        // could wrap round.
        if (!base || offset > available || length > available - offset)
            return;
        BoxReader grid(base + offset, std::size_t(length));
        // Skips the version byte. The low bit of the flags after it picks four-byte instead of
        // two-byte width and height.
        grid.number(1);
        const int wide = int(grid.number(1) & 1) ? 4 : 2;
        // Rows and columns are stored less one, so a byte of 0 means 1 and the most is 256.
        const std::uint64_t rows = grid.number(1) + 1;
        const std::uint64_t columns = grid.number(1) + 1;
        const std::uint64_t width = grid.number(wide);
        const std::uint64_t height = grid.number(wide);
        const auto [tileWidth, tileHeight] = ItemSize(items, tiles->second.front());
        // Tiles may overshoot, as the surplus is cropped: 2 x 2 tiles of 512 x 512 cover a
        // declared 1000 x 1000 but not 1100 x 1000. The first tile's size is used for all of them,
        // and the products are made in 64 bits.
        if (tileWidth == 0 || (tileWidth * columns >= width && tileHeight * rows >= height))
            return;
        // This error is not a Malformed, so it passes the handler below and reaches the caller.
        throw ReadError(path, ImageFormat::Heif,
                        "its grid of " + std::to_string(columns) + " x " + std::to_string(rows) + " tiles of " +
                            std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
                            " pixels does not cover the " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels it declares");
    } catch (const BoxReader::Malformed&) {
        // libheif says what is wrong with the file.
    }
}

// What libheif holds while it decodes a picture: the coded planes, the
// decoded ones and the RGB it converts them to; then the program's own copy.
constexpr int kDecodeBytesPerPixel = 12;

// One parsed file and its primary picture. libheif reads the bytes in place, so they must outlive
// the object.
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
        // An error without a text of its own is reported as a damaged file.
        if (error.code != heif_error_Ok)
            throw error.message ? ReadError(path_, ImageFormat::Heif, error.message)
                                : ReadError(path_, ImageFormat::Heif, Problem{ProblemKind::FileDamaged, {}, {}});
    }

private:
    std::string path_;
    std::unique_ptr<heif_context, ContextFree> context_;
    // Declared after context_ so that it is destroyed first: the handle is released before its
    // context.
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

    // Rows alternate between two buffers by their lowest bit, so two neighbouring rows are valid
    // together. A returned pointer holds until another row of the same parity is asked for: row 7
    // overwrites row 5.
    const std::uint8_t* row(int y) override
    {
        std::uint8_t* out = rows_[y & 1].data();
        if (converted_[y & 1] == y)
            return out;
        // The stride may be longer than the pixels of a row. The product is made in ptrdiff_t
        // because a large picture can pass the range of int: row 20000 at a stride of 120000
        // starts at byte 2,400,000,000.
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
    // Owns the memory plane_ points into, so it must be kept as long as rows are read.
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
        // Runs after libheif has accepted the file, and before rows() can ask for a decode.
        CheckGridTilesCoverIt(data_, size_, path);
        heif_image_handle* handle = file.handle();
        // The size as shown, after the file's rotation.
        width_ = heif_image_handle_get_width(handle);
        height_ = heif_image_handle_get_height(handle);
        // At 12 bytes a pixel, a picture of 4000 x 3000 counts as 144 million bytes.
        CheckPictureSize(path, format_, width_, height_, kDecodeBytesPerPixel);
        // libheif has already turned the picture, so the orientation is set to 1, upright; turning
        // it again by the EXIF value would show it wrongly.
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
                // The offset is big-endian and counts from the end of its own four bytes. With 00
                // 00 00 06 followed by "Exif" and two zero bytes, the TIFF header is at byte 10 of
                // the block, and exif_ starts there.
                const std::size_t offset =
                    std::size_t(block[0]) << 24 | std::size_t(block[1]) << 16 | std::size_t(block[2]) << 8 | block[3];
                if (offset <= block.size() - 4)
                    exif_.assign(block.begin() + std::ptrdiff_t(4 + offset), block.end());
            }
        }
    }

    // Decodes the whole picture at full size on each call, whatever was requested. The parsed file
    // is dropped on return; the decoded image owns its pixels and lives on in the HeifRows.
    std::unique_ptr<SourceRows> rows(const RowsRequest& /*request*/) override
    {
        const HeifFile file(data_, size_, path_);
        const bool alpha = heif_image_handle_has_alpha_channel(file.handle());
        heif_image* decoded = nullptr;
        // Not strict: a damaged picture decodes with warnings, which are kept.
        file.check(heif_decode_image(file.handle(), &decoded, heif_colorspace_RGB,
                                     alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr));
        std::unique_ptr<heif_image, ImageRelease> owned(decoded);
        // Cleared first, so that a second call does not add to the warnings of the first.
        warnings_ = {};
        heif_error first{};
        // The first call fetches one warning for its text; the second, with room for none, returns
        // how many there are.
        if (heif_image_get_decoding_warnings(decoded, 0, &first, 1) > 0)
            warnings_.tally(heif_image_get_decoding_warnings(decoded, 0, nullptr, 0), first.message);
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        // The constructor's size has already been given out and HeifRows reads by it, so a decoded
        // picture of another size is refused here.
        if (!plane || heif_image_get_width(decoded, heif_channel_interleaved) != width_ ||
            heif_image_get_height(decoded, heif_channel_interleaved) != height_)
            throw ReadError(path_, format_, Problem{ProblemKind::DecodesToAnotherSize, {}, {}});
        // Moving the owner leaves the image where it is, so `plane` still points to its pixels.
        return std::make_unique<HeifRows>(std::move(owned), plane, stride, width_, height_, alpha);
    }

private:
    // Must stay declared before data_: members are initialised in this order, and the constructor
    // passes this vector to whole() while setting data_.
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
    // Kept here because pread neither uses nor moves the descriptor's own position.
    std::int64_t position;
};

std::int64_t HeifPosition(void* user) { return static_cast<HeifFileReader*>(user)->position; }

// Returns 0 once all bytes asked for are read, else 1. A short read continues where it stopped and
// an interrupted one is tried again; the end of the file counts as a failure.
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
    // The end of the file itself is a valid position. The sign is tested first, as the cast would
    // turn a negative number into a huge one.
    if (position < 0 || std::uint64_t(position) > file->size)
        return 1;
    file->position = position;
    return 0;
}

heif_reader_grow_status HeifWaitForSize(std::int64_t size, void* user)
{
    // The file is complete from the start, so there is never a reason to wait: a size is either
    // reached already or beyond the end.
    return std::uint64_t(size) <= static_cast<HeifFileReader*>(user)->size ? heif_reader_grow_status_size_reached
                                                                           : heif_reader_grow_status_size_beyond_eof;
}

} // namespace

ImageDimensions HeifDimensions(int descriptor, std::uint64_t size, const std::string& path)
{
    // This and `reader` are declared before the context because libheif keeps pointers to both;
    // they must be destroyed after it.
    HeifFileReader file{descriptor, size, 0};
    heif_reader reader{1, HeifPosition, HeifRead, HeifSeek, HeifWaitForSize};
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        throw std::bad_alloc();
    const auto check = [&](const heif_error& error) {
        if (error.code != heif_error_Ok)
            throw error.message ? ReadError(path, ImageFormat::Heif, error.message)
                                : ReadError(path, ImageFormat::Heif, Problem{ProblemKind::FileDamaged, {}, {}});
    };
    check(heif_context_read_from_reader(context.get(), &reader, &file, nullptr));
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &handle));
    const std::unique_ptr<heif_image_handle, HandleRelease> owned(handle);
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    // Passes 0 bytes a pixel, since no pixels are decoded on this path.
    CheckPictureSize(path, ImageFormat::Heif, width, height, 0);
    return {width, height};
}

// A file that cannot be parsed throws here; damage in the coded pixels shows only when rows()
// decodes them.
std::unique_ptr<ImageSource> OpenHeif(const FileBytes& bytes, const std::string& path)
{
    return std::make_unique<HeifSource>(bytes, path);
}

} // namespace kestrova::formats
