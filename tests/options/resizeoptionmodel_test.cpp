/*
 * Checks how the option window's choices become the ResizeOptions that a resize works from.
 * Setters and presets change the model, and CurrentResizeOptions derives the result from its
 * present state, so a value such as the custom size or the output folder can be held without
 * taking effect. Presets go in through applyPreset and come back out through presetChoices and
 * PresetOf. The free functions that read the custom size text and word the quality position are
 * tested on their own at the end.
 */
#include "options/resizeoptionmodel.h"

#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(ResizeOptionModel, StartsWithTheDefaults)
{
    const ResizeOptionModel model;
    const ResizeOptions options = model.CurrentResizeOptions();
    EXPECT_EQ(options.size, 400);
    EXPECT_EQ(options.quality, 80);
    EXPECT_EQ(options.mode, OutputMode::WithSuffix);
    EXPECT_EQ(options.suffix, "_small");
    EXPECT_EQ(options.filter, ResampleFilter::Bilinear);
    EXPECT_FALSE(options.upright);
    EXPECT_EQ(options.metadata, MetadataMode::None);
    // The custom size is held from the start but has no effect yet, as the size above is 400 and
    // not 450.
    EXPECT_EQ(model.customSizeText(), "450");
    // The default position is 20, since the text shows four times the position: 20 * 4 = 80.
    EXPECT_EQ(QualityText(model.customQualityPosition()), "80% quality");
}

// Saving into a folder names the results with the suffix whatever the output
// mode says; the mode comes back when the switch is off, and a switch with no
// folder chosen changes nothing.
TEST(ResizeOptionModel, SavingIntoAFolderSendsTheSuffixedResultsThere)
{
    ResizeOptionModel model;
    model.setOutputMode(OutputMode::Overwrite);
    model.setSaveIntoFolder(true);
    EXPECT_EQ(model.CurrentResizeOptions().mode, OutputMode::Overwrite);
    EXPECT_EQ(model.CurrentResizeOptions().outputFolder, "");

    model.setOutputFolder(QStringLiteral("/media/card/Small photos"));
    const ResizeOptions into = model.CurrentResizeOptions();
    EXPECT_EQ(into.mode, OutputMode::WithSuffix);
    // The folder gets a closing slash, so a file name can be added directly. The root folder below
    // already ends in one and gets no second.
    EXPECT_EQ(into.outputFolder, "/media/card/Small photos/");
    // The name keeps its stem, gains the suffix and ends in .jpg even though the source ends in
    // .jpeg.
    EXPECT_EQ(DestinationFor("/photos/a.jpeg", into).path(), "/media/card/Small photos/a_small.jpg");
    model.setOutputFolder(QStringLiteral("/"));
    EXPECT_EQ(model.CurrentResizeOptions().outputFolder, "/");

    model.setSaveIntoFolder(false);
    // Overwrite was set before the folder came into play and is back unchanged, so the suffix mode
    // was only derived and never stored over the user's choice.
    EXPECT_EQ(model.CurrentResizeOptions().mode, OutputMode::Overwrite);
    EXPECT_EQ(model.CurrentResizeOptions().outputFolder, "");
    EXPECT_EQ(model.failureChoice(), FailureChoice::Stop);
}

TEST(ResizeOptionModel, SizeChoicesGiveTheirSizes)
{
    ResizeOptionModel model;
    // Set while a fixed size is still chosen. The text must survive the three fixed choices and
    // count only when the last case selects Custom; its leading spaces and plus sign are accepted.
    model.setCustomSizeText("  +450");
    const std::pair<SizeChoice, int> cases[] = {
        {SizeChoice::Size200, 200}, {SizeChoice::Size400, 400}, {SizeChoice::Size600, 600}, {SizeChoice::Custom, 450}};
    for (const auto& [choice, size] : cases) {
        model.setSizeChoice(choice);
        EXPECT_EQ(model.newimagesize(), size);
        EXPECT_EQ(model.CurrentResizeOptions().size, size);
    }
}

TEST(ResizeOptionModel, TheCustomSizeTextCountsOnlyForTheCustomChoice)
{
    ResizeOptionModel model;
    model.setCustomSizeText("abc");
    EXPECT_EQ(model.newimagesize(), 400);
    model.setSizeChoice(SizeChoice::Custom);
    // Text that is not a number falls back to 10, but only now that Custom is chosen; before that,
    // the same text left the size at 400.
    EXPECT_EQ(model.newimagesize(), 10);
    model.setCustomSizeText("9999");
    EXPECT_EQ(model.newimagesize(), 9999);
}

TEST(ResizeOptionModel, QualityChoicesGiveTheirQualities)
{
    struct Case {
        QualityChoice choice;
        int position;
        int quality;
    };
    // Fixed choices ignore the position: Low at position 0 gives 30, not 0. Custom multiplies it
    // by four, so 21 gives 84 and 25 gives 100.
    const Case cases[] = {
        {QualityChoice::Low, 0, 30},     {QualityChoice::Medium, 0, 60},   {QualityChoice::Normal, 0, 80},
        {QualityChoice::High, 0, 100},   {QualityChoice::Custom, 0, 0},    {QualityChoice::Custom, 20, 80},
        {QualityChoice::Custom, 21, 84}, {QualityChoice::Custom, 25, 100},
    };
    for (const Case& c : cases) {
        ResizeOptionModel model;
        model.setQualityChoice(c.choice);
        // Moving the position after the choice is made does not switch the choice to Custom, or
        // the fixed cases would give 0.
        model.setCustomQualityPosition(c.position);
        EXPECT_EQ(model.CurrentResizeOptions().quality, c.quality)
            << "choice " << int(c.choice) << " position " << c.position;
    }
}

// Each choice that is passed on as set reaches the options, one model going
// through every case in turn, with the size and quality left as they were.
TEST(ResizeOptionModel, ChoicesPassAsSet)
{
    struct Case {
        OutputMode mode;
        const char* suffix;
        ResampleFilter filter;
        bool upright;
        MetadataMode metadata;
    };
    const Case cases[] = {
        {OutputMode::Overwrite, "", ResampleFilter::Lanczos, true, MetadataMode::All},
        {OutputMode::WithSuffix, " klein é", ResampleFilter::Bilinear, true, MetadataMode::NoLocation},
        {OutputMode::Overwrite, "_x", ResampleFilter::Lanczos, false, MetadataMode::None},
        {OutputMode::WithSuffix, "_small", ResampleFilter::Bilinear, false, MetadataMode::All},
        {OutputMode::WithSuffix, "-", ResampleFilter::Lanczos, true, MetadataMode::None},
        {OutputMode::Overwrite, "_small", ResampleFilter::Bilinear, false, MetadataMode::NoLocation},
    };
    ResizeOptionModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        model.setOutputMode(c.mode);
        // The suffix goes in as UTF-8 and must come out with the same bytes, including a leading
        // space and a letter outside ASCII. It is reported even when the mode is Overwrite.
        model.setSuffix(QString::fromUtf8(c.suffix));
        // These fields share one setter that takes a pointer to the ResizeOptions member, while
        // mode and suffix have setters of their own.
        model.set(&ResizeOptions::filter, c.filter);
        model.set(&ResizeOptions::upright, c.upright);
        model.set(&ResizeOptions::metadata, c.metadata);
        const ResizeOptions options = model.CurrentResizeOptions();
        EXPECT_EQ(options.mode, c.mode);
        EXPECT_EQ(options.suffix, c.suffix);
        EXPECT_EQ(options.filter, c.filter);
        EXPECT_EQ(options.upright, c.upright);
        EXPECT_EQ(options.metadata, c.metadata);
        EXPECT_EQ(options.size, 400);
        EXPECT_EQ(options.quality, 80);
    }
}

// A preset sets the window's own choices as its buttons and fields would hold
// them, the others as they are, with one change notice.
TEST(ResizeOptionModel, APresetSetsTheChoicesItNamesAsTheWindowsHoldThem)
{
    struct Case {
        const char* text;
        SizeChoice sizeChoice;
        const char* customSizeText;
        QualityChoice qualityChoice;
        int quality;
        AutoQuality autoQuality;
        int maxKilobytes; // in the options
        const char* suffix;
    };
    // A size with its own button selects that button and leaves the custom text at 450; 1234 has
    // none and goes into the text. Custom quality moves in steps of four and rounds down, so 85
    // becomes position 21, or 84, and 1 becomes 0. With automatic quality and a size limit, the
    // group stays on Normal while the options carry 100.
    const Case cases[] = {
        {"size = 600\nquality = 30\n", SizeChoice::Size600, "450", QualityChoice::Low, 30, AutoQuality::Off, 0,
         "_small"},
        {"size = 1234\nquality = 85\n", SizeChoice::Custom, "1234", QualityChoice::Custom, 84, AutoQuality::Off, 0,
         "_small"},
        {"quality = auto:small\nmax-kb = 300\n", SizeChoice::Size400, "450", QualityChoice::Normal, 100,
         AutoQuality::Small, 300, "_small"},
        {"quality = 1\nmax-kb = off\nsuffix = -klein\n", SizeChoice::Size400, "450", QualityChoice::Custom, 0,
         AutoQuality::Off, 0, "-klein"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResizeOptionModel model;
        int notices = 0;
        // Counts the notices for the whole preset: several entries applied together must still
        // give exactly one.
        model.setChangeNotice([&] { ++notices; });
        model.applyPreset(ParsePreset(c.text, "p.preset"));
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(model.sizeChoice(), c.sizeChoice);
        EXPECT_EQ(model.customSizeText(), c.customSizeText);
        EXPECT_EQ(model.qualityChoice(), c.qualityChoice);
        const ResizeOptions options = model.CurrentResizeOptions();
        EXPECT_EQ(options.quality, c.quality);
        EXPECT_EQ(options.autoQuality, c.autoQuality);
        EXPECT_EQ(options.maxKilobytes, c.maxKilobytes);
        EXPECT_EQ(options.suffix, c.suffix);
    }
}

// While the file size is limited, the limit chooses the quality, whatever the
// quality group (or a preset's quality) says, and a preset saved then holds
// no quality; without the limit, the group's quality is the one written.
TEST(ResizeOptionModel, TheFileSizeLimitChoosesTheQualityWhileItIsOn)
{
    ResizeOptionModel model;
    model.applyPreset(ParsePreset("quality = 60\nmax-kb = 300\n", "p.preset"));
    EXPECT_EQ(model.qualityChoice(), QualityChoice::Medium);
    // With the limit on, the ceiling is 100 although the group stands at Medium, or 60. The group
    // keeps its choice, so 60 returns once the limit is off.
    EXPECT_EQ(QualityCeiling(model.CurrentResizeOptions()), 100);
    // find gives a null pointer for a key the preset does not hold. That is why the later checks
    // assert it is not null before reading the value.
    EXPECT_EQ(PresetOf(model.presetChoices()).find("quality"), nullptr);
    EXPECT_NE(PresetOf(model.presetChoices()).find("max-kb"), nullptr);
    model.setFileSizeLimited(false);
    EXPECT_EQ(QualityCeiling(model.CurrentResizeOptions()), 60);
    ASSERT_NE(PresetOf(model.presetChoices()).find("quality"), nullptr);
    EXPECT_EQ(PresetOf(model.presetChoices()).find("quality")->value, "60");
    // Auto quality chooses under the limit too, and is saved.
    model.setFileSizeLimited(true);
    // Unlike a quality from the group, the automatic setting is written to the preset even while
    // the file size is limited.
    model.set(&ResizeOptions::autoQuality, AutoQuality::Small);
    ASSERT_NE(PresetOf(model.presetChoices()).find("quality"), nullptr);
    EXPECT_EQ(PresetOf(model.presetChoices()).find("quality")->value, "auto:small");
}

TEST(ResizeOptionModel, APresetWithAFaultChangesNothing)
{
    ResizeOptionModel model;
    int notices = 0;
    model.setChangeNotice([&] { ++notices; });
    Preset preset;
    // The faulty entry comes last, after two good ones. Had applyPreset changed the model entry by
    // entry, the size would now be 600 and the filter Lanczos when it throws.
    preset.entries = {{"size", "600", 1}, {"filter", "lanczos", 2}, {"quality", "best", 3}};
    EXPECT_THROW(model.applyPreset(preset), Error);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(model.sizeChoice(), SizeChoice::Size400);
    EXPECT_EQ(model.CurrentResizeOptions().filter, ResampleFilter::Bilinear);
}

TEST(CustomSizeFromText, ReadsTheFieldTextAsAnInteger)
{
    // Hexadecimal needs a prefix of $, x or 0x, in either case, and a sign goes before it: -$10 is
    // -16. Leading spaces are skipped, but a tab, a trailing space or any other leftover character
    // makes the whole text invalid and gives 10. Zero and negative numbers pass through unchanged.
    // Values beyond a 32-bit int give 10 and do not wrap, as with $80000000. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<const char*, int> cases[] = {
        {"abc", 10},
        {"", 10},
        {"   ", 10},
        {"9999", 9999},
        {"450", 450},
        {"  +450", 450},
        {"-5", -5},
        {"0", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"0x10", 16},
        {"0X10", 16},
        {"x1A", 26},
        {"$", 10},
        {"0x", 10},
        {"+", 10},
        {"+-5", 10},
        {"450 ", 10},
        {"4.5", 10},
        {"12abc", 10},
        {"1F", 10},
        {"\t450", 10},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 10},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", 10},
    };
    // The text is quoted in the failure message so that blanks and empty strings can be seen.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CustomSizeFromText(text), value) << '"' << text << '"';
}

TEST(QualityText, ShowsFourTimesThePosition)
{
    EXPECT_EQ(QualityText(0), "0% quality");
    EXPECT_EQ(QualityText(21), "84% quality");
    EXPECT_EQ(QualityText(25), "100% quality");
}

} // namespace
} // namespace kestrova
