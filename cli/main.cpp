// kestrova-cli: the resize engine for scripts and for machines without a screen.
#include "pathlist.h"
#include "progress.h"

#include "batch/chains.h"
#include "batch/resizeone.h"
#include "batch/runner.h"

#include "engine/errors.h"
#include "engine/filewrite.h"
#include "engine/folderscan.h"
#include "engine/paths.h"
#include "engine/process.h"
#include "engine/resize.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;

// The paths of the list file named by --files-from ("-" for standard input).
// Throws Error when it cannot be read.
std::vector<std::string> ReadListedPaths(const std::string& listFile, char separator)
{
    if (listFile == "-")
        return cli::ReadPathList(std::cin, separator);
    std::ifstream list(listFile, std::ios::binary);
    if (!list)
        throw Error("cannot read the file list " + listFile + ": " + std::strerror(errno));
    return cli::ReadPathList(list, separator);
}

// What one file gave: the line for standard output, or the message for standard error.
struct Outcome {
    bool written = false;
    std::string text;
};

Outcome OutcomeOf(const ResizeJob& job, const batch::FileResult& file, bool preview)
{
    if (!file.written)
        return {false, job.source + ": " + file.message};
    const std::string size = KilobyteText(file.bytes);
    if (preview)
        return {true, size};
    const ResizeResult& result = file.result;
    return {true, job.source + ": " + std::to_string(result.sourceWidth) + " x " + std::to_string(result.sourceHeight) +
                      " -> " + result.written + " (" + std::to_string(result.target.width) + " x " +
                      std::to_string(result.target.height) + "), " + size};
}

} // namespace

int main(int argc, char** argv)
{
    OpenMissingStandardStreams();
    CLI::App app{"Resizes JPEG photographs so that their shorter side has the given length.", "kestrova-cli"};
    ResizeOptions options;
    bool overwrite = false;
    bool preview = false;
    int jobs = batch::AvailableProcessors();
    bool quiet = false;
    std::vector<std::string> paths;
    cli::PathRules rules;
    std::string listFile;
    bool nulSeparated = false;

    app.set_version_flag("--version", std::string("kestrova-cli ") + KESTROVA_VERSION);
    app.add_option("--size", options.size, "Length of the shorter side in pixels")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    app.add_option("--quality", options.quality, "JPEG quality, 0 to 100")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    std::string filter = "bilinear";
    app.add_option("--filter", filter,
                   "Resampling: bilinear (exact) or lanczos (finer at large reductions, and faster: shrinks on load)")
        ->check(CLI::IsMember({"bilinear", "lanczos"}))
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
    app.add_flag("-r,--recursive", rules.recursive, "Take the *.jpg files of a folder's sub-folders too");
    app.add_option("-o,--output-dir", rules.outputDir,
                   "Write the results into DIR, keeping the folders found below each folder given")
        ->option_text("DIR")
        ->excludes(overwriteFlag);
    app.add_option("--files-from", listFile, "Also take the paths listed in FILE, one per line (- for standard input)")
        ->option_text("FILE");
    app.add_flag("-0,--null", nulSeparated,
                 "The paths of --files-from end with a NUL character, as find -print0 writes");
    app.add_option("PATH", paths, "JPEG files, or folders whose *.jpg files are taken");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (overwrite)
        options.mode = OutputMode::Overwrite;
    options.filter = filter == "lanczos" ? ResampleFilter::Lanczos : ResampleFilter::Bilinear;
    options.metadata = metadataModes.at(metadata);
    if (paths.empty() && listFile.empty()) {
        std::cerr << "kestrova-cli: give at least one PATH, or --files-from\n" << app.help();
        return 2;
    }

    std::vector<cli::SourceFile> sources = cli::ExpandPaths(paths, rules);
    if (!listFile.empty()) {
        try {
            const auto listed = cli::ExpandListedPaths(ReadListedPaths(listFile, nulSeparated ? '\0' : '\n'), rules);
            sources.insert(sources.end(), listed.begin(), listed.end());
        } catch (const Error& error) {
            std::cerr << "kestrova-cli: " << error.what() << '\n';
            return 2;
        }
    }
    const auto optionsFor = [&](std::size_t i) {
        ResizeOptions fileOptions = options;
        fileOptions.outputFolder = sources[i].outputFolder;
        return fileOptions;
    };
    std::vector<std::string> files;
    for (const cli::SourceFile& source : sources)
        files.push_back(source.path);
    if (preview && files.size() != 1) {
        std::cerr << "kestrova-cli: --preview takes exactly one file\n" << app.help();
        return 2;
    }
    std::string previewFolder;
    if (preview) {
        try {
            previewFolder = TempFolder();
        } catch (const std::exception& error) {
            std::cerr << files.front() << ": " << error.what() << '\n';
            return 1;
        }
    }

    // Files that touch a common file stay in one chain, in the order given, so
    // the result is that of resizing the files one by one. Side by side, the
    // largest chains start first; the lines still come in the order given.
    std::vector<ResizeJob> resizeJobs;
    for (std::size_t i = 0; i < files.size(); ++i)
        resizeJobs.push_back(preview ? PreviewJobFor(files[i], options, previewFolder)
                                     : JobFor(files[i], optionsFor(i)));
    auto chains = batch::ChainFilesSharingAFile(resizeJobs);
    if (jobs > 1)
        batch::StartLargestFirst(chains, resizeJobs);
    std::vector<Outcome> outcomes(files.size());
    cli::ProgressLine progress(std::cerr, files.size(), ::isatty(STDERR_FILENO) == 1);
    int exitCode = 0;
    batch::RunChains(
        chains, jobs,
        [&](std::size_t i) { outcomes[i] = OutcomeOf(resizeJobs[i], batch::ResizeOne(resizeJobs[i]), preview); },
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
