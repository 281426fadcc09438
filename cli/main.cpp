// kestrova-cli: the resize engine for scripts and for machines without a screen.
#include "lines.h"
#include "options.h"
#include "pathlist.h"
#include "progress.h"

#include "batch/plan.h"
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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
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
    const auto lineOf = [&](const ResizeResult& one) {
        return shown + ": " + std::to_string(one.sourceWidth) + " x " + std::to_string(one.sourceHeight) + " -> " +
               cli::QuotedName(one.written) + " (" + batch::ResultSizeText(one) + "), " + KbTextRoundedDown(one.bytes);
    };
    // Several sizes of one photo: a line for each result, and each warning once.
    std::string text = lineOf(result);
    for (const ResizeResult& also : result.alsoWritten) {
        text += '\n' + lineOf(also);
        for (const std::string& warning : also.warnings)
            if (std::find(warnings.begin(), warnings.end(), shown + ": warning: " + warning) == warnings.end())
                warnings.push_back(shown + ": warning: " + warning);
    }
    return {true, std::move(text), std::move(warnings)};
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

// `options` writing into `folder` ("" beside the sources).
ResizeOptions WithOutputFolder(ResizeOptions options, const std::string& folder)
{
    options.outputFolder = folder;
    return options;
}

// A suffix the batch cannot save with, said as CLI11 says a value it refuses.
int UsageError(const char* option, const std::string& problem)
{
    std::cerr << option << ": " << problem << "\nRun with --help for more information.\n";
    return 2;
}

int SuffixUsageError(const std::string& problem) { return UsageError("--suffix", problem); }

} // namespace

int main(int argc, char** argv)
{
    const bool standardInputClosed = (OpenMissingStandardStreams() & 1u) != 0;
    cli::CommandLine commandLine;
    if (const std::optional<int> code = commandLine.parse(argc, argv))
        return *code;
    const cli::Request& request = commandLine.request();
    const ResizeOptions& options = request.options;
    const bool preview = request.preview;
    // A usage error, as a suffix the option itself refuses.
    if (std::string problem = batch::OutputProblem(WithOutputFolder(options, request.rules.outputDir));
        !problem.empty())
        return SuffixUsageError(problem);

    SetPictureMemoryLimit(std::uint64_t(request.memoryLimitMegabytes) << 20);
    UseNamedTemporaryFilesIfTestsAsk();
    InstallSignalHandlers();
    OutputLines out;
    bool failed = false;
    std::vector<cli::FolderProblem> folderProblems;
    std::vector<std::string> foldersWithoutPhotos;
    std::vector<cli::SourceFile> sources =
        cli::ExpandPaths(request.paths, request.rules, folderProblems, &foldersWithoutPhotos);
    if (!request.listFile.empty()) {
        try {
            const auto listed = cli::ExpandListedPaths(
                ReadListedPaths(request.listFile, request.nulSeparated ? '\0' : '\n', standardInputClosed),
                request.rules, folderProblems, &foldersWithoutPhotos);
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
        std::cerr << "kestrova-cli: --preview takes exactly one file\n" << commandLine.help();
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

    batch::BatchRequest batchRequest;
    for (const cli::SourceFile& source : sources)
        batchRequest.sources.push_back({source.path, source.outputFolder, true, std::nullopt});
    batchRequest.options = preview ? options : WithOutputFolder(options, request.rules.outputDir);
    if (preview)
        batchRequest.previewFolder = previewFolder;
    batchRequest.jobs = request.jobs;
    const batch::BatchPlan plan = batch::PlanBatch(batchRequest);
    switch (plan.problem.kind) {
    case batch::BatchProblem::Kind::None:
        break;
    case batch::BatchProblem::Kind::SharedNames: // only by a pattern: else each later file fails alone
        std::cerr << "kestrova-cli: --name: the pattern gives several results one name, so no file was resized:\n";
        for (const batch::SharedName& shared : plan.sharedNames) {
            std::cerr << "  " << plan.jobs[shared.first].destination.name << ": \"" << plan.jobs[shared.first].source
                      << '"';
            for (const std::size_t later : shared.later)
                std::cerr << " and \"" << plan.jobs[later].source << '"';
            std::cerr << '\n';
        }
        return 2;
    case batch::BatchProblem::Kind::Suffix:
    case batch::BatchProblem::Kind::SourceInOutputFolder:
        return SuffixUsageError(plan.problem.message);
    case batch::BatchProblem::Kind::Sizes:
        return UsageError("--sizes", plan.problem.message);
    case batch::BatchProblem::Kind::OutputFolder:
        std::cerr << "kestrova-cli: " << plan.problem.message << "; no file was resized\n";
        return 1;
    }
    const std::vector<ResizeJob>& resizeJobs = plan.jobs;
    const std::size_t count = resizeJobs.size();
    std::vector<Outcome> outcomes(count);
    cli::ProgressLine progress(std::cerr, count, ::isatty(STDERR_FILENO) == 1);
    const std::size_t ran = batch::RunChains(
        plan.chains, request.jobs,
        [&](std::size_t i) {
            batch::FileResult result;
            // A result never replaces another file of the batch, nor another result in the output folder.
            if (plan.refusals[i].kind == batch::Refusal::Kind::None)
                result = batch::ResizeOne(resizeJobs[i]);
            else
                result.failure.message = plan.refusals[i].message;
            outcomes[i] = OutcomeOf(resizeJobs[i], result, preview);
        },
        [&](std::size_t i) {
            const Outcome& outcome = outcomes[i];
            if (outcome.written && request.quiet && outcome.warnings.empty())
                return;
            progress.hide();
            // A file written from a damaged source, or without some of its
            // information, is still written: the warning does not fail the run.
            for (const std::string& warning : outcome.warnings)
                std::cerr << warning << '\n';
            if (outcome.written && request.quiet)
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
