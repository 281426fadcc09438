#include "options/resizeoptionmodel.h"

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
    EXPECT_EQ(model.customSizeText(), "450");
    EXPECT_EQ(QualityText(model.customQualityPosition()), "80% quality");
}

TEST(ResizeOptionModel, SizeChoicesGiveTheirSizes)
{
    ResizeOptionModel model;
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
    const Case cases[] = {
        {QualityChoice::Low, 0, 30},     {QualityChoice::Medium, 0, 60},   {QualityChoice::Normal, 0, 80},
        {QualityChoice::High, 0, 100},   {QualityChoice::Custom, 0, 0},    {QualityChoice::Custom, 20, 80},
        {QualityChoice::Custom, 21, 84}, {QualityChoice::Custom, 25, 100},
    };
    for (const Case& c : cases) {
        ResizeOptionModel model;
        model.setQualityChoice(c.choice);
        model.setCustomQualityPosition(c.position);
        EXPECT_EQ(model.CurrentResizeOptions().quality, c.quality)
            << "choice " << int(c.choice) << " position " << c.position;
    }
}

TEST(ResizeOptionModel, OutputModeAndSuffixPassAsSet)
{
    ResizeOptionModel model;
    model.setOutputMode(OutputMode::Overwrite);
    model.setSuffix("");
    EXPECT_EQ(model.CurrentResizeOptions().mode, OutputMode::Overwrite);
    EXPECT_EQ(model.CurrentResizeOptions().suffix, "");
    model.setOutputMode(OutputMode::WithSuffix);
    model.setSuffix(QString::fromUtf8(" klein é"));
    EXPECT_EQ(model.CurrentResizeOptions().mode, OutputMode::WithSuffix);
    EXPECT_EQ(model.CurrentResizeOptions().suffix, " klein é");
}

TEST(ResizeOptionModel, ResampleFilterPassesAsSet)
{
    ResizeOptionModel model;
    model.setResampleFilter(ResampleFilter::Lanczos);
    EXPECT_EQ(model.CurrentResizeOptions().filter, ResampleFilter::Lanczos);
    model.setResampleFilter(ResampleFilter::Bilinear);
    EXPECT_EQ(model.CurrentResizeOptions().filter, ResampleFilter::Bilinear);
}

TEST(ResizeOptionModel, PhotoInformationPassesAsSet)
{
    ResizeOptionModel model;
    for (const bool upright : {true, false})
        for (const MetadataMode mode : {MetadataMode::All, MetadataMode::NoLocation, MetadataMode::None}) {
            model.setUpright(upright);
            model.setMetadataMode(mode);
            const ResizeOptions options = model.CurrentResizeOptions();
            EXPECT_EQ(options.upright, upright);
            EXPECT_EQ(options.metadata, mode);
            EXPECT_EQ(options.size, 400); // the rest as it was
        }
}

TEST(CustomSizeFromText, ReadsTheFieldTextAsAnInteger)
{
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
