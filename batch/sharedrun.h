#pragma once

#include "plan.h"
#include "resizeone.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestrova::batch {

// A batch as its worker threads share it with the thread that shows it: the
// rows' ticks (which may change while it runs), each row's outcome, and the
// stop. Its rows cannot change while it runs; their ticks can. Run() plans
// the batch and resizes its rows through RunChains on the thread that calls
// it, the only one that waits for the workers.
class SharedRun {
public:
    using ResizeFile = std::function<FileResult(const ResizeJob&)>;

    // What the workers tell, each on the thread named.
    struct Events {
        // On a worker thread: the row starts, or has ended with its outcome.
        std::function<void(std::size_t row)> started;
        std::function<void(std::size_t row, const FileResult& outcome)> ended;
        // On the runner's thread, in list order: the row is done (`ran`: its
        // file was resized, the row being ticked as it came).
        std::function<void(std::size_t row, bool ran, const FileResult& outcome)> finished;
    };

    // `ticked`: each row's tick as the batch starts. `goOnAfterFailures`: a
    // failed row stops nothing; else no row starts after the first failure in
    // list order (the rows before it still run, and may fail first).
    SharedRun(const std::vector<bool>& ticked, bool goOnAfterFailures, ResizeFile resizeFile);

    // From any thread: the row's tick changed; it counts for a row that has not started yet.
    void setTicked(std::size_t row, bool ticked) { ticked_[row] = ticked; }
    // From any thread: no further row starts; the running ones finish.
    void stop() { stop_ = true; }

    enum class End {
        Refused,    // the plan refused the batch (plan().problem) before any row
        Complete,   // every row ran
        Incomplete, // a stop or a failure passed rows over, or no thread could be made
    };
    // Plans the batch as `request` says, then runs its rows on `request.jobs`
    // threads, blocking until every running row has ended.
    End Run(const BatchRequest& request, const Events& events);

    // Once Run() has returned: the plan, and each row's outcome and whether it ran.
    const BatchPlan& plan() const { return plan_; }
    const std::vector<FileResult>& outcomes() const { return outcomes_; }
    const std::vector<char>& ran() const { return started_; }
    // A ticked row came up on its thread after a stop or a failure and was
    // passed over (the rows the runner never reached make Run() Incomplete).
    bool passedOver() const { return passedOver_; }
    bool goesOnAfterFailures() const { return goOn_; }

private:
    void ResizeRow(std::size_t row, const Events& events);

    const bool goOn_;
    const ResizeFile resizeFile_;
    // Settled before any row starts: every row's job (with the options of the
    // batch's start: a change made meanwhile would land on whichever files
    // started after it), and why a row must not run.
    BatchPlan plan_;
    std::vector<std::atomic<bool>> ticked_;
    // Written by the worker of a row, read by the runner once it is done.
    std::vector<FileResult> outcomes_;
    std::vector<char> started_; // by the worker of a row; not vector<bool>, whose bits share bytes
    // No row starts after this one: the lowest failed row seen by any worker.
    std::atomic<std::size_t> firstFailed_{SIZE_MAX};
    std::atomic<bool> stop_{false};
    std::atomic<bool> passedOver_{false};
};

} // namespace kestrova::batch
