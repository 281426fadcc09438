/*
 * Checks how a file name pattern turns into a name, first on the text functions alone and then
 * through a whole resize. Facts supplies one complete set of values, which the cases expand as it
 * is or with some values blanked. The last test follows the two steps of a real job: JobFor fills
 * in what is known beforehand and leaves the late tokens standing, then ResizeImageFile completes
 * them and refuses a name that is taken or is the source's own.
 */
#include "engine/resize.h"
#include "engine/rules/namepattern.h"
#include "engine/rules/photoinfo.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kestrova {
namespace {

// The name itself holds "{n}": an expansion that read its own output again would turn it into 007
// and fail the cases.
NameFacts Facts()
{
    NameFacts facts;
    facts.name = "IMG_{n}1";
    facts.size = 800;
    // The place is padded to the digits of the count, so 7 of 120 gives 007, while 1 of 9 gives a
    // bare 1.
    facts.place = 7;
    facts.places = 120;
    facts.width = 1067;
    facts.height = 800;
    facts.quality = 62;
    facts.date = "2024-05-17";
    return facts;
}

TEST(NamePattern, FillsEachTokenAndKeepsTheRest)
{
    struct Case {
        const char* pattern;
        NameFacts facts;
        const char* expected;
    };
    // The facts as they stand before a resize. A token whose value is empty must come out
    // unchanged, so that a second expansion can still fill it in.
    NameFacts early = Facts();
    early.width = early.height = early.quality = std::nullopt;
    early.date = std::nullopt;
    NameFacts first = Facts();
    first.place = 1;
    first.places = 9;
    const Case cases[] = {
        {"{name}", Facts(), "IMG_{n}1"}, // a value is never read as a token
        {"{name}_{width}x{height}", Facts(), "IMG_{n}1_1067x800"},
        {"{size}-q{quality}", Facts(), "800-q62"},
        {"{date} {n}", Facts(), "2024-05-17 007"},
        {"{n}", first, "1"},
        {"{name}_{colour}", Facts(), "IMG_{n}1_{colour}"}, // an unknown token names itself
        {"{{name}}", Facts(), "{IMG_{n}1}"},
        {"{name", Facts(), "{name"},
        {"}{size}{", Facts(), "}800{"},
        {"{name}_{width}_{date}", early, "IMG_{n}1_{width}_{date}"}, // known only after the resize
        {"plain", Facts(), "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandNamePattern(c.pattern, c.facts), c.expected) << c.pattern;
}

TEST(NamePattern, TellsTheTokensKnownOnlyAfterTheResize)
{
    for (const char* pattern : {"{width}", "a{height}", "{quality}b", "{name}_{date}"})
        EXPECT_TRUE(NamedLate(pattern)) << pattern;
    for (const char* pattern : {"{name}_{size}_{n}", "width", "{widths}", "{name"})
        EXPECT_FALSE(NamedLate(pattern)) << pattern;
}

TEST(NamePattern, ASlashIsRefused)
{
    EXPECT_EQ(NamePatternProblem("{name}_small"), "");
    EXPECT_EQ(NamePatternProblem("web/{name}"),
              "The file name pattern \"web/{name}\" contains '/': the resized files would go to another folder");
}

TEST(NamePattern, TheDateIsTheFilesWhenThePhotoSaysNone)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // These seconds are 04:05:06 UTC on that day. In a zone five hours behind, the local date
    // would be the day before, so the zone is fixed first.
    EXPECT_EQ(DateOfPhoto(PhotoInfo{}, 981173106), "2001-02-03");
    ::unsetenv("TZ");
    ::tzset();
}

// Through the resize: the tokens known only then are filled in, the date from
// the EXIF date taken, and the name is given only where no file is.
TEST(NamePattern, TheResizeCompletesTheNameAndReplacesNoFile)
{
    testkit::TempDir dir;
    const std::string photo = dir.file("a.jpg");
    testkit::WriteBytes(
        photo, testkit::WithSegments(testkit::EncodeFixture({40, 30}), {{0xE1, testkit::CameraExif(1, 40, 30)}}));
    ResizeOptions options;
    // The shorter side, 30, becomes 15, so 40 x 30 becomes 20 x 15.
    options.size = 15;
    options.quality = 70;
    options.namePattern = "{date}_{name}_{width}x{height}_q{quality}_{n}";
    const ResizeJob job = JobFor(photo, options, false, 3, 12);
    EXPECT_EQ(job.destination.name, "{date}_a_{width}x{height}_q{quality}_03.jpg");
    const ResizeResult result = ResizeImageFile(job);
    const std::string expected = dir.file("2024-05-17_a_20x15_q70_03.jpg");
    EXPECT_EQ(result.written, expected);
    const std::vector<std::uint8_t> written = testkit::ReadBytes(expected);
    EXPECT_EQ(testkit::ReadJpegFacts(written).width, 20);

    options.filter = ResampleFilter::Lanczos; // other bytes, the same name
    EXPECT_EQ(testkit::MessageOf([&] { ResizeImageFile(JobFor(photo, options, false, 3, 12)); }),
              "Cannot write file \"" + expected + "\". A file of that name exists already, and it was not replaced");
    // The other filter would have changed the bytes, so equality shows that the first file was
    // left alone.
    EXPECT_EQ(testkit::ReadBytes(expected), written);

    // A name that comes out as the source's own is refused as a suffix's is.
    options.namePattern = "{name}";
    EXPECT_EQ(testkit::MessageOf([&] { ResizeImageFile(JobFor(photo, options)); }),
              "Cannot save \"" + photo +
                  "\" by the file name pattern \"{name}\": that is the file's own name. The file was not changed");
}

} // namespace
} // namespace kestrova
