/*
 * Decides which files of a batch may be resized side by side and runs them on several threads. The
 * identities of each source and its destination are compared, so that files touching a common file
 * end up in one chain; the chains can then be ordered by size, and the threads take them one chain
 * at a time. A mutex guards the state the workers share with the calling thread, which makes all
 * the reports itself and returns after joining the workers.
 */
#include "batch.h"

#include "engine/filewrite.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <numeric>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace kestrova::cli {

namespace fs = std::filesystem;

std::vector<std::string> FileIdentities(const std::string& path)
{
    const fs::path given(path);
    fs::path folder = given.parent_path();
    // A bare name such as a.jpg has an empty folder part; with "." it resolves to the same name as
    // ./a.jpg.
    if (folder.empty())
        folder = ".";
    std::error_code error;
    // The weak form accepts a folder that does not exist yet. The file name is left out of the
    // resolving, so a symbolic link keeps its own name here and meets its target through the inode
    // below.
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error)
        resolved = fs::absolute(folder, error).lexically_normal();

    std::vector<std::string> identities{"name " + (resolved / given.filename()).string()};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        identities.push_back("inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino));
    return identities;
}

std::vector<std::vector<std::size_t>> ChainFilesSharingAFile(const std::vector<std::string>& files,
                                                             const ResizeOptions& options, bool preview)
{
    // Union-find over the files: two files join when they name a common file.
    std::vector<std::size_t> parent(files.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // Follows the parents up to the root, pointing entries at their grandparent on the way so that
    // later lookups are shorter.
    const auto root = [&](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };

    // Maps each identity to the first file that had it. If file 2 shares one identity with file 0
    // and another with file 1, parent[2] becomes 0 and then parent[1] becomes 0, which gives the
    // single chain 0, 1, 2.
    std::map<std::string, std::size_t> firstUser;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> touched = FileIdentities(files[i]);
        const std::vector<std::string> written = FileIdentities(DestinationFor(files[i], options, preview).path());
        touched.insert(touched.end(), written.begin(), written.end());
        for (const auto& identity : touched) {
            const auto [it, added] = firstUser.emplace(identity, i);
            if (!added) {
                // The smaller index becomes the root, so each root is its chain's first file.
                const std::size_t a = root(it->second);
                const std::size_t b = root(i);
                parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }

    std::vector<std::vector<std::size_t>> chains;
    // files.size() marks a root without a chain yet; no chain number can reach it.
    std::vector<std::size_t> chainOfRoot(files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t r = root(i);
        if (chainOfRoot[r] == files.size()) {
            chainOfRoot[r] = chains.size();
            chains.emplace_back();
        }
        chains[chainOfRoot[r]].push_back(i);
    }
    return chains;
}

void StartLargestFirst(std::vector<std::vector<std::size_t>>& chains, const std::vector<std::string>& files)
{
    std::vector<std::uintmax_t> bytes(chains.size(), 0);
    for (std::size_t c = 0; c < chains.size(); ++c)
        for (const std::size_t index : chains[c])
            bytes[c] += FileSizeOf(files[index]);
    std::vector<std::size_t> order(chains.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts chain numbers, not the chains, so each size is computed once: sizes 5, 9, 5 give the
    // order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });
    std::vector<std::vector<std::size_t>> sorted;
    sorted.reserve(chains.size());
    for (const std::size_t c : order)
        sorted.push_back(std::move(chains[c]));
    chains = std::move(sorted);
}

std::size_t RunChains(const std::vector<std::vector<std::size_t>>& chains, int jobs, const std::atomic<bool>& stop,
                      const std::function<void(std::size_t)>& work, const std::function<void(std::size_t)>& finished,
                      const std::function<void(std::size_t)>& progress)
{
    std::size_t count = 0;
    for (const auto& chain : chains)
        count += chain.size();

    enum class State : unsigned char { Waiting, Done, Skipped };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<State> state(count, State::Waiting);
    std::size_t doneCount = 0;
    std::size_t skippedCount = 0;
    std::size_t nextChain = 0;

    const auto worker = [&] {
        for (;;) {
            std::size_t chain;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (nextChain == chains.size())
                    return;
                chain = nextChain++;
            }
            for (const std::size_t index : chains[chain]) {
                // Read once per file, so that running it and recording its state agree. After a
                // stop the workers still walk the remaining chains and mark them Skipped;
                // otherwise the loop below would wait for them forever.
                const bool skip = stop.load();
                if (!skip)
                    work(index);
                {
                    // Taken only after work has returned, so files run in parallel. The lock also
                    // makes what work wrote visible to the calling thread before it calls
                    // finished.
                    const std::lock_guard<std::mutex> lock(mutex);
                    state[index] = skip ? State::Skipped : State::Done;
                    ++(skip ? skippedCount : doneCount);
                }
                changed.notify_one();
            }
        }
    };

    std::vector<std::thread> threads;
    // At least one thread, but no more than there are chains: 8 jobs for 3 chains start 3 threads.
    const std::size_t wanted = std::min(chains.size(), static_cast<std::size_t>(std::max(jobs, 1)));
    for (std::size_t t = 0; t < wanted; ++t) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // go on with the threads there are
        }
    }
    // Without a thread, the calling thread does all the work here, and the reports follow
    // afterwards.
    if (threads.empty())
        worker();

    std::size_t reported = 0;
    std::size_t shownDone = 0;
    progress(0);
    std::unique_lock<std::mutex> lock(mutex);
    while (reported < count) {
        // Wakes for a finished file, or after a second for the elapsed time.
        changed.wait_for(lock, std::chrono::seconds(1),
                         [&] { return state[reported] != State::Waiting || doneCount != shownDone; });
        std::vector<std::size_t> ready;
        // Stops at the first file still waiting: with 0 and 2 done, only 0 is ready, and once 1 is
        // done, 1 and 2 follow together.
        for (; reported < count && state[reported] != State::Waiting; ++reported)
            if (state[reported] == State::Done)
                ready.push_back(reported);
        shownDone = doneCount;
        // The callbacks run unlocked, so slow output does not hold up the workers.
        lock.unlock();
        for (const std::size_t index : ready)
            finished(index);
        progress(shownDone);
        lock.lock();
    }
    lock.unlock();
    for (auto& thread : threads)
        thread.join();
    return skippedCount;
}

int AvailableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the processors this process is allowed to use. The fallback
    // may return 0 when the number is unknown, hence the lower bound of 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace kestrova::cli
