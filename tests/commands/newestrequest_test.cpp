/*
 * Checks a runner that works through requests on a worker thread and hands back their outcomes on
 * the thread that asked. While one request runs, a newer one replaces any that waits, and the
 * outcome of an overtaken request is dropped unless it must be delivered. A gate holds the worker
 * inside a request, so the tests fix what is running when the next request comes.
 */
#include "commands/newestrequest.h"

#include <QCoreApplication>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// Holds the requests' work on the worker thread until opened.
class Gate {
public:
    // The count goes up under the lock that the wait releases, so a waiting() of 1 means that a
    // request has reached the gate.
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        opened_.wait(lock, [this] { return open_; });
        --waiting_;
    }
    void open()
    {
        {
            // Setting the flag under the mutex keeps a thread between its test of the flag and its
            // sleep from missing the signal.
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int waiting()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int waiting_ = 0;
    bool open_ = false;
};

class NewestRequestTest : public ::testing::Test {
protected:
    void TearDown() override { gate.open(); }

    // A request that records that it ran (on the worker) and that its outcome came back.
    NewestRequestRunner::Work recorded(int id)
    {
        // The outer function runs on the worker and the one it returns on the test's thread, which
        // is why `ran` needs the mutex and `delivered` does not.
        return [this, id]() -> std::function<void()> {
            gate.pass();
            {
                const std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(id);
            }
            return [this, id] { delivered.push_back(id); };
        };
    }
    std::vector<int> ranSoFar()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }

    Gate gate;
    std::mutex mutex;
    std::vector<int> ran;       // worker thread
    std::vector<int> delivered; // this thread
};

TEST_F(NewestRequestTest, AFloodRunsTheFirstAndTheNewestAndShowsTheNewestOnly)
{
    NewestRequestRunner runner;
    runner.request(recorded(1));
    // Without this wait, request 2 could replace 1 before the worker had taken it up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting() == 1; }));
    for (int id = 2; id <= 20; ++id)
        runner.request(recorded(id));
    EXPECT_TRUE(runner.busy());
    EXPECT_EQ(runner.newest(), 20u);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.busy(); }));
    // The ones that waited were replaced and never ran; the first ran, but a
    // newer request followed it, so its outcome was dropped.
    EXPECT_EQ(ranSoFar(), (std::vector<int>{1, 20}));
    EXPECT_EQ(delivered, std::vector<int>{20});
}

TEST_F(NewestRequestTest, AnOutcomeThatMustBeDeliveredIsDeliveredThoughANewerRequestFollowed)
{
    NewestRequestRunner runner;
    runner.request(recorded(1), NewestRequestRunner::Delivery::Always);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting() == 1; }));
    runner.request(recorded(2));
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.busy(); }));
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
}

TEST_F(NewestRequestTest, RequestsOneAfterAnotherAreEachDeliveredInTurn)
{
    gate.open();
    NewestRequestRunner runner;
    for (int id = 1; id <= 3; ++id) {
        runner.request(recorded(id));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.busy(); }));
    }
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
}

TEST_F(NewestRequestTest, GoingAwayWaitsForTheRunningRequestAndDropsItsOutcome)
{
    {
        NewestRequestRunner runner;
        runner.request(recorded(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting() == 1; }));
        runner.request(recorded(2));
        gate.open();
    }
    // An outcome posted to this thread would be run here, so an empty `delivered` afterwards means
    // it was dropped.
    QCoreApplication::processEvents();
    ASSERT_FALSE(ranSoFar().empty());
    // Just the first entry is checked, which leaves open whether request 2 still ran.
    EXPECT_EQ(ranSoFar().front(), 1);
    EXPECT_TRUE(delivered.empty());
}

} // namespace
} // namespace kestrova
