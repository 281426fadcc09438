#include "pathlist.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrova::cli {
namespace {

// A listed file keeps its relative folder below the output folder; one that
// is absolute or climbs out goes straight in. (The paths need not exist: a
// path that is not a folder is taken as a file.)
TEST(ExpandListedPaths, KeepsTheRelativeFolderOfEachListedFile)
{
    struct Case {
        const char* listed;
        const char* path;
        const char* outputFolder;
    };
    const Case cases[] = {
        {"x.jpg", "./x.jpg", "out/"},
        {"./x.jpg", "./x.jpg", "out/"},
        {"a/b/x.jpg", "a/b/x.jpg", "out/a/b/"},
        {"./a//./b/x.jpg", "./a//./b/x.jpg", "out/a/b/"},
        {"/photos/a/x.jpg", "/photos/a/x.jpg", "out/"},
        {"a/../../x.jpg", "a/../../x.jpg", "out/"},
    };
    std::vector<FolderProblem> problems;
    for (const Case& c : cases) {
        const auto files = ExpandListedPaths({c.listed}, {false, "out"}, problems);
        ASSERT_EQ(files.size(), 1u) << c.listed;
        EXPECT_EQ(files[0].path, c.path) << c.listed;
        EXPECT_EQ(files[0].outputFolder, c.outputFolder) << c.listed;
        // Given on the command line, the same path goes straight into the folder.
        EXPECT_EQ(ExpandPaths({c.listed}, {false, "out"}, problems)[0].outputFolder, "out/") << c.listed;
        // Without an output folder, the result stays beside the source.
        EXPECT_EQ(ExpandListedPaths({c.listed}, {}, problems)[0].outputFolder, "") << c.listed;
    }
    EXPECT_TRUE(problems.empty());
}

TEST(ReadPathList, SplitsAtTheSeparatorAndSkipsEmptyEntries)
{
    std::istringstream lines("a.jpg\r\n\nb c.jpg\nlast.jpg");
    EXPECT_EQ(ReadPathList(lines, '\n'), (std::vector<std::string>{"a.jpg", "b c.jpg", "last.jpg"}));
    using namespace std::string_literals;
    // A name may end with a carriage return when the entries end with NUL.
    std::istringstream nuls("a\nb.jpg\0\0c\r.jpg\0d.jpg\r\0"s);
    EXPECT_EQ(ReadPathList(nuls, '\0'), (std::vector<std::string>{"a\nb.jpg", "c\r.jpg", "d.jpg\r"}));
}

} // namespace
} // namespace kestrova::cli
