#include "engine/resize.h"

#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"
#include "engine/rules/photoinfo.h"
#include "engine/rules/qualitysearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace kestrova {

namespace {

// libjpeg-turbo's SIMD colour conversion writes a row that starts on a 16- or
// 32-byte boundary with non-temporal stores, which bypass the cache. That suits
// a whole image, but the resampler reads each row right after it is decoded, and
// would then fetch it back from main memory. So a row buffer here starts 8 bytes
// past such a boundary, which keeps the rows in the cache.
constexpr std::uintptr_t kStreamingBoundary = 32;
constexpr std::uintptr_t kCachedRowOffset = 8;

// Thrown out of the resampler when a decode that only has to tell whether the
// file is whole meets the codec's first warning.
struct StoppedAtWarning {};

// Feeds decoded rows to the resampler as it asks for them, so the whole source
// image is never held in memory. Keeps the two newest rows.
class DecoderRows final : public SourceRows {
public:
    DecoderRows(JpegRowDecoder& decoder, bool stopAtFirstWarning)
        : decoder_(decoder), stopAtFirstWarning_(stopAtFirstWarning)
    {
        const std::size_t rowBytes = std::size_t(decoder.width()) * 3;
        for (int i = 0; i < 2; ++i) {
            buffers_[i].resize(rowBytes + kStreamingBoundary);
            const auto address = reinterpret_cast<std::uintptr_t>(buffers_[i].data());
            // Unsigned arithmetic wraps modulo a power of two, a multiple of the boundary.
            rows_[i] = buffers_[i].data() + (kCachedRowOffset - address) % kStreamingBoundary;
        }
        if (decoder.indexed())
            indices_.resize(std::size_t(decoder.width()));
    }

    int width() const override { return decoder_.width(); }
    int height() const override { return decoder_.height(); }

    const std::uint8_t* row(int y) override
    {
        // In the codec's fill every row is the same: the ones in between are
        // passed over, and both buffers end up holding it.
        if (decoder_.fillFrom() >= 0 && decoder_.rowsRead() + 1 < y)
            decoder_.skipFillRows(y - 1);
        while (decoder_.rowsRead() <= y) {
            std::uint8_t* bgr = rows_[decoder_.rowsRead() & 1];
            if (decoder_.indexed()) {
                decoder_.readRow(indices_.data());
                PaletteRowToBgr(decoder_.palette(), indices_.data(), decoder_.width(), bgr);
            } else {
                decoder_.readRow(bgr);
            }
            if (stopAtFirstWarning_ && decoder_.warnings() > 0)
                throw StoppedAtWarning{};
        }
        return rows_[y & 1];
    }

    bool sameAsPrevious(int y) override { return decoder_.fillFrom() >= 0 && y - 1 >= decoder_.fillFrom(); }

private:
    JpegRowDecoder& decoder_;
    const bool stopAtFirstWarning_;
    std::vector<std::uint8_t> buffers_[2];
    std::uint8_t* rows_[2] = {};
    std::vector<std::uint8_t> indices_;
};

} // namespace

std::uint64_t WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality,
                            const JpegExtras& extras, const ReplaceCondition& condition)
{
    return WriteFileBytes(JpegImageFile::EncodeToMemory(image, quality, extras), folder, name, condition);
}

std::uint64_t WriteFileBytes(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name,
                             const ReplaceCondition& condition)
{
    ForceDirectories(folder);
    ReplaceFileContents(folder + name, bytes, condition);
    return bytes.size();
}

DecodeSettings LanczosDecodeSettings(const JpegImageFile& file, TargetSize target, bool lowColourScreen)
{
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = lowColourScreen;
    settings.greyscaleAsPalette = false;
    settings.scaleDenominator = ShrinkOnLoadDenominator(file.Width(), file.Height(), target.width, target.height);
    // Exact and the same on every machine, and faster than the float one.
    settings.integerDct = true;
    return settings;
}

Image24 DecodeResized(const JpegImageFile& file, int size, bool lowColourScreen, ResampleFilter filter,
                      DecodeWarnings* warnings, bool stopAtFirstWarning)
{
    return DecodeResized(
        file, [size](int width, int height) { return TargetSizeFor(width, height, size); }, false, lowColourScreen,
        filter, warnings, stopAtFirstWarning);
}

Image24 DecodeResized(const JpegImageFile& file, const TargetRule& targetFor, bool copyAtOwnSize, bool lowColourScreen,
                      ResampleFilter filter, DecodeWarnings* warnings, bool stopAtFirstWarning, bool linearLight)
{
    bool fine = filter == ResampleFilter::Lanczos;
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = lowColourScreen;
    // Worked out once: before the decode for the fine filter, which shrinks by
    // it (an empty file has no size to shrink by; the codec reports it below),
    // after the decode's start for the exact one, as it always was.
    std::optional<TargetSize> target;
    if (fine && file.Width() > 0 && file.Height() > 0) {
        target = targetFor(file.Width(), file.Height());
        // A photo that keeps its own size is copied, which the exact path does.
        if (copyAtOwnSize && *target == TargetSize{file.Width(), file.Height()})
            fine = false;
        else
            settings = LanczosDecodeSettings(file, *target, lowColourScreen);
        // The codec's shrink averages gamma-encoded values, which would undo
        // what linear light is for: in linear light the filter takes the whole picture.
        if (linearLight)
            settings.scaleDenominator = 1;
    }
    const auto decoder = file.StartDecode(settings);
    if (!target)
        target = targetFor(file.Width(), file.Height());
    CheckResultMemory(*target);
    Image24 image(target->width, target->height);
    DecoderRows rows(*decoder, stopAtFirstWarning && warnings);
    try {
        if (fine)
            ResampleLanczos(rows, {file.Width(), file.Height(), settings.scaleDenominator}, image, linearLight);
        else
            ResampleRows(rows, image); // a pixel copy at the source's own size
        decoder->finish();
    } catch (const StoppedAtWarning&) {
        // The picture is unfinished; the warning is what the caller asked for.
    }
    if (warnings)
        *warnings = {decoder->warnings(), decoder->firstWarning()};
    return image;
}

Image24 DecodeResized(ImageSource& source, const TargetRule& targetFor, bool copyAtOwnSize, ResampleFilter filter,
                      bool linearLight, DecodeWarnings* warnings)
{
    const TargetSize target = targetFor(source.width(), source.height());
    CheckResultMemory(target);
    const auto rows = source.rows();
    Image24 image(target.width, target.height);
    const bool ownSize = target == TargetSize{source.width(), source.height()};
    if (filter == ResampleFilter::Lanczos && !(copyAtOwnSize && ownSize))
        ResampleLanczos(*rows, {source.width(), source.height(), 1}, image, linearLight);
    else
        ResampleRows(*rows, image);
    if (warnings)
        *warnings = source.warnings();
    return image;
}

std::string DamagedSourceWarning(const std::string& first)
{
    return "the file is damaged (" + first + "): the result may show a grey or smeared area";
}

TargetSize SeenUpright(TargetSize stored, int orientation)
{
    return orientation < 5 ? stored : TargetSize{stored.height, stored.width};
}

TargetSize AsMeasured(TargetSize stored, const ResizeOptions& options, int orientation)
{
    return options.upright ? SeenUpright(stored, orientation) : stored;
}

TargetSize PlannedTarget(int width, int height, const ResizeOptions& options, int orientation)
{
    const TargetSize seen = AsMeasured({width, height}, options, orientation);
    return AsMeasured(TargetSizeFor(seen.width, seen.height, options.size, options.sizing), options, orientation);
}

namespace {

struct Encoded {
    std::vector<std::uint8_t> bytes;
    int quality;
};

// The file for `image` at `quality` as `options` say: with optimised coding,
// the smaller of the baseline and the progressive encoding.
Encoded EncodeAs(const Image24& image, int quality, const ResizeOptions& options, const JpegExtras& extras)
{
    Encoded encoded{JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(quality, options), extras), quality};
    if (options.optimize) {
        auto progressive = JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(quality, options, true), extras);
        if (progressive.size() < encoded.bytes.size())
            encoded.bytes = std::move(progressive);
    }
    return encoded;
}

// The highest quality from `floor` to `ceiling` whose file is at most `limit`
// bytes: it fits and the next one up does not (or it is `ceiling`). Nothing
// when even `floor` does not fit.
std::optional<Encoded> HighestQualityWithin(const Image24& image, const ResizeOptions& options,
                                            const JpegExtras& extras, int floor, int ceiling, std::uint64_t limit)
{
    std::map<int, Encoded> tried;
    const auto tooLarge = [&](int quality) {
        Encoded& encoded = tried[quality] = EncodeAs(image, quality, options, extras);
        return encoded.bytes.size() > limit;
    };
    // The first quality too large; the one below it was tried and fits.
    const std::optional<int> first = LowestQualityMeeting(std::min(floor, ceiling), ceiling, tooLarge);
    if (!first)
        return std::move(tried[ceiling]);
    if (*first == std::min(floor, ceiling))
        return std::nullopt;
    return std::move(tried[*first - 1]);
}

// Whether a size limit chooses the chroma along with the quality. Only for
// chroma "auto": 4:2:0 is the default and cannot be told from a 4:2:0 asked
// for, so it is kept as it is.
bool LimitChoosesChroma(const ResizeOptions& options) { return options.chroma == ChromaMode::Auto; }

// The lowest quality at which a size limit with chroma "auto" takes 4:4:4
// when it fits. From there 4:4:4 keeps colour edges that 4:2:0 smears at any
// quality, and looks better (butteraugli) than the 4:2:0 of the same bytes,
// a few qualities higher, on the sample photographs too
// (docs/performance.md).
constexpr int kLimitFullChromaLowest = 85;

// The file that looks best within `limit` bytes, from `floor` to `ceiling`:
// the highest quality that fits (HighestQualityWithin), and when the limit
// chooses the chroma, 4:4:4 at the highest quality that fits if that is at
// least kLimitFullChromaLowest, else 4:2:0.
std::optional<Encoded> BestWithin(const Image24& image, const ResizeOptions& options, const JpegExtras& extras,
                                  int floor, int ceiling, std::uint64_t limit)
{
    if (!LimitChoosesChroma(options))
        return HighestQualityWithin(image, options, extras, floor, ceiling, limit);
    ResizeOptions half = options;
    half.chroma = ChromaMode::Half;
    std::optional<Encoded> halved = HighestQualityWithin(image, half, extras, floor, ceiling, limit);
    // 4:4:4 takes more bytes than 4:2:0 at the same quality: none above it fits.
    if (!halved || halved->quality < std::max(floor, kLimitFullChromaLowest))
        return halved;
    ResizeOptions full = options;
    full.chroma = ChromaMode::Full;
    std::optional<Encoded> whole =
        HighestQualityWithin(image, full, extras, std::max(floor, kLimitFullChromaLowest), halved->quality, limit);
    return whole ? std::move(whole) : std::move(halved);
}

bool EntryExists(const std::string& path)
{
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

// Overwriting replaces the source itself and nothing else: a result on
// another name (a photo named as another format, whatever it holds, gets
// NAME.jpg) goes only where no file is.
void CheckOverwriteDestination(const ResizeJob& job, bool replacesSource)
{
    if (job.options.mode == OutputMode::Overwrite && !replacesSource && EntryExists(job.destination.path()))
        throw Error("Cannot save \"" + job.source + "\" as \"" + job.destination.path() +
                    "\": a file of that name exists already, and it was not replaced");
}

// A photo in another format is never replaced by its JPEG.
void CheckOtherFormatDestination(const ResizeJob& job, ImageFormat format, bool replacesSource)
{
    if (replacesSource)
        throw Error("\"" + job.source + "\" is a " + FormatName(format) +
                    " image, and its resized JPEG cannot take its name. The file was not changed");
}

std::string KilobytesText(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

} // namespace

ResizeResult ResizeImageFile(const ResizeJob& job)
{
    try {
        const ResizeOptions& options = job.options;
        const bool replacesSource = SameDirectoryEntry(job.source, job.destination.path());
        if (replacesSource && options.mode != OutputMode::Overwrite)
            throw Error("Cannot save \"" + job.source + "\" with the suffix \"" + options.suffix +
                        "\": that is the file's own name. The file was not changed");
        CheckOverwriteDestination(job, replacesSource);

        FileIdentity fileRead;
        JpegImageFile file;
        // A photo in another format reads from this file.
        PhotoFile photo = ReadPhotoFile(job.source, &fileRead);
        std::unique_ptr<ImageSource> other;
        if (photo.format == ImageFormat::Jpeg) {
            file.LoadFromMemory(std::move(photo.bytes));
        } else {
            CheckOtherFormatDestination(job, photo.format, replacesSource);
            other = OpenImageSource(photo.format, photo.source(), job.source);
        }
        const int sourceWidth = other ? other->width() : file.Width();
        const int sourceHeight = other ? other->height() : file.Height();
        const auto readInfo = [&] { return other ? ReadPhotoInfo(*other) : ReadPhotoInfo(file); };
        PhotoInfo info = readInfo();
        const int orientation = info.orientation;
        const auto decode = [&](const TargetRule& targetFor, DecodeWarnings* warnings) {
            // A source that is to be replaced need not be decoded past its
            // first warning: it is not replaced then.
            const bool fine = options.filter == ResampleFilter::Lanczos;
            const bool linear = fine && options.linearLight;
            Image24 image =
                other ? DecodeResized(*other, targetFor, options.sizing.noEnlarge, options.filter, linear, warnings)
                      : DecodeResized(file, targetFor, options.sizing.noEnlarge, job.lowColourScreen, options.filter,
                                      warnings, replacesSource, linear);
            // Sharpening makes up for what a reduction softens; a copy needs none.
            if (fine && image.width() < sourceWidth && image.height() < sourceHeight)
                SharpenLuma(image, options.sharpening);
            return options.upright ? TurnedUpright(std::move(image), orientation) : image;
        };
        DecodeWarnings warnings;
        Image24 target = decode(
            [&](int width, int height) { return PlannedTarget(width, height, options, orientation); }, &warnings);
        // The damaged part decodes as a grey or smeared area; replacing the
        // original would lose what is left of its data for good.
        if (replacesSource && warnings.count > 0)
            throw Error("The file \"" + job.source + "\" is damaged (" + warnings.first + "); it was not overwritten");
        std::vector<std::string> notes;
        if (warnings.count > 0)
            notes.push_back(DamagedSourceWarning(warnings.first));
        const std::size_t sourceNotes = notes.size();

        // The quality asked, or the lowest that keeps the picture as it is to the eye.
        const int quality = options.autoQuality == AutoQuality::Off
                                ? options.quality
                                : AutoQualityFor(target, options.autoQuality, options);
        Encoded encoded;
        if (options.maxKilobytes <= 0) {
            const JpegExtras extras = OutputExtras(std::move(info), options, target.width(), target.height(), &notes);
            encoded = EncodeAs(target, quality, options, extras);
        } else {
            const std::uint64_t limit = std::uint64_t(options.maxKilobytes) * 1024;
            const TargetSize first{target.width(), target.height()};
            for (;;) {
                notes.resize(sourceNotes);
                const JpegExtras extras =
                    OutputExtras(std::move(info), options, target.width(), target.height(), &notes);
                if (auto fits = BestWithin(target, options, extras, options.minQuality, quality, limit)) {
                    encoded = std::move(*fits);
                    break;
                }
                const int floor = std::min(options.minQuality, quality);
                const Image24 pixel(1, 1);
                const std::uint64_t smallest = EncodeAs(pixel, floor, options, extras).bytes.size();
                if (smallest > limit)
                    throw Error("\"" + job.source + "\" cannot be made to fit in " +
                                std::to_string(options.maxKilobytes) + " KB: the photo information kept takes " +
                                KilobytesText(smallest - EncodeAs(pixel, floor, options, {}).bytes.size()) + " of it");
                const TargetSize step = SmallerStep({target.width(), target.height()}, first);
                if (step.width == 0)
                    throw Error("\"" + job.source + "\" cannot be made to fit in " +
                                std::to_string(options.maxKilobytes) + " KB, even at 1 x 1 pixel");
                // Decoded again at the smaller size, for the sharpest picture there.
                target = decode([&](int, int) { return AsMeasured(step, options, orientation); }, nullptr);
                info = readInfo();
            }
        }

        // The original is replaced only if it is still the file that was read;
        // any other result never lands on it, whatever links lead there.
        ReplaceCondition condition;
        condition.kind = replacesSource ? ReplaceCondition::Kind::TheFileRead : ReplaceCondition::Kind::NotTheFileRead;
        condition.fileRead = fileRead;
        condition.ownFileOnly = job.destination.ownFileOnly;
        ResizeResult result{sourceWidth,
                            sourceHeight,
                            {target.width(), target.height()},
                            job.destination.path(),
                            0,
                            std::move(notes),
                            encoded.quality,
                            options.maxKilobytes > 0 || options.autoQuality != AutoQuality::Off,
                            false};
        // A source in another format is never a JPEG result, however small,
        // and a kept copy cannot turn its pixels upright.
        if (options.neverBigger && !other && !(options.upright && orientation != 1)) {
            std::vector<std::string> keptNotes(result.warnings.begin(),
                                               result.warnings.begin() + std::ptrdiff_t(sourceNotes));
            // Overwriting keeps the original itself, untouched (whatever it
            // carries stays in the user's own file); a copy carries only the
            // information asked for.
            const auto copy = replacesSource ? std::nullopt : KeptOriginal(file, options, &keptNotes);
            const std::size_t keptBytes = replacesSource ? file.Bytes().size()
                                          : copy         ? copy->size()
                                                         : std::numeric_limits<std::size_t>::max();
            if (keptBytes < encoded.bytes.size()) {
                result.kept = true;
                result.target = {sourceWidth, sourceHeight};
                result.warnings = std::move(keptNotes);
                result.bytes = replacesSource
                                   ? keptBytes
                                   : WriteFileBytes(*copy, job.destination.folder, job.destination.name, condition);
                return result;
            }
        }
        if (job.encoding)
            job.encoding(target, options.upright ? 1 : orientation);
        result.bytes = WriteFileBytes(encoded.bytes, job.destination.folder, job.destination.name, condition);
        return result;
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to resize \"" + job.source + "\"");
    }
}

} // namespace kestrova
