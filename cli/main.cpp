// kestrova-cli: the resize engine for scripts and for machines without a screen.
#include "batch.h"
#include "progress.h"

#include "engine/errors.h"
#include "engine/filewrite.h"
#include "engine/folderscan.h"
#include "engine/paths.h"
#include "engine/resize.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;

// Folders stand for their "*.jpg" files; a file is taken as given, with "./" in
// front of a bare name so that its folder is the current one.
std::vector<std::string> ExpandPaths(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        struct stat info {};
        if (::stat(argument.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const auto found = ListFolderJpegs(argument);
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(argument.find('/') == std::string::npos ? "./" + argument : argument);
        }
    }
    return files;
}

// What one file gave: the line for standard output, or the message for standard error.
struct Outcome {
    bool written = false;
    std::string text;
};

Outcome ResizeOne(const std::string& file, const ResizeOptions& options, bool preview)
{
    try {
        const ResizeResult result = ResizeImageFile(file, options, preview);
        // Measured now: a later file of the same chain may replace this one.
        const std::string size = KilobyteText(FileSizeOf(result.written));
        if (preview)
            return {true, size};
        return {true, file + ": " + std::to_string(result.sourceWidth) + " x " + std::to_string(result.sourceHeight) +
                          " -> " + result.written + " (" + std::to_string(result.target.width) + " x " +
                          std::to_string(result.target.height) + "), " + size};
    } catch (const std::exception& error) {
        return {false, file + ": " + error.what()};
    }
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Resizes JPEG photographs so that their shorter side has the given length.", "kestrova-cli"};
    ResizeOptions options;
    bool overwrite = false;
    bool preview = false;
    int jobs = cli::AvailableProcessors();
    bool quiet = false;
    std::vector<std::string> paths;

    app.set_version_flag("--version", std::string("kestrova-cli ") + KESTROVA_VERSION);
    app.add_option("--size", options.size, "Length of the shorter side in pixels")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    app.add_option("--quality", options.quality, "JPEG quality, 0 to 100")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    auto* overwriteFlag = app.add_flag("--overwrite", overwrite, "Replace each source file");
    app.add_option("--suffix", options.suffix, "Write NAME<suffix>.jpg beside each source")
        ->capture_default_str()
        ->excludes(overwriteFlag);
    app.add_flag("--preview", preview,
                 "Write the preview file \"tmpImage.jpg\" in the temporary folder for one FILE "
                 "and print its size");
    app.add_option("--jobs", jobs, "Number of files resized at the same time")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    app.add_flag("--upright", options.upright, "Turn each photo as its EXIF orientation says and write no orientation");
    const std::map<std::string, MetadataMode> metadataModes = {
        {"none", MetadataMode::None}, {"nolocation", MetadataMode::NoLocation}, {"all", MetadataMode::All}};
    std::string metadata = "none";
    app.add_option("--metadata", metadata,
                   "Photo information kept besides orientation and colour profile: none, nolocation (all but "
                   "the GPS position) or all")
        ->check(CLI::IsMember({"none", "nolocation", "all"}))
        ->capture_default_str();
    app.add_flag("--quiet", quiet, "Print no line for the files written; errors are still reported");
    app.add_option("PATH", paths, "JPEG files, or folders whose *.jpg files are taken")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (overwrite)
        options.mode = OutputMode::Overwrite;
    options.metadata = metadataModes.at(metadata);

    const std::vector<std::string> files = ExpandPaths(paths);
    if (preview && files.size() != 1) {
        std::cerr << "kestrova-cli: --preview takes exactly one file\n" << app.help();
        return 2;
    }

    // Files that touch a common file stay in one chain, in the order given, so
    // the result is that of resizing the files one by one. Side by side, the
    // largest chains start first; the lines still come in the order given.
    auto chains = cli::ChainFilesSharingAFile(files, options, preview);
    if (jobs > 1)
        cli::StartLargestFirst(chains, files);
    std::vector<Outcome> outcomes(files.size());
    cli::ProgressLine progress(std::cerr, files.size(), ::isatty(STDERR_FILENO) == 1);
    int exitCode = 0;
    cli::RunChains(
        chains, jobs, [&](std::size_t i) { outcomes[i] = ResizeOne(files[i], options, preview); },
        [&](std::size_t i) {
            const Outcome& outcome = outcomes[i];
            if (outcome.written && quiet)
                return;
            progress.hide();
            if (outcome.written) {
                std::cout << outcome.text << '\n';
            } else {
                std::cout.flush();
                std::cerr << outcome.text << '\n';
                exitCode = 1;
            }
        },
        [&](std::size_t done) { progress.show(done); });
    progress.hide();
    return exitCode;
}
