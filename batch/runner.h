#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace kestrova::batch {

// Runs `work(i)` for every index of `chains` on up to `jobs` threads, taking the
// chains in the order given; the indices of one chain run one after the other
// in their order, on one thread. The chains must together hold 0 to N-1 once
// each.
//
// On the calling thread, `finished(i)` is called for the indices that ran, in
// increasing order, each as soon as every index before it has run or is known
// never to run; and `progress(done)` with the number of finished indices after
// each change and at least once a second.
//
// Once `stop` (when given) holds true, no further index starts: the ones
// running finish and are reported, the others never run. `finished` may set it
// itself, to stop at the first failure in index order. Returns the number of
// indices that ran.
//
// When a callback throws, no further index starts, every thread is joined,
// and then the first exception thrown leaves this function.
std::size_t RunChains(const std::vector<std::vector<std::size_t>>& chains, int jobs,
                      const std::function<void(std::size_t)>& work, const std::function<void(std::size_t)>& finished,
                      const std::function<void(std::size_t)>& progress, const std::atomic<bool>* stop = nullptr);

// The number of processors this process may run on (at least 1).
int AvailableProcessors();

} // namespace kestrova::batch
