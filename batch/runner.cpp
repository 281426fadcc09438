#include "runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>

namespace kestrova::batch {

std::size_t RunChains(const std::vector<std::vector<std::size_t>>& chains, int jobs,
                      const std::function<void(std::size_t)>& work, const std::function<void(std::size_t)>& finished,
                      const std::function<void(std::size_t)>& progress, const std::atomic<bool>* stop)
{
    std::size_t count = 0;
    for (const auto& chain : chains)
        count += chain.size();

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> done(count, false);
    std::size_t doneCount = 0;
    std::size_t nextChain = 0;
    std::size_t workersLeft = 0;
    // The first exception a callback threw: no index starts after it, and it
    // leaves this function once every thread has been joined.
    std::exception_ptr failure;
    std::atomic<bool> aborted{false};
    const auto stopped = [stop, &aborted] { return aborted.load() || (stop && stop->load()); };
    const auto abort = [&](std::exception_ptr error) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure)
            failure = std::move(error);
        aborted = true;
    };

    const auto worker = [&] {
        for (;;) {
            std::size_t chain;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (nextChain == chains.size() || stopped())
                    break;
                chain = nextChain++;
            }
            for (const std::size_t index : chains[chain]) {
                if (stopped())
                    break;
                try {
                    work(index);
                } catch (...) {
                    abort(std::current_exception());
                    break;
                }
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    done[index] = true;
                    ++doneCount;
                }
                changed.notify_one();
            }
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            --workersLeft;
        }
        changed.notify_one();
    };

    std::vector<std::thread> threads;
    const auto joinAll = [&] {
        for (auto& thread : threads)
            if (thread.joinable())
                thread.join();
    };
    const std::size_t wanted = std::min(chains.size(), static_cast<std::size_t>(std::max(jobs, 1)));
    for (std::size_t t = 0; t < wanted; ++t) {
        try {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                ++workersLeft;
            }
            threads.emplace_back(worker);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            --workersLeft;
            break; // go on with the threads there are
        }
    }
    if (threads.empty() && !chains.empty()) {
        ++workersLeft;
        worker();
    }

    std::size_t reported = 0; // every index below this one is reported or never ran
    std::size_t shownDone = 0;
    try {
        progress(0);
        std::unique_lock<std::mutex> lock(mutex);
        while (reported < count && !aborted) {
            // Wakes for a finished file, after the last worker has gone, or after a
            // second for the elapsed time.
            changed.wait_for(lock, std::chrono::seconds(1),
                             [&] { return done[reported] || doneCount != shownDone || workersLeft == 0 || aborted; });
            if (aborted)
                break;
            // Once no worker is left, an index not done never ran.
            const bool allEnded = workersLeft == 0;
            std::vector<std::size_t> ready;
            for (; reported < count && (done[reported] || allEnded); ++reported)
                if (done[reported])
                    ready.push_back(reported);
            shownDone = doneCount;
            lock.unlock();
            for (const std::size_t index : ready)
                finished(index);
            progress(shownDone);
            lock.lock();
        }
    } catch (...) {
        abort(std::current_exception());
    }
    joinAll();
    if (failure)
        std::rethrow_exception(failure);
    const std::lock_guard<std::mutex> lock(mutex);
    return doneCount;
}

int AvailableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace kestrova::batch
