#pragma once

#include "chains.h"
#include "refusals.h"

#include "engine/resize.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::batch {

// One file a batch is asked for.
struct PlannedSource {
    std::string path;
    // The folder its result goes into when it is not the options' own (a tree
    // kept below the output folder); "" for the options' folder.
    std::string outputFolder;
    // Whether the batch resizes it. A source left out still has its job and
    // its place in the order (the window's rows may be ticked while the batch
    // runs), but no refusal and no folder rule looks at it.
    bool included = true;
    // Its ExpectedWork, when known; else the batch weighs it by its bytes.
    std::optional<double> work;
};

// What a batch is to do.
struct BatchRequest {
    std::vector<PlannedSource> sources;
    // The batch's options, settled as it starts; options.outputFolder is the
    // folder the results go into ("" beside their sources).
    ResizeOptions options;
    bool lowColourScreen = false;
    // When set, every job writes the preview file in this folder instead.
    std::optional<std::string> previewFolder;
    // How many files run side by side: more than one starts the most work first.
    int jobs = 1;
    // In an output folder, results that share a name refuse the whole batch
    // (for the user to choose one of each) instead of each later file alone.
    bool sharedNamesRefuseTheBatch = false;
};

// Why a whole batch must not start; `message` is the engine's own sentence.
struct BatchProblem {
    enum class Kind {
        None,
        Suffix,               // the suffix would replace or misplace every file (SuffixProblem)
        SourceInOutputFolder, // an empty suffix, and a folder the results go into holds a source
        SharedNames,          // results sharing a name by the pattern or in the output folder (BatchPlan::sharedNames)
        OutputFolder,         // the output folder cannot be made or written (PrepareOutputFolder)
        Sizes,                // several sizes would replace the originals or share a name
    };
    Kind kind = Kind::None;
    std::string message;
    // Kind::OutputFolder: the failure itself, for a front end to word.
    Failure failure;
};

// A result's name that several jobs would write: the first of them and the later ones.
struct SharedName {
    std::size_t first = 0;
    std::vector<std::size_t> later;
};

// A batch decided before any file is read.
struct BatchPlan {
    // One job per source, in the order given.
    std::vector<ResizeJob> jobs;
    // Why each job must not run (JobRefusals); Kind::None for the sources left out.
    std::vector<Refusal> refusals;
    // The jobs' chains (ChainFilesSharingAFile), the most work first when
    // several run side by side; empty when `problem` stops the batch.
    std::vector<std::vector<std::size_t>> chains;
    BatchProblem problem;
    // With Kind::SharedNames: each shared name, in the order of its first job.
    std::vector<SharedName> sharedNames;
};

// Whether the results are named by options.namePattern: saved with a suffix
// (beside or into a folder), not overwriting.
bool NamedByPattern(const ResizeOptions& options);

// Why files cannot be saved as `options` say, or "" when they can: a suffix
// that would replace or misplace every file. Into an output folder an empty
// suffix names the results as their sources, which is allowed there as long
// as the folder holds none of them (PlanBatch checks that). Asks nothing of
// the file system.
std::string OutputProblem(const ResizeOptions& options);

// The jobs of `request`, one per source, as PlanBatch makes them.
std::vector<ResizeJob> JobsFor(const BatchRequest& request);

// The whole batch, decided once before its first file, asking the file system
// about each file once. The batch is refused as a whole, before any file and
// in this order, when:
// - the suffix would replace or misplace every file (OutputProblem);
// - the suffix is empty and a folder the results go into holds a source the
//   batch resizes;
// - results named by a pattern would share a name (only names the plan can
//   know: one completed by the resize goes only where no file is);
// - with sharedNamesRefuseTheBatch, results would share a name in the output folder;
// - the output folder cannot be made or written (it is made here, with its parents).
// None of these looks at a batch with no source included. A preview batch
// writes only its preview files, so no folder rule applies to it.
BatchPlan PlanBatch(const BatchRequest& request);

} // namespace kestrova::batch
