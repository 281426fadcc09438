/*
 * Runs PrepareOutputFolder on real temporary folders and compares the outcome as text. MessageOf
 * turns success or a thrown Error into one string, so each test can match the full wording, and
 * the tests then look at the disk to see what was made or left behind.
 */
#include "batch/outputfolder.h"

#include "engine/base/errors.h"
#include "support/fixtures.h"
#include "support/privileges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace kestrova::batch {
namespace {

namespace fs = std::filesystem;

// Catches Error alone; an exception of another type escapes and fails the test.
std::string MessageOf(const std::string& folder)
{
    try {
        PrepareOutputFolder(folder);
        return "(no error)";
    } catch (const Error& error) {
        return error.what();
    }
}

TEST(PrepareOutputFolder, MakesTheFolderAndItsParentsAndLeavesNothingInIt)
{
    testkit::TempDir dir;
    EXPECT_EQ(MessageOf(dir.file("a/b/c/")), "(no error)");
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    EXPECT_TRUE(fs::is_empty(dir.file("a/b/c")));
    // An existing folder is taken as it is.
    EXPECT_EQ(MessageOf(dir.file("a/b")), "(no error)");
    // The one entry is the folder c from the first call, so preparing a/b again added nothing to
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("a/b")), fs::directory_iterator()), 1);
}

TEST(PrepareOutputFolder, AFolderThatCannotBeMadeIsRefused)
{
    testkit::TempDir dir;
    testkit::WriteBytes(dir.file("file"), {'x'});
    // The message gives the folder without its trailing slash, and the reason names the parent
    // that is a plain file, not the folder asked for.
    EXPECT_EQ(MessageOf(dir.file("file/out/")), "Cannot save into the folder \"" + dir.file("file/out") +
                                                    "\": it cannot be made (Unable to create directory " +
                                                    dir.file("file") + ". Not a directory)");
    EXPECT_EQ(MessageOf(dir.file("file")), "Cannot save into the folder \"" + dir.file("file") +
                                               "\": it cannot be made (Unable to create directory " + dir.file("file") +
                                               ". Not a directory)");
}

// A folder the user may read but not write, as a photo folder of another user
// or a card mounted read-only.
TEST(PrepareOutputFolder, AFolderWithoutWriteAccessIsRefused)
{
    testkit::TempDir dir;
    fs::create_directory(dir.file("theirs"));
    ::chmod(dir.file("theirs").c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    // Both outcomes are joined with "|" into one string, so a single run under the other user
    // covers an existing folder and a new one inside it.
    const auto prepare = [&] { return MessageOf(dir.file("theirs")) + "|" + MessageOf(dir.file("theirs/new")); };
    // Root passes over the permission bits, so mode 0555 would refuse nothing without the switch
    // of user.
    const std::string messages = testkit::RunningAsRoot() ? testkit::AsUnprivilegedUser(prepare) : prepare();
    EXPECT_EQ(messages, "Cannot save into the folder \"" + dir.file("theirs") +
                            "\": files cannot be written in it (Permission denied)|Cannot save into the folder \"" +
                            dir.file("theirs/new") + "\": it cannot be made (Unable to create directory " +
                            dir.file("theirs/new") + ". Permission denied)");
    EXPECT_TRUE(fs::is_empty(dir.file("theirs")));
    ::chmod(dir.file("theirs").c_str(), 0755);
}

} // namespace
} // namespace kestrova::batch
