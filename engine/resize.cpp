#include "resize.h"

#include "errors.h"
#include "filewrite.h"
#include "jpegfile.h"
#include "jpegreader.h"
#include "lanczos.h"
#include "photoinfo.h"
#include "resample.h"

#include <cstdint>
#include <new>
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
    // Worked out once: before the decode for the fine filter, which shrinks by
    // it (an empty file has no size to shrink by; the codec reports it below),
    // after the decode's start for the exact one, as it always was.
    TargetSize target{};
    if (fine && file.Width() > 0 && file.Height() > 0) {
        target = TargetSizeFor(file.Width(), file.Height(), size);
        settings = LanczosDecodeSettings(file, target, lowColourScreen);
    }
    const auto decoder = file.StartDecode(settings);
    if (!fine)
        target = TargetSizeFor(file.Width(), file.Height(), size);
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

        FileIdentity fileRead;
        JpegImageFile file;
        file.LoadFromMemory(ReadJpegFile(job.source, &fileRead));
        DecodeWarnings warnings;
        // A source that is to be replaced need not be decoded past its first
        // warning: it is not replaced then.
        Image24 target =
            DecodeResized(file, job.options.size, job.lowColourScreen, job.options.filter, &warnings, replacesSource);
        // The damaged part decodes as a grey or smeared area; replacing the
        // original would lose what is left of its data for good.
        if (replacesSource && warnings.count > 0)
            throw Error("The file \"" + job.source + "\" is damaged (" + warnings.first + "); it was not overwritten");
        PhotoInfo info = ReadPhotoInfo(file);
        if (job.options.upright)
            target = TurnedUpright(std::move(target), info.orientation);
        std::vector<std::string> notes;
        if (warnings.count > 0)
            notes.push_back(DamagedSourceWarning(warnings.first));
        const JpegExtras extras = OutputExtras(std::move(info), job.options, target.width(), target.height(), &notes);
        // The original is replaced only if it is still the file that was read;
        // any other result never lands on it, whatever links lead there.
        ReplaceCondition condition;
        condition.kind = replacesSource ? ReplaceCondition::Kind::TheFileRead : ReplaceCondition::Kind::NotTheFileRead;
        condition.fileRead = fileRead;
        const std::uint64_t bytes =
            WriteJpegFile(target, job.destination.folder, job.destination.name, job.options.quality, extras, condition);
        return {file.Width(),           file.Height(), {target.width(), target.height()},
                job.destination.path(), bytes,         std::move(notes)};
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to resize \"" + job.source + "\"");
    }
}

} // namespace kestrova
