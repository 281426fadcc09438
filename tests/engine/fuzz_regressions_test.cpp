#include "fuzz/checks.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::MessageOf;

// Every input that ever made a fuzzing harness fail, kept in tests/regressions/
// by fuzz/run, must now pass both harnesses' checks.
TEST(FuzzRegressions, EveryInputThatEverFailedNowPasses)
{
    std::vector<fs::path> inputs;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(KESTROVA_REGRESSIONS_FOLDER, missing))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    if (inputs.empty())
        GTEST_SKIP() << "no input has made a fuzzing harness fail yet";
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        const auto bytes = testkit::ReadBytes(input.string());
        EXPECT_EQ(MessageOf([&] { fuzz::CheckResize(bytes.data(), bytes.size()); }), "(no error)") << input;
        EXPECT_EQ(MessageOf([&] { fuzz::CheckStreamingMatchesWholeDecode(bytes.data(), bytes.size()); }), "(no error)")
            << input;
    }
}

} // namespace
} // namespace kestrova
