#include "batch/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace kestrova::batch {
namespace {

using namespace std::chrono_literals;
using Clock = Session::Clock;

const Clock::time_point kStart{};

FileResult Written(std::uint64_t bytes, bool kept = false, std::vector<std::string> warnings = {})
{
    FileResult written;
    written.written = true;
    written.bytes = bytes;
    written.result.bytes = bytes;
    written.result.kept = kept;
    written.result.warnings = std::move(warnings);
    return written;
}

FileResult Failed()
{
    FileResult failed;
    failed.failure.message = "Not a JPEG file";
    return failed;
}

std::vector<SessionRow> Rows(const std::vector<bool>& ticks, std::uint64_t bytes = 1000)
{
    std::vector<SessionRow> rows;
    for (const bool ticked : ticks)
        rows.push_back({ticked, bytes});
    return rows;
}

// Runs a row's file from its start to its report, as the workers tell it.
RowVerdict RunFile(Session& session, std::size_t row, const FileResult& outcome)
{
    session.fileStarted(row);
    session.fileEnded(row, !outcome.written);
    return session.rowFinished(row, true, outcome);
}

// The bar counts every file done, in whatever order, out of the ticked rows;
// the time left is told once three seconds have passed, from the pace so far.
TEST(Session, CountsTheFilesDoneAndTellsTheTimeLeft)
{
    Session session(Rows({true, true, false, true}), false, kStart);
    struct Step {
        std::size_t row;
        Clock::duration at;
        int done;
        std::optional<std::chrono::seconds> left;
    };
    const Step steps[] = {
        {3, 2s, 1, std::nullopt}, // too soon to tell
        {0, 5s, 2, 3s},           // 2.5 s a file, one left
        {1, 9s, 3, std::nullopt}, // all done
    };
    EXPECT_EQ(session.progress(kStart)->all, 3);
    for (const Step& step : steps) {
        session.fileStarted(step.row);
        EXPECT_TRUE(session.fileEnded(step.row, false).counted);
        const std::optional<SessionProgress> shown = session.progress(kStart + step.at);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->done, step.done);
        EXPECT_EQ(shown->all, 3);
        EXPECT_EQ(shown->left, step.left) << step.row;
    }
}

// A tick given or taken while the batch runs changes the count of the files
// to do, unless the row is already done.
TEST(Session, TicksChangedDuringTheBatchChangeTheCount)
{
    Session session(Rows({true, false, true}), false, kStart);
    EXPECT_TRUE(session.setTicked(1, true));
    EXPECT_EQ(session.progress(kStart)->all, 3);
    EXPECT_FALSE(session.setTicked(1, true)); // no change
    RunFile(session, 0, Written(10));
    EXPECT_FALSE(session.setTicked(0, false)); // done already
    EXPECT_TRUE(session.setTicked(2, false));
    EXPECT_EQ(session.progress(kStart)->done, 1);
    EXPECT_EQ(session.progress(kStart)->all, 2);
}

// The first running row is told when it changes; between two files it stays.
TEST(Session, TellsTheFirstRunningRowWhenItChanges)
{
    Session session(Rows({true, true, true}), false, kStart);
    EXPECT_EQ(session.fileStarted(2), 2);
    EXPECT_EQ(session.fileStarted(0), 0);
    EXPECT_EQ(session.fileStarted(1), std::nullopt);
    EXPECT_EQ(session.fileEnded(0, false).firstRunning, 1);
    EXPECT_EQ(session.fileEnded(2, false).firstRunning, std::nullopt);
    EXPECT_EQ(session.fileEnded(1, false).firstRunning, std::nullopt);
}

// The first failure in list order stops the batch: it is no file done, the
// bar shows no more, later outcomes are not counted, and the rows written
// leave the list around the failed row, which keeps its place.
TEST(Session, TheFirstFailureStopsTheBatch)
{
    Session session(Rows({true, true, true, true}), false, kStart);
    EXPECT_EQ(RunFile(session, 0, Written(10)), RowVerdict::Written);
    session.fileStarted(1);
    EXPECT_FALSE(session.fileEnded(1, true).counted);
    EXPECT_EQ(session.rowFinished(1, true, Failed()), RowVerdict::StopsTheBatch);
    EXPECT_EQ(session.progress(kStart), std::nullopt);
    EXPECT_EQ(RunFile(session, 2, Written(10)), RowVerdict::Ignored);

    const std::vector<FileResult> outcomes = {Written(10), Failed(), Written(10), FileResult{}};
    const SessionEnd end = session.end(true, true, outcomes, {1, 1, 1, 0}, kStart + 1s);
    EXPECT_TRUE(end.failed);
    EXPECT_FALSE(end.completed);
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.removedRows, (std::vector<int>{2, 0}));
    EXPECT_EQ(end.failedRow, 0);
    EXPECT_EQ(end.written, 2);
}

// Going on past failures, each failed row is counted as done and listed; at
// the end it is numbered as the list will be once the rows written have left.
TEST(Session, GoingOnListsEachFailureWhereItWillStand)
{
    Session session(Rows({true, true, true, true}), true, kStart);
    const std::vector<FileResult> outcomes = {Written(10), Failed(), Written(20), Failed()};
    const RowVerdict expected[] = {RowVerdict::Written, RowVerdict::FailedGoingOn, RowVerdict::Written,
                                   RowVerdict::FailedGoingOn};
    for (std::size_t row = 0; row < outcomes.size(); ++row)
        EXPECT_EQ(RunFile(session, row, outcomes[row]), expected[row]) << row;
    EXPECT_EQ(session.progress(kStart)->done, 4);

    const SessionEnd end = session.end(true, false, outcomes, {1, 1, 1, 1}, kStart);
    EXPECT_TRUE(end.wentOnPastFailures);
    EXPECT_FALSE(end.completed);
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.failures, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}}));
    EXPECT_EQ(end.failedRow, -1);
    EXPECT_EQ(end.removedRows, (std::vector<int>{2, 0}));
}

// A batch in which every ticked row was written completes: the totals count
// the rows that ran (an unticked row's bytes are no part of them), and the
// time taken is rounded to the nearest second.
TEST(Session, ACompletedBatchCountsWhatWasWritten)
{
    Session session(Rows({true, false, true, true}, 5000), false, kStart);
    const std::vector<FileResult> outcomes = {Written(1200), FileResult{}, Written(5000, true),
                                              Written(800, false, {"the file is damaged"})};
    const SessionEnd end = session.end(true, false, outcomes, {1, 0, 1, 1}, kStart + 1500ms);
    EXPECT_TRUE(end.completed);
    EXPECT_TRUE(end.removedRows.empty());
    EXPECT_EQ(end.written, 3);
    EXPECT_EQ(end.kept, 1);
    EXPECT_EQ(end.bytesBefore, 15000u);
    EXPECT_EQ(end.bytesAfter, 7000u);
    EXPECT_EQ(end.warned, std::vector<int>{3});
    EXPECT_EQ(end.took, 2s);
    EXPECT_EQ(session.end(true, false, outcomes, {1, 0, 1, 1}, kStart + 1499ms).took, 1s);
}

// A stop shows no more progress; a batch that did not run every row, or
// passed a ticked row over, ends stopped, its rows written leaving the list.
TEST(Session, AStoppedBatchEndsStopped)
{
    Session session(Rows({true, true, true}), false, kStart);
    RunFile(session, 0, Written(10));
    session.stopAsked();
    EXPECT_EQ(session.progress(kStart), std::nullopt);
    const std::vector<FileResult> outcomes = {Written(10), FileResult{}, FileResult{}};
    for (const bool complete : {false, true}) {
        const SessionEnd end = session.end(complete, complete, outcomes, {1, 0, 0}, kStart);
        EXPECT_TRUE(end.stopped) << complete;
        EXPECT_FALSE(end.completed) << complete;
        EXPECT_EQ(end.removedRows, std::vector<int>{0}) << complete;
    }
    // A stop asked after the last row started changes nothing.
    EXPECT_TRUE(session.end(true, false, outcomes, {1, 0, 0}, kStart).completed);
}

} // namespace
} // namespace kestrova::batch
