#pragma once

#include "engine/resize.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::cli {

// The names under which `path` reaches a file: the name in its folder with the
// folder resolved (what a write replaces), and, when the file exists, its device
// and inode (what a read opens, through any links). Two paths that share one
// of these may stand for the same file.
std::vector<std::string> FileIdentities(const std::string& path);

// Splits the indices of `files` into chains that can run side by side with the
// same result as running every file in the order given. Files that touch a
// common file (one writes what another reads or writes: two sources with one
// destination, a file listed twice, a source that is another's result) share a
// chain. Each chain lists its indices in increasing order; the chains come in
// the order of their first index.
std::vector<std::vector<std::size_t>> ChainFilesSharingAFile(const std::vector<std::string>& files,
                                                             const ResizeOptions& options, bool preview);

// Puts the chains whose source files are largest in all first (by bytes, which
// tell the decoding time better than the pixel count does; ties keep their
// order), so that side by side the threads run out of work at about the same time.
void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<std::string>& files);

// Runs `work(i)` for every index of `chains` on up to `jobs` threads, taking the
// chains in the order given; the indices of one chain run one after the other in
// their order, on one thread. The chains must together hold 0 to N-1 once each,
// and `work` must not throw.
// On the calling thread, `finished(i)` is called for i = 0, 1, 2... in that order,
// each as soon as work(0) to work(i) are done, and `progress(done)` with the
// number of finished indices after each change and at least once a second.
// Once `stop` is set (from any thread or a signal handler), no further work
// starts: the work in progress finishes and is reported, the indices never
// started are passed over. Returns how many were never started.
std::size_t RunChains(const std::vector<std::vector<std::size_t>>& chains, int jobs, const std::atomic<bool>& stop,
                      const std::function<void(std::size_t)>& work, const std::function<void(std::size_t)>& finished,
                      const std::function<void(std::size_t)>& progress);

// The number of processors this process may run on (at least 1).
int AvailableProcessors();

} // namespace kestrova::cli
