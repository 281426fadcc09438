/*
 * Checks the wording of a batch's progress and the line that shows it. The wording follows from
 * the counts and the elapsed time; the line is redrawn in place by control sequences and writes
 * nothing when its last argument is false.
 */
#include "progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace kestrova::cli {
namespace {

TEST(ProgressText, CountsFilesAndEstimatesTheTimeLeft)
{
    using std::chrono::seconds;
    // The time left is elapsed * (total - done) / done: 4 of 16 after 10 s gives 10 * 12 / 4 = 30
    // s. With none done or none left there is no estimate.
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
    // One erasure comes from the first hide() and one from show(2); the second hide() finds
    // nothing shown and writes nothing.
    EXPECT_NE(text.find(" left\r\033[K\r\033[K2 of 2 files, "), std::string::npos);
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
