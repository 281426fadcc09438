#include "batch/resizeone.h"

#include "engine/rules/jobs.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <jerror.h> // the codec's message codes

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace kestrova::batch {
namespace {

namespace fs = std::filesystem;

// A file that fails reaches the batch as a value that keeps what went wrong:
// the system's error code and the call's path, or libjpeg's message code.
TEST(ResizeOne, AFailureKeepsItsKindAndCode)
{
    struct Case {
        const char* what;
        // Prepares the folder; returns the job's source and sets the options.
        std::function<std::string(testkit::TempDir&, ResizeOptions&)> prepare;
        Failure::Kind kind;
        std::errc error;       // SystemCall
        const char* operation; // SystemCall
        const char* path;      // SystemCall: in the folder
        int codecCode;         // Codec
        const char* codecText; // Codec
    };
    const auto photo = [](testkit::TempDir& dir) {
        testkit::WriteBytes(dir.file("a.jpg"), testkit::EncodeFixture({37, 23}));
        return dir.file("a.jpg");
    };
    const Case cases[] = {
        {"the output folder is a file",
         [&](testkit::TempDir& dir, ResizeOptions& options) {
             testkit::WriteBytes(dir.file("out"), {1});
             options.outputFolder = dir.file("out") + "/";
             return photo(dir);
         },
         Failure::Kind::SystemCall, std::errc::not_a_directory, "Unable to create directory", "out", 0, ""},
        {"the result's name is a folder",
         [&](testkit::TempDir& dir, ResizeOptions&) {
             fs::create_directory(dir.file("a_small.jpg"));
             return photo(dir);
         },
         Failure::Kind::SystemCall, std::errc::is_a_directory, "Cannot write file", "a_small.jpg", 0, ""},
        {"the source is missing", [](testkit::TempDir& dir, ResizeOptions&) { return dir.file("gone.jpg"); },
         Failure::Kind::SystemCall, std::errc::no_such_file_or_directory, "Cannot open file", "gone.jpg", 0, ""},
        {"the source is a folder",
         [](testkit::TempDir& dir, ResizeOptions&) {
             fs::create_directory(dir.file("folder.jpg"));
             return dir.file("folder.jpg");
         },
         Failure::Kind::SystemCall, std::errc::is_a_directory, "Cannot open file", "folder.jpg", 0, ""},
        {"the source is no JPEG",
         [](testkit::TempDir& dir, ResizeOptions&) {
             testkit::WriteBytes(dir.file("text.jpg"), {'n', 'o', 'p', 'e'});
             return dir.file("text.jpg");
         },
         Failure::Kind::Codec, std::errc(), "", "", JERR_NO_SOI, "Not a JPEG file: starts with 0x6e 0x6f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        ResizeOptions options;
        const std::string source = c.prepare(dir, options);

        const FileResult result = ResizeOne(JobFor(source, options));

        ASSERT_FALSE(result.written);
        const Failure& failure = result.failure;
        EXPECT_EQ(failure.kind, c.kind) << failure.message;
        EXPECT_EQ(failure.systemCode, std::make_error_condition(c.error)) << failure.systemCode.message();
        EXPECT_EQ(failure.operation, c.operation);
        EXPECT_EQ(failure.path, *c.path ? dir.file(c.path) : "");
        EXPECT_EQ(failure.codecCode, c.codecCode);
        EXPECT_EQ(failure.codecText, c.codecText);
        // The message the user sees names the call and ends with the system's words for the code.
        if (c.kind == Failure::Kind::SystemCall) {
            EXPECT_EQ(failure.message.rfind(c.operation, 0), 0u) << failure.message;
            EXPECT_NE(failure.message.find(failure.systemCode.message()), std::string::npos) << failure.message;
        }
    }
}

// Lack of memory keeps its own kind and text; any other exception its message.
TEST(ResizeOne, WithFailuresCaughtSortsWhatWasThrown)
{
    const FileResult noMemory = WithFailuresCaught([]() -> FileResult { throw std::bad_alloc(); });
    EXPECT_EQ(noMemory.failure.kind, Failure::Kind::OutOfMemory);
    EXPECT_EQ(noMemory.failure.message, "Out of memory");
    const FileResult other = WithFailuresCaught([]() -> FileResult { throw Error("The file is busy"); });
    EXPECT_EQ(other.failure.kind, Failure::Kind::Other);
    EXPECT_EQ(other.failure.message, "The file is busy");
    EXPECT_FALSE(other.failure.systemCode);
}

} // namespace
} // namespace kestrova::batch
