#include "plan.h"

#include "outputfolder.h"

#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/rules/namepattern.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace kestrova::batch {

namespace {

// The identities of the folders `folders`, each folder asked once.
std::set<std::string> FolderIdentities(const std::vector<std::string>& folders)
{
    std::set<std::string> identities;
    std::set<std::string> asked;
    for (const std::string& folder : folders)
        if (asked.insert(folder).second)
            for (std::string& identity : FileIdentities(WithoutTrailingSlash(folder.empty() ? "./" : folder)))
                identities.insert(std::move(identity));
    return identities;
}

// Whether a folder that one of the `included` jobs writes into holds the
// source of one of them, where an empty suffix would make a result replace it
// (or, for "a.jpeg", "a.jpg").
bool SourceInAResultsFolder(const std::vector<ResizeJob>& jobs, const std::vector<std::size_t>& included)
{
    std::vector<std::string> written;
    std::vector<std::string> read;
    for (const std::size_t i : included) {
        written.push_back(jobs[i].destination.folder);
        read.push_back(ExtractFilePath(jobs[i].source));
    }
    const std::set<std::string> resultFolders = FolderIdentities(written);
    const std::set<std::string> sourceFolders = FolderIdentities(read);
    return std::any_of(sourceFolders.begin(), sourceFolders.end(),
                       [&](const std::string& identity) { return resultFolders.count(identity) != 0; });
}

std::vector<SharedName> SharedNamesOf(const std::vector<Refusal>& refusals)
{
    std::map<std::size_t, std::vector<std::size_t>> sharing; // the first writer of a name, and the later ones
    for (std::size_t i = 0; i < refusals.size(); ++i)
        if (refusals[i].kind == Refusal::Kind::SameResult)
            sharing[refusals[i].other].push_back(i);
    std::vector<SharedName> names;
    for (auto& [first, later] : sharing)
        names.push_back({first, std::move(later)});
    return names;
}

// The names a batch has given its results named late, each with its source.
class LateNames {
public:
    // Throws Error when another source of the batch has the name `path`.
    void claim(const std::string& path, const std::string& source)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto [claimed, added] = sources_.emplace(path, source);
        if (!added && claimed->second != source)
            throw Error("Cannot save \"" + source + "\" as \"" + path + "\": \"" + claimed->second +
                        "\" of this batch takes that name");
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> sources_;
};

// Why the jobs cannot make their several sizes, or "" when they can: an
// original is replaced by one result only, and each size needs its own name.
std::string SizesProblem(const std::vector<ResizeJob>& jobs, const ResizeOptions& options)
{
    if (options.sizes.empty())
        return {};
    if (options.mode == OutputMode::Overwrite)
        return "Several sizes cannot replace the originals: save them beside, named by a pattern with {size}";
    for (const ResizeJob& job : jobs) {
        std::map<std::string, int> sizeNamed;
        for (const ResizeJob& sized : SizeJobs(job)) {
            const auto [named, added] = sizeNamed.emplace(sized.destination.path(), sized.options.size);
            if (!added)
                return "The name pattern \"" + sized.options.namePattern + "\" gives the sizes " +
                       std::to_string(named->second) + " and " + std::to_string(sized.options.size) + " of \"" +
                       job.source + "\" the same name \"" + named->first + "\": put {size} into it";
        }
    }
    return {};
}

} // namespace

bool NamedByPattern(const ResizeOptions& options)
{
    return options.mode == OutputMode::WithSuffix && !options.namePattern.empty();
}

std::string OutputProblem(const ResizeOptions& options)
{
    if (options.mode != OutputMode::WithSuffix)
        return {};
    if (!options.namePattern.empty())
        return NamePatternProblem(options.namePattern);
    if (!options.outputFolder.empty() && options.suffix.empty())
        return {};
    return SuffixProblem(options.suffix);
}

std::vector<ResizeJob> JobsFor(const BatchRequest& request)
{
    std::vector<ResizeJob> jobs;
    jobs.reserve(request.sources.size());
    const int places = int(request.sources.size());
    for (const PlannedSource& source : request.sources) {
        const int place = int(jobs.size()) + 1;
        if (request.previewFolder) {
            jobs.push_back(
                PreviewJobFor(source.path, request.options, *request.previewFolder, request.lowColourScreen));
            continue;
        }
        ResizeOptions options = request.options;
        if (!source.outputFolder.empty())
            options.outputFolder = source.outputFolder;
        jobs.push_back(JobFor(source.path, options, request.lowColourScreen, place, places));
    }
    return jobs;
}

BatchPlan PlanBatch(const BatchRequest& request)
{
    BatchPlan plan;
    plan.jobs = JobsFor(request);
    const std::size_t count = plan.jobs.size();
    const bool preview = request.previewFolder.has_value();
    if (!preview) {
        if (std::string problem = OutputProblem(request.options); !problem.empty()) {
            plan.problem = {BatchProblem::Kind::Suffix, std::move(problem), {}};
            return plan;
        }
        if (std::string problem = SizesProblem(plan.jobs, request.options); !problem.empty()) {
            plan.problem = {BatchProblem::Kind::Sizes, std::move(problem), {}};
            return plan;
        }
    }

    const std::vector<JobFiles> files = FilesOf(plan.jobs);
    // The refusals look at the sources included only: a file left out is
    // neither read nor written.
    std::vector<std::size_t> included;
    std::vector<ResizeJob> includedJobs;
    std::vector<JobFiles> includedFiles;
    for (std::size_t i = 0; i < count; ++i) {
        if (request.sources[i].included) {
            included.push_back(i);
            includedJobs.push_back(plan.jobs[i]);
            includedFiles.push_back(files[i]);
        }
    }
    plan.refusals.assign(count, Refusal{});
    const std::vector<Refusal> refused = JobRefusals(includedJobs, includedFiles);
    for (std::size_t k = 0; k < included.size(); ++k) {
        plan.refusals[included[k]] = refused[k];
        plan.refusals[included[k]].other = included[refused[k].other];
    }

    if (!preview && NamedByPattern(request.options)) {
        // A name completed only by the resize is checked as it is written:
        // against the names the batch has given, and it goes only where no file is.
        const auto given = std::make_shared<LateNames>();
        for (std::size_t i = 0; i < count; ++i) {
            ResizeJob& job = plan.jobs[i];
            if (!job.destination.namedLate)
                continue;
            if (plan.refusals[i].kind == Refusal::Kind::SameResult)
                plan.refusals[i] = Refusal{};
            job.claimName = [given, source = job.source](const std::string& path) { given->claim(path, source); };
        }
        plan.sharedNames = SharedNamesOf(plan.refusals);
        if (!plan.sharedNames.empty()) {
            plan.problem = {BatchProblem::Kind::SharedNames, {}, {}};
            return plan;
        }
    }

    const std::string& outputFolder = request.options.outputFolder;
    if (!preview && !outputFolder.empty() && !included.empty()) {
        // Beside the sources an empty suffix replaces each of them: as when
        // saving with a suffix, the batch is refused.
        if (request.options.mode == OutputMode::WithSuffix && request.options.suffix.empty() &&
            SourceInAResultsFolder(plan.jobs, included)) {
            plan.problem = {BatchProblem::Kind::SourceInOutputFolder, SuffixProblem(""), {}};
            return plan;
        }
        if (request.sharedNamesRefuseTheBatch) {
            plan.sharedNames = SharedNamesOf(plan.refusals);
            if (!plan.sharedNames.empty()) {
                plan.problem = {BatchProblem::Kind::SharedNames, {}, {}};
                return plan;
            }
        }
        try {
            PrepareOutputFolder(outputFolder);
        } catch (const Error& error) {
            plan.problem = {BatchProblem::Kind::OutputFolder, error.what(), FailureOf(error)};
            return plan;
        }
    }

    // Files that touch a common file stay in one chain, in the order given, so
    // the result is that of resizing them one by one. Side by side, the most
    // work starts first, so that the threads run out of work at about the same time.
    plan.chains = ChainFilesSharingAFile(files);
    if (request.jobs > 1) {
        const bool workKnown = std::all_of(request.sources.begin(), request.sources.end(),
                                           [](const PlannedSource& source) { return source.work.has_value(); });
        if (workKnown) {
            std::vector<double> work;
            for (const PlannedSource& source : request.sources)
                work.push_back(*source.work);
            StartLargestFirst(plan.chains, work);
        } else {
            StartLargestFirst(plan.chains, plan.jobs);
        }
    }
    return plan;
}

} // namespace kestrova::batch
