#include "session.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrova::batch {

Session::Session(std::vector<SessionRow> rows, bool goOnAfterFailures, Clock::time_point startedAt)
    : rows_(std::move(rows)), goOn_(goOnAfterFailures), startedAt_(startedAt), done_(rows_.size(), false)
{
    ticksLeft_ = int(std::count_if(rows_.begin(), rows_.end(), [](const SessionRow& row) { return row.ticked; }));
}

bool Session::setTicked(std::size_t row, bool ticked)
{
    if (rows_.at(row).ticked == ticked)
        return false;
    rows_[row].ticked = ticked;
    if (done_[row])
        return false;
    ticksLeft_ += ticked ? 1 : -1;
    return true;
}

std::optional<int> Session::fileStarted(std::size_t row)
{
    running_.insert(int(row));
    const int first = *running_.begin();
    if (first == shownRunning_)
        return std::nullopt;
    return shownRunning_ = first;
}

Session::FileEnding Session::fileEnded(std::size_t row, bool failed)
{
    running_.erase(int(row));
    FileEnding ending;
    if (!running_.empty() && *running_.begin() != shownRunning_)
        ending.firstRunning = shownRunning_ = *running_.begin();
    // A failure that stops the batch is no file done: the bar goes back to 0.
    if (done_.at(row) || (failed && !goOn_))
        return ending;
    done_[row] = true;
    ++filesDone_;
    if (rows_[row].ticked)
        --ticksLeft_;
    ending.counted = true;
    return ending;
}

RowVerdict Session::rowFinished(std::size_t row, bool ran, const FileResult& outcome)
{
    if (failureShown_)
        return RowVerdict::Ignored; // after the first failure in list order, the rest is not counted
    const bool failed = ran && !outcome.written;
    if (failed && goOn_) {
        failures_.push_back(int(row));
        return RowVerdict::FailedGoingOn;
    }
    if (!failed)
        return outcome.written ? RowVerdict::Written : RowVerdict::NothingToSay;
    failureShown_ = true;
    failedRow_ = int(row);
    return RowVerdict::StopsTheBatch;
}

std::optional<SessionProgress> Session::progress(Clock::time_point now) const
{
    if (failureShown_ || stopAsked_)
        return std::nullopt;
    // Every file done counts, in whatever order the files end.
    SessionProgress shown;
    shown.done = filesDone_;
    shown.all = filesDone_ + std::max(0, ticksLeft_);
    const auto elapsed = now - startedAt_;
    if (shown.done > 0 && shown.done < shown.all && elapsed >= kTimeLeftAfter) {
        const double perFile = std::chrono::duration<double>(elapsed).count() / shown.done;
        shown.left = std::chrono::seconds(std::llround(std::ceil(perFile * (shown.all - shown.done))));
    }
    return shown;
}

SessionEnd Session::end(bool complete, bool passedOver, const std::vector<FileResult>& outcomes,
                        const std::vector<char>& ran, Clock::time_point now) const
{
    SessionEnd end;
    end.failed = failureShown_;
    end.wentOnPastFailures = !failures_.empty();
    // Every row ran: a stop asked for after the last one started changes nothing.
    end.completed = complete && !end.failed && !end.wentOnPastFailures && !passedOver;
    end.stopped = !end.failed && (!complete || passedOver);
    for (std::size_t row = 0; row < outcomes.size(); ++row) {
        const FileResult& outcome = outcomes[row];
        if (ran[row] == 0 || !outcome.written)
            continue;
        // A photo made in several sizes counts each result.
        end.written += 1 + int(outcome.result.alsoWritten.size());
        if (outcome.result.kept)
            ++end.kept;
        end.bytesBefore += rows_[row].bytes;
        end.bytesAfter += outcome.bytes;
        for (const ResizeResult& also : outcome.result.alsoWritten) {
            end.kept += also.kept ? 1 : 0;
            end.bytesAfter += also.bytes;
        }
        if (!outcome.result.warnings.empty())
            end.warned.push_back(int(row));
    }
    end.took = std::chrono::duration_cast<std::chrono::seconds>(now - startedAt_ + std::chrono::milliseconds(500));
    if (end.completed)
        return end;

    // After a stop or a failure, the rows written leave the list, as they do
    // when a batch completes: a second batch must not shrink them again.
    end.failedRow = failedRow_;
    for (const int row : failures_)
        end.failures.emplace_back(row, row);
    for (int row = int(outcomes.size()) - 1; row >= 0; --row) {
        if (!outcomes[std::size_t(row)].written)
            continue;
        end.removedRows.push_back(row);
        if (row < end.failedRow)
            --end.failedRow;
        for (auto& failure : end.failures)
            if (row < failure.first)
                --failure.first;
    }
    return end;
}

} // namespace kestrova::batch
