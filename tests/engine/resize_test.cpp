/*
 * Runs whole resizes on files in temporary folders and checks what ends up on disk: pixels, names,
 * permissions, links and error texts. Most tests write a fixture, build a job with JobFor, pass it
 * to ResizeImageFile and read the result back; the last two call DecodeResized and WriteJpegFile
 * directly. Expected bytes come from WholeImageResize, which reaches the same output by way of a
 * fully decoded picture, so the streamed path is held to it byte for byte. FileSizeLimit is the
 * one helper that alters the state of the whole process, and it puts that state back when its
 * scope ends.
 */
#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/resample.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/jpegdecode.h"
#include "support/privileges.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::MessageOf;
using testkit::ReadBytes;
using testkit::WriteBytes;

// What the engine must write for `path`: the whole image decoded, resampled in
// memory and encoded, with no streaming involved.
std::vector<std::uint8_t> WholeImageResize(const std::string& path, int size, int quality)
{
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(path));
    const testkit::DecodedImage decoded = testkit::DecodeWholeImage(file);
    const TargetSize target = TargetSizeFor(file.Width(), file.Height(), size);
    Image24 resized(target.width, target.height);
    // The decoded picture is a variant of pixel types, and the generic lambda resamples whichever
    // one it holds into the same 24-bit target, so a single encoder call serves them all.
    std::visit([&](const auto& source) { ResampleBilinear(source, resized); }, decoded);
    return JpegImageFile::EncodeToMemory(resized, quality);
}

// The size is applied to the shorter side: 300 x 200 at 100 halves both sides and gives 150 x 100.
// The source bytes are read before the resize so that the last check can prove the original was
// not touched.
TEST(ResizeImageFile, WritesTheSuffixedFileAtTheTargetSize)
{
    testkit::TempDir dir;
    const std::string source = dir.file("beach.jpeg");
    WriteBytes(source, EncodeFixture({300, 200}));
    const auto before = ReadBytes(source);

    ResizeOptions options;
    options.size = 100;
    options.quality = 60;
    const ResizeResult result = ResizeImageFile(JobFor(source, options));

    // The suffix goes before the extension, and the extension itself is normalised: beach.jpeg
    // gives beach_small.jpg.
    EXPECT_EQ(result.written, dir.file("beach_small.jpg"));
    EXPECT_EQ(result.sourceWidth, 300);
    EXPECT_EQ(result.target.width, 150);
    EXPECT_EQ(result.target.height, 100);
    const auto written = ReadBytes(result.written);
    const testkit::JpegFacts facts = testkit::ReadJpegFacts(written);
    EXPECT_EQ(facts.width, 150);
    EXPECT_EQ(facts.height, 100);
    EXPECT_EQ(written, WholeImageResize(source, 100, 60));
    EXPECT_EQ(ReadBytes(source), before); // the source is untouched
}

// The sizes cover both directions. At 400 the 641 x 427 photo is still reduced, while the 509 x
// 337 one is enlarged because its shorter side is below 400. Size 1 forces the strongest
// reduction.
TEST(ResizeImageFile, StreamingMatchesWholeImageOnTheTestPhotographs)
{
    const char* photos[] = {"testorig.jpg",      "video-progressive.jpg", "video-grey-progressive.jpg",
                            "storm-641x427.jpg", "large-509x337.jpg",     "seeding-745x425-progressive.jpg"};
    testkit::TempDir dir;
    for (const char* photo : photos) {
        const std::string source = testkit::TestPhoto(photo);
        const std::string copy = dir.file(photo);
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        for (int size : {1, 37, 149, 400}) {
            ResizeOptions options;
            options.size = size;
            const ResizeResult result = ResizeImageFile(JobFor(copy, options));
            // No quality is set in the options, so the 80 given to the reference has to equal the
            // default of ResizeOptions; a new default must be changed here too. Each size writes
            // over the same suffixed name, so the result is compared before the next round
            // replaces it.
            EXPECT_EQ(ReadBytes(result.written), WholeImageResize(copy, size, 80)) << photo << " @" << size;
        }
    }
}

// The mode 0640 differs from the 0644 a new file gets under the usual umask and from the 0600 of
// mkstemp, so a replacement that kept its own fresh permissions would show. At size 24 the 64 x 48
// source becomes 32 x 24.
TEST(ResizeImageFile, OverwriteReplacesTheSourceAndKeepsItsPermissions)
{
    testkit::TempDir dir;
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    ::chmod(source.c_str(), 0640);
    ResizeOptions options;
    options.size = 24;
    options.mode = OutputMode::Overwrite;
    ResizeImageFile(JobFor(source, options));

    const testkit::JpegFacts facts = testkit::ReadJpegFacts(ReadBytes(source));
    EXPECT_EQ(facts.width, 32);
    EXPECT_EQ(facts.height, 24);
    struct stat info {};
    ASSERT_EQ(::stat(source.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The source was replaced in place, so the folder must hold exactly one entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file may be left behind";
}

// Saving with a suffix keeps the original; a suffix that gives the source's own
// name, however the folder is spelt, fails that file and leaves it as it was.
TEST(ResizeImageFile, ASuffixThatGivesTheSourcesOwnNameLeavesItAsItWas)
{
    testkit::TempDir dir;
    // The folder has to exist, since the system resolves "sub/../photo.jpg" by walking through it.
    // It is also the second entry in the count further down.
    fs::create_directory(dir.file("sub"));
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    const auto before = ReadBytes(source);
    ResizeOptions options;
    options.suffix = "";
    for (const std::string& path : {source, dir.file("sub/../photo.jpg")}) {
        // The message quotes the path as the caller spelt it, not a resolved form, so each
        // spelling gets its own expected text.
        EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(path, options)); }),
                  "Cannot save \"" + path +
                      "\" with the suffix \"\": that is the file's own name. The file was not changed");
        EXPECT_EQ(ReadBytes(source), before);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(SuffixProblem(""), "The suffix is empty: each resized file would replace its original");
    EXPECT_EQ(SuffixProblem("/../x"),
              "The suffix \"/../x\" contains '/': the resized files would go to another folder");
    EXPECT_EQ(SuffixProblem("_small"), "");
}

// At 40 the 30 x 20 source doubles to 60 x 40. At 20 it already fits, and the output must equal a
// plain encoding of the decoded pixels, which shows that resampling at a scale of one changes no
// sample.
TEST(ResizeImageFile, EnlargesAndCopiesWhenTheSizeAlreadyFits)
{
    testkit::TempDir dir;
    const std::string source = dir.file("small.jpg");
    WriteBytes(source, EncodeFixture({30, 20}));
    ResizeOptions options;
    options.size = 40;
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(ResizeImageFile(JobFor(source, options)).written)).width, 60);

    options.size = 20; // shorter side already 20: a pixel copy, re-encoded
    options.quality = 100;
    // This run writes to the same name as the enlargement above, whose width was already read.
    const std::string written = ResizeImageFile(JobFor(source, options)).written;
    JpegImageFile original;
    original.LoadFromMemory(ReadJpegFile(source));
    // std::get throws if the variant holds another pixel type, so this relies on the default
    // fixture decoding to Image24.
    EXPECT_EQ(ReadBytes(written),
              JpegImageFile::EncodeToMemory(std::get<Image24>(testkit::DecodeWholeImage(original)), 100));
}

// With a single source row there is no second row to blend with. The shorter side is already 1, so
// the target stays 31 x 1.
TEST(ResizeImageFile, OnePixelHighSourceAndOneRowTarget)
{
    testkit::TempDir dir;
    const std::string source = dir.file("strip.jpg");
    WriteBytes(source, EncodeFixture({31, 1}));
    ResizeOptions options;
    options.size = 1;
    const ResizeResult result = ResizeImageFile(JobFor(source, options));
    EXPECT_EQ(result.target.width, 31);
    EXPECT_EQ(result.target.height, 1);
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(result.written)).height, 1);
}

TEST(ResizeImageFile, PreviewGoesToTheTemporaryFolderWhateverTheMode)
{
    testkit::TempDir dir;
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    const auto before = ReadBytes(source);
    // The preview's name is joined directly to this string, so the trailing slash is needed.
    const std::string tmp = dir.file("tmp/"); // made on demand
    ResizeOptions options;
    // Overwrite is the mode that would harm the source if a preview obeyed it; the checks after
    // the loop show that neither the source nor a suffixed file was written.
    options.mode = OutputMode::Overwrite;
    options.size = 10;
    for (const int size : {10, 12}) { // the second over the first: no overwrite of an unrelated file
        options.size = size;
        const ResizeResult result = ResizeImageFile(PreviewJobFor(source, options, tmp));
        EXPECT_EQ(result.written, tmp + "tmpImage.jpg");
        EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(result.written)).height, size);
    }
    EXPECT_EQ(ReadBytes(source), before);
    EXPECT_FALSE(fs::exists(dir.file("photo_small.jpg")));
}

// A link at the destination stays a link: the file it leads to takes the result.
TEST(ResizeImageFile, FollowsALinkAtTheDestinationAndKeepsIt)
{
    testkit::TempDir dir;
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    const std::string linked = dir.file("linked.txt");
    WriteBytes(linked, {'o', 'l', 'd'});
    fs::create_symlink(linked, dir.file("photo_small.jpg"));

    // The default size of 400 applies here and enlarges the 48-pixel side. A height of 400 in the
    // linked file therefore proves that the new picture went through the link and replaced the old
    // text.
    ResizeImageFile(JobFor(source, ResizeOptions{}));
    EXPECT_TRUE(fs::is_symlink(dir.file("photo_small.jpg")));
    EXPECT_EQ(fs::read_symlink(dir.file("photo_small.jpg")).string(), linked);
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(linked)).height, 400);
}

// Holds the process's file size limit low, so that writes fail as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ by default ends the process when a write passes the limit. It is ignored before the
    // limit is lowered, so such a write fails with EFBIG instead and the engine can report it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // The handler comes back after the limit, so there is no moment at which the low limit is
        // in force with the default, fatal action.
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // Both members hold what the process had before the constructor ran, for the destructor to
    // restore.
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Covers two ways for the final file to fail: the bytes cannot all be written, or the destination
// is a folder. In both the earlier content must survive whole.
TEST(ResizeImageFile, FailuresLeaveTheDestinationAsItWas)
{
    testkit::TempDir dir;
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    const std::vector<std::uint8_t> old(4000, 'o');
    const std::string destination = dir.file("photo_small.jpg");
    WriteBytes(destination, old);

    std::string message;
    {
        // The limit binds every file the process writes, so the old destination of 4000 bytes is
        // written before it and the block ends right after the resize.
        const FileSizeLimit limit(100); // the encoded file is larger than this
        message = MessageOf([&] { ResizeImageFile(JobFor(source, ResizeOptions{})); });
    }
    EXPECT_EQ(message, "Cannot write file \"" + destination + "\". File too large");
    EXPECT_EQ(ReadBytes(destination), old);
    // The two entries are photo.jpg and the old photo_small.jpg.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "the temporary file must be removed";

    // A folder in the way cannot be replaced by a file.
    const std::string folder = dir.file("folder_small.jpg");
    fs::create_directory(folder);
    // A file inside lets the check at the end show that the folder was not emptied or replaced.
    WriteBytes(folder + "/inside", old);
    WriteBytes(dir.file("folder.jpg"), EncodeFixture({64, 48}));
    EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(dir.file("folder.jpg"), ResizeOptions{})); }),
              "Cannot write file \"" + folder + "\". Is a directory");
    EXPECT_EQ(ReadBytes(folder + "/inside"), old);
}

// Mode 0555 still lets the source be read but allows no new entry in the folder, so the failure
// comes on creating a file and the message says "create" rather than "write".
TEST(ResizeImageFile, UnwritableFolderIsReported)
{
    testkit::TempDir dir;
    const std::string source = dir.file("photo.jpg");
    WriteBytes(source, EncodeFixture({64, 48}));
    ::chmod(dir.path().c_str(), 0555);
    // The resize is wrapped so that the same call can run directly or under another user, giving
    // back its error text either way.
    const auto resize = [&] { return MessageOf([&] { ResizeImageFile(JobFor(source, ResizeOptions{})); }); };
    // Folder permissions do not bind root, so root tries as an ordinary user.
    const std::string message = testkit::RunningAsRoot() ? testkit::AsUnprivilegedUser(resize) : resize();
    ::chmod(dir.path().c_str(), 0755);
    // Write permission is returned to the folder before this check, so the files in it can be
    // deleted again whatever the outcome.
    EXPECT_EQ(message, "Cannot create file \"" + dir.file("photo_small.jpg") + "\". Permission denied");
}

TEST(ResizeImageFile, ReportsErrorsAndWritesNothing)
{
    testkit::TempDir dir;
    const std::string wide = dir.file("wide.jpg"); // 10000 x 10 at 400 would be 400000 wide
    WriteBytes(wide, EncodeFixture({10000, 10, JpegFixture::Kind::Colour, false, 20}));
    // A plain file stands where a parent folder is asked for, so creating "sub" under it fails
    // with "Not a directory".
    const std::string blocker = dir.file("blocker");
    WriteBytes(blocker, {'x'});

    ResizeOptions zero;
    zero.size = 0;
    struct Case {
        // The calls are stored, not made, while the table is built; each runs inside MessageOf,
        // which turns its exception into text for an exact comparison.
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { ResizeImageFile(JobFor(wide, ResizeOptions{})); }, "JPEG error #41"},
        {[&] { ResizeImageFile(JobFor(wide, zero)); }, "Invalid image size 0: the size must be at least 1 pixel"},
        {[&] { WriteJpegFile(testkit::PatternImage(2, 2), "", "x.jpg", 80); }, "Unable to create directory"},
        {[&] { WriteJpegFile(testkit::PatternImage(2, 2), blocker + "/sub/", "x.jpg", 80); },
         "Unable to create directory " + blocker + ". Not a directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(c.call), c.message);
    EXPECT_FALSE(fs::exists(dir.file("wide_small.jpg")));
    // The two entries are wide.jpg and blocker, so no failed call left a temporary file or a new
    // folder behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// A source that is to be replaced is only decoded until it shows itself
// damaged: here a file with a restart marker after every MCU row and two runs
// of garbage, one near the top and one near the bottom, each warned of.
TEST(DecodeResized, CanStopAtTheFirstWarning)
{
    JpegFixture fixture{64, 512};
    fixture.restartRows = 1;
    auto jpeg = EncodeFixture(fixture);
    // 0xDA is the start-of-scan marker. Its segment takes at most 16 bytes with the marker for up
    // to four components, so 20 bytes on lies within the compressed data.
    const std::size_t start = testkit::MarkerOffset(jpeg, 0xDA) + 20;
    // With 1000 bytes of scan data the runs start 100 and 900 bytes in. Bytes equal to 0xFF and
    // those right after one are left alone, so the restart markers and stuffed zeros survive and
    // the decoder can pick up again after each run.
    for (const std::size_t at : {start + (jpeg.size() - start) / 10, start + (jpeg.size() - start) * 9 / 10})
        for (std::size_t i = at; i < at + 16; ++i)
            if (jpeg[i] != 0xFF && jpeg[i - 1] != 0xFF)
                jpeg[i] = std::uint8_t(0x5A + i);
    JpegImageFile file;
    file.LoadFromMemory(jpeg);
    DecodeWarnings whole;
    DecodeResized(file, 40, false, ResampleFilter::Bilinear, &whole);
    DecodeWarnings stopped;
    DecodeResized(file, 40, false, ResampleFilter::Bilinear, &stopped, true);
    EXPECT_GE(stopped.count, 1);
    // The full decode counts warnings from both runs of garbage. Stopping early must count fewer
    // yet report the same first warning, which shows it stopped at the first damage and not at
    // some other point.
    EXPECT_LT(stopped.count, whole.count);
    EXPECT_EQ(stopped.first, whole.first);
}

// Three levels are missing at once, so creating only the last folder would not be enough.
TEST(WriteJpegFile, CreatesMissingFolders)
{
    testkit::TempDir dir;
    const std::string folder = dir.file("a/b/c/");
    WriteJpegFile(testkit::PatternImage(8, 8), folder, "out.jpg", 80);
    EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(folder + "out.jpg")).width, 8);
}

} // namespace
} // namespace kestrova
