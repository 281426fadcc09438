#pragma once

#include "engine/resize.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::batch {

// The names under which `path` reaches a file: the name in its folder with the
// folder resolved (what a write replaces), and, when the file exists, its device
// and inode (what a read opens, through any links). Two paths that share one
// of these may stand for the same file.
std::vector<std::string> FileIdentities(const std::string& path);

// The FileIdentities of what one job reads and what it writes.
struct JobFiles {
    std::vector<std::string> source;
    std::vector<std::string> destination;
};

// The files each of `jobs` touches, asked of the file system once for all the
// decisions a batch makes before it starts (ChainFilesSharingAFile, JobRefusals).
std::vector<JobFiles> FilesOf(const std::vector<ResizeJob>& jobs);

// Splits the indices of the jobs whose `files` are given into chains that can
// run side by side with the same result as running every file in the order
// given. Files that touch a common file (one writes what another reads or
// writes: two sources with one destination, a file listed twice, a source that
// is another's result) share a chain. Each chain lists its indices in
// increasing order; the chains come in the order of their first index.
std::vector<std::vector<std::size_t>> ChainFilesSharingAFile(const std::vector<JobFiles>& files);
inline std::vector<std::vector<std::size_t>> ChainFilesSharingAFile(const std::vector<ResizeJob>& jobs)
{
    return ChainFilesSharingAFile(FilesOf(jobs));
}

// Puts the chains whose source files are largest in all first (by bytes, which
// tell the decoding time better than the pixel count does; ties keep their
// order), so that side by side the threads run out of work at about the same time.
void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<ResizeJob>& jobs);

// The same with the work of each file given (`work[i]` for the file at index i),
// as from ExpectedWork.
void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<double>& work);

// How long a file takes to resize, in a unit of its own, from what its header
// and size tell: the decoder's time grows with the pixels and with the bytes,
// and a progressive file keeps and revisits every coefficient of the picture,
// which costs it about ten times as much per pixel. Neither the bytes nor the
// pixels alone order a mix of baseline, progressive and detailed photos well.
double ExpectedWork(std::uint64_t pixels, std::uint64_t bytes, bool progressive);

} // namespace kestrova::batch
