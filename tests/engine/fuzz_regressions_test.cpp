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
// by fuzz/run, must now pass both harnesses' checks; so must the hostile files
// kept there from the start (seed-*.jpg: a header declaring 65500 x 65500 on a
// few kilobytes, progressive too, looping and overlong EXIF, broken ICC
// profiles, damaged data), which also seed the fuzzers.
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
    // Inputs kept from the harnesses of the other formats are named after them.
    const std::pair<const char*, ImageFormat> otherFormats[] = {{"fuzz_png", ImageFormat::Png},
                                                                {"fuzz_webp", ImageFormat::WebP},
                                                                {"fuzz_tiff", ImageFormat::Tiff},
                                                                {"fuzz_heif", ImageFormat::Heif}};
    for (const auto& input : inputs) {
        const auto bytes = testkit::ReadBytes(input.string());
        const std::string name = input.filename().string();
        bool replayed = false;
        for (const auto& [harness, format] : otherFormats)
            if (name.rfind(harness, 0) == 0) {
                EXPECT_EQ(
                    MessageOf([&, format = format] { fuzz::CheckOtherFormat(format, bytes.data(), bytes.size()); }),
                    "(no error)")
                    << input;
                replayed = true;
            }
        if (replayed)
            continue;
        EXPECT_EQ(MessageOf([&] { fuzz::CheckResize(bytes.data(), bytes.size()); }), "(no error)") << input;
        EXPECT_EQ(MessageOf([&] { fuzz::CheckStreamingMatchesWholeDecode(bytes.data(), bytes.size()); }), "(no error)")
            << input;
    }
}

} // namespace
} // namespace kestrova
