#include "resize.h"

#include "errors.h"
#include "filewrite.h"
#include "jpegfile.h"
#include "lanczos.h"
#include "muldiv.h"
#include "paths.h"
#include "photoinfo.h"
#include "resample.h"

#include <cstdint>
#include <new>
#include <utility>

#include <jerror.h> // the codec's message codes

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

TargetSize TargetSizeFor(int sourceWidth, int sourceHeight, int size)
{
    if (size < 1)
        throw Error("Invalid image size " + std::to_string(size) + ": the size must be at least 1 pixel");
    std::int64_t width = size;
    std::int64_t height = size;
    if (double(sourceWidth) / double(sourceHeight) > 1.0)
        width = MulDiv64(size, sourceWidth, sourceHeight);
    else
        height = MulDiv64(size, sourceHeight, sourceWidth);
    if (width > kMaxJpegSide || height > kMaxJpegSide) {
        const JpegError limit = CodecError(JERR_IMAGE_TOO_BIG, kMaxJpegSide);
        throw JpegError(limit.code(), limit.description() + ": the result (" + std::to_string(width) + " x " +
                                          std::to_string(height) + ") would pass the limit");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::string SuffixProblem(const std::string& suffix)
{
    if (suffix.empty())
        return "The suffix is empty: each resized file would replace its original";
    if (suffix.find('/') != std::string::npos)
        return "The suffix \"" + suffix + "\" contains '/': the resized files would go to another folder";
    return {};
}

Destination DestinationFor(const std::string& source, const ResizeOptions& options)
{
    const std::string folder = options.outputFolder.empty() ? ExtractFilePath(source) : options.outputFolder;
    const std::string name = ExtractFileName(source);
    if (options.mode == OutputMode::Overwrite)
        return {folder, name};
    return {folder, removeext(name) + options.suffix + ".jpg"};
}

Destination PreviewDestination(const std::string& tempFolder) { return {tempFolder, kPreviewFileName}; }

ResizeJob JobFor(const std::string& source, const ResizeOptions& options, bool lowColourScreen)
{
    return {source, DestinationFor(source, options), options, lowColourScreen};
}

ResizeJob PreviewJobFor(const std::string& source, const ResizeOptions& options, const std::string& tempFolder,
                        bool lowColourScreen)
{
    return {source, PreviewDestination(tempFolder), options, lowColourScreen};
}

std::uint64_t WriteJpegFile(const Image24& image, const std::string& folder, const std::string& name, int quality,
                            const JpegExtras& extras, const ReplaceCondition& condition)
{
    ForceDirectories(folder);
    const std::vector<std::uint8_t> bytes = JpegImageFile::EncodeToMemory(image, quality, extras);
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
    const bool fine = filter == ResampleFilter::Lanczos;
    DecodeSettings settings;
    settings.quantizeForLowColourScreen = lowColourScreen;
    // An empty file has no size to shrink by; the codec reports it below.
    if (fine && file.Width() > 0 && file.Height() > 0)
        settings = LanczosDecodeSettings(file, TargetSizeFor(file.Width(), file.Height(), size), lowColourScreen);
    const auto decoder = file.StartDecode(settings);
    const TargetSize target = TargetSizeFor(file.Width(), file.Height(), size);
    Image24 image(target.width, target.height);
    DecoderRows rows(*decoder, stopAtFirstWarning && warnings);
    try {
        if (fine)
            ResampleLanczos(rows, {file.Width(), file.Height(), settings.scaleDenominator}, image);
        else
            ResampleRows(rows, image);
        decoder->finish();
    } catch (const StoppedAtWarning&) {
        // The picture is unfinished; the warning is what the caller asked for.
    }
    if (warnings)
        *warnings = {decoder->warnings(), decoder->firstWarning()};
    return image;
}

std::string DamagedSourceWarning(const std::string& first)
{
    return "the file is damaged (" + first + "): the result may show a grey or smeared area";
}

ResizeResult ResizeImageFile(const ResizeJob& job)
{
    try {
        const bool replacesSource = SameDirectoryEntry(job.source, job.destination.path());
        if (replacesSource && job.options.mode != OutputMode::Overwrite)
            throw Error("Cannot save \"" + job.source + "\" with the suffix \"" + job.options.suffix +
                        "\": that is the file's own name. The file was not changed");

        JpegImageFile file;
        file.Load(job.source);
        DecodeWarnings warnings;
        // A source that is to be replaced need not be decoded past its first
        // warning: it is not replaced then.
        Image24 target =
            DecodeResized(file, job.options.size, job.lowColourScreen, job.options.filter, &warnings, replacesSource);
        // The damaged part decodes as a grey or smeared area; replacing the
        // original would lose what is left of its data for good.
        if (replacesSource && warnings.count > 0)
            throw Error("The file \"" + job.source + "\" is damaged (" + warnings.first + "); it was not overwritten");
        const PhotoInfo info = ReadPhotoInfo(file);
        if (job.options.upright)
            target = TurnedUpright(std::move(target), info.orientation);
        std::vector<std::string> notes;
        if (warnings.count > 0)
            notes.push_back(DamagedSourceWarning(warnings.first));
        const JpegExtras extras = OutputExtras(file, info, job.options, target.width(), target.height(), &notes);
        // The original is replaced only if it is still the file that was read;
        // any other result never lands on it, whatever links lead there.
        ReplaceCondition condition;
        condition.kind = replacesSource ? ReplaceCondition::Kind::TheFileRead : ReplaceCondition::Kind::NotTheFileRead;
        condition.fileRead = file.Identity();
        const std::uint64_t bytes =
            WriteJpegFile(target, job.destination.folder, job.destination.name, job.options.quality, extras, condition);
        return {file.Width(),           file.Height(), {target.width(), target.height()},
                job.destination.path(), bytes,         std::move(notes)};
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to resize \"" + job.source + "\"");
    }
}

} // namespace kestrova
