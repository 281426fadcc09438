/*
 * Checks how a batch of files is cut into chains, how the chains are run on several threads, and
 * how progress is worded and drawn. A chain is a list of indices into the file list whose files
 * must be handled one after another because they touch a common file, while separate chains may
 * run at the same time. The same indices go through grouping, ordering by size and running, so the
 * expected values are plain index lists. The tests of grouping and ordering work on real files in
 * a temporary folder, since links and sizes come from the disk.
 */
#include "batch.h"
#include "progress.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace kestrova::cli {
namespace {

namespace fs = std::filesystem;
using Chains = std::vector<std::vector<std::size_t>>;

// One list of files and the chains it must give; the numbers in expected are positions in files.
struct ChainCase {
    const char* what;
    OutputMode mode;
    std::vector<std::string> files; // relative to a folder holding a.jpg, b.jpg, sub/ and link.jpg -> a.jpg
    Chains expected;
};

TEST(ChainFilesSharingAFile, KeepsFilesThatTouchACommonFileInOneChain)
{
    testkit::TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "a.jpeg", "b.jpeg", "c.jpg"})
        testkit::WriteBytes(dir.file(name), {1});
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("a.jpg", dir.file("link.jpg"));
    // The hard link has no path in common with b.jpg, so only the identity of the file on disk can
    // join the two.
    fs::create_hard_link(dir.file("b.jpg"), dir.file("hard.jpg"));

    // With a suffix, a.jpeg and a.jpg would both write a_small.jpg, so they share a chain. The
    // chains stand in the order of their first index, and the indices inside each chain rise. No
    // a_small.jpg exists in the folder, so a source must be matched with a destination even when
    // neither is on disk.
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
        // The last argument is the preview flag; with false, each file's destination follows from
        // the options.
        EXPECT_EQ(ChainFilesSharingAFile(files, options, false), c.expected) << c.what;
    }

    // Every preview goes to the one preview file.
    EXPECT_EQ(ChainFilesSharingAFile({dir.file("a.jpg"), dir.file("b.jpg")}, ResizeOptions{}, true), (Chains{{0, 1}}));
}

// An existing file has two identities: first the name in its resolved folder, which a write
// replaces, then the file that a read opens.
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
    // The size is asserted because the lines below index both elements.
    ASSERT_EQ(direct.size(), 2u);
    ASSERT_EQ(link.size(), 2u);
    EXPECT_NE(link[0], direct[0]); // a write replaces the link, not a.jpg
    EXPECT_EQ(link[1], direct[1]); // a read opens a.jpg
    // With nothing on disk to open, only the identity of the name is left.
    EXPECT_EQ(FileIdentities(dir.file("missing.jpg")).size(), 1u);
}

TEST(StartLargestFirst, OrdersChainsByTheBytesOfTheirFiles)
{
    testkit::TempDir dir;
    const std::size_t sizes[] = {10, 300, 50, 200, 100, 100};
    std::vector<std::string> files;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        files.push_back(dir.file("f" + std::to_string(i) + ".jpg"));
        testkit::WriteBytes(files.back(), std::vector<std::uint8_t>(sizes[i], 0));
    }
    files.push_back(dir.file("missing.jpg")); // counts as empty

    // Bytes per chain: 10 + 300, 50, 200, 100, 100, 0.
    Chains chains{{0, 1}, {2}, {3}, {4}, {5}, {6}};
    StartLargestFirst(chains, files);
    // The totals in the new order are 310, 200, 100, 100, 50 and 0. Chains {4} and {5} tie and
    // keep their order, and {0, 1} keeps its inner order although file 1 is the larger.
    EXPECT_EQ(chains, (Chains{{0, 1}, {3}, {4}, {5}, {2}, {6}}));
}

TEST(RunChains, RunsChainsSideBySideEachInOrderAndReportsInOrder)
{
    // Chain {0, 3} takes longest, so later indices finish first.
    const Chains chains{{0, 3}, {1}, {2, 4, 5}};
    // Guards started, workDone and finished. Even writes to different elements of workDone need
    // it, because vector<bool> packs several elements into one byte.
    std::mutex mutex;
    std::vector<std::size_t> started;
    std::vector<bool> workDone(6, false);
    std::atomic<bool> oneStarted{false};
    bool zeroSawOne = false;

    const auto work = [&](std::size_t i) {
        {
            // The lock is dropped before index 0 starts to wait; held any longer, it would keep
            // index 1 from noting its start and setting the flag.
            const std::lock_guard<std::mutex> lock(mutex);
            started.push_back(i);
        }
        if (i == 1)
            oneStarted = true;
        if (i == 0) {
            // Only a second thread can start index 1 while this one waits.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The deadline turns a run on a single thread into a failed check instead of an
            // endless wait.
            while (!oneStarted && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            zeroSawOne = oneStarted;
            // Gives the other chains time to finish first, so that reporting in index order is put
            // to the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::lock_guard<std::mutex> lock(mutex);
        workDone[i] = true;
    };
    std::vector<std::size_t> finished;
    const auto onFinished = [&](std::size_t i) {
        const std::lock_guard<std::mutex> lock(mutex);
        // A report that came before the end of its file's work would find the flag still false.
        EXPECT_TRUE(workDone[i]) << i;
        finished.push_back(i);
    };
    std::vector<std::size_t> progress;
    const std::thread::id caller = std::this_thread::get_id();
    const auto onProgress = [&](std::size_t done) {
        // Progress must be told on the thread that called RunChains, which is why the list below
        // is filled without a lock.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        progress.push_back(done);
    };

    RunChains(chains, 3, work, onFinished, onProgress);

    EXPECT_TRUE(zeroSawOne);
    EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    // Only the order within a chain is compared, as the order between chains depends on the
    // scheduler.
    const auto position = [&](std::size_t i) { return std::find(started.begin(), started.end(), i) - started.begin(); };
    EXPECT_LT(position(0), position(3));
    EXPECT_LT(position(2), position(4));
    EXPECT_LT(position(4), position(5));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 6u);
    // How many times progress is told is left open: it starts at 0, ends at 6 and never falls, but
    // may repeat or skip a count.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(RunChains, OneJobRunsEverythingInTheOrderGiven)
{
    std::vector<std::size_t> order;
    RunChains(
        {{0, 2}, {1}, {3}}, 1, [&](std::size_t i) { order.push_back(i); }, [](std::size_t) {}, [](std::size_t) {});
    // Chain {0, 2} is finished before chain {1} begins, so index 2 comes before index 1.
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 2, 1, 3}));
}

TEST(ProgressText, CountsFilesAndEstimatesTheTimeLeft)
{
    using std::chrono::seconds;
    // The time left is the elapsed time times the files left over the files done: 4 of 16 in 10 s
    // gives 10 * 12 / 4 = 30 s, and 3 of 4 in 100 s gives 33 s, the fraction dropped. With no file
    // done or none left there is no estimate.
    const struct {
        std::size_t done, total;
        seconds elapsed;
        const char* expected;
    } cases[] = {
        {0, 16, seconds(0), "0 of 16 files, 0:00 elapsed"},
        {0, 16, seconds(7), "0 of 16 files, 0:07 elapsed"},
        {4, 16, seconds(10), "4 of 16 files, 0:10 elapsed, about 0:30 left"},
        {3, 4, seconds(100), "3 of 4 files, 1:40 elapsed, about 0:33 left"},
        {1, 2, seconds(3725), "1 of 2 files, 1:02:05 elapsed, about 1:02:05 left"},
        {16, 16, seconds(75), "16 of 16 files, 1:15 elapsed"},
        {0, 1, seconds(0), "0 of 1 file, 0:00 elapsed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressText(c.done, c.total, c.elapsed), c.expected);
}

TEST(ProgressLine, RedrawsOneLineAndErasesIt)
{
    std::ostringstream terminal;
    {
        // The last argument says whether the line is drawn at all; the pipe below passes false and
        // must stay empty.
        ProgressLine line(terminal, 2, true);
        line.show(0);
        line.show(1);
        line.hide();
        line.hide();
        line.show(2);
    } // the line goes with the object
    const std::string text = terminal.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("\r\033[K0 of 2 files, ", 0), 0u);
    EXPECT_NE(text.find("\r\033[K1 of 2 files, "), std::string::npos);
    // Exactly two erasures stand between the texts, one from the first hide and one that begins
    // the next show, so the second hide wrote nothing.
    EXPECT_NE(text.find(" left\r\033[K\r\033[K2 of 2 files, "), std::string::npos);
    // The erasing sequence is four characters long: carriage return, escape, '[' and 'K'.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");

    std::ostringstream pipe;
    {
        ProgressLine line(pipe, 2, false);
        line.show(1);
        line.hide();
    }
    EXPECT_EQ(pipe.str(), "");
}

} // namespace
} // namespace kestrova::cli
