/*
 * Checks that overwriting a photo puts the old file into a Trash folder with a matching info file,
 * and that neither a kill part-way nor an unusable Trash loses the photo. Most tests build a
 * TrashFixture, which points XDG_DATA_HOME at a temporary folder while it lives, then call
 * ReplaceFileContents with the condition from IntoTrash and compare the bytes at the photo's path
 * and in the Trash. The condition holds the identity of the file lying there, so it is made after
 * the photo is written. The environment variable belongs to the whole process, so nested fixtures
 * must go in reverse order of their making.
 */
#include "engine/files/filewrite.h"
#include "engine/files/trash.h"
#include "engine/resize.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::MessageOf;
using testkit::ReadBytes;
using testkit::TempDir;
using testkit::WriteBytes;

// The two differ in bytes and in length, so one comparison tells which file lies at a path.
const std::vector<std::uint8_t> kOriginal = {'o', 'r', 'i', 'g', 'i', 'n', 'a', 'l'};
const std::vector<std::uint8_t> kResult = {'r', 'e', 's', 'u', 'l', 't'};

// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave. A
        // variable that was not set leaves saved_ empty, and so is unset again at the end, not set
        // to an empty string.
        if (const char* old = std::getenv(name))
            saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// A file that cannot be opened gives an empty text, so a missing info file shows as a failed
// match, not as an exception.
std::string TextOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Follows symbolic links, as stat does, and throws for a missing file, so that no condition is
// built from an empty stat record.
FileIdentity IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    return FileIdentity::Of(info);
}

// Takes the identity of the file at the path at this moment. After a replacement another file lies
// there, so a second replacement needs a new condition.
ReplaceCondition IntoTrash(const std::string& path)
{
    ReplaceCondition condition;
    condition.kind = ReplaceCondition::Kind::TheFileRead;
    condition.fileRead = IdentityOf(path);
    condition.intoTrash = true;
    return condition;
}

// A photo folder and a data home on one file system, the Trash in the data home.
struct TrashFixture {
    // Declared first because the initialisers below call it; it is also destroyed last, after
    // XDG_DATA_HOME has been restored.
    TempDir dir;
    // The space shows the difference between the two names in the Trash: the info text has it as
    // %20, the file names keep it.
    std::string photo = dir.file("photos/a b.jpg");
    std::string trash = dir.file("data/Trash/");
    ScopedVariable dataHome{"XDG_DATA_HOME", dir.file("data")};

    // Makes the photo's folder but not the data home, so a replacement has to create the Trash and
    // the folders above it.
    TrashFixture()
    {
        fs::create_directories(dir.file("photos"));
        WriteBytes(photo, kOriginal);
    }
    // The order is whatever the file system gives; the tests compare with a single name, so a
    // temporary file left behind fails them.
    std::vector<std::string> photoFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.file("photos")))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST(TrashInfo, NamesTheAbsolutePathPercentEncodedAndTheLocalTime)
{
    const ScopedVariable zone("TZ", "UTC");
    ::tzset();
    // Each byte of a UTF-8 letter is encoded by itself, C3 A9 as %C3%A9; the space, # and % become
    // %20, %23 and %25, while the slashes stay. 1700000000 is 22:13:20 on 14 November 2023 in UTC,
    // hence the fixed zone.
    EXPECT_EQ(TrashInfoText("/photos/My trip/\xC3\xA9t\xC3\xA9 #1%.jpg", 1700000000),
              "[Trash Info]\nPath=/photos/My%20trip/%C3%A9t%C3%A9%20%231%25.jpg\nDeletionDate=2023-11-14T22:13:20\n");
}

TEST(TrashOriginal, TheReplacedFileGoesIntoTheTrashWithItsInfo)
{
    TrashFixture f;
    ReplaceFileContents(f.photo, kResult, IntoTrash(f.photo));

    EXPECT_EQ(ReadBytes(f.photo), kResult);
    EXPECT_EQ(ReadBytes(f.trash + "files/a b.jpg"), kOriginal);
    const std::string info = TextOf(f.trash + "info/a b.jpg.trashinfo");
    // The info holds the path with links resolved, so a temporary folder reached through a link
    // still matches.
    const std::string absolute = fs::canonical(f.dir.path()).string() + "/photos/a%20b.jpg";
    // The moment of the move is not known here, so only the date's form is checked. regex_match
    // has to cover the whole text, so an extra line fails too.
    EXPECT_TRUE(
        std::regex_match(info, std::regex("\\[Trash Info\\]\nPath=" + absolute +
                                          "\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
        << info;
    EXPECT_EQ(f.photoFolder(), std::vector<std::string>{"a b.jpg"}) << "no temporary file is left";

    // A second original of that name takes a name of its own in the Trash.
    WriteBytes(f.photo, {'s', 'e', 'c', 'o', 'n', 'd'});
    ReplaceFileContents(f.photo, kResult, IntoTrash(f.photo));
    EXPECT_EQ(ReadBytes(f.trash + "files/a b.jpg"), kOriginal);
    // The number goes before the extension, and the info file takes the same new name, so the two
    // stay a pair.
    EXPECT_EQ(ReadBytes(f.trash + "files/a b.2.jpg"), (std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_TRUE(fs::exists(f.trash + "info/a b.2.jpg.trashinfo"));
}

// Stopped dead at each step, the photo is whole at its name or in the Trash,
// and its name always holds a whole file.
TEST(TrashOriginal, AKillAtEveryStepLeavesThePhotoWholeInOneOfTheTwoPlaces)
{
    struct Case {
        TrashStep step;
        bool originalAtItsName;
        bool originalInTrash;
    };
    // The info is written before the original is linked, so a file in the Trash already has its
    // info. The link comes before the result takes the photo's name, so for one step the original
    // is in both places.
    const Case cases[] = {
        {TrashStep::ResultWritten, true, false},
        {TrashStep::InfoWritten, true, false},
        {TrashStep::OriginalLinked, true, true},
        {TrashStep::ResultInPlace, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        TrashFixture f;
        const ReplaceCondition condition = IntoTrash(f.photo);
        // The replacement runs in a child process because SIGKILL ends it with no destructor or
        // handler run, as a crash would, while the parent lives on to look at the folders.
        const pid_t child = ::fork();
        if (child == 0) {
            // Set after the fork, so the hook exists in the child alone and later cases start
            // without it.
            TrashStepHook() = [&c](TrashStep step) {
                if (step == c.step)
                    ::raise(SIGKILL);
            };
            // The child leaves through _exit in either case, as unwinding would run the fixture's
            // destructor in the child and delete the folder the parent is about to inspect. Code 2
            // means that the replacement threw.
            try {
                ReplaceFileContents(f.photo, kResult, condition);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(1); // the step never came
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        EXPECT_EQ(ReadBytes(f.photo), c.originalAtItsName ? kOriginal : kResult);
        const std::string trashed = f.trash + "files/a b.jpg";
        EXPECT_EQ(fs::exists(trashed), c.originalInTrash);
        if (c.originalInTrash) {
            EXPECT_EQ(ReadBytes(trashed), kOriginal);
            EXPECT_TRUE(fs::exists(f.trash + "info/a b.jpg.trashinfo")) << "the file can be restored";
        }
    }
}

// A Trash that cannot be used fails the photo before anything is moved.
TEST(TrashOriginal, AnUnusableTrashFailsThePhotoAndLeavesItAsItWas)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& data)> spoil;
        std::string message; // after the photo's path; DATA stands for the data home
    };
    const Case cases[] = {
        {"the Trash a file", [](const std::string& data) { WriteBytes(data + "/Trash", kOriginal); },
         "\"DATA/Trash\" is not a folder"},
        {"its files a link",
         [](const std::string& data) {
             fs::create_directories(data + "/Trash");
             fs::create_directories(data + "/elsewhere");
             // The link leads to a real folder, so the refusal is for being a link, not for what
             // lies behind it.
             fs::create_directory_symlink(data + "/elsewhere", data + "/Trash/files");
         },
         "The folder \"DATA/Trash/files\" is a symbolic link"},
        {"its info folder a file",
         [](const std::string& data) {
             fs::create_directories(data + "/Trash/files");
             WriteBytes(data + "/Trash/info", kOriginal);
         },
         "\"DATA/Trash/info\" is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrashFixture f;
        const std::string data = f.dir.file("data");
        fs::create_directories(data);
        c.spoil(data);
        // The path is filled in only here, as each case has a temporary folder of its own.
        const std::string message = std::regex_replace(c.message, std::regex("DATA"), data);
        EXPECT_EQ(MessageOf([&] { ReplaceFileContents(f.photo, kResult, IntoTrash(f.photo)); }),
                  "Cannot keep \"" + f.photo + "\" in the Trash. " + message);
        EXPECT_EQ(ReadBytes(f.photo), kOriginal);
        EXPECT_EQ(f.photoFolder(), std::vector<std::string>{"a b.jpg"});
    }
}

// The Trash of a file system other than the home folder's, in its top folder.
TEST(TopTrashFolder, TakesTheSharedTrashOnlyWhenItIsStickyAndNoLink)
{
    const std::string uid = std::to_string(::geteuid());
    struct Case {
        const char* what;
        std::function<void(const std::string& top)> prepare;
        std::string expected; // below the top folder; "" for none
        // The reason expected when there is no Trash, with TOP for the top folder and its closing
        // slash. A .Trash passed over for the user's own folder gives no reason.
        std::string why;
    };
    const Case cases[] = {
        {"nothing there", [](const std::string&) {}, ".Trash-" + uid + "/", ""},
        {"a sticky .Trash",
         [](const std::string& top) {
             fs::create_directory(top + ".Trash");
             ::chmod((top + ".Trash").c_str(), 01777);
         },
         ".Trash/" + uid + "/", ""},
        {"a .Trash not sticky", [](const std::string& top) { fs::create_directory(top + ".Trash"); },
         ".Trash-" + uid + "/", ""},
        {"a .Trash that is a link to a sticky folder",
         [](const std::string& top) {
             fs::create_directory(top + "shared");
             ::chmod((top + "shared").c_str(), 01777);
             fs::create_directory_symlink(top + "shared", top + ".Trash");
         },
         ".Trash-" + uid + "/", ""},
        {"the user's own Trash a file",
         [&uid](const std::string& top) { WriteBytes(top + ".Trash-" + uid, kOriginal); }, "",
         "\"TOP.Trash-" + uid + "\" is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The cases append names directly, so this path has to end in a slash.
        const std::string top = dir.file("");
        c.prepare(top);
        std::string why;
        const std::string trash = TopTrashFolder(top, &why);
        EXPECT_EQ(trash, c.expected.empty() ? "" : top + c.expected);
        EXPECT_EQ(why, std::regex_replace(c.why, std::regex("TOP"), top));
        // A Trash that is returned already has both its subfolders, even where nothing was there
        // before.
        if (!trash.empty()) {
            EXPECT_TRUE(fs::is_directory(trash + "files"));
            EXPECT_TRUE(fs::is_directory(trash + "info"));
        }
    }
}

// Through the resize: the original is restorable from the Trash, and a photo
// with no Trash to go to is not read at all.
TEST(TrashOriginal, AnOverwritingResizeKeepsTheOriginalInTheTrash)
{
    TrashFixture f;
    const std::vector<std::uint8_t> jpeg = testkit::EncodeFixture({});
    WriteBytes(f.photo, jpeg);
    ResizeOptions options;
    options.mode = OutputMode::Overwrite;
    options.trashOriginals = true;
    options.size = 8;
    const ResizeResult result = ResizeImageFile(JobFor(f.photo, options));
    EXPECT_EQ(result.target.height, 8);
    // Equal to the source byte for byte: the original itself was kept, not a re-encoded copy.
    EXPECT_EQ(ReadBytes(f.trash + "files/a b.jpg"), jpeg);
    EXPECT_NE(ReadBytes(f.photo), jpeg);

    // From here on XDG_DATA_HOME points into g's folder, so the second photo meets the spoiled
    // Trash and not f's working one.
    TrashFixture g;
    WriteBytes(g.photo, jpeg);
    fs::create_directories(g.dir.file("data"));
    WriteBytes(g.dir.file("data/Trash"), kOriginal);
    EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(g.photo, options)); }),
              "Cannot keep \"" + g.photo + "\" in the Trash. \"" + g.dir.file("data/Trash") + "\" is not a folder");
    EXPECT_EQ(ReadBytes(g.photo), jpeg);
}

} // namespace
} // namespace kestrova
