#include "engine/rules/jobs.h"

#include "engine/files/paths.h"
#include "engine/formats/imagesource.h"

#include <utility>

namespace kestrova {

std::string SuffixProblem(const std::string& suffix)
{
    if (suffix.empty())
        return "The suffix is empty: each resized file would replace its original";
    if (suffix.find('/') != std::string::npos)
        return "The suffix \"" + suffix + "\" contains '/': the resized files would go to another folder";
    return {};
}

int QualityCeiling(const ResizeOptions& options)
{
    return options.maxKilobytes > 0 && !options.qualityAsked ? 100 : options.quality;
}

Destination DestinationFor(const std::string& source, const ResizeOptions& options)
{
    const std::string folder = options.outputFolder.empty() ? ExtractFilePath(source) : options.outputFolder;
    const std::string name = ExtractFileName(source);
    // A photo in another format keeps its file: its JPEG goes beside it.
    if (options.mode == OutputMode::Overwrite && ResultMayReplace(FormatNamed(name).value_or(ImageFormat::Jpeg)))
        return {folder, name};
    if (options.mode == OutputMode::Overwrite)
        return {folder, removeext(name) + ".jpg"};
    return {folder, removeext(name) + options.suffix + ".jpg"};
}

Destination PreviewDestination(const std::string& tempFolder) { return {tempFolder, kPreviewFileName, true}; }

ResizeJob JobFor(const std::string& source, const ResizeOptions& options, bool lowColourScreen)
{
    return {source, DestinationFor(source, options), options, lowColourScreen};
}

ResizeJob PreviewJobFor(const std::string& source, const ResizeOptions& options, const std::string& tempFolder,
                        bool lowColourScreen)
{
    // The preview file is no overwrite of the source, whatever the mode:
    // it replaces the previous preview, as a result saved beside does.
    ResizeOptions previewOptions = options;
    previewOptions.mode = OutputMode::WithSuffix;
    return {source, PreviewDestination(tempFolder), std::move(previewOptions), lowColourScreen};
}

} // namespace kestrova
