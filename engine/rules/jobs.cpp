/*
 * Turns a source path and the user's resize options into jobs that each say what to read, how to
 * resize and where to write. JobFor takes its destination from DestinationFor, which picks the
 * name by output mode, then name pattern, then suffix. SizeJobs splits a job that lists several
 * sizes into one job per size and names each anew, while PreviewJobFor aims a single size at a
 * fixed file in a temporary folder. Nothing here keeps state between calls.
 */
#include "engine/rules/jobs.h"

#include "engine/files/paths.h"
#include "engine/formats/imagesource.h"

#include <utility>

namespace kestrova {

std::string SuffixProblem(const std::string& suffix)
{
    if (suffix.empty())
        return "The suffix is empty: each resized file would replace its original";
    // The suffix is pasted into the file name, so a '/' in it would end up as part of the path.
    if (suffix.find('/') != std::string::npos)
        return "The suffix \"" + suffix + "\" contains '/': the resized files would go to another folder";
    // An empty string means the suffix can be used.
    return {};
}

int QualityCeiling(const ResizeOptions& options)
{
    // With a size limit and no quality asked for, the ceiling is 100 whatever `quality` holds. For
    // a limit of 200 and a quality of 85 the result is 100, but 85 once the user asked for it or
    // when the limit is 0.
    return options.maxKilobytes > 0 && !options.qualityAsked ? 100 : options.quality;
}

std::string NamePatternOf(const ResizeOptions& options)
{
    // A pattern of the user's own wins. The default steps in only for a list of sizes, since with
    // a suffix alone sizes 800 and 1600 of one photo would get the same name.
    return options.namePattern.empty() && !options.sizes.empty() ? kSizesNamePattern : options.namePattern;
}

Destination DestinationFor(const std::string& source, const ResizeOptions& options, int place, int places)
{
    const std::string folder = options.outputFolder.empty() ? ExtractFilePath(source) : options.outputFolder;
    const std::string name = ExtractFileName(source);
    // A photo in another format keeps its file: its JPEG goes beside it.
    if (options.mode == OutputMode::Overwrite && ResultMayReplace(FormatNamed(name).value_or(ImageFormat::Jpeg)))
        return {folder, name};
    // Reached only when the source's format may not be replaced; a name of no known format counts
    // as JPEG and was handled above.
    if (options.mode == OutputMode::Overwrite)
        return {folder, removeext(name) + ".jpg"};
    const std::string pattern = NamePatternOf(options);
    if (!pattern.empty())
        return {folder, ExpandNamePattern(pattern, EarlyNameFacts(source, options, place, places)) + ".jpg", false,
                NamedLate(pattern)};
    return {folder, removeext(name) + options.suffix + ".jpg"};
}

NameFacts EarlyNameFacts(const std::string& source, const ResizeOptions& options, int place, int places)
{
    NameFacts facts;
    facts.name = removeext(ExtractFileName(source));
    // A list of sizes takes precedence over the single size, and its first entry stands for the
    // whole list.
    facts.size = options.sizes.empty() ? options.size : options.sizes.front();
    facts.place = place;
    facts.places = places;
    return facts;
}

Destination PreviewDestination(const std::string& tempFolder) { return {tempFolder, kPreviewFileName, true}; }

ResizeJob JobFor(const std::string& source, const ResizeOptions& options, bool lowColourScreen, int place, int places)
{
    return {source, DestinationFor(source, options, place, places), options, lowColourScreen, nullptr, place, places};
}

std::vector<ResizeJob> SizeJobs(const ResizeJob& job)
{
    // Without a list the job comes back unchanged, so the result always holds at least one job.
    if (job.options.sizes.empty())
        return {job};
    std::vector<ResizeJob> jobs;
    for (const int size : job.options.sizes) {
        ResizeJob sized = job;
        sized.options.size = size;
        sized.options.sizes.clear();
        // The pattern is read from the original job because the copy's list is already cleared,
        // and without a list the default pattern would no longer apply.
        sized.options.namePattern = NamePatternOf(job.options);
        sized.destination = DestinationFor(job.source, sized.options, job.place, job.places);
        // DestinationFor builds a fresh destination from the options alone, so what the job's own
        // destination said has to be carried over.
        sized.destination.ownFileOnly = job.destination.ownFileOnly;
        // The folder is the job's own: a preview's or a source's output folder.
        sized.destination.folder = job.destination.folder;
        jobs.push_back(std::move(sized));
    }
    return jobs;
}

ResizeJob PreviewJobFor(const std::string& source, const ResizeOptions& options, const std::string& tempFolder,
                        bool lowColourScreen)
{
    // The preview file is no overwrite of the source, whatever the mode:
    // it replaces the previous preview, as a result saved beside does.
    ResizeOptions previewOptions = options;
    previewOptions.mode = OutputMode::WithSuffix;
    // The preview shows the first of several sizes.
    if (!previewOptions.sizes.empty()) {
        // The first size has to be taken before the list is cleared. With the list empty, SizeJobs
        // leaves the preview as one job.
        previewOptions.size = previewOptions.sizes.front();
        previewOptions.sizes.clear();
    }
    return {source, PreviewDestination(tempFolder), std::move(previewOptions), lowColourScreen};
}

} // namespace kestrova
