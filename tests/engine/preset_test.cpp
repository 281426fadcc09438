// Presets: their text read and written, their names and folder, their files.
#include "engine/base/errors.h"
#include "engine/rules/optiontable.h"
#include "engine/rules/preset.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // A null value unsets the variable for the test, while an empty string sets it to empty; the
    // folder test needs both cases.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into a string before anything changes, since the pointer from
        // getenv may no longer hold it after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was not set at the start is removed again, not left behind as an empty
        // one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive this
    // object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The choices a preset holds, compared field by field.
void ExpectSameChoices(const ResizeOptions& actual, const ResizeOptions& expected)
{
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.sizing.rule, expected.sizing.rule);
    // The numbers of a size rule are compared only when that rule is chosen, so a difference in
    // the numbers of another rule passes unnoticed.
    if (expected.sizing.rule == SizeRule::Box) {
        EXPECT_EQ(actual.sizing.boxWidth, expected.sizing.boxWidth);
        EXPECT_EQ(actual.sizing.boxHeight, expected.sizing.boxHeight);
    }
    if (expected.sizing.rule == SizeRule::Percent) {
        EXPECT_EQ(actual.sizing.percent, expected.sizing.percent);
    }
    if (expected.sizing.rule == SizeRule::Megapixels) {
        EXPECT_EQ(actual.sizing.megapixels, expected.sizing.megapixels);
    }
    EXPECT_EQ(actual.sizing.noEnlarge, expected.sizing.noEnlarge);
    EXPECT_EQ(actual.neverBigger, expected.neverBigger);
    EXPECT_EQ(actual.quality, expected.quality);
    // The ceiling depends on more than the quality field: with a size limit and no quality asked
    // for it is 100. Comparing it as well catches a preset that keeps the number but loses whether
    // it was asked for.
    EXPECT_EQ(QualityCeiling(actual), QualityCeiling(expected));
    EXPECT_EQ(actual.autoQuality, expected.autoQuality);
    EXPECT_EQ(actual.optimize, expected.optimize);
    EXPECT_EQ(actual.chroma, expected.chroma);
    EXPECT_EQ(actual.linearLight, expected.linearLight);
    EXPECT_EQ(actual.sharpening, expected.sharpening);
    EXPECT_EQ(actual.maxKilobytes, expected.maxKilobytes);
    EXPECT_EQ(actual.minQuality, expected.minQuality);
    EXPECT_EQ(actual.filter, expected.filter);
    EXPECT_EQ(actual.upright, expected.upright);
    EXPECT_EQ(actual.metadata, expected.metadata);
    EXPECT_EQ(actual.keepDates, expected.keepDates);
    EXPECT_EQ(actual.srgb, expected.srgb);
    EXPECT_EQ(actual.suffix, expected.suffix);
    EXPECT_EQ(actual.mode, expected.mode);
}

// Starts from default options, so each case states only what differs from them. The parameter is a
// plain function pointer, so the lambdas passed here cannot capture anything.
ResizeOptions Options(void (*change)(ResizeOptions&))
{
    ResizeOptions options;
    change(options);
    return options;
}

TEST(Preset, EveryChoiceComesBackFromItsText)
{
    const ResizeOptions cases[] = {
        ResizeOptions{},
        Options([](ResizeOptions& o) {
            o.size = 1279;
            o.sizing.rule = SizeRule::LongerSide;
            o.quality = 83;
            o.filter = ResampleFilter::Lanczos;
            o.linearLight = true;
            o.sharpening = Sharpening::Medium;
            o.mode = OutputMode::Overwrite;
        }),
        Options([](ResizeOptions& o) {
            o.sizing.rule = SizeRule::Box;
            o.sizing.boxWidth = 1021;
            o.sizing.boxHeight = 769;
            o.sizing.noEnlarge = true;
            o.autoQuality = AutoQuality::Small;
            o.quality = 100;
            o.chroma = ChromaMode::Auto;
            o.suffix = "_web $(touch x)"; // text, never run
        }),
        Options([](ResizeOptions& o) {
            o.sizing.rule = SizeRule::Percent;
            o.sizing.percent = 12.5;
            o.neverBigger = true;
            o.maxKilobytes = 333;
            o.minQuality = 41;
            o.optimize = true;
            o.upright = true;
            o.metadata = MetadataMode::NoLocation;
            o.keepDates = true;
        }),
        Options([](ResizeOptions& o) {
            o.sizing.rule = SizeRule::Megapixels;
            // 0.3 has no exact binary form, and the comparison allows no tolerance, so the text
            // must carry enough digits to give back the very same number.
            o.sizing.megapixels = 0.3;
            o.chroma = ChromaMode::Full;
            o.metadata = MetadataMode::All;
        }),
        Options([](ResizeOptions& o) {
            o.maxKilobytes = 200;
            o.quality = 70;
            // Assigning the quality field directly does not mark it as asked for, so the case sets
            // the flag itself to have 70 count beside the size limit.
            o.qualityAsked = true;
            o.srgb = true;
        }),
    };
    for (const ResizeOptions& saved : cases) {
        const std::string text = PresetText(PresetOf(saved));
        SCOPED_TRACE(text);
        // Reading goes into fresh default options, so a choice that was lost from the text shows
        // up as a default that differs from the saved value.
        ResizeOptions read;
        ApplyPreset(ParsePreset(text, "a.preset"), read);
        ExpectSameChoices(read, saved);
    }
}

TEST(Preset, SetsOnlyWhatItNamesAndSkipsCommentsAndBlankLines)
{
    const Preset preset = ParsePreset("# for the web\r\n\n  quality=70  \n\tfilter =  lanczos\n", "web.preset");
    // An assertion that ends the test, because the next lines index both entries.
    ASSERT_EQ(preset.entries.size(), 2u);
    EXPECT_EQ(preset.entries[0].line, 3);
    EXPECT_EQ(preset.entries[1].line, 4);
    ResizeOptions options;
    // Set before the preset is applied, and named nowhere in it, so both values must survive.
    options.size = 907;
    options.suffix = "_mine";
    ApplyPreset(preset, options);
    EXPECT_EQ(options.quality, 70);
    EXPECT_EQ(options.filter, ResampleFilter::Lanczos);
    EXPECT_EQ(options.size, 907);
    EXPECT_EQ(options.suffix, "_mine");
}

// A preset with a size limit and no quality lets the limit choose it, up to
// 100, and is saved so: without a quality.
TEST(Preset, ASizeLimitWithoutAQualityComesBackSo)
{
    ResizeOptions read;
    ApplyPreset(ParsePreset("max-kb = 500\n", "p.preset"), read);
    EXPECT_EQ(QualityCeiling(read), 100);
    const std::string text = PresetText(PresetOf(read));
    // The leading newline ties the match to the start of a line; without it, "min-quality =" would
    // match as well.
    EXPECT_EQ(text.find("\nquality ="), std::string::npos) << text;
    EXPECT_NE(text.find("\nmax-kb = 500\n"), std::string::npos) << text;
    // Applied on top of the first preset: the 500 KB limit stays, and the quality now given lowers
    // the ceiling from 100 to 70.
    ApplyPreset(ParsePreset("quality = 70\n", "q.preset"), read);
    EXPECT_EQ(QualityCeiling(read), 70);
    EXPECT_NE(PresetText(PresetOf(read)).find("\nquality = 70\n"), std::string::npos);
    // Without a limit, the quality is saved as before.
    EXPECT_NE(PresetText(PresetOf(ResizeOptions())).find("\nquality = 80\n"), std::string::npos);
}

// The window may save an empty suffix, which is for the batch to judge: it
// names the results as their sources, allowed into an output folder without them.
TEST(Preset, AnEmptySuffixIsReadAsGiven)
{
    ResizeOptions options;
    ApplyPreset(ParsePreset("suffix =\n", "p.preset"), options);
    EXPECT_EQ(options.suffix, "");
}

TEST(Preset, AFaultNamesTheFileTheLineAndWhy)
{
    // Each error is the beginning of the expected message, so a row may stop early, as "0 is
    // outside 1 to" does before the upper bound.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"size = 800\nqualty = 80\n", "p.preset:2: unknown key \"qualty\""},
        {"quality = 80\n\nquality = 90\n", "p.preset:3: \"quality\" is given twice (first on line 1)"},
        {"# ok\nsize 800\n", "p.preset:2: \"size 800\" is not KEY = VALUE"},
        {"size = big\n", "p.preset:1: size: \"big\" is not a whole number"},
        {"size = 0\n", "p.preset:1: size: 0 is outside 1 to"},
        {"quality = 101\n", "p.preset:1: quality: \"101\" is not a quality"},
        {"min-quality = -1\n", "p.preset:1: min-quality: -1 is outside 0 to 100"},
        {"upright = yes\n", "p.preset:1: upright: \"yes\" is neither true nor false"},
        {"filter = cubic\n", "p.preset:1: filter: \"cubic\" is not one of bilinear, lanczos"},
        {"box = 1920\n", "p.preset:1: box: \"1920\" is not a box"},
        {"scale = 0\n", "p.preset:1: scale: "},
        {"side = long\nbox = 800x600\n", "p.preset:2: \"box\" and \"side\" (line 1) both choose the size rule"},
        {"suffix = a/b\n", "p.preset:1: suffix: "},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.text);
        try {
            ParsePreset(fault.text, "p.preset");
            ADD_FAILURE() << "accepted";
        } catch (const Error& error) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(std::string(error.what()).rfind(fault.error, 0), 0u) << error.what();
        }
    }
    // A NUL inside a line says the file is no text at all.
    try {
        // The length is given because a plain literal would end at the NUL: eight characters, the
        // NUL, a space, "0" and the newline make 12. The space after \0 also keeps the following
        // digit out of the octal escape.
        ParsePreset(std::string("size = 8\0 0\n", 12), "p.preset");
        ADD_FAILURE() << "accepted";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "p.preset:1: a NUL character: this is not a preset file");
    }
}

TEST(Preset, ANameStaysInsideThePresetsFolder)
{
    for (const char* bad : {"", ".", "..", "../up", "a/b", "/abs", "tab\there", "line\nbreak", "del\x7f"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(PresetNameProblem(bad), "");
        // PresetPath checks the name itself, so a caller that never asks PresetNameProblem still
        // gets an error instead of a path.
        EXPECT_THROW(PresetPath("/presets/", bad), Error);
    }
    // Names that come close to the forbidden ones yet are allowed: letters outside ASCII, a
    // leading dot or dash, and two dots that are not the whole name.
    for (const char* good : {"Web 1280", "été", ".hidden", "a..b", "-x"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(PresetNameProblem(good), "");
        EXPECT_EQ(PresetPath("/presets/", good), std::string("/presets/") + good + ".preset");
    }
}

TEST(Preset, TheFolderFollowsTheConfigurationHome)
{
    {
        ScopedVariable config("XDG_CONFIG_HOME", "/conf/here");
        ScopedVariable home("HOME", "/home/me");
        EXPECT_EQ(PresetFolder(), "/conf/here/kestrova/presets/");
    }
    // Unset, empty and relative values all fall back to .config under HOME. The cast is needed
    // because a bare nullptr and string literals would not give the list a single element type.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/conf"}) {
        ScopedVariable config("XDG_CONFIG_HOME", unusable);
        ScopedVariable home("HOME", "/home/me");
        EXPECT_EQ(PresetFolder(), "/home/me/.config/kestrova/presets/");
    }
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    // With neither variable set there is nothing to build a folder from, so an error is expected
    // rather than a relative path.
    EXPECT_THROW(PresetFolder(), Error);
}

TEST(Preset, IsWrittenIntoANewFolderAndReadBackByName)
{
    testkit::TempDir dir;
    // Nothing here creates these nested folders, so the first WritePreset has to.
    const std::string folder = dir.file("config/kestrova/presets/");
    ResizeOptions saved;
    saved.size = 1280;
    saved.quality = 85;
    WritePreset(folder, "Web", PresetOf(saved));
    saved.size = 640;
    WritePreset(folder, "Small", PresetOf(saved));
    saved.quality = 61;
    WritePreset(folder, "Small", PresetOf(saved)); // replaces
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the folder is listed. Its name lacks the .preset ending and must not appear among the
        // names.
        std::ofstream(folder + "notes.txt") << "not a preset\n";
    }
    // The names come without their ending and in sorted order, although Web was written first.
    EXPECT_EQ(PresetNames(folder), (std::vector<std::string>{"Small", "Web"}));
    ResizeOptions read;
    ApplyPreset(ReadPreset(folder, "Small"), read);
    EXPECT_EQ(read.size, 640);
    EXPECT_EQ(read.quality, 61);
    // A folder that does not exist counts as one without presets, not as an error.
    EXPECT_TRUE(PresetNames(dir.file("missing/")).empty());
}

TEST(Preset, AMissingOrFaultyFileIsNamedInTheError)
{
    testkit::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    try {
        ReadPreset(folder, "Nothing");
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "No preset named \"Nothing\" (no file \"" + folder + "Nothing.preset\")");
    }
    std::ofstream(folder + "Bad.preset") << "size = 800\nsharpen = lots\n";
    try {
        ReadPreset(folder, "Bad");
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  folder + "Bad.preset:2: sharpen: \"lots\" is not one of off, light, medium");
    }
    // Presets are small: a large file is refused before it is read.
    std::ofstream(folder + "Huge.preset") << std::string(100 * 1024, '#');
    // The whole file is a single comment line, which would otherwise parse as a preset without
    // entries, so only its size can cause the error.
    EXPECT_THROW(ReadPreset(folder, "Huge"), Error);
}

// The manual's PRESETS section names every key a preset may hold, and no other.
TEST(Preset, TheManualListsEveryKey)
{
    std::ifstream file(KESTROVA_CLI_MANUAL);
    ASSERT_TRUE(file) << KESTROVA_CLI_MANUAL;
    std::vector<std::string> listed;
    bool inSection = false;
    bool inList = false;
    for (std::string line; std::getline(file, line);) {
        // Only top-level headings open or close the section; a line beginning with "## " does not
        // match and leaves it as it was.
        if (line.rfind("# ", 0) == 0)
            inSection = line == "# PRESETS";
        if (!inSection)
            continue;
        // Stops at the paragraph after the list, so that bold words further on are not taken for
        // keys.
        if (line.rfind("A preset sets only", 0) == 0)
            break;
        // Each entry of the list begins with its keys, in bold; its text is indented.
        if (inList && !line.empty() && line.front() == '*') {
            // Takes the text between each pair of asterisks. For "*scale*, *box*" the first pair
            // is at 0 and 6 and gives "scale"; the search resumes at 7, finds 9 and 13, and gives
            // "box".
            for (std::size_t start = 0; (start = line.find('*', start)) != std::string::npos;) {
                const std::size_t end = line.find('*', start + 1);
                // Ends the test on an unpaired asterisk. Otherwise end + 1 would wrap round to 0
                // and the loop would scan the same line forever.
                ASSERT_NE(end, std::string::npos) << line;
                listed.push_back(line.substr(start + 1, end - start - 1));
                start = end + 1;
            }
        }
        // The length is checked first because the subtraction is unsigned and would wrap on a
        // shorter line. Standing after the scan, this makes the list begin on the line after the
        // introduction.
        if (line.size() >= 16 && line.compare(line.size() - 16, 16, "the same values:") == 0)
            inList = true;
    }
    std::vector<std::string> keys = PresetKeys();
    std::sort(keys.begin(), keys.end());
    std::sort(listed.begin(), listed.end());
    // Both lists are sorted, so the manual may use its own order, but a missing, extra or repeated
    // key still fails.
    EXPECT_EQ(listed, keys);
}

// Each option of the table on the command line has its entry in the manual.
TEST(Preset, TheManualDescribesEveryOption)
{
    std::ifstream file(KESTROVA_CLI_MANUAL);
    ASSERT_TRUE(file) << KESTROVA_CLI_MANUAL;
    const std::string manual(std::istreambuf_iterator<char>(file), {});
    for (const OptionDeclaration& option : ResizeOptionTable()) {
        if (option.onCommandLine) {
            // The newline requires the option to open a line, so a mention within other text does
            // not count, and the closing asterisk keeps a longer option with the same beginning
            // from matching.
            EXPECT_NE(manual.find("\n*--" + option.key + "*"), std::string::npos) << option.key;
        }
    }
}

} // namespace
} // namespace kestrova
