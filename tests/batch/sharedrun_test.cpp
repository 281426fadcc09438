#include "batch/sharedrun.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kestrova::batch {
namespace {

// A batch of the files `names` (a few bytes each, in a folder of their own),
// whose resize fails for the names that start with "bad" and writes the others.
class SharedRunTest : public ::testing::Test {
protected:
    BatchRequest request(const std::vector<std::string>& names, int jobs = 1)
    {
        BatchRequest made;
        for (const std::string& name : names) {
            testkit::WriteBytes(dir.file(name), {1, 2, 3});
            made.sources.push_back({dir.file(name), {}, true, std::nullopt});
        }
        made.jobs = jobs;
        return made;
    }
    SharedRun::ResizeFile resizeFile()
    {
        return [this](const ResizeJob& job) {
            const std::lock_guard<std::mutex> lock(mutex);
            resized.push_back(job.source.substr(job.source.rfind('/') + 1));
            FileResult outcome;
            outcome.written = resized.back().rfind("bad", 0) != 0;
            if (!outcome.written)
                outcome.failure.message = "Not a JPEG file";
            return outcome;
        };
    }
    // The events, writing down the rows finished in order.
    SharedRun::Events events()
    {
        SharedRun::Events told;
        told.started = [](std::size_t) {};
        told.ended = [](std::size_t, const FileResult&) {};
        told.finished = [this](std::size_t row, bool ran, const FileResult& outcome) {
            finished.push_back(std::to_string(row) + (ran ? (outcome.written ? " written" : " failed") : " passed"));
        };
        return told;
    }

    testkit::TempDir dir;
    std::mutex mutex;
    std::vector<std::string> resized; // the files handed to the resize
    std::vector<std::string> finished;
};

// Stopping at the first failure, no row starts after it; going on, every row runs.
TEST_F(SharedRunTest, TheFirstFailureStopsTheRowsAfterItUnlessTheBatchGoesOn)
{
    const std::vector<std::string> names = {"a.jpg", "bad.jpg", "c.jpg", "d.jpg"};
    SharedRun stopping({true, true, true, true}, false, resizeFile());
    const SharedRun::End end = stopping.Run(request(names), events());
    // The rows after it are either never reached or passed over as they come up.
    EXPECT_TRUE(end == SharedRun::End::Incomplete || stopping.passedOver());
    ASSERT_GE(finished.size(), 2u);
    EXPECT_EQ(finished[0], "0 written");
    EXPECT_EQ(finished[1], "1 failed");
    for (std::size_t i = 2; i < finished.size(); ++i)
        EXPECT_EQ(finished[i], std::to_string(i) + " passed");
    EXPECT_EQ(resized, (std::vector<std::string>{"a.jpg", "bad.jpg"}));
    EXPECT_EQ(stopping.ran(), (std::vector<char>{1, 1, 0, 0}));

    finished.clear();
    SharedRun goingOn({true, true, true, true}, true, resizeFile());
    EXPECT_EQ(goingOn.Run(request(names), events()), SharedRun::End::Complete);
    EXPECT_EQ(finished, (std::vector<std::string>{"0 written", "1 failed", "2 written", "3 written"}));
    EXPECT_FALSE(goingOn.passedOver());
}

// An unticked row is not resized, unless it is ticked before it starts; a
// batch of the other rows still completes.
TEST_F(SharedRunTest, OnlyTheRowsTickedWhenTheyStartRun)
{
    SharedRun run({true, false, false}, false, resizeFile());
    run.setTicked(2, true);
    EXPECT_EQ(run.Run(request({"a.jpg", "b.jpg", "c.jpg"}), events()), SharedRun::End::Complete);
    EXPECT_EQ(resized, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"0 written", "1 passed", "2 written"}));
}

// A row the plan refuses fails with the refusal's words, unread; a batch the
// plan refuses as a whole resizes nothing.
TEST_F(SharedRunTest, WhatThePlanRefusesIsNeverResized)
{
    testkit::WriteBytes(dir.file("a.JPG"), {1});
    SharedRun run({true, true}, true, resizeFile());
    EXPECT_EQ(run.Run(request({"a.jpg", "a.JPG"}), events()), SharedRun::End::Complete);
    EXPECT_EQ(resized, std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(run.outcomes()[1].failure.message, "The result \"" + dir.file("a_small.jpg") +
                                                     "\" is already written by \"" + dir.file("a.jpg") +
                                                     "\" in this batch; \"" + dir.file("a.JPG") + "\" was not resized");

    BatchRequest emptySuffix = request({"b.jpg"});
    emptySuffix.options.suffix.clear();
    SharedRun refused({true}, false, resizeFile());
    EXPECT_EQ(refused.Run(emptySuffix, events()), SharedRun::End::Refused);
    EXPECT_EQ(refused.plan().problem.kind, BatchProblem::Kind::Suffix);
    EXPECT_EQ(resized, std::vector<std::string>{"a.jpg"});
}

// A stop asked while a row is told finished lets no further row start, on
// several threads too.
TEST_F(SharedRunTest, AStopLetsNoFurtherRowStart)
{
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        resized.clear();
        SharedRun run({true, true, true, true, true, true}, false, resizeFile());
        SharedRun::Events told = events();
        told.started = [&](std::size_t) { run.stop(); };
        const SharedRun::End end = run.Run(request({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}, jobs), told);
        EXPECT_TRUE(end == SharedRun::End::Incomplete || run.passedOver());
        EXPECT_LE(resized.size(), std::size_t(jobs));
        EXPECT_GE(resized.size(), 1u);
    }
}

} // namespace
} // namespace kestrova::batch
