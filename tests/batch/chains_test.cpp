/*
 * Tests how a batch is split into chains, ordered and run. Files that read or write a common file
 * must share a chain, since a chain runs in order while different chains run side by side. The
 * grouping tests use real files and links in a temporary folder, the ordering tests compare whole
 * chain lists, and the running tests steer the threads with flags and waits so that the
 * interleaving under test is the one that happens. Numbers in a chain are indexes into the list of
 * jobs.
 */
#include "batch/chains.h"
#include "batch/runner.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace kestrova::batch {
namespace {

namespace fs = std::filesystem;
using Chains = std::vector<std::vector<std::size_t>>;

// One row of the grouping table. The expected chains hold positions in `files`, not names.
struct ChainCase {
    const char* what;
    OutputMode mode;
    std::vector<std::string> files; // relative to a folder holding a.jpg, b.jpg, sub/ and link.jpg -> a.jpg
    Chains expected;
};

// Keeps the order of `files`, so a job's index is its file's index in the expected chains.
std::vector<ResizeJob> JobsFor(const std::vector<std::string>& files, const ResizeOptions& options)
{
    std::vector<ResizeJob> jobs;
    for (const auto& file : files)
        jobs.push_back(JobFor(file, options));
    return jobs;
}

// Each case places unrelated files between or beside the related ones, to show that chains join by
// shared files and not by neighbouring positions.
TEST(ChainFilesSharingAFile, KeepsFilesThatTouchACommonFileInOneChain)
{
    testkit::TempDir dir;
    // a.jpeg and a.jpg differ only in their extension, so with a suffix both write a_small.jpg;
    // the b pair does the same.
    for (const char* name : {"a.jpg", "b.jpg", "a.jpeg", "b.jpeg", "c.jpg"})
        testkit::WriteBytes(dir.file(name), {1});
    // Needed for the path sub/../a.jpg, which resolves only when sub exists.
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("a.jpg", dir.file("link.jpg"));
    // A second name for the data of b.jpg: neither the path nor a link's target gives the relation
    // away.
    fs::create_hard_link(dir.file("b.jpg"), dir.file("hard.jpg"));

    // a_small.jpg is never created, so the cases naming it must match a source with a destination
    // although no such file exists. In the third case indexes 0 and 4 meet in a_small.jpg and 1
    // and 2 in b_small.jpg, while c.jpg stays alone.
    const ChainCase cases[] = {
        {"unrelated files", OutputMode::WithSuffix, {"a.jpg", "b.jpg", "c.jpg"}, {{0}, {1}, {2}}},
        {"one destination for two sources", OutputMode::WithSuffix, {"a.jpeg", "b.jpg", "a.jpg"}, {{0, 2}, {1}}},
        {"a chain joins through any shared file",
         OutputMode::WithSuffix,
         {"a.jpeg", "b.jpg", "b.jpeg", "c.jpg", "a.jpg"},
         {{0, 4}, {1, 2}, {3}}},
        {"a source that another file writes", OutputMode::WithSuffix, {"a.jpg", "b.jpg", "a_small.jpg"}, {{0, 2}, {1}}},
        {"a destination that another file reads",
         OutputMode::WithSuffix,
         {"a_small.jpg", "b.jpg", "a.jpg"},
         {{0, 2}, {1}}},
        {"the same file listed twice", OutputMode::Overwrite, {"a.jpg", "b.jpg", "a.jpg"}, {{0, 2}, {1}}},
        {"the same file by another path", OutputMode::Overwrite, {"a.jpg", "sub/../a.jpg"}, {{0, 1}}},
        {"the same file through a symbolic link", OutputMode::Overwrite, {"link.jpg", "a.jpg", "b.jpg"}, {{0, 1}, {2}}},
        {"the same file through a hard link", OutputMode::Overwrite, {"hard.jpg", "a.jpg", "b.jpg"}, {{0, 2}, {1}}},
        {"no files", OutputMode::Overwrite, {}, {}},
    };
    for (const ChainCase& c : cases) {
        ResizeOptions options;
        options.mode = c.mode;
        std::vector<std::string> files;
        for (const auto& file : c.files)
            files.push_back(dir.file(file));
        EXPECT_EQ(ChainFilesSharingAFile(JobsFor(files, options)), c.expected) << c.what;
    }

    // Every preview goes to the one preview file.
    const std::vector<ResizeJob> previews{PreviewJobFor(dir.file("a.jpg"), ResizeOptions{}, dir.file("tmp/")),
                                          PreviewJobFor(dir.file("b.jpg"), ResizeOptions{}, dir.file("tmp/"))};
    // Two different sources still form one chain, because run side by side they would write the
    // same file at once.
    EXPECT_EQ(ChainFilesSharingAFile(previews), (Chains{{0, 1}}));
}

// With the destinations given, as for an output folder that does not exist yet:
// two sources of one name from different folders meet in it.
TEST(ChainFilesSharingAFile, JoinsFilesWhoseGivenDestinationsMeetInAFolderNotYetMade)
{
    testkit::TempDir dir;
    fs::create_directories(dir.file("one"));
    fs::create_directories(dir.file("two"));
    // Builds the job by hand with its folder and name given, so the destination does not depend on
    // the output mode.
    const auto job = [&](const std::string& source, const std::string& folder, const std::string& name) {
        return ResizeJob{dir.file(source), {dir.file(folder), name}, ResizeOptions{}};
    };
    // Neither out nor out/sub exists, so "out/sub/../" has to be seen as "out/" without help from
    // the disk. The second job shares the folder but not the name, and must stay apart.
    const std::vector<ResizeJob> jobs = {job("one/x.jpg", "out/", "x_small.jpg"),
                                         job("two/y.jpg", "out/", "y_small.jpg"),
                                         job("two/x.jpg", "out/sub/../", "x_small.jpg")};
    EXPECT_EQ(ChainFilesSharingAFile(jobs), (Chains{{0, 2}, {1}}));
}

// The first identity stands for the place a write would change, the second for the file a read
// would open. Two jobs that agree in either one may disturb each other.
TEST(FileIdentities, ResolveTheFolderButNotALinkAtTheName)
{
    testkit::TempDir dir;
    testkit::WriteBytes(dir.file("a.jpg"), {1});
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("a.jpg", dir.file("link.jpg"));

    const auto direct = FileIdentities(dir.file("a.jpg"));
    const auto roundabout = FileIdentities(dir.file("sub/../a.jpg"));
    const auto link = FileIdentities(dir.file("link.jpg"));
    EXPECT_EQ(direct, roundabout);
    // Asserted rather than expected, since the lines below index both elements.
    ASSERT_EQ(direct.size(), 2u);
    ASSERT_EQ(link.size(), 2u);
    EXPECT_NE(link[0], direct[0]); // a write replaces the link, not a.jpg
    EXPECT_EQ(link[1], direct[1]); // a read opens a.jpg
    // With no file to open, only the identity of the place is left.
    EXPECT_EQ(FileIdentities(dir.file("missing.jpg")).size(), 1u);
}

// The sums are 310, 50, 200, 100, 100 and 0, so the chains come out as 310, 200, 100, 100, 50, 0.
// The two chains of 100 keep their given order, and so do the files inside the first chain.
TEST(StartLargestFirst, OrdersChainsByTheBytesOfTheirFiles)
{
    testkit::TempDir dir;
    const std::size_t sizes[] = {10, 300, 50, 200, 100, 100};
    std::vector<std::string> files;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        files.push_back(dir.file("f" + std::to_string(i) + ".jpg"));
        // All zeros: the content is no JPEG, and just the length differs from file to file.
        testkit::WriteBytes(files.back(), std::vector<std::uint8_t>(sizes[i], 0));
    }
    files.push_back(dir.file("missing.jpg")); // counts as empty

    // Bytes per chain: 10 + 300, 50, 200, 100, 100, 0.
    Chains chains{{0, 1}, {2}, {3}, {4}, {5}, {6}};
    StartLargestFirst(chains, JobsFor(files, ResizeOptions{}));
    EXPECT_EQ(chains, (Chains{{0, 1}, {3}, {4}, {5}, {2}, {6}}));
}

// The sums are 6, 7, 2, 4 and 4. The first chain comes second with its sum of 6, although its
// largest single file, 5, is below the 7 ahead of it; equal sums again keep their order.
TEST(StartLargestFirst, OrdersChainsByTheWorkGivenForEachFile)
{
    const std::vector<double> work = {5, 1, 7, 2, 4, 4};
    // Work per chain: 5 + 1, 7, 2, 4, 4.
    Chains chains{{0, 1}, {2}, {3}, {4}, {5}};
    StartLargestFirst(chains, work);
    EXPECT_EQ(chains, (Chains{{2}, {0, 1}, {4}, {5}, {3}}));
}

// The work grows with the pixels and with the bytes, and a progressive file
// weighs more than a baseline one of the same pixels and bytes: a smooth 24 MP
// photo outweighs a detailed 2 MP one of more bytes.
TEST(ExpectedWork, GrowsWithPixelsBytesAndProgressiveCoding)
{
    // The first three values describe the file that must weigh more, the `lighter` ones the file
    // it is compared with.
    struct Case {
        const char* what;
        std::uint64_t pixels, bytes;
        bool progressive;
        std::uint64_t lighterPixels, lighterBytes;
        bool lighterProgressive;
    };
    // The first three cases change one value at a time; the last two set the values against each
    // other or change them together, as real photos do.
    const Case cases[] = {
        {"more pixels", 4000000, 900000, false, 2000000, 900000, false},
        {"more bytes", 2000000, 1800000, false, 2000000, 900000, false},
        {"progressive", 2000000, 900000, true, 2000000, 900000, false},
        {"smooth 24 MP over detailed 2 MP", 24000000, 500000, false, 2073600, 1500000, false},
        {"16 MB progressive 24 MP over 1.5 MB baseline 16 MP", 24000000, 16000000, true, 15872256, 1500000, false},
    };
    for (const Case& c : cases)
        EXPECT_GT(ExpectedWork(c.pixels, c.bytes, c.progressive),
                  ExpectedWork(c.lighterPixels, c.lighterBytes, c.lighterProgressive))
            << c.what;
}

TEST(RunChains, RunsChainsSideBySideEachInOrderAndReportsInOrder)
{
    // Index 0 waits until the other chains have run, so later indices finish
    // first; only other threads can run them meanwhile.
    const Chains chains{{0, 3}, {1}, {2, 4, 5}};
    std::mutex mutex;
    std::condition_variable workChanged;
    // The order in which work began, written under the mutex because three threads append to it.
    std::vector<std::size_t> started;
    std::vector<bool> workDone(6, false);
    bool zeroSawOthers = false;

    const auto work = [&](std::size_t i) {
        std::unique_lock<std::mutex> lock(mutex);
        started.push_back(i);
        // Waiting releases the mutex, so the other threads can get on. Index 5 ends its chain, so
        // its being done means 2 and 4 are done too. The time limit turns a run without parallel
        // threads into a failed check instead of a hang.
        if (i == 0)
            zeroSawOthers =
                workChanged.wait_for(lock, std::chrono::seconds(30), [&] { return workDone[1] && workDone[5]; });
        workDone[i] = true;
        workChanged.notify_all();
    };
    std::vector<std::size_t> finished;
    const auto onFinished = [&](std::size_t i) {
        const std::lock_guard<std::mutex> lock(mutex);
        // A report must come after the work of its index, never merely after its start.
        EXPECT_TRUE(workDone[i]) << i;
        finished.push_back(i);
    };
    std::vector<std::size_t> progress;
    const std::thread::id caller = std::this_thread::get_id();
    const auto onProgress = [&](std::size_t done) {
        // Progress belongs to the thread that called RunChains, whichever thread did the work.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        progress.push_back(done);
    };

    RunChains(chains, 3, work, onFinished, onProgress);

    EXPECT_TRUE(zeroSawOthers);
    // Index 0 ended after 1, 2, 4 and 5, yet it is reported first: later results are held back
    // until their turn.
    EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    const auto position = [&](std::size_t i) { return std::find(started.begin(), started.end(), i) - started.begin(); };
    // Only neighbours within a chain have a fixed order; the start order between chains is left to
    // the scheduler and not checked.
    EXPECT_LT(position(0), position(3));
    EXPECT_LT(position(2), position(4));
    EXPECT_LT(position(4), position(5));
    ASSERT_FALSE(progress.empty());
    // Progress begins with a call for 0 before anything is done and ends at the number of files,
    // without ever going back.
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 6u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// A chain is finished before the next one begins, so index 2 runs before index 1. With one job a
// single thread does the work, so `order` needs no lock.
TEST(RunChains, OneJobRunsEverythingInTheOrderGiven)
{
    std::vector<std::size_t> order;
    RunChains(
        {{0, 2}, {1}, {3}}, 1, [&](std::size_t i) { order.push_back(i); }, [](std::size_t) {}, [](std::size_t) {});
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 2, 1, 3}));
}

// A stop starts nothing new; what runs finishes and is reported in order, also
// past an index that never started.
TEST(RunChains, AStopStartsNoNewWorkAndReportsWhatFinished)
{
    // `finished` lists the indexes reported, in order; `skipped` is how many never started.
    struct Case {
        const char* what;
        Chains chains;
        int jobs;
        std::vector<std::size_t> finished;
        std::size_t skipped;
    };
    // In the first case index 1 raises the stop, so 2, 3 and 4 are skipped. In the second, 0 and 2
    // are both running at the stop and 1 is skipped, so the report goes from 0 straight to 2.
    const Case cases[] = {
        {"one job", {{0, 1, 2}, {3}, {4}}, 1, {0, 1}, 3},
        {"two jobs, the other file still running", {{0, 1}, {2}}, 2, {0, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> stop{false};
        std::atomic<int> running{0};
        std::vector<std::size_t> finished;
        std::size_t lastProgress = 0;
        const auto work = [&](std::size_t i) {
            ++running;
            if (c.jobs == 1) {
                // Keeps a stop already raised, and raises it while index 1 itself still counts as
                // running.
                stop = stop || i == 1;
                return;
            }
            // Two jobs: file 0 sets the stop while the other thread's file is
            // under way, which waits for it.
            if (i == 0) {
                // Without this wait the stop could come before the other thread takes index 2, and
                // 2 would then be skipped as well.
                while (running.load() < 2)
                    std::this_thread::yield();
                stop = true;
            }
            // Holds index 2 until the stop is up, so that it is surely a running file and not a
            // finished one.
            while (!stop.load())
                std::this_thread::yield();
        };
        std::size_t count = 0;
        for (const auto& chain : c.chains)
            count += chain.size();
        // RunChains returns how many files ran; the rest of the count was skipped.
        const std::size_t ran = RunChains(
            c.chains, c.jobs, work, [&](std::size_t i) { finished.push_back(i); },
            [&](std::size_t done) { lastProgress = done; }, &stop);
        const std::size_t skipped = count - ran;
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(skipped, c.skipped);
        // The last progress counts the files that finished, not the files in the batch.
        EXPECT_EQ(lastProgress, c.finished.size());
    }
}

TEST(RunChains, AStopLetsTheRunningFilesFinishAndStartsNoOther)
{
    // Two threads: index 1 raises the stop while index 0 still runs; 0 then
    // finishes and is reported, and nothing after either starts.
    const Chains chains{{0, 2}, {1, 3}, {4}};
    std::atomic<bool> stop{false};
    std::atomic<bool> stopRaised{false};
    std::mutex mutex;
    std::vector<std::size_t> ran;
    const auto work = [&](std::size_t i) {
        // Keeps one thread busy with index 0, so index 1 has to run on the other.
        if (i == 0)
            while (!stopRaised)
                std::this_thread::yield();
        if (i == 1) {
            // Raised before stopRaised, so once index 0 is let go the stop is already visible and
            // its chain cannot go on to index 2.
            stop = true;
            stopRaised = true;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        ran.push_back(i);
    };
    std::vector<std::size_t> finished;
    const std::size_t count = RunChains(
        chains, 2, work, [&](std::size_t i) { finished.push_back(i); }, [](std::size_t) {}, &stop);
    // Either of the two may append first, so the order is evened out before comparing; the reports
    // below need no sorting.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(count, 2u);
}

// Reports run while the worker is busy with a later file, and this test depends on it: the report
// of 1 and the work of 2 wait for each other, and would hang on a single thread.
TEST(RunChains, StoppingFromTheInOrderReportStopsAtTheFirstFailureInOrder)
{
    // One job; the report of index 1 raises the stop once index 2 has started
    // (which then waits for it), so 2 finishes and 3 never starts.
    std::atomic<bool> stop{false};
    std::atomic<bool> twoStarted{false};
    std::vector<std::size_t> ran;
    std::vector<std::size_t> finished;
    RunChains(
        {{0}, {1}, {2}, {3}}, 1,
        [&](std::size_t i) {
            if (i == 2) {
                twoStarted = true;
                // Index 2 cannot end before the stop, so the worker has no chance to take index 3
                // early.
                while (!stop)
                    std::this_thread::yield();
            }
            ran.push_back(i);
        },
        [&](std::size_t i) {
            finished.push_back(i);
            if (i == 1) {
                while (!twoStarted)
                    std::this_thread::yield();
                stop = true;
            }
        },
        [](std::size_t) {}, &stop);
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2}));
    // Index 2 finished after the stop was raised and is still reported.
    EXPECT_EQ(finished, ran);
}

// A callback that throws, on a worker or on the calling thread: no index
// starts after it, every thread is joined, and then the exception leaves.
TEST(RunChains, AThrowingCallbackStopsTheRunAndLeavesOnceEveryThreadIsJoined)
{
    // Which of the three callbacks throws in this round.
    enum class Thrower { Work, Finished, Progress };
    for (const Thrower thrower : {Thrower::Work, Thrower::Finished, Thrower::Progress}) {
        SCOPED_TRACE(static_cast<int>(thrower));
        const Chains chains{{0, 2, 4}, {1, 3, 5}, {6}, {7}};
        // Work raises this on entry and lowers it on leaving, so a value other than 0 after
        // RunChains would betray a thread still at work.
        std::atomic<int> running{0};
        const auto work = [&](std::size_t i) {
            ++running;
            const bool throws = thrower == Thrower::Work && i == 1;
            // Lowered before the throw, or the failing call itself would leave the count at 1.
            --running;
            if (throws)
                throw std::runtime_error("work failed");
        };
        const auto finished = [&](std::size_t i) {
            if (thrower == Thrower::Finished && i == 0)
                throw std::runtime_error("report failed");
        };
        const auto progress = [&](std::size_t done) {
            // The call for 0 files done is let through, so the exception comes when part of the
            // run is already behind it.
            if (thrower == Thrower::Progress && done > 0)
                throw std::runtime_error("progress failed");
        };
        // Stays empty when nothing is thrown, which fails the comparison below.
        std::string message;
        try {
            RunChains(chains, 2, work, finished, progress);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        // The message tells the three apart, so the caller must receive the very exception its
        // callback threw.
        EXPECT_EQ(message, thrower == Thrower::Work       ? "work failed"
                           : thrower == Thrower::Finished ? "report failed"
                                                          : "progress failed");
        EXPECT_EQ(running, 0); // joined: nothing runs any more
    }
}

} // namespace
} // namespace kestrova::batch
