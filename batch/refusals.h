#pragma once

#include "chains.h"

#include "engine/resize.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kestrova::batch {

// Why one job of a batch must not run.
struct Refusal {
    enum class Kind {
        None,           // it may run
        SameSource,     // its source is the same file as `other`'s
        ReplacesSource, // its result would replace `other`'s source
        SameResult,     // its result is on the name `other` already writes
    };
    Kind kind = Kind::None;
    std::string message; // "" when it may run
    std::size_t other = 0;
};

// Why each of `jobs` must not run, or "" when it may, decided once for the
// whole batch before any file is read:
// - a result that would replace another source of the batch (before or after
//   that source is read) is refused, naming both files;
// - a source that is the same file as an earlier one is not resized again;
// - a result on a name an earlier job of the batch already writes is refused,
//   naming that job, as one of the two results would be lost: in an output
//   folder, and beside the sources too ("a.jpg" and "a.JPG", "a.jpg" and
//   "a.heic", or "a.jpg" and "a.jpeg" would all give "a_small.jpg").
// `files` are the jobs' FilesOf.
std::vector<Refusal> JobRefusals(const std::vector<ResizeJob>& jobs, const std::vector<JobFiles>& files);

} // namespace kestrova::batch
