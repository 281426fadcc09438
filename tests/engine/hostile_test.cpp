// The hostile files of tests/support/hostile_fixtures.h: each is refused with
// a message naming the limit, or made into a JPEG, through the resize and
// through the list's thumbnail, within bounded memory and reads. (How long
// each takes is measured by bench/bombs.sh, not here.)
#include "engine/files/paths.h"
#include "engine/resize.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/hostile_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace kestrova {

namespace testkit {
// Names a case in gtest's messages, instead of its bytes.
void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }
} // namespace testkit

namespace {

namespace fs = std::filesystem;
using testkit::HostileFile;

// The read system calls (read, pread) this process has made.
std::int64_t ReadCalls()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, AreRefusedNamingTheLimitOrMadeIntoJpegs)
{
    const HostileFile& hostile = GetParam();
    testkit::TempDir dir;
    const std::string path = dir.file(hostile.name);
    testkit::WriteBytes(path, hostile.make());
    const std::uint64_t fileBytes = fs::file_size(path);
    ResizeOptions options;
    if (hostile.scalePercent > 0) {
        options.sizing.rule = SizeRule::Percent;
        options.sizing.percent = hostile.scalePercent;
    }
    const std::int64_t peakBefore = testkit::PeakResidentBytes();
    const std::int64_t readsBefore = ReadCalls();

    const ResizeJob job = JobFor(path, options);
    const std::string message = testkit::MessageOf([&] { ResizeImageFile(job); });
    if (hostile.refusal.empty()) {
        EXPECT_EQ(message, "(no error)");
        EXPECT_TRUE(fs::exists(job.destination.path()));
    } else {
        EXPECT_NE(message.find(hostile.refusal), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(job.destination.path()));
    }
    // The thumbnail has its own size: only a refusal of the file itself applies.
    const std::string thumbnailMessage = testkit::MessageOf([&] { MakeThumbnail(path); });
    if (hostile.refusal.empty() || hostile.scalePercent > 0)
        EXPECT_EQ(thumbnailMessage, "(no error)");
    else
        EXPECT_NE(thumbnailMessage.find(hostile.refusal), std::string::npos) << thumbnailMessage;

    // Far below the gigabytes the file claims, and its bytes read a block at
    // a time (a few times over), not a few at a time.
    EXPECT_LT(testkit::PeakResidentBytes() - peakBefore, std::int64_t(256) << 20);
    EXPECT_LT(ReadCalls() - readsBefore, 1000 + std::int64_t(fileBytes / 4096)) << "of " << fileBytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(testkit::HostileFiles()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace kestrova
