/*
 * Groups the jobs of a batch into chains that have no file in common, and orders the chains by
 * expected work. Each path becomes a few identity strings, jobs with an equal string are joined,
 * and the chains are then sorted by their total. Chains hold positions in the job list, so the
 * jobs, their files and their work values must all keep the same order.
 */
#include "chains.h"

#include "engine/files/filewrite.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <sys/stat.h>

namespace kestrova::batch {

namespace fs = std::filesystem;

std::vector<std::string> FileIdentities(const std::string& path)
{
    const fs::path given(path);
    fs::path folder = given.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    // Accepts a folder that does not exist yet: the part that exists is resolved through its
    // links, the rest is only normalised.
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error)
        resolved = fs::absolute(folder, error).lexically_normal();

    // The last part of the path stays unresolved, so a link keeps its own name here and its target
    // shows in the inode below. The prefixes keep a name from ever equalling an inode.
    std::vector<std::string> identities{"name " + (resolved / given.filename()).string()};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        identities.push_back("inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino));
    return identities;
}

std::vector<JobFiles> FilesOf(const std::vector<ResizeJob>& jobs)
{
    std::vector<JobFiles> files;
    files.reserve(jobs.size());
    for (const ResizeJob& job : jobs)
        files.push_back({FileIdentities(job.source), FileIdentities(job.destination.path())});
    return files;
}

// For the jobs a to b, c to d and b to e, job 2 finds "b" first used by job 0, so its parent
// becomes 0 and the chains are {0, 2} and {1}. Two jobs that only read the same file are joined as
// well.
std::vector<std::vector<std::size_t>> ChainFilesSharingAFile(const std::vector<JobFiles>& files)
{
    const std::size_t count = files.size();
    // Union-find over the files: two files join when they name a common file.
    std::vector<std::size_t> parent(count);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto root = [&](std::size_t i) {
        // Each step points a node at its grandparent, which shortens later walks.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };

    std::map<std::string, std::size_t> firstUser;
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto* identities : {&files[i].source, &files[i].destination}) {
            for (const auto& identity : *identities) {
                const auto [it, added] = firstUser.emplace(identity, i);
                if (!added) {
                    // The smaller index becomes the root, so each root is its chain's first file.
                    const std::size_t a = root(it->second);
                    const std::size_t b = root(i);
                    parent[std::max(a, b)] = std::min(a, b);
                }
            }
        }
    }

    std::vector<std::vector<std::size_t>> chains;
    // The value count, which no chain index can reach, marks a root that has no chain yet.
    std::vector<std::size_t> chainOfRoot(count, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = root(i);
        if (chainOfRoot[r] == count) {
            chainOfRoot[r] = chains.size();
            chains.emplace_back();
        }
        chains[chainOfRoot[r]].push_back(i);
    }
    return chains;
}

void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<ResizeJob>& jobs)
{
    std::vector<double> bytes(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        bytes[i] = double(FileSizeOf(jobs[i].source));
    StartLargestFirst(chains, bytes);
}

void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<double>& work)
{
    std::vector<double> total(chains.size(), 0);
    for (std::size_t c = 0; c < chains.size(); ++c)
        for (const std::size_t index : chains[c])
            total[c] += work.at(index);
    // Positions are sorted rather than the chains, so that total still matches them: totals 3, 9,
    // 3 give the order 1, 0, 2.
    std::vector<std::size_t> order(chains.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total[a] > total[b]; });
    std::vector<std::vector<std::size_t>> sorted;
    sorted.reserve(chains.size());
    for (const std::size_t c : order)
        sorted.push_back(std::move(chains[c]));
    chains = std::move(sorted);
}

// Only the ratio between results matters. With 2 million pixels and 1 million bytes, a baseline
// file gives 10 million and a progressive one 44 million.
double ExpectedWork(std::uint64_t pixels, std::uint64_t bytes, bool progressive)
{
    // Fitted to kestrova-cli's processor time per file, at one job, over photos
    // from 2 to 24 megapixels: about 1.7 ms per megapixel and 13 ms per megabyte
    // for a baseline file, 20 ms and 36 ms for a progressive one.
    return progressive ? 12.0 * double(pixels) + 20.0 * double(bytes) : double(pixels) + 8.0 * double(bytes);
}

} // namespace kestrova::batch
