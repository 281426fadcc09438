/*
 * Plans a batch, then hands its chains to RunChains, whose worker callback resizes one row and
 * whose in-order callback reports it. Workers and runner share the ticks, outcomes and stop state.
 * A failure first lowers firstFailed_, then raises stop_ when its row is reported.
 */
#include "sharedrun.h"

#include "runner.h"

#include "engine/base/errors.h"

#include <utility>

namespace kestrova::batch {

SharedRun::SharedRun(const std::vector<bool>& ticked, bool goOnAfterFailures, ResizeFile resizeFile)
    : goOn_(goOnAfterFailures), resizeFile_(std::move(resizeFile)), ticked_(ticked.size()), outcomes_(ticked.size()),
      started_(ticked.size(), 0)
{
    // Atomics cannot be copied, so the vector is sized first and then filled.
    for (std::size_t row = 0; row < ticked.size(); ++row)
        ticked_[row] = ticked[row];
}

SharedRun::End SharedRun::Run(const BatchRequest& request, const Events& events)
{
    try {
        plan_ = PlanBatch(request);
        if (plan_.problem.kind != BatchProblem::Kind::None)
            return End::Refused;
        const std::size_t ran = RunChains(
            plan_.chains, request.jobs, [&](std::size_t row) { ResizeRow(row, events); },
            [&](std::size_t row) {
                const bool resized = started_[row] != 0;
                // Unticked rows also have nothing written, so only a started row may stop the
                // batch.
                if (resized && !outcomes_[row].written && !goOn_)
                    stop_ = true;
                events.finished(row, resized, outcomes_[row]);
            },
            [](std::size_t) {}, &stop_);
        return ran == outcomes_.size() ? End::Complete : End::Incomplete;
    } catch (...) {
        // No thread or no memory for the plan or the runner.
        return End::Incomplete;
    }
}

void SharedRun::ResizeRow(std::size_t row, const Events& events)
{
    if (!ticked_[row])
        return;
    if (stop_ || row > firstFailed_) {
        passedOver_ = true;
        return;
    }
    started_[row] = 1;
    events.started(row);
    FileResult& outcome = outcomes_[row];
    outcome = WithFailuresCaught([&] {
        // Thrown inside the wrapper, a refusal becomes a failed outcome like a failed resize.
        if (const Refusal& refusal = plan_.refusals[row]; refusal.kind != Refusal::Kind::None)
            throw Error(refusal.message);
        return resizeFile_(plan_.jobs[row]);
    });
    if (!outcome.written && !goOn_) {
        // Keeps the minimum: if row 7 failed first, row 3 lowers it to 3, and a later 5 changes
        // nothing. A failed exchange reloads seen.
        std::size_t seen = firstFailed_;
        while (row < seen && !firstFailed_.compare_exchange_weak(seen, row)) {
        }
    }
    events.ended(row, outcome);
}

} // namespace kestrova::batch
