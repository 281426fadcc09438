/*
 * Checks the small pieces a resize rests on: scaled division, path splitting, file sizes, the
 * temporary folder, target dimensions, output destinations, the list of temporary files to remove
 * and the scan of a folder. Tables of cases print their input when they fail. File sizes, the
 * removal list and the scan are tried on real files in a TempDir. The two tests that change
 * environment variables hold an EnvironmentGuard for each, so later tests in the same process find
 * the environment as it was.
 */
#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/files/tempfile.h"
#include "engine/folderscan.h"
#include "engine/pixels/muldiv.h"
#include "engine/resize.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {
namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // The product may exceed an int while the quotient still fits: 65499 * 65536 is 4292542464,
    // but half of it, 2146271232, is below the largest int, 2147483647. A 32-bit multiplication
    // would spoil that case.
    const Case cases[] = {
        {200, 1003, 667, 301}, // 300.75
        {1, 65536, 3, 21845},  // 21845.33
        {3, 1, 2, 2},          // 1.5 rounds up
        {5, 1, 2, 3},          // 2.5 rounds up
        {-3, 1, 2, -2},        // -1.5 rounds away from zero
        {1, 1, 3, 0},          // 0.33
        {2, 1, 3, 1},          // 0.67
        {65535, 65536, 65536, 65535},
        {65499, 65536, 2, 2146271232},
        {0, 12345, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(MulDiv, ReportsOverflowAsMinusOne)
{
    // Here the quotient itself, 4292542464, does not fit in an int. As -1 is also the true result
    // of sums such as -2 * 1 / 2, it can be read as overflow only where the operands are not
    // negative.
    EXPECT_EQ(MulDiv(65499, 65536, 1), -1);
    EXPECT_EQ(MulDiv64(65499, 65536, 1), 65499LL * 65536);
}

TEST(PathParts, SplitFolderNameAndExtension)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    };
    // The folder keeps its closing slash, so folder and name joined give the path back. The
    // extension starts at the last dot of the name alone: the dot in "ann.d" does not count, and
    // ".hidden" is an extension as a whole.
    const Case cases[] = {
        {"/home/ann/beach.jpg", "/home/ann/", "beach.jpg", ".jpg"},
        {"/home/ann/a.b.jpeg", "/home/ann/", "a.b.jpeg", ".jpeg"},
        {"/home/ann.d/noext", "/home/ann.d/", "noext", ""},
        {"photo.JPG", "", "photo.JPG", ".JPG"},
        {"/", "/", "", ""},
        {"/x/C:name.jpg", "/x/", "C:name.jpg", ".jpg"}, // ':' is an ordinary character here
        {"/x/.hidden", "/x/", ".hidden", ".hidden"},
        {"/x/trailing.", "/x/", "trailing.", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
}

TEST(PathParts, RemoveextDropsOnlyTheLastExtension)
{
    EXPECT_EQ(removeext("a.b.jpg"), "a.b");
    EXPECT_EQ(removeext("beach.jpeg"), "beach");
    EXPECT_EQ(removeext("noext"), "noext");
    EXPECT_EQ(removeext(""), "");
}

TEST(KbTextRoundedDown, DropsTheRemainder)
{
    EXPECT_EQ(KbTextRoundedDown(0), "0 Kb");
    EXPECT_EQ(KbTextRoundedDown(1023), "0 Kb");
    EXPECT_EQ(KbTextRoundedDown(1536), "1 Kb");
    EXPECT_EQ(KbTextRoundedDown(1048575), "1023 Kb");
    // 5 GiB is 5 * 1024 * 1024 = 5242880 Kb, and the 100 bytes over are dropped. A 32-bit size
    // would have wrapped to 1048576 Kb.
    EXPECT_EQ(KbTextRoundedDown(5ULL * 1024 * 1024 * 1024 + 100), "5242880 Kb"); // above 4 GB
}

// Puts an environment variable back as it was when the object goes.
class EnvironmentGuard {
public:
    // The value is copied, because a later setenv may invalidate what getenv returned. The name is
    // held as a pointer only and must outlive the guard, which a string literal does.
    explicit EnvironmentGuard(const char* name) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old, had_ = true;
    }
    ~EnvironmentGuard()
    {
        // A variable that was unset is removed again rather than set to an empty string; had_
        // tells the two apart.
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(FileSizeOf, GivesTheSizeInSixtyFourBits)
{
    testkit::TempDir dir;
    // A missing file and a folder both give 0, so a caller cannot tell them from an empty file by
    // the size.
    EXPECT_EQ(FileSizeOf(dir.file("missing")), 0u);
    EXPECT_EQ(FileSizeOf(dir.path().string()), 0u);

    const std::string small = dir.file("small");
    testkit::WriteBytes(small, std::vector<std::uint8_t>(1536));
    EXPECT_EQ(FileSizeOf(small), 1536u);

    // A sparse file larger than 4 GiB takes no room on disk.
    const std::string large = dir.file("large");
    // 5368709127 bytes. Cut to 32 bits this would read 1073741831, so the test notices a narrow
    // type anywhere on the way.
    const std::uintmax_t largeSize = (std::uintmax_t(5) << 30) + 7;
    // The file has to exist before resize_file can extend it.
    std::ofstream(large).close();
    std::filesystem::resize_file(large, largeSize);
    EXPECT_EQ(FileSizeOf(large), largeSize);
}

TEST(TempFolder, FollowsTmpdirThenTheRuntimeFolderAndEndsWithSlash)
{
    const EnvironmentGuard tmpdirGuard("TMPDIR");
    const EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
    struct Case {
        const char* tmpdir; // nullptr: unset
        const char* runtime;
        std::string folder;
    };
    // TMPDIR wins when both are set, an empty TMPDIR counts as unset, and a slash is added only
    // where none ends the value.
    const Case cases[] = {
        {"/var/tmp/k", nullptr, "/var/tmp/k/"},
        {"/var/tmp/k/", "/run/user/7", "/var/tmp/k/"},
        {nullptr, "/run/user/7", "/run/user/7/"},
        {"", "/run/user/7/", "/run/user/7/"},
    };
    for (const auto& c : cases) {
        c.tmpdir ? ::setenv("TMPDIR", c.tmpdir, 1) : ::unsetenv("TMPDIR");
        c.runtime ? ::setenv("XDG_RUNTIME_DIR", c.runtime, 1) : ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(TempFolder(), c.folder)
            << (c.tmpdir ? c.tmpdir : "(unset)") << ", " << (c.runtime ? c.runtime : "(unset)");
    }
}

TEST(TempFolder, WithoutEitherVariableIsTheUsersOwnFolderInTmp)
{
    const EnvironmentGuard tmpdirGuard("TMPDIR");
    const EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    // The call must also create the folder, since its properties are read from the disk below.
    const std::string folder = TempFolder();
    EXPECT_EQ(folder, "/tmp/kestrova-" + std::to_string(::geteuid()) + "/");
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder would fail the S_ISDIR check.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask includes the set-user, set-group and sticky bits, so the mode must be exactly 0700:
    // access for the owner and nobody else.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST(TargetSize, ShorterSideBecomesTheSize)
{
    struct Case {
        int width, height, size, targetWidth, targetHeight;
    };
    // The longer side is scaled by the same ratio and rounded to nearest: 5 x 3 at size 1 gives 5
    // * 1 / 3 = 1.67, hence 2 x 1.
    const Case cases[] = {
        {3000, 2000, 400, 600, 400},
        {2000, 3000, 400, 400, 600},
        {1000, 1000, 400, 400, 400},
        {300, 200, 400, 600, 400},  // enlarged
        {1003, 667, 200, 301, 200}, // 300.75 rounds to 301
        {667, 1003, 200, 200, 301},
        {227, 149, 149, 227, 149}, // shorter side already the size
        {5, 3, 1, 2, 1},
        {1, 1, 7, 7, 7},
    };
    for (const auto& c : cases) {
        const TargetSize size = TargetSizeFor(c.width, c.height, c.size);
        EXPECT_EQ(size.width, c.targetWidth) << c.width << "x" << c.height << " @" << c.size;
        EXPECT_EQ(size.height, c.targetHeight) << c.width << "x" << c.height << " @" << c.size;
    }
}

TEST(TargetSize, RejectsSizesBelowOneAndSidesOverTheLimit)
{
    EXPECT_THROW(TargetSizeFor(100, 100, 0), Error);
    EXPECT_THROW(TargetSizeFor(100, 100, -5), Error);
    // The catch is there to read the message. FAIL covers a call that returns normally, which
    // would otherwise pass unnoticed.
    try {
        TargetSizeFor(10000, 10, 400); // 400000 x 400
        FAIL();
    } catch (const JpegError& error) {
        EXPECT_STREQ(error.what(), "JPEG error #41");
    }
    // 65500 is libjpeg's largest side, and a picture exactly that wide is still accepted.
    EXPECT_NO_THROW(TargetSizeFor(65500, 10, 10));
}

TEST(Destination, FollowsModeSuffixAndPreview)
{
    ResizeOptions suffix;
    ResizeOptions overwrite;
    overwrite.mode = OutputMode::Overwrite;
    ResizeOptions emptySuffix;
    emptySuffix.suffix = "";

    struct Case {
        const char* path;
        // A reference, so the options objects declared above must live as long as the table.
        const ResizeOptions& options;
        bool preview;
        const char* expected;
    };
    // With a suffix the last extension becomes ".jpg", even when the suffix is empty: "beach.jpg"
    // then names the source itself, but "beach.jpeg" a new file. Overwriting keeps the path letter
    // for letter, and a preview goes to the scratch folder in either mode.
    const Case cases[] = {
        {"/p/beach.jpg", suffix, false, "/p/beach_small.jpg"},
        {"/p/beach.jpeg", suffix, false, "/p/beach_small.jpg"},
        {"/p/a.b.jpg", suffix, false, "/p/a.b_small.jpg"},
        {"/p/noext", suffix, false, "/p/noext_small.jpg"},
        {"/p/beach.jpg", emptySuffix, false, "/p/beach.jpg"},
        {"/p/beach.jpeg", emptySuffix, false, "/p/beach.jpg"},
        {"/p/Beach.JPEG", overwrite, false, "/p/Beach.JPEG"},
        {"/p/beach.jpg", overwrite, true, "/scratch/tmpImage.jpg"},
        {"/p/beach.jpg", suffix, true, "/scratch/tmpImage.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            (c.preview ? PreviewJobFor(c.path, c.options, "/scratch/") : JobFor(c.path, c.options)).destination.path(),
            c.expected)
            << c.path;
}

// What a signal handler removes: the temporary files listed now, and no other.
TEST(ListedTemporaryFile, OnlyListedFilesAreRemoved)
{
    testkit::TempDir dir;
    const std::string dropped = dir.file(".dropped.tmp");
    const std::string listed = dir.file(".listed.tmp");
    testkit::WriteBytes(dropped, {1});
    testkit::WriteBytes(listed, {2});
    {
        // A name is listed for as long as its object lives. Leaving the block takes it off the
        // list, and the file stays on disk.
        const ListedTemporaryFile gone(dropped);
    }
    // No files "a" and "b" exist. A listed name without a file must not stop the removal of the
    // one between them.
    const ListedTemporaryFile many[] = {ListedTemporaryFile(dir.file("a")), ListedTemporaryFile(listed),
                                        ListedTemporaryFile(dir.file("b"))};
    RemoveListedTemporaryFiles();
    EXPECT_TRUE(std::filesystem::exists(dropped));
    EXPECT_FALSE(std::filesystem::exists(listed));
}

TEST(FolderScan, TakesOrdinaryVisibleJpgFilesSortedByName)
{
    testkit::TempDir dir;
    // The ending ".jpg" counts in any letter case, while ".jpeg", a leading dot and a further
    // extension each rule a file out.
    for (const char* name : {"b.JPG", "a.jpg", "c.jpeg", ".d.jpg", "e.jpg.txt", "f.Jpg"})
        std::ofstream(dir.file(name)) << "x";
    // A fitting name is not enough: a folder must be passed over.
    std::filesystem::create_directory(dir.file("folder.jpg"));

    const std::string folder = dir.path().string();
    const std::vector<std::string> expected = {folder + "/a.jpg", folder + "/b.JPG", folder + "/f.Jpg"};
    EXPECT_EQ(ListFolderPhotos(folder), expected);
    EXPECT_EQ(ListFolderPhotos(folder + "/"), expected); // no second separator
    // A missing folder gives an empty list, unlike a path that exists but is not a folder, which
    // throws.
    EXPECT_TRUE(ListFolderPhotos(folder + "/missing").empty());
    // A folder that cannot be listed is an error, not an empty folder.
    EXPECT_EQ(testkit::MessageOf([&] { ListFolderPhotos(folder + "/a.jpg"); }),
              "Cannot open folder \"" + folder + "/a.jpg\". Not a directory");
}

} // namespace
} // namespace kestrova
