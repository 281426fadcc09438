// kestrova-cli: the resize engine for scripts and for machines without a screen.
#include "lines.h"
#include "pathlist.h"
#include "progress.h"

#include "batch/chains.h"
#include "batch/refusals.h"
#include "batch/resizeone.h"
#include "batch/runner.h"

#include "engine/base/errors.h"
#include "engine/files/filedescriptor.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/files/process.h"
#include "engine/files/tempfile.h"
#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "engine/rules/choicenames.h"
#include "engine/rules/preset.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;

// The paths of the list file named by --files-from ("-" for standard input,
// which must not have been closed). Throws Error when the list cannot be read
// to its end: missing, a folder, unreadable.
std::vector<std::string> ReadListedPaths(const std::string& listFile, char separator, bool standardInputClosed)
{
    const bool standardInput = listFile == "-";
    const std::string shown = standardInput ? std::string("standard input") : cli::QuotedName(listFile);
    const auto fail = [&](int errnum) -> Error {
        return Error("cannot read the file list " + shown + ": " + std::generic_category().message(errnum));
    };
    if (standardInput && standardInputClosed)
        throw fail(EBADF);
    FileDescriptor opened(standardInput ? -1 : ::open(listFile.c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = standardInput ? STDIN_FILENO : opened.get();
    if (fd < 0)
        throw fail(errno);
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fail(errno); // a folder gives EISDIR here
        if (got == 0)
            break;
        text.append(chunk, std::size_t(got));
    }
    std::istringstream list(text);
    return cli::ReadPathList(list, separator);
}

// The signals that stop a batch: Ctrl+C, kill, the terminal closed, Ctrl+\.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set by the first stop signal: no new file starts. A second one ends the
// process at once, removing the temporary files of the files in progress.
std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free atomics");

extern "C" void OnStopSignal(int signal)
{
    if (stopSignal != 0) {
        RemoveListedTemporaryFiles();
        ::signal(signal, SIG_DFL);
        ::raise(signal); // delivered when this handler returns
        return;
    }
    stopSignal = signal;
    stopRequested.store(true);
}

// A test seam, harmless to a user: with KESTROVA_TEST_NAMED_TEMPORARY_FILES
// set, every new file is written under a hidden name first, as on a file
// system that makes no unnamed files, so that a test can stop the program
// while such a file exists and see that a stop removes it.
void UseNamedTemporaryFilesIfTestsAsk()
{
    if (std::getenv("KESTROVA_TEST_NAMED_TEMPORARY_FILES"))
        CurrentTemporaryFileCalls().openUnnamed = [](int) {
            errno = EOPNOTSUPP;
            return -1;
        };
}

void InstallSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
    // A reader that has gone (| head -1) shows as a failed write instead.
    ::signal(SIGPIPE, SIG_IGN);
}

// Standard output, flushed line by line (also into a pipe or a file), so that
// the lines of the files done are out before a stop. After a failed write
// nothing more is printed and the failure is reported once on standard error.
class OutputLines {
public:
    OutputLines() { std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ); }

    void print(const std::string& line)
    {
        if (failed_)
            return;
        if (std::fputs(line.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
            fail(errno);
    }
    // Flushes what is left; false when any write failed.
    bool finish()
    {
        if (!failed_ && std::fflush(stdout) != 0)
            fail(errno);
        return !failed_;
    }

private:
    void fail(int errnum)
    {
        failed_ = true;
        std::fprintf(stderr, "kestrova-cli: cannot write to standard output: %s\n",
                     std::generic_category().message(errnum).c_str());
        // What is still buffered would only fail again at exit.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }

    bool failed_ = false;
};

// What one file gave: the line for standard output, or the message for
// standard error; and for a file written all the same, its warning lines.
struct Outcome {
    bool written = false;
    std::string text;
    std::vector<std::string> warnings;
};

// A failure as a line says it: its message, and for a codec failure, after the
// code as the window shows it, the codec's own words for it.
std::string FailureText(const Failure& failure)
{
    if (failure.kind == Failure::Kind::Codec && !failure.codecText.empty())
        return failure.message + " (" + failure.codecText + ")";
    return failure.message;
}

Outcome OutcomeOf(const ResizeJob& job, const batch::FileResult& file, bool preview)
{
    const std::string shown = cli::QuotedName(job.source);
    if (!file.written) {
        return {false, shown + ": " + cli::WithNameQuoted(FailureText(file.failure), job.source), {}};
    }
    const ResizeResult& result = file.result;
    std::vector<std::string> warnings;
    for (const std::string& warning : result.warnings)
        warnings.push_back(shown + ": warning: " + warning);
    const std::string size = KbTextRoundedDown(file.bytes);
    const std::string dimensions = batch::ResultSizeText(result);
    if (preview)
        return {true, result.kept || result.qualityChosen ? size + " (" + dimensions + ")" : size, std::move(warnings)};
    return {true,
            shown + ": " + std::to_string(result.sourceWidth) + " x " + std::to_string(result.sourceHeight) + " -> " +
                cli::QuotedName(result.written) + " (" + dimensions + "), " + size,
            std::move(warnings)};
}

// "--size abc" says what is wrong with the value before the range is checked.
const CLI::Validator kWholeNumber(
    [](std::string& text) {
        // A sign, then digits only, within int's range.
        const char* first = text.c_str() + (text.size() > 1 && text.front() == '+' ? 1 : 0);
        const char* last = text.c_str() + text.size();
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last ? std::string() : "\"" + text + "\" is not a whole number";
    },
    "INT");

// "--scale 12,5" says what is wrong with the value before the range is checked.
const CLI::Validator kDecimalNumber(
    [](std::string& text) {
        const char* first = text.c_str();
        const char* last = first + text.size();
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
        return error == std::errc() && end == last && !text.empty() ? std::string()
                                                                    : "\"" + text + "\" is not a decimal number";
    },
    "NUMBER");

// A "--quality" value into `options`: a whole number from 0 to 100, or
// auto[:LEVEL]; or the reason it is neither.
std::string ParseQuality(const std::string& text, ResizeOptions& options)
{
    if (const std::optional<AutoQuality> level = ChoiceNamed(AutoQualityNames(), text)) {
        options.autoQuality = *level;
        options.quality = 100; // the ceiling
        return {};
    }
    std::string number = text;
    if (std::string problem = kWholeNumber(number); !problem.empty())
        return "\"" + text + "\" is not a quality: give 0 to 100, or auto, auto:high, auto:normal or auto:small";
    const int value = std::stoi(text);
    if (value < 0 || value > 100)
        return "Quality " + text + " is outside 0 to 100";
    options.autoQuality = AutoQuality::Off;
    options.quality = value;
    return {};
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "a signal";
    }
}

// A failed parse caused by an argument that looks like an option but is none
// ("-x.jpg"): the message that names it and shows how to pass it as a file.
std::string UnknownOptionMessage(const CLI::App& app, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            break;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        const std::string name = argument.substr(0, argument.find('='));
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr && name != "-h" && name != "--help" && name != "--version")
            return "Unknown option \"" + cli::QuotedName(argument) +
                   "\". To name a file that begins with '-', put -- before it: kestrova-cli -- " +
                   cli::QuotedName(argument);
        if (option != nullptr && option->get_items_expected_min() > 0 && name == argument)
            ++i; // its value, which may begin with '-'
    }
    return {};
}

// Applies the preset's choices but for those the command line gives itself:
// an option given wins over its key. The side, box, scale and megapixels
// options each choose the size rule, so any of them wins over the preset's
// rule (--size too, over a box, scale or megapixels rule); --overwrite,
// --suffix, --preview and --output-dir each choose where the results go.
void ApplyPresetUnderCommandLine(const Preset& preset, const CLI::App& app, ResizeOptions& options)
{
    const auto given = [&](std::initializer_list<std::string> names) {
        for (const std::string& name : names)
            if (const CLI::Option* option = app.get_option_no_throw(name); option && option->count() > 0)
                return true;
        return false;
    };
    for (const PresetEntry& entry : preset.entries) {
        bool overridden = false;
        if (entry.key == "side")
            overridden = given({"--side", "--box", "--scale", "--megapixels"});
        else if (entry.key == "box" || entry.key == "scale" || entry.key == "megapixels")
            overridden = given({"--size", "--side", "--box", "--scale", "--megapixels"});
        else if (entry.key == "output")
            overridden = given({"--overwrite", "--suffix", "--preview", "--output-dir"});
        else
            overridden = given({"--" + entry.key});
        if (!overridden)
            ApplyPresetEntry(entry, options);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool standardInputClosed = (OpenMissingStandardStreams() & 1u) != 0;
    CLI::App app{
        "Resizes photographs (JPEG, HEIC, PNG, WebP, TIFF) into JPEGs whose shorter side has the given length.",
        "kestrova-cli"};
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
    auto* sizeOption = app.add_option("--size", options.size, "Length in pixels of the side --side names")
                           ->check(kWholeNumber)
                           ->check(CLI::Range(1, std::numeric_limits<int>::max()))
                           ->capture_default_str();
    std::string side = "short";
    auto* sideOption =
        app.add_option("--side", side, "What --size measures: the short or long side, the width or the height")
            ->check(CLI::IsMember(NamesOf(SideNames())))
            ->capture_default_str();
    std::string box;
    auto* boxOption =
        app.add_option("--box", box, "Fit inside WIDTHxHEIGHT pixels, keeping the proportions")
            ->option_text("WxH")
            ->check(CLI::Validator([&](std::string& text) { return ReadBox(text, options.sizing); }, "WxH"))
            ->excludes(sizeOption)
            ->excludes(sideOption);
    // A rule's number, checked as the rule checks it.
    const auto ruleNumber = [](SizeRule rule, double SizeRequest::*field, const char* name) {
        return CLI::Validator(
            [rule, field](std::string& text) {
                SizeRequest request;
                request.rule = rule;
                request.*field = std::stod(text);
                return SizeRequestProblem(request);
            },
            name);
    };
    auto* scaleOption =
        app.add_option("--scale", options.sizing.percent, "Scale both sides to P percent, above 0 and at most 1000")
            ->option_text("P")
            ->check(kDecimalNumber)
            ->check(ruleNumber(SizeRule::Percent, &SizeRequest::percent, "P"))
            ->excludes(sizeOption)
            ->excludes(sideOption)
            ->excludes(boxOption);
    auto* megapixelsOption =
        app.add_option("--megapixels", options.sizing.megapixels, "At most M million pixels, keeping the proportions")
            ->option_text("M")
            ->check(kDecimalNumber)
            ->check(ruleNumber(SizeRule::Megapixels, &SizeRequest::megapixels, "M"))
            ->excludes(sizeOption)
            ->excludes(sideOption)
            ->excludes(boxOption)
            ->excludes(scaleOption);
    app.add_flag("--no-enlarge", options.sizing.noEnlarge,
                 "Keep the size of a photo the rule would enlarge (it is still written at the quality asked)");
    app.add_flag("--never-bigger", options.neverBigger,
                 "Keep the source when the result would be larger: leave it, or copy it to the result's name");
    std::string quality = "80";
    app.add_option("--quality", quality,
                   "JPEG quality, 0 to 100, or auto[:high|normal|small]: the lowest quality that keeps the resized "
                   "picture as it looks (auto is auto:normal)")
        ->option_text("Q")
        ->check(CLI::Validator([&](std::string& text) { return ParseQuality(text, options); }, "Q"))
        ->capture_default_str();
    app.add_flag("--optimize", options.optimize,
                 "Optimised Huffman tables, and progressive scans when smaller: the same pixels in fewer bytes");
    std::string chroma = "420";
    app.add_option("--chroma", chroma,
                   "Colour resolution: 420 (halved both ways), 444 (full) or auto (444 from quality 90 up)")
        ->check(CLI::IsMember(NamesOf(ChromaNames())))
        ->capture_default_str();
    auto* linearFlag =
        app.add_flag("--linear", options.linearLight, "With --filter lanczos: average light, not gamma-encoded values");
    std::string sharpen = "off";
    app.add_option("--sharpen", sharpen, "With --filter lanczos: sharpen a reduction: off, light or medium")
        ->check(CLI::IsMember(NamesOf(SharpeningNames())))
        ->capture_default_str();
    app.add_option("--max-kb", options.maxKilobytes,
                   "Make each file at most N KB (of 1024 bytes): the highest quality up to --quality that fits, "
                   "then smaller dimensions")
        ->option_text("N")
        ->check(kWholeNumber)
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    app.add_option("--min-quality", options.minQuality,
                   "The lowest quality --max-kb tries before it makes the dimensions smaller")
        ->option_text("Q")
        ->check(kWholeNumber)
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    std::string filter = "bilinear";
    app.add_option("--filter", filter,
                   "Resampling: bilinear (exact) or lanczos (finer at large reductions, and faster: shrinks on load)")
        ->check(CLI::IsMember(NamesOf(FilterNames())))
        ->capture_default_str();
    auto* overwriteFlag = app.add_flag("--overwrite", overwrite, "Replace each source file");
    auto* suffixOption =
        app.add_option("--suffix", options.suffix, "Write NAME<suffix>.jpg beside each source")
            ->check(CLI::Validator([](std::string& suffix) { return SuffixProblem(suffix); }, "SUFFIX"))
            ->capture_default_str()
            ->excludes(overwriteFlag);
    app.add_flag("--preview", preview,
                 "Write the preview file \"tmpImage.jpg\" in the temporary folder for one FILE "
                 "and print its size")
        ->excludes(overwriteFlag)
        ->excludes(suffixOption);
    app.add_option("--jobs", jobs, "Number of files resized at the same time")
        ->check(kWholeNumber)
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    app.add_flag("--upright", options.upright, "Turn each photo as its EXIF orientation says and write no orientation");
    std::string metadata = "none";
    app.add_option("--metadata", metadata,
                   "Photo information kept besides orientation and colour profile: none, nolocation (all but "
                   "the GPS position) or all")
        ->check(CLI::IsMember(NamesOf(MetadataNames())))
        ->capture_default_str();
    std::string presetName;
    auto* presetOption =
        app.add_option("--preset", presetName,
                       "Start from the choices saved as the preset NAME (in the window, or as a file: see PRESETS in "
                       "the manual); the options given win over it")
            ->option_text("NAME");
    int memoryLimit = 0;
    app.add_option("--memory-limit", memoryLimit,
                   "The most memory one picture may take, in MB (by default half of the physical memory, at most "
                   "2048): a larger panorama needs more")
        ->option_text("MB")
        ->check(kWholeNumber)
        ->check(CLI::Range(16, 1 << 30));
    app.add_flag("--quiet", quiet, "Print no line for the files written; errors are still reported");
    app.add_flag("-r,--recursive", rules.recursive, "Take the photos of a folder's sub-folders too");
    auto* outputDirOption =
        app.add_option("-o,--output-dir", rules.outputDir,
                       "Write the results into DIR, keeping the folders found below each folder given")
            ->option_text("DIR")
            ->excludes(overwriteFlag);
    app.add_option("--files-from", listFile, "Also take the paths listed in FILE, one per line (- for standard input)")
        ->option_text("FILE");
    app.add_flag("-0,--null", nulSeparated,
                 "The paths of --files-from end with a NUL character, as find -print0 writes");
    app.add_option("PATH", paths,
                   "Photo files, or folders whose photos (*.jpg, *.png, *.webp, *.tif, *.tiff, *.heic, *.heif, *.hif, "
                   "*.avif) are taken (after --, any name)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() != 0) {
            if (const std::string unknown = UnknownOptionMessage(app, argc, argv); !unknown.empty()) {
                std::cerr << "kestrova-cli: " << unknown << "\nRun with --help for more information.\n";
                return 2;
            }
        }
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (boxOption->count() > 0)
        options.sizing.rule = SizeRule::Box;
    else if (scaleOption->count() > 0)
        options.sizing.rule = SizeRule::Percent;
    else if (megapixelsOption->count() > 0)
        options.sizing.rule = SizeRule::Megapixels;
    else
        options.sizing.rule = *ChoiceNamed(SideNames(), side);
    if (overwrite)
        options.mode = OutputMode::Overwrite;
    options.filter = *ChoiceNamed(FilterNames(), filter);
    options.chroma = *ChoiceNamed(ChromaNames(), chroma);
    options.sharpening = *ChoiceNamed(SharpeningNames(), sharpen);
    options.metadata = *ChoiceNamed(MetadataNames(), metadata);
    if (presetOption->count() > 0) {
        try {
            ApplyPresetUnderCommandLine(ReadPreset(PresetFolder(), presetName), app, options);
        } catch (const Error& error) {
            std::cerr << "kestrova-cli: --preset: " << error.what() << '\n';
            return 2;
        }
    }
    // Asked for here, not by a preset: the fine filter ignores what a preset
    // keeps for it while another filter is chosen, as the window does.
    if (options.filter != ResampleFilter::Lanczos &&
        (linearFlag->count() > 0 || *ChoiceNamed(SharpeningNames(), sharpen) != Sharpening::Off)) {
        std::cerr << "kestrova-cli: --linear and --sharpen work with --filter lanczos only\n" << app.help();
        return 2;
    }
    if (outputDirOption->count() > 0 && rules.outputDir.empty()) {
        std::cerr << "kestrova-cli: --output-dir: the folder name is empty\n" << app.help();
        return 2;
    }
    if (paths.empty() && listFile.empty()) {
        std::cerr << "kestrova-cli: give at least one PATH, or --files-from\n" << app.help();
        return 2;
    }

    SetPictureMemoryLimit(std::uint64_t(memoryLimit) << 20);
    UseNamedTemporaryFilesIfTestsAsk();
    InstallSignalHandlers();
    OutputLines out;
    bool failed = false;
    std::vector<cli::FolderProblem> folderProblems;
    std::vector<std::string> foldersWithoutPhotos;
    std::vector<cli::SourceFile> sources = cli::ExpandPaths(paths, rules, folderProblems, &foldersWithoutPhotos);
    if (!listFile.empty()) {
        try {
            const auto listed =
                cli::ExpandListedPaths(ReadListedPaths(listFile, nulSeparated ? '\0' : '\n', standardInputClosed),
                                       rules, folderProblems, &foldersWithoutPhotos);
            sources.insert(sources.end(), listed.begin(), listed.end());
        } catch (const Error& error) {
            std::cerr << "kestrova-cli: " << error.what() << '\n';
            return 2;
        }
    }
    for (const cli::FolderProblem& problem : folderProblems) {
        std::cerr << cli::QuotedName(problem.folder) << ": " << cli::WithNameQuoted(problem.message, problem.folder)
                  << '\n';
        failed = true;
    }
    // A run with nothing to do would otherwise end in silence, as if it had
    // done it. A folder without photos beside files to resize is no fault.
    if (sources.empty() && !foldersWithoutPhotos.empty()) {
        for (const std::string& folder : foldersWithoutPhotos)
            std::cerr << "kestrova-cli: " << cli::WithNameQuoted("no photo found in \"" + folder + "\"", folder)
                      << '\n';
        return 1;
    }
    if (preview && sources.size() != 1) {
        std::cerr << "kestrova-cli: --preview takes exactly one file\n" << app.help();
        return 2;
    }
    std::string previewFolder;
    if (preview) {
        try {
            previewFolder = TempFolder();
        } catch (const std::exception& error) {
            std::cerr << sources.front().path << ": " << error.what() << '\n';
            return 1;
        }
    }

    // Files that touch a common file stay in one chain, in the order given, so
    // the result is that of resizing the files one by one. Side by side, the
    // largest chains start first; the lines still come in the order given.
    std::vector<ResizeJob> resizeJobs;
    for (const cli::SourceFile& source : sources) {
        ResizeOptions fileOptions = options;
        fileOptions.outputFolder = source.outputFolder;
        resizeJobs.push_back(preview ? PreviewJobFor(source.path, options, previewFolder)
                                     : JobFor(source.path, fileOptions));
    }
    const std::size_t count = resizeJobs.size();
    // A result never replaces another file of the batch, nor another result in the output folder.
    const std::vector<batch::JobFiles> files = batch::FilesOf(resizeJobs);
    const std::vector<std::string> refused = batch::RefusedJobs(resizeJobs, files);
    auto chains = batch::ChainFilesSharingAFile(files);
    if (jobs > 1)
        batch::StartLargestFirst(chains, resizeJobs);
    std::vector<Outcome> outcomes(count);
    cli::ProgressLine progress(std::cerr, count, ::isatty(STDERR_FILENO) == 1);
    const std::size_t ran = batch::RunChains(
        chains, jobs,
        [&](std::size_t i) {
            batch::FileResult result;
            if (refused[i].empty())
                result = batch::ResizeOne(resizeJobs[i]);
            else
                result.failure.message = refused[i];
            outcomes[i] = OutcomeOf(resizeJobs[i], result, preview);
        },
        [&](std::size_t i) {
            const Outcome& outcome = outcomes[i];
            if (outcome.written && quiet && outcome.warnings.empty())
                return;
            progress.hide();
            // A file written from a damaged source, or without some of its
            // information, is still written: the warning does not fail the run.
            for (const std::string& warning : outcome.warnings)
                std::cerr << warning << '\n';
            if (outcome.written && quiet)
                return;
            if (outcome.written) {
                out.print(outcome.text);
            } else {
                std::cerr << outcome.text << '\n';
                failed = true;
            }
        },
        [&](std::size_t done) { progress.show(done); }, &stopRequested);
    progress.hide();
    const std::size_t notStarted = count - ran;
    const bool printed = out.finish();

    if (const int signal = stopSignal; signal != 0) {
        std::cerr << "kestrova-cli: stopped by " << SignalName(signal) << "; " << notStarted << " of " << count
                  << (count == 1 ? " file was" : " files were") << " not resized\n";
        return 128 + signal;
    }
    return failed || !printed ? 1 : 0;
}
