#include "checks.h"

#include "engine/base/errors.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"
#include "engine/pixels/sharpen.h"
#include "engine/resize.h"
#include "engine/rules/photoinfo.h"
#include "support/jpegdecode.h"
#include "support/wholeimage.h"

#include <utility>
#include <variant>

namespace kestrova::fuzz {

namespace {

// Inputs of odd length are decoded as for a screen of 8 bits per pixel or
// fewer, so both decoder set-ups are reached.
bool LowColourScreen(std::size_t size) { return size % 2 == 1; }

// Loads the bytes; false when the engine turned them down or they declare too
// many pixels to be worth decoding here.
bool Load(JpegImageFile& file, const std::uint8_t* data, std::size_t size)
{
    try {
        file.LoadFromMemory(std::vector<std::uint8_t>(data, data + size));
    } catch (const Error&) {
        return false;
    }
    return std::int64_t(file.Width()) * file.Height() <= kMaxPixels;
}

void Expect(bool holds, const char* fault)
{
    if (!holds)
        throw Fault(fault);
}

// A resize's outcome: its pixels, or the message it failed with.
struct Outcome {
    Image24 image;
    std::string message;
    bool operator==(const Outcome& other) const { return image == other.image && message == other.message; }
};

template <class Resize> Outcome OutcomeOf(Resize&& resize)
{
    Outcome outcome;
    try {
        outcome.image = resize();
    } catch (const Error& error) {
        outcome.message = error.what();
    }
    return outcome;
}

} // namespace

void CheckResize(const std::uint8_t* data, std::size_t size)
{
    JpegImageFile file;
    if (!Load(file, data, size))
        return;
    Image24 resized;
    try {
        resized = DecodeResized(file, kTargetSize, LowColourScreen(size));
    } catch (const Error&) {
        return;
    }
    const TargetSize target = TargetSizeFor(file.Width(), file.Height(), kTargetSize);
    Expect(resized.width() == target.width && resized.height() == target.height,
           "the resized image is not at the target size");
    try {
        // The input's length picks linear light or not, and a sharpening.
        const bool linear = size % 2 == 1;
        DecodePlan plan;
        plan.target = [](int width, int height) { return TargetSizeFor(width, height, kTargetSize); };
        plan.filter = ResampleFilter::Lanczos;
        plan.lowColourScreen = LowColourScreen(size);
        plan.linearLight = linear;
        Image24 fine = DecodeResized(*JpegSourceOf(file), plan);
        Expect(fine.width() == target.width && fine.height() == target.height,
               "the Lanczos resize is not at the target size");
        SharpenLuma(fine, static_cast<Sharpening>(size % 3));
    } catch (const Error&) {
        // The scaled decode may meet a fault the full one passed over; an error is an answer.
    }

    // The source's photo information, however malformed, is read or ignored;
    // the input's length picks the options.
    ResizeOptions options;
    options.upright = size % 2 == 0;
    options.metadata = static_cast<MetadataMode>(size % 3);
    PhotoInfo info = ReadPhotoInfo(file);
    const int orientation = info.orientation;
    Expect(orientation >= 1 && orientation <= 8, "the orientation is out of range");
    const Image24 turned = options.upright ? TurnedUpright(resized, orientation) : resized;
    const bool swapped = options.upright && orientation >= 5;
    Expect(turned.width() == (swapped ? target.height : target.width) &&
               turned.height() == (swapped ? target.width : target.height),
           "the turned image is not at the target size");
    const JpegExtras extras = OutputExtras(std::move(info), options, turned.width(), turned.height());

    // Our own output must always encode and decode again, with its photo information.
    JpegImageFile written;
    // The encoder's other choices, picked by the input's length too.
    EncoderSettings encoder;
    encoder.quality = int(size % 101);
    encoder.optimizeCoding = size % 5 == 0;
    encoder.progressive = size % 7 == 0;
    encoder.fullChroma = size % 11 == 0;
    written.LoadFromMemory(JpegImageFile::EncodeToMemory(turned, encoder, extras));
    Expect(written.Width() == turned.width() && written.Height() == turned.height(),
           "the encoded image reads back at another size");
    Expect(written.IccProfile() == extras.iccProfile, "the colour profile reads back otherwise");
    Expect(ReadPhotoInfo(written).orientation == (options.upright ? 1 : orientation) ||
               options.metadata != MetadataMode::None,
           "the orientation reads back otherwise");
    const testkit::DecodedImage back = testkit::DecodeWholeImage(written);
    Expect(std::holds_alternative<Image24>(back), "the encoded image does not decode to 24 bits");

    // The source kept as its own result, with only the information these
    // options keep, is the same picture.
    if (const auto kept = KeptOriginal(file, options)) {
        const Outcome keptPicture = OutcomeOf([&] {
            JpegImageFile keptFile;
            keptFile.LoadFromMemory(*kept);
            return DecodeResized(keptFile, kTargetSize, LowColourScreen(size));
        });
        Expect(keptPicture == Outcome{resized, {}}, "the original kept reads back as another picture");
    }
}

void CheckOtherFormat(ImageFormat format, const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::unique_ptr<ImageSource> source;
    try {
        source = OpenImageSource(format, bytes, "fuzz input");
    } catch (const Error&) {
        return;
    }
    Expect(source->width() >= 1 && source->height() >= 1 && source->width() <= kMaxJpegSide &&
               source->height() <= kMaxJpegSide,
           "a source of no pixels or of too many opened");
    if (std::int64_t(source->width()) * source->height() > kMaxPixels)
        return;
    TargetSize target{};
    try {
        target = TargetSizeFor(source->width(), source->height(), kTargetSize);
    } catch (const Error&) {
        return; // a side too long once the other is the target's
    }
    const ResampleFilter filter = size % 2 == 1 ? ResampleFilter::Lanczos : ResampleFilter::Bilinear;
    Image24 resized;
    try {
        DecodePlan plan;
        plan.target = [&](int, int) { return target; };
        plan.filter = filter;
        resized = DecodeResized(*source, plan);
    } catch (const Error&) {
        return;
    }
    Expect(resized.width() == target.width && resized.height() == target.height,
           "the resized image is not at the target size");

    ResizeOptions options;
    options.upright = size % 4 < 2;
    options.metadata = static_cast<MetadataMode>(size % 3);
    PhotoInfo info = ReadPhotoInfo(*source);
    const int orientation = info.orientation;
    Expect(orientation >= 1 && orientation <= 8, "the orientation is out of range");
    const Image24 turned = options.upright ? TurnedUpright(resized, orientation) : resized;
    const JpegExtras extras = OutputExtras(std::move(info), options, turned.width(), turned.height());
    JpegImageFile written;
    written.LoadFromMemory(JpegImageFile::EncodeToMemory(turned, int(size % 101), extras));
    Expect(written.Width() == turned.width() && written.Height() == turned.height(),
           "the encoded image reads back at another size");
    Expect(written.IccProfile() == extras.iccProfile, "the colour profile reads back otherwise");
}

void CheckStreamingMatchesWholeDecode(const std::uint8_t* data, std::size_t size)
{
    JpegImageFile file;
    if (!Load(file, data, size) || file.Width() < 1 || file.Height() < 1)
        return;
    // The streamed resize turns down a target that is too large before it
    // decodes a row, the whole-image one only after decoding everything: when
    // the target is fine, both must meet the same codec errors.
    TargetSize target{};
    try {
        target = TargetSizeFor(file.Width(), file.Height(), kTargetSize);
    } catch (const Error&) {
        return;
    }
    const bool lowColourScreen = LowColourScreen(size);
    const Outcome streamed = OutcomeOf([&] { return DecodeResized(file, kTargetSize, lowColourScreen); });
    const Outcome whole = OutcomeOf([&] {
        const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file, lowColourScreen);
        Image24 image(target.width, target.height);
        std::visit([&](const auto& source) { ResampleBilinear(source, image); }, decoded);
        return image;
    });
    Expect(streamed == whole, "the streamed resize differs from the whole image decoded and resampled");

    const Outcome fineStreamed =
        OutcomeOf([&] { return DecodeResized(file, kTargetSize, lowColourScreen, ResampleFilter::Lanczos); });
    const Outcome fineWhole = OutcomeOf([&] {
        const DecodeSettings settings = LanczosDecodeSettings(file, target, lowColourScreen);
        const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file, settings);
        Image24 image(target.width, target.height);
        const DecodedExtent extent{file.Width(), file.Height(), settings.scaleDenominator};
        std::visit([&](const auto& source) { ResampleLanczos(source, extent, image); }, decoded);
        return image;
    });
    Expect(fineStreamed == fineWhole, "the streamed Lanczos resize differs from the whole image decoded and resampled");
}

} // namespace kestrova::fuzz
