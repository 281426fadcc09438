/*
 * Runs ResizeImageFile on damaged, odd and falsely huge JPEG files and checks what the caller
 * sees: the error message or the written picture with its warnings, the files left in the folder,
 * and the growth in peak memory. The first two tests walk the shared list from
 * testkit::BadInputs(), where a non-empty message marks an input that must fail and a description
 * without a message marks one that decodes with damage. The last test builds its own inputs by
 * declaring a huge frame size in small fixtures. Each test works in its own temporary folder, so
 * the contents can be compared exactly.
 */
#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/formats/jpegfile.h"
#include "engine/resize.h"
#include "support/bad_inputs.h"
#include "support/fixtures.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::BadInput;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::MessageOf;
using testkit::PeakResidentBytes;
using testkit::ReadBytes;
using testkit::WithFrameSize;
using testkit::WriteBytes;

// Far below the gigabytes a whole 65500 x 65500 image would take, far above
// what streaming a few rows of it does.
constexpr std::int64_t kBoundedMemory = std::int64_t(512) << 20;

Image24 DecodedPicture(const std::vector<std::uint8_t>& jpeg)
{
    JpegImageFile file;
    file.LoadFromMemory(jpeg);
    return std::get<Image24>(testkit::DecodeWholeImage(file));
}

// The width check comes first and stops the comparison, so std::equal cannot run past the end of a
// narrower row in b. A pixel takes three bytes, and y must be a valid row in both images.
bool SameRow(const Image24& a, const Image24& b, int y)
{
    return a.width() == b.width() && std::equal(a.row(y), a.row(y) + a.width() * 3, b.row(y));
}

// The match is exact: one byte other than 128 in any channel fails it, so the row must lie wholly
// inside the grey area.
bool RowIsMidGrey(const Image24& image, int y)
{
    return std::all_of(image.row(y), image.row(y) + image.width() * 3, [](std::uint8_t v) { return v == 128; });
}

TEST(BadInput, ResizeImageFileAnswersWithItsMessageOrItsPicture)
{
    ResizeOptions options;
    options.size = 40;
    // A peak does not fall again, so only its growth from here on can be charged to this test.
    const std::int64_t peakBefore = PeakResidentBytes();

    testkit::TempDir dir;
    // Intact copies and their results go into a folder of their own, because every name in dir is
    // checked against expectedFiles at the end.
    testkit::TempDir reference;
    std::set<std::string> expectedFiles;
    for (const BadInput& input : testkit::BadInputs()) {
        SCOPED_TRACE(input.what);
        const std::string path = dir.file(input.name);
        WriteBytes(path, input.bytes);
        expectedFiles.insert(input.name);
        const std::string resized = removeext(input.name) + "_small.jpg";
        if (!input.message.empty()) {
            // The resize runs twice for a failing input: here for its message, and again below for
            // the description that only JpegError carries. An exception of another type would
            // escape the second run and fail the test.
            EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(path, options)); }), input.message);
            try {
                ResizeImageFile(JobFor(path, options));
            } catch (const JpegError& error) {
                EXPECT_EQ(error.description(), input.description);
            }
            EXPECT_FALSE(fs::exists(dir.file(resized)));
            continue;
        }
        // Loaded separately to learn the source's dimensions, from which the expected target size
        // is worked out below.
        JpegImageFile source;
        source.LoadFromMemory(input.bytes);
        const ResizeResult result = ResizeImageFile(JobFor(path, options));
        expectedFiles.insert(resized);
        EXPECT_EQ(result.written, dir.file(resized));
        // The vectors are compared in order, so the damage warning has to come before the input's
        // own warning, and an input with neither must give none.
        std::vector<std::string> warnings;
        if (!input.description.empty())
            warnings.push_back("the file is damaged (" + input.description +
                               "): the result may show a grey or smeared area");
        if (!input.warning.empty())
            warnings.push_back(input.warning);
        EXPECT_EQ(result.warnings, warnings);
        const auto bytes = ReadBytes(dir.file(resized));
        const Image24 picture = DecodedPicture(bytes);
        const TargetSize target = TargetSizeFor(source.Width(), source.Height(), options.size);
        EXPECT_EQ(picture.width(), target.width);
        EXPECT_EQ(picture.height(), target.height);
        // Two strengths of the same check: sameAsIntact demands an identical output file, while
        // topAsIntact only demands that the first row matches, for pictures that go wrong further
        // down.
        if (input.sameAsIntact || input.topAsIntact) {
            WriteBytes(reference.file("intact.jpg"), input.intact);
            ResizeImageFile(JobFor(reference.file("intact.jpg"), options));
            const auto intactBytes = ReadBytes(reference.file("intact_small.jpg"));
            if (input.sameAsIntact) {
                EXPECT_EQ(bytes, intactBytes);
            }
            EXPECT_TRUE(SameRow(picture, DecodedPicture(intactBytes), 0));
        }
        // The last row is where a picture that lost the end of its data shows the filler.
        if (input.bottomGrey) {
            EXPECT_TRUE(RowIsMidGrey(picture, picture.height() - 1));
        }
    }

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files.insert(entry.path().filename().string());
    // Comparing whole sets catches both a missing result and a stray temporary or partial file.
    EXPECT_EQ(files, expectedFiles) << "a failed file left something behind";
    EXPECT_LT(PeakResidentBytes() - peakBefore, kBoundedMemory);
}

// A file that decodes with the codec's warnings has lost part of its picture:
// written with a suffix it gives a new file as before, but it never replaces
// the original, which keeps what is left of its data.
TEST(BadInput, OverwriteLeavesADamagedOriginalAsItIs)
{
    ResizeOptions overwrite;
    overwrite.size = 40;
    overwrite.mode = OutputMode::Overwrite;
    testkit::TempDir dir;
    int damaged = 0;
    int written = 0;
    for (const BadInput& input : testkit::BadInputs()) {
        // Inputs that cannot be resized at all are covered by the test above; nothing is written
        // for them here, which keeps the file count at the end right.
        if (!input.message.empty())
            continue;
        SCOPED_TRACE(input.what);
        const std::string path = dir.file(input.name);
        WriteBytes(path, input.bytes);
        ++written;
        if (input.description.empty()) {
            EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(path, overwrite)); }), "(no error)");
            // Different bytes show that the undamaged input really was replaced, not just passed
            // over without an error.
            EXPECT_NE(ReadBytes(path), input.bytes);
            continue;
        }
        ++damaged;
        EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(path, overwrite)); }),
                  "The file \"" + path + "\" is damaged (" + input.description + "); it was not overwritten");
        EXPECT_EQ(ReadBytes(path), input.bytes);
        // Only the mode changes, so the same damaged file that was refused a moment ago now gives
        // a new file beside it.
        ResizeOptions withSuffix = overwrite;
        withSuffix.mode = OutputMode::WithSuffix;
        EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(path, withSuffix)); }), "(no error)");
    }
    // Guards against the list losing its damaged inputs, which would let the loop pass without
    // testing any refusal.
    EXPECT_GE(damaged, 2);
    // Each input written is one file, and each damaged one adds its suffixed result. With 5 inputs
    // written, 2 of them damaged, the folder must hold 7 entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), written + damaged)
        << "no temporary file may be left behind";
}

// The codec would hold a whole 65500 x 65500 image for a progressive file (its
// coefficients) and for two-pass colour quantisation (the decoded frame). Each
// stops at the codec's memory limit before anything of that size is taken.
TEST(BadInput, DeclaredHugeImagesNeverTakeTheirWholeSize)
{
    JpegFixture progressiveColour{64, 48};
    progressiveColour.progressive = true;
    JpegFixture progressiveGrey{64, 48, JpegFixture::Kind::Greyscale};
    progressiveGrey.progressive = true;
    struct Case {
        const char* what;
        JpegFixture fixture;
        // Handed to JobFor as its third argument; the baseline fixture needs it to reach the
        // quantisation path, while the progressive ones fail without it.
        bool lowColourScreen;
    };
    const Case cases[] = {
        {"progressive colour", progressiveColour, false},
        {"progressive greyscale", progressiveGrey, false},
        {"baseline colour, quantised for a low-colour screen", {64, 48}, true},
    };
    const std::int64_t peakBefore = PeakResidentBytes();
    testkit::TempDir dir;
    for (const auto& c : cases) {
        // The file stays as small as its 64 x 48 fixture and only its declared size grows. Three
        // bytes for each of 65500 x 65500 pixels would come to 12,870,750,000 bytes.
        WriteBytes(dir.file("huge.jpg"), WithFrameSize(EncodeFixture(c.fixture), 65500, 65500));
        EXPECT_EQ(MessageOf([&] { ResizeImageFile(JobFor(dir.file("huge.jpg"), ResizeOptions{}, c.lowColourScreen)); }),
                  "JPEG error #49")
            << c.what;
        EXPECT_FALSE(fs::exists(dir.file("huge_small.jpg"))) << c.what;
    }
    // The error alone would not show when the codec stopped; growth below 512 MiB shows that it
    // did so before taking the memory.
    EXPECT_LT(PeakResidentBytes() - peakBefore, kBoundedMemory);
}

} // namespace
} // namespace kestrova
