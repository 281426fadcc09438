// The size rules: what each rule makes of a photo's size, the size target
// ("at most N KB"), and the two ways a photo keeps what it has (never enlarge,
// never bigger).
#include "engine/base/errors.h"
#include "engine/formats/jpegreader.h"
#include "engine/resize.h"
#include "support/fixtures.h"
#include "support/photo_fixtures.h"
#include "support/wholeimage.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testkit::ReadBytes;
using testkit::WriteBytes;

// Starts from a default request, so the fields a rule does not use keep their defaults. The
// helpers below build on this and fill in the numbers of their own rule.
SizeRequest Rule(SizeRule rule)
{
    SizeRequest request;
    request.rule = rule;
    return request;
}

SizeRequest Box(int width, int height)
{
    SizeRequest request = Rule(SizeRule::Box);
    request.boxWidth = width;
    request.boxHeight = height;
    return request;
}

SizeRequest Percent(double percent)
{
    SizeRequest request = Rule(SizeRule::Percent);
    request.percent = percent;
    return request;
}

SizeRequest Megapixels(double megapixels)
{
    SizeRequest request = Rule(SizeRule::Megapixels);
    request.megapixels = megapixels;
    return request;
}

// Takes the request by value and returns the changed copy, so it can wrap the result of any helper
// above, as in NoEnlarge(Percent(200)).
SizeRequest NoEnlarge(SizeRequest request)
{
    request.noEnlarge = true;
    return request;
}

// One row of the table below: the source dimensions, the request, and last the dimensions
// expected. The rows are filled by position, so a new field or a new order means changing them
// all.
struct RuleCase {
    const char* name;
    int sourceWidth;
    int sourceHeight;
    // The number for the rules that set one side. Rows for a box, a percentage or megapixels pass
    // 0, which also shows that those rules do not look at it.
    int size;
    SizeRequest request;
    int width;
    int height;
};

// Worked by hand: the side set, the other by proportion rounded to nearest
// (never below 1).
TEST(SizeRules, GiveTheDimensionsEachRuleSays)
{
    // Some rows traced: a height of 100 for 997 x 13 gives 997 * 100 / 13 = 7669.2, so 7669. A 200
    // x 100 box around the same strip is limited by width, and 13 * 200 / 997 = 2.6 rounds to 3.
    // Half of 751 x 997 is 375.5 x 498.5, rounded up to 376 x 499. For 0.01 megapixels that photo
    // would be 87 x 115, but that is 10005 pixels, over the 10000 allowed, so it steps back to 86
    // x 114.
    const RuleCase cases[] = {
        {"shorter side, landscape", 1000, 750, 100, Rule(SizeRule::ShorterSide), 133, 100},
        {"shorter side, portrait", 751, 997, 100, Rule(SizeRule::ShorterSide), 100, 133},
        {"longer side, landscape", 1000, 750, 100, Rule(SizeRule::LongerSide), 100, 75},
        {"longer side, portrait", 751, 997, 100, Rule(SizeRule::LongerSide), 75, 100},
        {"longer side, square", 64, 64, 17, Rule(SizeRule::LongerSide), 17, 17},
        {"longer side, a strip keeps 1 pixel", 997, 13, 100, Rule(SizeRule::LongerSide), 100, 1},
        {"width, portrait", 751, 997, 100, Rule(SizeRule::Width), 100, 133},
        {"width, strip", 997, 13, 100, Rule(SizeRule::Width), 100, 1},
        {"height, landscape", 1000, 750, 100, Rule(SizeRule::Height), 133, 100},
        {"height, strip", 997, 13, 100, Rule(SizeRule::Height), 7669, 100},
        {"box, height limits", 1000, 750, 0, Box(200, 100), 133, 100},
        {"box, height limits a portrait", 751, 997, 0, Box(200, 100), 75, 100},
        {"box, width limits", 997, 13, 0, Box(200, 100), 200, 3},
        {"box, exact fit", 1000, 750, 0, Box(400, 300), 400, 300},
        {"box enlarges", 101, 53, 0, Box(1000, 1000), 1000, 525},
        {"percent", 1000, 750, 0, Percent(50), 500, 375},
        {"percent, halves round up", 751, 997, 0, Percent(50), 376, 499},
        {"percent, decimal", 1000, 750, 0, Percent(12.5), 125, 94},
        {"percent, never below 1", 997, 13, 0, Percent(0.1), 1, 1},
        {"percent enlarges", 101, 53, 0, Percent(200), 202, 106},
        {"megapixels, landscape", 1000, 750, 0, Megapixels(0.01), 115, 86},
        {"megapixels, portrait steps back to fit", 751, 997, 0, Megapixels(0.01), 86, 114},
        {"megapixels enlarges", 100, 100, 0, Megapixels(0.04), 200, 200},
        {"never enlarge, width", 1000, 750, 2000, NoEnlarge(Rule(SizeRule::Width)), 1000, 750},
        {"never enlarge, shorter side", 1000, 750, 750, NoEnlarge(Rule(SizeRule::ShorterSide)), 1000, 750},
        {"never enlarge, a reduction", 1000, 750, 100, NoEnlarge(Rule(SizeRule::LongerSide)), 100, 75},
        {"never enlarge, box", 101, 53, 0, NoEnlarge(Box(1000, 1000)), 101, 53},
        {"never enlarge, percent", 101, 53, 0, NoEnlarge(Percent(200)), 101, 53},
        {"never enlarge, megapixels", 100, 100, 0, NoEnlarge(Megapixels(0.04)), 100, 100},
        {"never enlarge, megapixels reduce", 1000, 750, 0, NoEnlarge(Megapixels(0.01)), 115, 86},
    };
    for (const RuleCase& c : cases) {
        const TargetSize target = TargetSizeFor(c.sourceWidth, c.sourceHeight, c.size, c.request);
        EXPECT_EQ(target.width, c.width) << c.name;
        EXPECT_EQ(target.height, c.height) << c.name;
        if (c.request.rule == SizeRule::Megapixels) {
            // Rounding a side up could push the product over the limit, so the bound is checked
            // apart from the expected sides. The product is taken in double, which keeps it clear
            // of integer overflow.
            EXPECT_LE(double(target.width) * target.height, c.request.megapixels * 1e6) << c.name;
        }
    }
}

// Compares the call without a request to the one with a default request, so a default SizeRequest
// has to mean the shorter side with enlarging allowed. The pairs include reductions and
// enlargements: a 13-pixel side is reduced to 1 but enlarged to 17 and 100.
TEST(SizeRules, TheDefaultRuleIsTheShorterSideAsBefore)
{
    for (const auto& [width, height] : {std::pair{1000, 750}, {751, 997}, {64, 64}, {997, 13}, {13, 997}})
        for (const int size : {1, 17, 100}) {
            const TargetSize before = TargetSizeFor(width, height, size);
            EXPECT_EQ(TargetSizeFor(width, height, size, SizeRequest{}), before)
                << width << "x" << height << " " << size;
        }
}

// Each bad value has to be refused in two places with the same words: SizeRequestProblem returns
// the text, and TargetSizeFor throws it. Only the start of the message is matched, so the rest may
// be reworded.
TEST(SizeRules, RefuseValuesThatSizeNothingAndNameThem)
{
    const struct {
        SizeRequest request;
        const char* named;
    } cases[] = {
        {Box(0, 100), "Invalid box 0 x 100"},       {Box(100, -1), "Invalid box 100 x -1"},
        {Percent(0), "Invalid percentage 0"},       {Percent(1000.5), "Invalid percentage 1000.5"},
        {Megapixels(0), "Invalid megapixel count"}, {Megapixels(1e-7), "Invalid megapixel count 1e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(SizeRequestProblem(c.request).find(c.named), std::string::npos) << SizeRequestProblem(c.request);
        EXPECT_NE(testkit::MessageOf([&] { TargetSizeFor(100, 100, 100, c.request); }).find(c.named), std::string::npos)
            << c.named;
    }
    // These are the ends of the accepted ranges. 1000 percent passes where 1000.5 is refused, and
    // 1e-6 megapixels is exactly one pixel where 1e-7 would be a tenth of one.
    EXPECT_EQ(SizeRequestProblem(Percent(1000)), "");
    EXPECT_EQ(SizeRequestProblem(Megapixels(1e-6)), "");
    // The side rules' number is checked as the shorter side's always was.
    EXPECT_THROW(TargetSizeFor(100, 100, 0, Rule(SizeRule::LongerSide)), Error);
    // A valid request can still give a picture too large for JPEG, whose sides are held in 16
    // bits. That is reported as a JpegError.
    EXPECT_THROW(TargetSizeFor(10000, 10, 400, Rule(SizeRule::Height)), JpegError); // 400000 x 400
}

TEST(SizeRules, MeasureThePhotoAsTheViewerSeesItWhenTurnedUpright)
{
    ResizeOptions options;
    options.size = 100;
    options.sizing = Rule(SizeRule::Width);
    // Stored 1000 x 750, shown 750 x 1000 under orientations 5 to 8.
    EXPECT_EQ(PlannedTarget(1000, 750, options, 6), (TargetSize{100, 75})); // as stored
    // From here the sides are swapped before the rule is applied and swapped back afterwards,
    // because the target describes the picture as stored. Without the swap the width rule would
    // set the side that the viewer sees as the height.
    options.upright = true;
    EXPECT_EQ(PlannedTarget(1000, 750, options, 6), (TargetSize{133, 100})); // seen 100 x 133, stored turned
    EXPECT_EQ(PlannedTarget(1000, 750, options, 3), (TargetSize{100, 75}));  // upside down: same sides
    // The box tells the two readings apart: the stored 1000 x 750 would fit it as 133 x 100, while
    // the shown 750 x 1000 fits as 75 x 100 and is turned back to 100 x 75.
    options.sizing = Box(200, 100);
    EXPECT_EQ(PlannedTarget(1000, 750, options, 8), (TargetSize{100, 75})); // seen 75 x 100
}

// The second argument is the photo's own size, from which the proportions are taken, so that
// rounding errors do not build up from step to step. A side never falls below 1: {5, 1} goes to
// {4, 1}. Once both sides are 1 nothing smaller exists, and 0 x 0 says so.
TEST(SizeRules, SmallerStepsShrinkByAboutATenthUntilOnePixel)
{
    EXPECT_EQ(SmallerStep({1000, 750}, {1000, 750}), (TargetSize{900, 675}));
    EXPECT_EQ(SmallerStep({750, 1000}, {750, 1000}), (TargetSize{675, 900}));
    EXPECT_EQ(SmallerStep({5, 1}, {997, 13}), (TargetSize{4, 1}));
    EXPECT_EQ(SmallerStep({1, 1}, {997, 13}), (TargetSize{0, 0}));
    TargetSize size{997, 13};
    int steps = 0;
    // Walks from full size down to the 0 x 0 that ends the search, as a caller looking for a size
    // that fits would.
    while (size.width > 0) {
        const TargetSize next = SmallerStep(size, {997, 13});
        if (next.width > 0) {
            EXPECT_LT(next.width, size.width);
        }
        size = next;
        // A tenth off each time takes 997 below 1 within 66 steps, so 100 leaves room. The
        // assertion keeps a step that fails to shrink from looping for ever.
        ASSERT_LT(++steps, 100);
    }
}

// A real photo copied into a fresh folder.
struct PhotoCopy {
    // Has to be declared before path, whose initialiser calls dir.file; members are initialised in
    // the order of declaration.
    testkit::TempDir dir;
    std::string path;
    explicit PhotoCopy(const std::string& name) : path(dir.file(name))
    {
        // Working on a copy keeps the shared test photograph unchanged and puts the results beside
        // the copy, in the temporary folder.
        fs::copy_file(testkit::TestPhoto(name), path);
    }
};

ResizeResult Resize(const std::string& source, const ResizeOptions& options)
{
    return ResizeImageFile(JobFor(source, options));
}

const char* const kPhotos[] = {"storm-641x427.jpg", "large-509x337.jpg", "seeding-745x425-progressive.jpg",
                               "video-cmyk.jpg"};

// Checks the choice of quality from both sides: the result fits the limit, and one step higher
// does not. Trying only the next quality is enough as long as the file grows with quality.
TEST(SizeTarget, EveryOutputFitsAtTheHighestQualityThatFits)
{
    for (const char* photo : kPhotos)
        for (const int kilobytes : {4, 9, 20, 60}) {
            const std::string name = std::string(photo) + " at " + std::to_string(kilobytes) + " KB";
            PhotoCopy copy(photo);
            ResizeOptions options;
            options.size = 300;
            options.quality = 90; // the ceiling asked
            options.qualityAsked = true;
            // A floor this low leaves the search room to meet even 4 KB by quality alone, without
            // touching the dimensions.
            options.minQuality = 5;
            options.maxKilobytes = kilobytes;
            const ResizeResult result = Resize(copy.path, options);
            // A kilobyte is 1024 bytes here, so 4 KB allows 4096 bytes.
            const std::uint64_t limit = std::uint64_t(kilobytes) * 1024;
            const std::vector<std::uint8_t> written = ReadBytes(result.written);
            EXPECT_LE(written.size(), limit) << name;
            EXPECT_EQ(result.bytes, written.size()) << name;
            EXPECT_TRUE(result.qualityChosen) << name;
            EXPECT_LE(result.quality, options.quality) << name;
            EXPECT_EQ(testkit::ReadJpegFacts(written).width, result.target.width) << name;

            // The same dimensions at a fixed quality: the one chosen gives the
            // same bytes, and the next one up does not fit.
            ResizeOptions fixed = options;
            // Zero switches the size target off, so the quality is used as given.
            fixed.maxKilobytes = 0;
            fixed.quality = result.quality;
            // This run has no size target and so uses the dimensions asked. Equal bytes therefore
            // also prove that the search did not shrink the picture. The new file takes the name
            // of the earlier one, which is why that one's bytes were kept in memory.
            EXPECT_EQ(ReadBytes(Resize(copy.path, fixed).written), written) << name;
            // At the ceiling there is no higher quality that the options would allow, so there is
            // nothing to compare.
            if (result.quality < options.quality) {
                fixed.quality = result.quality + 1;
                EXPECT_GT(Resize(copy.path, fixed).bytes, limit) << name;
            }
        }
}

TEST(SizeTarget, ShrinksTheDimensionsWhenTheLowestQualityDoesNotFit)
{
    PhotoCopy copy("storm-641x427.jpg");
    ResizeOptions options;
    options.size = 400;
    options.maxKilobytes = 3;
    // With a floor of 60 the quality cannot drop far enough for 3 KB, which leaves smaller
    // dimensions as the only way to fit.
    options.minQuality = 60;
    const ResizeResult result = Resize(copy.path, options);
    const std::vector<std::uint8_t> first = ReadBytes(result.written);
    EXPECT_LE(first.size(), 3u * 1024);
    EXPECT_LT(result.target.height, 400);
    EXPECT_GE(result.quality, options.minQuality);
    // The proportions stay those of the photo.
    EXPECT_EQ(result.target.height, (result.target.width * 427 + 320) / 641);

    // At the size asked, even the lowest quality allowed is too large.
    ResizeOptions floor = options;
    floor.maxKilobytes = 0;
    floor.quality = options.minQuality;
    // Shows that the shrinking was needed: at the size asked, the lowest quality allowed is still
    // over the limit.
    EXPECT_GT(Resize(copy.path, floor).bytes, 3u * 1024);

    // Deterministic: the same file again gives the same bytes.
    EXPECT_EQ(ReadBytes(Resize(copy.path, options).written), first);
}

// Neither quality nor dimensions reduce the embedded colour profile, so when it alone exceeds the
// limit the search cannot succeed and must say why instead of trying ever smaller pictures.
TEST(SizeTarget, FailsWhenThePhotoInformationKeptIsLargerThanTheLimit)
{
    testkit::TempDir dir;
    const std::string source = dir.file("profiled.jpg");
    const auto profile = testkit::WideRgbProfile(20000);
    // 65519 is the most profile data one APP2 segment can carry: 65535 less 2 bytes of length, 12
    // of identifier and 2 of sequence numbers.
    WriteBytes(source, testkit::WithSegments(testkit::EncodeFixture({64, 48}), testkit::IccSegments(profile, 65519)));
    ResizeOptions options;
    options.size = 20;
    options.maxKilobytes = 10;
    const std::string message = testkit::MessageOf([&] { Resize(source, options); });
    const std::string said = "cannot be made to fit in 10 KB: the photo information kept takes ";
    const std::size_t at = message.find(said);
    // Has to stop the test here, because the position is used next to cut out the number.
    ASSERT_NE(at, std::string::npos) << message;
    // std::stoul reads the digits after the phrase and stops at the unit. The information kept
    // includes at least the profile, so the number may be larger than the profile's size but not
    // smaller.
    EXPECT_GE(std::stoul(message.substr(at + said.size())), profile.size() / 1024) << message;
    EXPECT_NE(message.find(source), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir.file("profiled_small.jpg")));
    // With room for the profile, the file is written with it.
    options.maxKilobytes = int(profile.size() / 1024) + 10;
    // The profile's size is rounded down to whole kilobytes before 10 are added, so between 9 and
    // 10 KB remain for everything else in the file.
    EXPECT_LE(Resize(source, options).bytes, std::uint64_t(options.maxKilobytes) * 1024);
}

// The three ways to save, each from a fresh folder.
enum class Saving { Overwrite, WithSuffix, IntoFolder };
const Saving kSavings[] = {Saving::Overwrite, Saving::WithSuffix, Saving::IntoFolder};

// Labels the failure messages of the loops over kSavings. A new way to save needs a case here, a
// branch in SavedBy and an entry in that array.
const char* NameOf(Saving saving)
{
    switch (saving) {
    case Saving::Overwrite:
        return "overwrite";
    case Saving::WithSuffix:
        return "suffix";
    case Saving::IntoFolder:
        return "folder";
    }
    return "";
}

// Saving with a suffix needs no branch, since it is what the default options do. The output folder
// is only named here, so the engine has to create it.
ResizeOptions SavedBy(Saving saving, const testkit::TempDir& dir)
{
    ResizeOptions options;
    if (saving == Saving::Overwrite)
        options.mode = OutputMode::Overwrite;
    if (saving == Saving::IntoFolder)
        options.outputFolder = dir.file("out/");
    return options;
}

// The fixture is encoded at quality 20, so encoding the same 90 x 61 pixels at 95 gives a larger
// file and the source has to win. The second half asks for a real reduction with the option still
// on and expects a normal resize.
TEST(NeverBigger, KeepsTheSourceWhenTheResultWouldBeLarger)
{
    for (const Saving saving : kSavings) {
        testkit::TempDir dir;
        const std::string source = dir.file("plain.jpg");
        testkit::JpegFixture fixture{90, 61};
        fixture.quality = 20;
        const std::vector<std::uint8_t> original = testkit::EncodeFixture(fixture);
        WriteBytes(source, original);
        // Equal bytes alone could not tell a source left alone from one written again with the
        // same content; the time of the last change can.
        const auto modified = fs::last_write_time(source);
        ResizeOptions options = SavedBy(saving, dir);
        options.size = 61; // its own size, re-encoded at a higher quality: larger
        options.quality = 95;
        options.neverBigger = true;
        const ResizeResult result = Resize(source, options);
        EXPECT_TRUE(result.kept) << NameOf(saving);
        EXPECT_EQ(result.bytes, original.size()) << NameOf(saving);
        // For a suffix or a folder, keeping the source still means that a file appears at the
        // destination, holding the original's exact bytes.
        EXPECT_EQ(ReadBytes(result.written), original) << NameOf(saving);
        EXPECT_EQ(ReadBytes(source), original) << NameOf(saving);
        if (saving == Saving::Overwrite)
            EXPECT_EQ(fs::last_write_time(source), modified) << "the original was rewritten";
        else
            EXPECT_NE(result.written, source) << NameOf(saving);

        // Smaller: resized as without the option.
        options.size = 20;
        options.quality = 80;
        const ResizeResult smaller = Resize(source, options);
        EXPECT_FALSE(smaller.kept) << NameOf(saving);
        EXPECT_EQ(testkit::ReadJpegFacts(ReadBytes(smaller.written)).height, 20) << NameOf(saving);
    }
}

// The longer side at 200 would turn 37 x 23 into 200 x 124, so the option has to act. Running both
// filters shows that neither touches the pixels when the size stays the same.
TEST(NoEnlarge, EncodesASmallPhotoAtItsOwnSizeWithoutResampling)
{
    for (const Saving saving : kSavings)
        for (const ResampleFilter filter : {ResampleFilter::Bilinear, ResampleFilter::Lanczos}) {
            const std::string name =
                std::string(NameOf(saving)) + (filter == ResampleFilter::Lanczos ? ", fine" : ", exact");
            testkit::TempDir dir;
            const std::string source = dir.file("small.jpg");
            WriteBytes(source, testkit::EncodeFixture({37, 23}));
            JpegImageFile original;
            original.LoadFromMemory(ReadJpegFile(source));
            // Decoded before the resize, because saving by overwriting replaces the source that
            // these pixels come from.
            const Image24 pixels = std::get<Image24>(testkit::DecodeWholeImage(original));
            ResizeOptions options = SavedBy(saving, dir);
            options.sizing.rule = SizeRule::LongerSide;
            options.size = 200;
            options.quality = 70;
            options.filter = filter;
            options.sizing.noEnlarge = true;
            const ResizeResult result = Resize(source, options);
            EXPECT_EQ(result.target, (TargetSize{37, 23})) << name;
            // The expected bytes are the untouched pixels encoded at the same quality, so any
            // resampling that altered a sample could show up here as a difference.
            EXPECT_EQ(ReadBytes(result.written), JpegImageFile::EncodeToMemory(pixels, 70)) << name;
        }
}

} // namespace
} // namespace kestrova
