// The bytes each test photo resizes to, with each filter and a few option
// sets, checked against the table in tests/data/golden-outputs.txt: a change
// of any output byte, wanted or not, shows here by name.
//
// After a change that is meant to change outputs, rewrite the table with
//   KESTROVA_UPDATE_GOLDEN=1 build/tests/engine_tests --gtest_filter='GoldenOutputs.*'
// and commit it with the change that explains it.
#include "engine/resize.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

const char* const kTable = KESTROVA_TEST_PHOTOS "/golden-outputs.txt";

// Returns the digest as lower-case hex. If hashing fails, the text returned is not hex, so it
// cannot match a real digest in the table and the comparison fails under that output's key.
std::string Sha256(const std::vector<std::uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return "digest failed";
    std::string hex;
    // Two hex digits and the terminating zero that snprintf writes. The padding in %02x keeps
    // leading zeros, so byte 10 becomes "0a" and a SHA-256 is 64 characters long.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// The name becomes the second half of a table key, so it must be unique and hold no spaces.
// lowColourScreen is kept apart from options because JobFor takes it as a separate argument.
struct OptionSet {
    const char* name;
    ResizeOptions options;
    bool lowColourScreen = false;
};

std::vector<OptionSet> OptionSets()
{
    const auto with = [](int size, int quality, ResampleFilter filter, bool upright, MetadataMode metadata) {
        ResizeOptions options;
        options.size = size;
        options.quality = quality;
        options.filter = filter;
        options.upright = upright;
        options.metadata = metadata;
        return options;
    };
    using F = ResampleFilter;
    using M = MetadataMode;
    // Renaming a set changes its keys: the new ones fail as not in the table and the old ones as
    // no longer made, until the table is rewritten.
    return {
        {"bilinear-100-q80", with(100, 80, F::Bilinear, false, M::None)},
        {"lanczos-100-q80", with(100, 80, F::Lanczos, false, M::None)},
        {"bilinear-37-q95", with(37, 95, F::Bilinear, false, M::None)},
        {"lanczos-61-q50-upright-all", with(61, 50, F::Lanczos, true, M::All)},
        {"bilinear-150-q80-nolocation", with(150, 80, F::Bilinear, false, M::NoLocation)},
        {"bilinear-100-q80-lowcolour", with(100, 80, F::Bilinear, false, M::None), true},
    };
}

// "photo options" -> SHA-256 of the output, for every photo and option set.
std::map<std::string, std::string> CurrentOutputs()
{
    std::vector<std::string> photos;
    // Directory order is unspecified, but the results go into a sorted map, so the table's line
    // order stays stable.
    for (const auto& entry : fs::directory_iterator(KESTROVA_TEST_PHOTOS))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path().filename().string());
    testkit::TempDir dir;
    std::map<std::string, std::string> outputs;
    for (const std::string& photo : photos) {
        const std::string source = dir.file(photo);
        fs::copy_file(std::string(KESTROVA_TEST_PHOTOS "/") + photo, source);
        for (const OptionSet& set : OptionSets()) {
            const ResizeResult result = ResizeImageFile(JobFor(source, set.options, set.lowColourScreen));
            outputs[photo + " " + set.name] = Sha256(testkit::ReadBytes(result.written));
            // Removed once hashed, so the next option set runs without the earlier output in
            // place.
            fs::remove(result.written);
        }
    }
    return outputs;
}

// A file that cannot be opened yields an empty map, which the test checks for.
std::map<std::string, std::string> ReadTable()
{
    std::map<std::string, std::string> table;
    std::ifstream file(kTable);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        std::string digest, photo, options;
        // Splits at whitespace: "ab12 a.jpg lanczos-100-q80" stores "ab12" under "a.jpg
        // lanczos-100-q80". Photo file names must therefore hold no spaces.
        fields >> digest >> photo >> options;
        table[photo + " " + options] = digest;
    }
    return table;
}

TEST(GoldenOutputs, EveryOutputKeepsItsBytes)
{
    const auto outputs = CurrentOutputs();
    // Only the exact value "1" rewrites. The outputs are already computed by now, so an exception
    // while resizing leaves the old table untouched.
    if (const char* update = std::getenv("KESTROVA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream file(kTable);
        file << "# SHA-256 of each test photo's output: photo, option set. Rewritten by\n"
                "# KESTROVA_UPDATE_GOLDEN=1 build/tests/engine_tests --gtest_filter='GoldenOutputs.*'\n";
        for (const auto& [key, digest] : outputs)
            file << digest << ' ' << key << '\n';
        // Leaves the test here, so a rewriting run reports as skipped and compares nothing.
        GTEST_SKIP() << "rewrote " << kTable;
    }
    const auto table = ReadTable();
    ASSERT_FALSE(table.empty()) << kTable << " is missing or empty";
    for (const auto& [key, digest] : outputs) {
        const auto expected = table.find(key);
        if (expected == table.end())
            ADD_FAILURE() << key << ": not in the table";
        else
            EXPECT_EQ(digest, expected->second) << key << ": the output changed";
    }
    // The loop above cannot notice a removed photo or option set, so the table's keys are checked
    // against the outputs too.
    for (const auto& [key, digest] : table)
        EXPECT_EQ(outputs.count(key), 1u) << key << ": in the table but no longer made";
}

} // namespace
} // namespace kestrova
