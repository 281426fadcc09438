/*
 * Pins down the exact wording SummaryText gives for a set of resize options: the one-line summary,
 * the titles of the size, quality and output groups, and the sentence about where the files went.
 * The table-driven test makes its choices through ResizeOptionModel's setters and passes
 * CurrentResizeOptions() to SummaryText::line, so it covers how the model combines choices as
 * well; the other tests fill in ResizeOptions directly. The home folder is an argument, which
 * keeps the results independent of the account running them. Fractions follow Qt's process-wide
 * default locale, which one test changes and then puts back.
 */
#include "commands/summarytext.h"

#include "options/resizeoptionmodel.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace kestrova {
namespace {

// A folder at or below this path is expected with ~ in its place.
const QString kHome = QStringLiteral("/home/ada");

// A set of choices as the windows make them, and the line it gives.
struct SummaryCase {
    const char* name;
    // Receives a model fresh from its constructor, so whatever a case leaves unset shows up in its
    // line as the default.
    std::function<void(ResizeOptionModel&)> choose;
    const char* line;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the struct's raw bytes.
void PrintTo(const SummaryCase& summaryCase, std::ostream* out) { *out << summaryCase.name; }

class SummaryLineTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryLineTest, SaysWhatResizeDoes)
{
    ResizeOptionModel model;
    GetParam().choose(model);
    EXPECT_EQ(SummaryText::line(model.CurrentResizeOptions(), kHome).toStdString(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SummaryLineTest,
    ::testing::Values(
        SummaryCase{"Defaults", [](ResizeOptionModel&) {},
                    "Shorter side 400 px \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg"},
        SummaryCase{"ButtonsAndSuffix",
                    [](ResizeOptionModel& m) {
                        m.setSizeChoice(SizeChoice::Size200);
                        m.setQualityChoice(QualityChoice::High);
                        m.setSuffix(QStringLiteral("-web"));
                    },
                    "Shorter side 200 px \u00b7 quality 100 \u00b7 beside each photo as NAME-web.jpg"},
        SummaryCase{"CustomValues",
                    [](ResizeOptionModel& m) {
                        m.setSizeChoice(SizeChoice::Custom);
                        // Hexadecimal text is accepted: 0x100 is 256, the length expected in the
                        // line.
                        m.setCustomSizeText(QStringLiteral("0x100"));
                        m.setQualityChoice(QualityChoice::Custom);
                        // The position is not the quality itself: position 11 is expected to come
                        // out as quality 44.
                        m.setCustomQualityPosition(11);
                    },
                    "Shorter side 256 px \u00b7 quality 44 \u00b7 beside each photo as NAME_small.jpg"},
        SummaryCase{"LongerSideFileSizeIntoFolder",
                    [](ResizeOptionModel& m) {
                        m.setSizeChoice(SizeChoice::Custom);
                        m.setCustomSizeText(QStringLiteral("2048"));
                        // Only the rule is given here; the 2048 in the line still comes from the
                        // custom size text set above.
                        m.set(&ResizeOptions::sizing, SizeRequest{SizeRule::LongerSide});
                        // No amount is set, so the line shows the default of 500 KB, and "at most"
                        // takes the place of the quality part.
                        m.setFileSizeLimited(true);
                        // The trailing slash must not reach the line, which ends in ~/Web.
                        m.setOutputFolder(QStringLiteral("/home/ada/Web/"));
                        m.setSaveIntoFolder(true);
                    },
                    "Longer side 2048 px \u00b7 at most 500 KB \u00b7 into ~/Web"},
        SummaryCase{"Overwrite",
                    [](ResizeOptionModel& m) {
                        m.setOutputMode(OutputMode::Overwrite);
                        m.setQualityChoice(QualityChoice::Low);
                    },
                    "Shorter side 400 px \u00b7 quality 30 \u00b7 overwrites the originals"},
        SummaryCase{"OverwriteSetAsideByTheFolder",
                    [](ResizeOptionModel& m) {
                        m.setOutputMode(OutputMode::Overwrite);
                        m.setOutputFolder(QStringLiteral("/srv/photos"));
                        // Overwrite is still the chosen mode, but a folder that is both set and
                        // switched on wins over it. The next case turns on the switch alone, and
                        // the line then stays with the suffix wording.
                        m.setSaveIntoFolder(true);
                    },
                    "Shorter side 400 px \u00b7 quality 80 \u00b7 into /srv/photos"},
        SummaryCase{"FolderSwitchWithoutAFolder", [](ResizeOptionModel& m) { m.setSaveIntoFolder(true); },
                    "Shorter side 400 px \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg"},
        SummaryCase{"PercentAutoQuality",
                    [](ResizeOptionModel& m) {
                        SizeRequest half{SizeRule::Percent};
                        // A fraction has to survive into the text: 12.5 is neither rounded nor
                        // padded with zeros.
                        half.percent = 12.5;
                        m.set(&ResizeOptions::sizing, half);
                        m.set(&ResizeOptions::autoQuality, AutoQuality::Normal);
                    },
                    "Percentage 12.5 % \u00b7 quality chosen per photo \u00b7 beside each photo as NAME_small.jpg"},
        SummaryCase{"BoxAutoQualityAndFileSize",
                    [](ResizeOptionModel& m) {
                        m.set(&ResizeOptions::sizing, SizeRequest{SizeRule::Box, 800, 600});
                        m.set(&ResizeOptions::autoQuality, AutoQuality::High);
                        // With automatic quality the limit does not displace the quality part as
                        // it does for a fixed quality; both appear, quality first.
                        m.setFileSizeLimited(true);
                        m.setMaxKilobytes(120);
                    },
                    "Within 800 x 600 px \u00b7 quality chosen per photo \u00b7 at most 120 KB \u00b7 beside each "
                    "photo as NAME_small.jpg"},
        SummaryCase{"FilledBox",
                    [](ResizeOptionModel& m) {
                        SizeRequest filled{SizeRule::Box, 400, 400};
                        // The fill flag alone turns "Within" into "Exactly ... cropped" for the
                        // same kind of box.
                        filled.fill = true;
                        m.set(&ResizeOptions::sizing, filled);
                    },
                    "Exactly 400 x 400 px, cropped \u00b7 quality 80 \u00b7 beside each photo as NAME_small.jpg"},
        SummaryCase{"MegapixelsIntoHome",
                    [](ResizeOptionModel& m) {
                        SizeRequest pixels{SizeRule::Megapixels};
                        pixels.megapixels = 2;
                        m.set(&ResizeOptions::sizing, pixels);
                        // The home folder itself, with nothing below it, shortens to a bare ~.
                        m.setOutputFolder(QStringLiteral("/home/ada"));
                        m.setSaveIntoFolder(true);
                    },
                    "At most 2 megapixels \u00b7 quality 80 \u00b7 into ~"},
        SummaryCase{"Height",
                    [](ResizeOptionModel& m) {
                        m.setSizeChoice(SizeChoice::Size600);
                        // Height takes its length from the size button, here 600, just as the
                        // longer side takes the custom text.
                        m.set(&ResizeOptions::sizing, SizeRequest{SizeRule::Height});
                        // This path starts with the same characters as /home/ada but is a
                        // different folder. A plain prefix match would wrongly shorten it to
                        // ~lovelace/out, so the match has to end at a path separator.
                        m.setOutputFolder(QStringLiteral("/home/adalovelace/out"));
                        m.setSaveIntoFolder(true);
                    },
                    "Height 600 px \u00b7 quality 80 \u00b7 into /home/adalovelace/out"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// Each group title as the options make it, and whether the group's own buttons
// are set aside.
TEST(SummaryGroupTitles, NameTheRuleInForce)
{
    // One object is changed step by step through the whole test, so each expectation also depends
    // on the assignments above it. Default options give empty titles, as no special rule is in
    // force.
    ResizeOptions options;
    EXPECT_TRUE(SummaryText::sizeGroup(options).text.isEmpty());
    EXPECT_TRUE(SummaryText::qualityGroup(options).text.isEmpty());
    EXPECT_TRUE(SummaryText::outputGroup(options, kHome).text.isEmpty());

    // A percentage needs no length in pixels, so the size buttons are set aside; the 50 is the
    // default percentage.
    options.sizing.rule = SizeRule::Percent;
    EXPECT_EQ(SummaryText::sizeGroup(options).text.toStdString(), "Percentage 50 % (advanced options)");
    EXPECT_TRUE(SummaryText::sizeGroup(options).setAside);
    options.sizing.rule = SizeRule::LongerSide;
    EXPECT_EQ(SummaryText::sizeGroup(options).text.toStdString(), "Longer side (advanced options)");
    EXPECT_FALSE(SummaryText::sizeGroup(options).setAside); // the buttons give its length

    options.maxKilobytes = 500;
    EXPECT_EQ(SummaryText::qualityGroup(options).text.toStdString(), "Quality chosen to fit 500 KB");
    EXPECT_TRUE(SummaryText::qualityGroup(options).setAside); // the limit chooses the highest that fits
    options.qualityAsked = true; // a preset's or the command line's quality stays the ceiling
    EXPECT_FALSE(SummaryText::qualityGroup(options).setAside);
    // Automatic quality takes precedence over the file size limit, which is still 500 here, and
    // sets the buttons aside even though qualityAsked is still true.
    options.autoQuality = AutoQuality::Small;
    EXPECT_EQ(SummaryText::qualityGroup(options).text.toStdString(), "Quality chosen per photo (auto)");
    EXPECT_TRUE(SummaryText::qualityGroup(options).setAside);

    options.outputFolder = "/home/ada/Web/";
    EXPECT_EQ(SummaryText::outputGroup(options, kHome).text.toStdString(), "Saved into ~/Web");
    EXPECT_FALSE(SummaryText::outputGroup(options, kHome).setAside); // a mode button leaves the folder
}

// Fractions as the user's language writes them.
TEST(SummaryNumbers, FollowTheLanguage)
{
    // A default-constructed QLocale takes the current default, so it has to be made before
    // setDefault() below to be able to restore it.
    const QLocale before;
    ResizeOptions options;
    options.sizing.rule = SizeRule::Percent;
    // Four digits are expected without a group separator, so 1000 must not become 1,000.
    options.sizing.percent = 1000;
    EXPECT_EQ(SummaryText::size(options).toStdString(), "Percentage 1000 %");
    options.sizing.rule = SizeRule::Megapixels;
    options.sizing.megapixels = 1.5;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(SummaryText::size(options).toStdString(), "At most 1,5 megapixels");
    // Later tests in the same process would otherwise run with German number formats. The EXPECT
    // checks do not leave the function on failure, so this line is reached even when the German
    // text is wrong.
    QLocale::setDefault(before);
    EXPECT_EQ(SummaryText::size(options).toStdString(), "At most 1.5 megapixels");
}

// The three destinations are set one on top of the other to show their precedence: overwriting
// hides the suffix, and a folder hides overwriting although the mode is still Overwrite.
TEST(SummaryWentTo, SaysWhereTheFilesWent)
{
    ResizeOptions options;
    options.suffix = "-s";
    EXPECT_EQ(SummaryText::wentTo(options, kHome).toStdString(), "The images are beside each photo, named NAME-s.jpg.");
    options.mode = OutputMode::Overwrite;
    EXPECT_EQ(SummaryText::wentTo(options, kHome).toStdString(), "The images replaced their originals.");
    options.outputFolder = "/home/ada/Web/";
    EXPECT_EQ(SummaryText::wentTo(options, kHome).toStdString(), "The images are in ~/Web.");
}

} // namespace
} // namespace kestrova
