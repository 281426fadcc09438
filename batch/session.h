#pragma once

#include "resizeone.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace kestrova::batch {

// One listed file of a batch as it starts.
struct SessionRow {
    bool ticked = false;
    std::uint64_t bytes = 0; // its size as listed
};

// How far a batch has come: the files done of all it will do, and, once the
// pace of the files done says something, about how long the rest takes.
struct SessionProgress {
    int done = 0;
    int all = 0;
    std::optional<std::chrono::seconds> left;
};

// What a finished row's outcome asks of the front end.
enum class RowVerdict {
    Ignored,       // a failure already stopped the batch: the row is not counted
    NothingToSay,  // the row did not run, or went on past its failure already said
    Written,       // its note says what was written
    FailedGoingOn, // it failed, and the batch goes on: it stays, saying why
    StopsTheBatch, // the first failure in list order: it is reported and nothing starts after it
};

// What a batch came to once every file has ended.
struct SessionEnd {
    // Every ticked row was written: the list is emptied.
    bool completed = false;
    // A stop (asked for, or a row passed over) ended it before every row ran.
    bool stopped = false;
    // The first failure ended it (not going on past failures).
    bool failed = false;
    // Rows failed and the batch went on past them.
    bool wentOnPastFailures = false;
    // The rows that leave the list, last first (those written, unless completed).
    std::vector<int> removedRows;
    // The failed row that ended the batch, as numbered once the rows written
    // have left, or -1.
    int failedRow = -1;
    // Going on past failures: each failed row as numbered once the rows
    // written have left, and as numbered in the batch, in list order.
    std::vector<std::pair<int, int>> failures;
    // The rows written: their results' count (each size of a photo made in
    // several counts), their sources' bytes as listed, the
    // results' bytes, and the rows written with a warning (in list order).
    int written = 0;
    int kept = 0; // of those written, the sources kept as they were
    std::uint64_t bytesBefore = 0;
    std::uint64_t bytesAfter = 0;
    std::vector<int> warned;
    // From the start to the end, to the nearest second.
    std::chrono::seconds took{0};
};

// The counts of a running batch, on the thread that shows it: which files
// run, how many are done of how many, the time left, the rows failed and
// written, and what the batch came to in the end. It asks for no thread and
// no screen; the front end feeds it what the workers report, in the order
// the workers report it.
class Session {
public:
    using Clock = std::chrono::steady_clock;

    Session(std::vector<SessionRow> rows, bool goOnAfterFailures, Clock::time_point startedAt);

    std::size_t count() const { return rows_.size(); }
    bool goesOnAfterFailures() const { return goOn_; }
    bool ticked(std::size_t row) const { return rows_.at(row).ticked; }

    // A row's tick changed while the batch runs; true when it changes the
    // count of the files to do.
    bool setTicked(std::size_t row, bool ticked);

    // A row's file started: the first running row, when that changed
    // (between two files the first running row stays as it was).
    std::optional<int> fileStarted(std::size_t row);
    // A row's file ended, written or `failed`.
    struct FileEnding {
        std::optional<int> firstRunning; // as fileStarted says it
        bool counted = false;            // it counts as done: the progress changed
    };
    FileEnding fileEnded(std::size_t row, bool failed);

    // The row's outcome, in list order; `ran` when its file was resized.
    RowVerdict rowFinished(std::size_t row, bool ran, const FileResult& outcome);

    // "Stop" was asked for: no further progress is shown.
    void stopAsked() { stopAsked_ = true; }

    // The progress to show at `now`, or none once a failure stopped the batch
    // or a stop was asked.
    std::optional<SessionProgress> progress(Clock::time_point now) const;

    // What the batch came to. `complete`: every row ran; `passedOver`: a
    // ticked row was passed over for a stop or a failure. `outcomes` and
    // `ran` are each row's, as the workers left them.
    SessionEnd end(bool complete, bool passedOver, const std::vector<FileResult>& outcomes,
                   const std::vector<char>& ran, Clock::time_point now) const;

private:
    std::vector<SessionRow> rows_;
    const bool goOn_;
    const Clock::time_point startedAt_;
    std::vector<bool> done_; // counted as done
    int filesDone_ = 0;
    int ticksLeft_ = 0;
    std::set<int> running_;
    int shownRunning_ = -1;
    bool stopAsked_ = false;
    bool failureShown_ = false;
    int failedRow_ = -1;
    std::vector<int> failures_; // going on: the failed rows, in list order
};

// The time left is told only after this long, when the pace of the files
// done says something.
inline constexpr std::chrono::seconds kTimeLeftAfter{3};

} // namespace kestrova::batch
