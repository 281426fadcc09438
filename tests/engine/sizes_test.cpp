#include "engine/resize.h"
#include "engine/rules/optiontable.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::MessageOf;
using testkit::ReadBytes;

// The largest difference of one sample between two pictures of one size.
int LargestDifference(const Image24& a, const Image24& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            largest = std::max(largest, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
    return largest;
}

// The bytes a run at `size` alone writes for `source`, with `options` otherwise.
std::vector<std::uint8_t> SingleRun(const std::string& source, ResizeOptions options, int size,
                                    const std::string& folder)
{
    options.size = size;
    options.sizes.clear();
    options.outputFolder = folder;
    return ReadBytes(ResizeImageFile(JobFor(source, options)).written);
}

// Every size of one pass against a run at that size alone: the exact filter's
// results are its own to the byte; the fine filter's, resampled from the
// shrink the largest size needs, have the same dimensions and a close picture,
// and the byte-identical one where that shrink is its own (the largest).
TEST(SeveralSizes, EachSizeMatchesARunAtThatSizeAlone)
{
    struct Case {
        const char* photo;
        ResampleFilter filter;
        std::vector<int> sizes;
        std::vector<bool> identical; // per size
    };
    const std::vector<Case> cases = {
        {"storm-641x427.jpg", ResampleFilter::Bilinear, {300, 100, 200}, {true, true, true}},
        {"large-509x337.jpg", ResampleFilter::Bilinear, {60, 337, 150}, {true, true, true}},
        {"storm-641x427.jpg", ResampleFilter::Lanczos, {300, 100, 53}, {true, false, false}},
        {"seeding-745x425-progressive.jpg", ResampleFilter::Lanczos, {100, 400}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " " + std::to_string(c.sizes.front()));
        testkit::TempDir dir;
        const std::string source = dir.file("photo.jpg");
        fs::copy_file(testkit::TestPhoto(c.photo), source);
        fs::create_directory(dir.file("alone"));
        ResizeOptions options;
        options.filter = c.filter;
        options.sizes = c.sizes;
        const ResizeResult first = ResizeImageFile(JobFor(source, options));
        std::vector<ResizeResult> results = {first};
        results.insert(results.end(), first.alsoWritten.begin(), first.alsoWritten.end());
        ASSERT_EQ(results.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(c.sizes[i]);
            EXPECT_EQ(results[i].written, dir.file("photo_" + std::to_string(c.sizes[i]) + ".jpg"));
            const std::vector<std::uint8_t> together = ReadBytes(results[i].written);
            const std::vector<std::uint8_t> alone = SingleRun(source, options, c.sizes[i], dir.file("alone/"));
            if (c.identical[i]) {
                EXPECT_EQ(together, alone);
                continue;
            }
            const Image24 made = testkit::ReferenceDecode(together);
            const Image24 single = testkit::ReferenceDecode(alone);
            ASSERT_EQ(made.width(), single.width());
            ASSERT_EQ(made.height(), single.height());
            // Each pixel within a few levels of its single run's.
            EXPECT_LE(LargestDifference(made, single), 10);
        }
    }
}

// The names come from the pattern, by default the name and the size; a
// pattern with a token known only after the resize names each result too.
TEST(SeveralSizes, NamesEachResultByThePattern)
{
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"", {"photo_64.jpg", "photo_32.jpg"}},
        {"{size}/{name}", {}},
        {"w{width}-{name}", {"w96-photo.jpg", "w48-photo.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        testkit::TempDir dir;
        const std::string source = dir.file("photo.jpg");
        testkit::WriteBytes(source, testkit::EncodeFixture({96, 64}));
        ResizeOptions options;
        const std::string problem = OptionNamed("sizes")->read("64,32", options);
        ASSERT_EQ(problem, "");
        if (c.names.empty()) {
            EXPECT_NE(OptionNamed("name")->read(c.pattern, options), "");
            continue;
        }
        options.namePattern = c.pattern;
        const ResizeResult first = ResizeImageFile(JobFor(source, options));
        ASSERT_EQ(first.alsoWritten.size(), 1u);
        EXPECT_EQ(first.written, dir.file(c.names[0]));
        EXPECT_EQ(first.alsoWritten[0].written, dir.file(c.names[1]));
        EXPECT_TRUE(fs::exists(dir.file(c.names[0])));
        EXPECT_TRUE(fs::exists(dir.file(c.names[1])));
    }
}

// A list of sizes is bounded: whole sizes, none twice, at most 16; a preset
// keeps it as it was given.
TEST(SeveralSizes, TheListIsCheckedAndKept)
{
    struct Case {
        std::string value;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"400,1200,2048", ""},
        {"", ""},
        {"400,,800", "\"\" is not a whole number"},
        {"400,800,", "\"\" is not a whole number"},
        {"400,0", "0 is outside 1 to 2147483647"},
        {"400,big", "\"big\" is not a whole number"},
        {"400,800,400", "The size 400 is listed twice"},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", ""},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "More than 16 sizes are listed"},
    };
    const OptionDeclaration& sizes = *OptionNamed("sizes");
    EXPECT_EQ(DefaultText(sizes), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ResizeOptions options;
        EXPECT_EQ(sizes.read(c.value, options), c.problem);
        if (c.problem.empty()) {
            EXPECT_EQ(sizes.write(options), c.value);
        }
    }
}

// A file that is empty or cut short fails, or warns, as a run at one size
// does: the decoder's own words, for every result.
TEST(SeveralSizes, ADamagedOrEmptyFileFailsOrWarnsAsOneSizeDoes)
{
    testkit::TempDir dir;
    const std::vector<std::uint8_t> whole = testkit::EncodeFixture({96, 64});
    const std::vector<std::vector<std::uint8_t>> files = {
        {}, {whole.begin(), whole.begin() + 40}, {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)}};
    for (const std::vector<std::uint8_t>& bytes : files) {
        SCOPED_TRACE(bytes.size());
        const std::string source = dir.file("photo.jpg");
        testkit::WriteBytes(source, bytes);
        ResizeOptions one;
        one.size = 32;
        ResizeOptions several;
        several.sizes = {32, 16};
        const std::string alone = MessageOf([&] { ResizeImageFile(JobFor(source, one)); });
        const std::string together = MessageOf([&] { ResizeImageFile(JobFor(source, several)); });
        EXPECT_EQ(together, alone);
        if (!alone.empty())
            continue;
        const ResizeResult single = ResizeImageFile(JobFor(source, one));
        const ResizeResult first = ResizeImageFile(JobFor(source, several));
        ASSERT_FALSE(single.warnings.empty());
        EXPECT_EQ(first.warnings, single.warnings);
        ASSERT_EQ(first.alsoWritten.size(), 1u);
        EXPECT_EQ(first.alsoWritten[0].warnings, single.warnings);
    }
}

} // namespace
} // namespace kestrova
