#include "engine/resize.h"

#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/trash.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/crop.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"
#include "engine/pixels/srgb.h"
#include "engine/rules/namepattern.h"
#include "engine/rules/photoinfo.h"
#include "engine/rules/qualitysearch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace kestrova {

namespace {

// Thrown out of the resampler when a decode that only has to tell whether the
// file is whole meets the decoder's first warning.
struct StoppedAtWarning {};

// A source's rows that stop at the decoder's first warning.
class RowsUpToFirstWarning final : public SourceRows {
public:
    RowsUpToFirstWarning(SourceRows& rows, const ImageSource& source) : rows_(rows), source_(source) {}
    int width() const override { return rows_.width(); }
    int height() const override { return rows_.height(); }
    const std::uint8_t* row(int y) override
    {
        const std::uint8_t* row = rows_.row(y);
        if (source_.warnings().count > 0)
            throw StoppedAtWarning{};
        return row;
    }
    bool sameAsPrevious(int y) override { return rows_.sameAsPrevious(y); }
    void finish() override { rows_.finish(); }

private:
    SourceRows& rows_;
    const ImageSource& source_;
};

// A source decoded once and held, so that several sizes are resampled from
// the same rows: at the shrink that serves the largest of them, which every
// smaller size allows too. A decode asked otherwise goes to the file again.
class HeldSource final : public ImageSource {
public:
    HeldSource(ImageSource& source, const RowsRequest& request) : ImageSource(source.format(), {}), source_(source)
    {
        width_ = source.width();
        height_ = source.height();
        orientation_ = source.orientation();
        exifOrientationApplied_ = source.exifOrientationApplied();
        cmyk_ = source.cmyk();
        iccProfileBroken_ = source.iccProfileBroken();
        exif_ = source.exif();
        xmpAndComments_ = source.xmpAndComments();
        iccProfile_ = source.iccProfile();
        const std::unique_ptr<SourceRows> rows = source.rows(request);
        CheckResultMemory(rows->width(), rows->height());
        held_ = Image24(rows->width(), rows->height());
        const std::size_t rowBytes = std::size_t(rows->width()) * 3;
        for (int y = 0; y < rows->height(); ++y)
            std::copy_n(rows->row(y), rowBytes, held_.row(y));
        rows->finish();
        warnings_ = source.warnings();
        request_ = request;
    }
    int shrinkOnLoad(int targetWidth, int targetHeight) const override
    {
        return std::min(source_.shrinkOnLoad(targetWidth, targetHeight), request_.shrink);
    }
    const JpegImageFile* keepableJpeg() const override { return source_.keepableJpeg(); }
    bool exifThumbnailShowsPixels() const override { return source_.exifThumbnailShowsPixels(); }
    std::unique_ptr<SourceRows> rows(const RowsRequest& request) override
    {
        if (request.shrink == request_.shrink && request.fineFilter == request_.fineFilter &&
            request.lowColourScreen == request_.lowColourScreen)
            return std::make_unique<Image24Rows>(held_);
        std::unique_ptr<SourceRows> rows = source_.rows(request);
        warnings_ = source_.warnings();
        return rows;
    }

private:
    ImageSource& source_;
    RowsRequest request_;
    Image24 held_;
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

namespace {

// The rows DecodeResized asks of `source` for a result of `target` pixels.
RowsRequest RowsRequestFor(const ImageSource& source, const DecodePlan& plan, const std::optional<TargetSize>& target)
{
    RowsRequest request;
    request.lowColourScreen = plan.lowColourScreen;
    request.fineFilter = plan.filter == ResampleFilter::Lanczos;
    if (!target)
        return request;
    // A photo that keeps its own size is copied, which the exact path does.
    if (plan.copyAtOwnSize && *target == TargetSize{source.width(), source.height()})
        request.fineFilter = false;
    // A decoder's shrink averages gamma-encoded values, which would undo
    // what linear light is for: in linear light the filter takes the whole picture.
    else if (request.fineFilter && !plan.linearLight)
        request.shrink = source.shrinkOnLoad(target->width, target->height);
    return request;
}

} // namespace

Image24 DecodeResized(ImageSource& source, const DecodePlan& plan, DecodeWarnings* warnings)
{
    const int width = source.width();
    const int height = source.height();
    // An empty file has no size to plan for; its decoder reports it when its rows start.
    std::optional<TargetSize> target;
    if (width > 0 && height > 0) {
        target = plan.target(width, height);
        CheckResultMemory(target->width, target->height);
    }
    const RowsRequest request = RowsRequestFor(source, plan, target);
    const std::unique_ptr<SourceRows> rows = source.rows(request);
    if (!target) {
        target = plan.target(width, height);
        CheckResultMemory(target->width, target->height);
    }
    Image24 image(target->width, target->height);
    RowsUpToFirstWarning rowsUpToFirstWarning(*rows, source);
    SourceRows& feed = plan.stopAtFirstWarning && warnings ? rowsUpToFirstWarning : *rows;
    try {
        if (request.fineFilter)
            ResampleLanczos(feed, {width, height, request.shrink}, image, plan.linearLight);
        else
            ResampleRows(feed, image); // a pixel copy at the source's own size
        feed.finish();
    } catch (const StoppedAtWarning&) {
        // The picture is unfinished; the warning is what the caller asked for.
    }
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
        throw Error(Problem{ProblemKind::ExistsAlready, {job.source, job.destination.path()}, {}});
}

// Writes the result of `job`; with keepDates, it takes the modification time
// of the file read, looked up before an overwritten source is gone.
std::uint64_t WriteResult(const std::vector<std::uint8_t>& bytes, const ResizeJob& job,
                          const ReplaceCondition& condition, std::vector<std::string>& warnings)
{
    struct stat source {};
    const bool sourceRead = job.options.keepDates && ::stat(job.source.c_str(), &source) == 0 &&
                            FileIdentity::Of(source) == condition.fileRead;
    const std::uint64_t written = WriteFileBytes(bytes, job.destination.folder, job.destination.name, condition);
    if (!job.options.keepDates)
        return written;
    if (!sourceRead) {
        warnings.push_back("the date was not kept: the source was moved or replaced while it was being resized");
        return written;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (::utimensat(AT_FDCWD, job.destination.path().c_str(), times,
                    job.destination.ownFileOnly ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        warnings.push_back("the date was not kept: " + std::generic_category().message(errno));
    return written;
}

// The profile that --srgb converts from: none for CMYK pixels, which decode to sRGB already.
std::vector<std::uint8_t> SrgbSourceProfile(const PhotoInfo& info, const ResizeOptions& options)
{
    return options.srgb && !info.cmyk ? info.iccProfile : std::vector<std::uint8_t>();
}

// OutputExtras for `image`; pixels converted to sRGB carry sRGB's profile.
JpegExtras ExtrasFor(PhotoInfo info, const SrgbConversion& toSrgb, const ResizeOptions& options, const Image24& image,
                     std::vector<std::string>* notes)
{
    JpegExtras extras = OutputExtras(std::move(info), options, image.width(), image.height(), notes);
    if (toSrgb.converts())
        extras.iccProfile = SrgbProfile();
    return extras;
}

// Kilobytes rounded up, so that what the information takes is never understated.
std::string KBTextRoundedUp(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

// A result saved beside never takes its source's own name.
Error OwnNameError(const ResizeJob& job)
{
    if (job.options.namePattern.empty())
        return Error(Problem{ProblemKind::OwnNameWithSuffix, {job.source, job.options.suffix}, {}});
    return Error("Cannot save \"" + job.source + "\" by the file name pattern \"" + job.options.namePattern +
                 "\": that is the file's own name. The file was not changed");
}

// `job` with its name pattern's late tokens filled in, for a result of
// `written` pixels at `quality`. Such a name is known only now, past the
// batch's check of its names, so the result goes only where no file is.
ResizeJob CompletedJob(const ResizeJob& job, TargetSize written, int quality, const std::string& date,
                       ReplaceCondition& condition)
{
    if (!job.destination.namedLate)
        return job;
    ResizeJob completed = job;
    NameFacts facts = EarlyNameFacts(job.source, job.options, job.place, job.places);
    facts.width = written.width;
    facts.height = written.height;
    facts.quality = quality;
    facts.date = date;
    completed.destination.name = ExpandNamePattern(job.options.namePattern, facts) + ".jpg";
    if (SameDirectoryEntry(job.source, completed.destination.path()))
        throw OwnNameError(job);
    if (job.claimName)
        job.claimName(completed.destination.path());
    condition.kind = ReplaceCondition::Kind::NothingThere;
    return completed;
}

// Whether `job` replaces its source, checked before anything is read: a
// result saved beside never takes its source's name, an overwrite goes only
// over the source, and an original that goes into the Trash has one.
bool ReplacesSource(const ResizeJob& job)
{
    const bool replacesSource = SameDirectoryEntry(job.source, job.destination.path());
    if (replacesSource && job.options.mode != OutputMode::Overwrite)
        throw OwnNameError(job);
    CheckOverwriteDestination(job, replacesSource);
    if (replacesSource && job.options.trashOriginals)
        TrashFolderFor(job.source);
    return replacesSource;
}

// How `job` decodes its source to the size `target` gives.
DecodePlan DecodePlanFor(const ResizeJob& job, TargetRule target, bool replacesSource)
{
    DecodePlan plan;
    plan.target = std::move(target);
    plan.filter = job.options.filter;
    plan.copyAtOwnSize = job.options.sizing.noEnlarge;
    plan.linearLight = job.options.filter == ResampleFilter::Lanczos && job.options.linearLight;
    plan.lowColourScreen = job.lowColourScreen;
    // A source that is to be replaced need not be decoded past its
    // first warning: it is not replaced then.
    plan.stopAtFirstWarning = replacesSource;
    return plan;
}

// Resizes the opened `source` of `job` (read as `fileRead`, last modified at
// `modified` then) and writes the result.
ResizeResult ResizeSource(const ResizeJob& job, ImageSource* source, const FileIdentity& fileRead, std::time_t modified,
                          bool replacesSource)
{
    try {
        const ResizeOptions& options = job.options;
        const bool intoTrash = replacesSource && options.trashOriginals;
        const int sourceWidth = source->width();
        const int sourceHeight = source->height();
        PhotoInfo info = ReadPhotoInfo(*source);
        const int orientation = info.orientation;
        const SrgbConversion toSrgb(SrgbSourceProfile(info, options));
        const std::string date = job.destination.namedLate ? DateOfPhoto(info, modified) : std::string();
        const auto decodeResampled = [&](const TargetRule& targetFor, DecodeWarnings* warnings) {
            const bool fine = options.filter == ResampleFilter::Lanczos;
            Image24 image = DecodeResized(*source, DecodePlanFor(job, targetFor, replacesSource), warnings);
            toSrgb.apply(image);
            // Sharpening makes up for what a reduction softens; a copy needs none.
            if (fine && image.width() < sourceWidth && image.height() < sourceHeight)
                SharpenLuma(image, options.sharpening);
            return options.upright ? TurnedUpright(std::move(image), orientation) : image;
        };
        // A filled box is resampled to cover the box, then cropped to it.
        const auto decode = [&](const TargetRule& targetFor, DecodeWarnings* warnings) {
            if (!FillsBox(options.sizing))
                return decodeResampled(targetFor, warnings);
            TargetSize box{};
            const Image24 covering = decodeResampled(
                [&](int width, int height) {
                    box = targetFor(width, height);
                    return CoveringSize(width, height, box);
                },
                warnings);
            const TargetSize seen = AsMeasured(box, options, orientation);
            return Cropped(covering, CropWindowFor(covering, seen.width, seen.height, options.sizing.gravity));
        };
        DecodeWarnings warnings;
        Image24 target = decode(
            [&](int width, int height) { return PlannedTarget(width, height, options, orientation); }, &warnings);
        // The damaged part decodes as a grey or smeared area; replacing the
        // original would lose what is left of its data for good.
        if (replacesSource && warnings.count > 0)
            throw Error(Problem{ProblemKind::DamagedNotOverwritten, {job.source, warnings.first}, {}});
        std::vector<std::string> notes;
        if (warnings.count > 0)
            notes.push_back(DamagedSourceWarning(warnings.first));
        const std::size_t sourceNotes = notes.size();

        // The quality asked (under a size limit, the highest one tried), or the
        // lowest that keeps the picture as it is to the eye.
        const int quality = options.autoQuality == AutoQuality::Off
                                ? QualityCeiling(options)
                                : AutoQualityFor(target, options.autoQuality, options);
        Encoded encoded;
        if (options.maxKilobytes <= 0) {
            const JpegExtras extras = ExtrasFor(std::move(info), toSrgb, options, target, &notes);
            encoded = EncodeAs(target, quality, options, extras);
        } else {
            const std::uint64_t limit = std::uint64_t(options.maxKilobytes) * 1024;
            const TargetSize first{target.width(), target.height()};
            for (;;) {
                notes.resize(sourceNotes);
                const JpegExtras extras = ExtrasFor(std::move(info), toSrgb, options, target, &notes);
                if (auto fits = BestWithin(target, options, extras, options.minQuality, quality, limit)) {
                    encoded = std::move(*fits);
                    break;
                }
                const int floor = std::min(options.minQuality, quality);
                const Image24 pixel(1, 1);
                const std::uint64_t smallest = EncodeAs(pixel, floor, options, extras).bytes.size();
                if (smallest > limit)
                    throw Error(Problem{ProblemKind::CannotFitInformation,
                                        {job.source, std::to_string(options.maxKilobytes),
                                         KBTextRoundedUp(smallest - EncodeAs(pixel, floor, options, {}).bytes.size())},
                                        {}});
                const TargetSize step = SmallerStep({target.width(), target.height()}, first);
                if (step.width == 0)
                    throw Error(
                        Problem{ProblemKind::CannotFitAtAll, {job.source, std::to_string(options.maxKilobytes)}, {}});
                // Decoded again at the smaller size, for the sharpest picture there.
                target = decode([&](int, int) { return AsMeasured(step, options, orientation); }, nullptr);
                info = ReadPhotoInfo(*source);
            }
        }

        // The original is replaced only if it is still the file that was read;
        // any other result never lands on it, whatever links lead there.
        ReplaceCondition condition;
        condition.kind = replacesSource ? ReplaceCondition::Kind::TheFileRead : ReplaceCondition::Kind::NotTheFileRead;
        condition.fileRead = fileRead;
        condition.ownFileOnly = job.destination.ownFileOnly;
        condition.intoTrash = intoTrash;
        const ResizeJob named = CompletedJob(job, {target.width(), target.height()}, encoded.quality, date, condition);
        ResizeResult result{sourceWidth,
                            sourceHeight,
                            {target.width(), target.height()},
                            named.destination.path(),
                            0,
                            std::move(notes),
                            encoded.quality,
                            options.maxKilobytes > 0 || options.autoQuality != AutoQuality::Off,
                            false,
                            {}};
        // Only a JPEG file may stand for its result, however small, and a kept
        // copy can neither turn its pixels upright nor convert their colours.
        const JpegImageFile* keepable = source->keepableJpeg();
        if (options.neverBigger && keepable && !(options.upright && orientation != 1) && !toSrgb.converts()) {
            std::vector<std::string> keptNotes(result.warnings.begin(),
                                               result.warnings.begin() + std::ptrdiff_t(sourceNotes));
            // Overwriting keeps the original itself, untouched (whatever it
            // carries stays in the user's own file); a copy carries only the
            // information asked for.
            const auto copy = replacesSource ? std::nullopt : KeptOriginal(*source, options, &keptNotes);
            const std::size_t keptBytes = replacesSource ? keepable->Bytes().size()
                                          : copy         ? copy->size()
                                                         : std::numeric_limits<std::size_t>::max();
            if (keptBytes < encoded.bytes.size()) {
                result.kept = true;
                result.target = {sourceWidth, sourceHeight};
                result.warnings = std::move(keptNotes);
                result.bytes = replacesSource ? keptBytes : WriteResult(*copy, named, condition, result.warnings);
                return result;
            }
        }
        if (job.encoding)
            job.encoding(target, options.upright ? 1 : orientation);
        result.bytes = WriteResult(encoded.bytes, named, condition, result.warnings);
        return result;
    } catch (const std::bad_alloc&) {
        throw Error(Problem{ProblemKind::NotEnoughMemoryToResize, {job.source}, {}});
    }
}

// Resizes the opened `source` of `job` to each of its sizes: decoded once, at
// the shrink the largest needs, and each size resampled from those rows.
ResizeResult ResizeSizes(const ResizeJob& job, ImageSource& source, const FileIdentity& fileRead, std::time_t modified)
{
    const std::vector<ResizeJob> sized = SizeJobs(job);
    for (const ResizeJob& one : sized)
        if (ReplacesSource(one))
            throw OwnNameError(one);
    const int width = source.width();
    const int height = source.height();
    // An empty file has no size to plan for: its decoder says what it is.
    if (width <= 0 || height <= 0)
        return ResizeSource(sized.front(), &source, fileRead, modified, false);
    const int orientation = ReadPhotoInfo(source).orientation;
    const auto targetOf = [&](const ResizeJob& one) { return PlannedTarget(width, height, one.options, orientation); };
    const auto largest = std::max_element(sized.begin(), sized.end(), [&](const ResizeJob& a, const ResizeJob& b) {
        const TargetSize first = targetOf(a);
        const TargetSize second = targetOf(b);
        return std::int64_t(first.width) * first.height < std::int64_t(second.width) * second.height;
    });
    const TargetSize largestTarget = targetOf(*largest);
    CheckResultMemory(largestTarget.width, largestTarget.height);
    const DecodePlan plan = DecodePlanFor(
        *largest, [largestTarget](int, int) { return largestTarget; }, false);
    HeldSource held(source, RowsRequestFor(source, plan, largestTarget));
    ResizeResult first = ResizeSource(sized.front(), &held, fileRead, modified, false);
    for (std::size_t i = 1; i < sized.size(); ++i)
        first.alsoWritten.push_back(ResizeSource(sized[i], &held, fileRead, modified, false));
    return first;
}

} // namespace

ResizeResult ResizeImageFile(const ResizeJob& job)
{
    try {
        const bool replacesSource = job.options.sizes.empty() && ReplacesSource(job);
        FileIdentity fileRead;
        PhotoFile photo = ReadPhotoFile(job.source, &fileRead);
        if (replacesSource && !ResultMayReplace(photo.format))
            throw Error(Problem{ProblemKind::OtherFormatKept, {job.source, FormatName(photo.format)}, {}});
        const std::unique_ptr<ImageSource> source = OpenImageSource(photo.format, photo.source(), job.source);
        if (job.options.sizes.empty())
            return ResizeSource(job, source.get(), fileRead, photo.modified, replacesSource);
        return ResizeSizes(job, *source, fileRead, photo.modified);
    } catch (const std::bad_alloc&) {
        throw Error(Problem{ProblemKind::NotEnoughMemoryToResize, {job.source}, {}});
    }
}

} // namespace kestrova
