// "Calculate": the preview file, its size and its choices.
#include "resizecommands_fixture.h"

#include "support/photo_fixtures.h"

namespace kestrova {
namespace {

// A preview folder that is refused (another user's, a link) fails the click
// before anything is locked: the list and the commands stay usable.
TEST_F(ResizeCommandsTest, ARefusedPreviewFolderLeavesNothingLocked)
{
    addImage("a");
    list.selectRow(0);
    ResizeCommands refused(options, list, screen, screen, screen, false,
                           []() -> std::string { throw Error("Cannot use the temporary folder"); });
    EXPECT_THROW(refused.SpeedButton5Click(), Error);
    EXPECT_FALSE(refused.isBusy());
    EXPECT_FALSE(list.rowsLocked());
    EXPECT_EQ(screen.label, QString());
}

TEST_F(ResizeCommandsTest, ThePreviewShowsTheSizeOfTheTemporaryFile)
{
    const std::string source = addImage("a");
    addImage("b");
    list.setTicked(1, false);
    list.selectRow(1);
    options.setOutputMode(OutputMode::Overwrite);
    const auto sourceBytes = ReadBytes(dir.file("b.jpg"));

    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_TRUE(fs::exists(previewFile()));
    const std::string sizeText = std::to_string(fs::file_size(previewFile()) / 1024) + " Kb";
    EXPECT_EQ(screen.log, (Log{"label: Calculating", "label: " + sizeText}));
    EXPECT_EQ(ReadJpegFacts(ReadBytes(previewFile())).height, 400);
    EXPECT_EQ(ReadBytes(dir.file("b.jpg")), sourceBytes);
    EXPECT_FALSE(fs::exists(output("b")));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(commands.isBusy());
}

TEST_F(ResizeCommandsTest, APreviewUsesTheOptionsOfTheMomentAndReplacesTheLastOne)
{
    addImage("a");
    list.selectRow(0);
    options.setQualityChoice(QualityChoice::High);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const auto high = ReadBytes(previewFile());
    options.setQualityChoice(QualityChoice::Low);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const auto low = ReadBytes(previewFile());
    EXPECT_LT(low.size(), high.size());
    EXPECT_EQ(screen.log.back(), "label: " + std::to_string(low.size() / 1024) + " Kb");
}

// A preview ignores the folder: its file goes to the temporary folder and the
// output folder is not even made. Going on past failures, a failed preview
// marks its row as the batch would.
TEST_F(OutputFolderTest, ThePreviewStaysInTheTemporaryFolder)
{
    addImageAt("a.jpg");
    const std::string bad = addImageAt("b.jpg");
    Spoil(bad);
    saveInto(dir.file("out"));
    options.setFailureChoice(FailureChoice::GoOn);
    list.selectRow(0);

    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_TRUE(fs::exists(previewFile()));
    EXPECT_FALSE(fs::exists(dir.file("out")));

    list.selectRow(1);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), bad);
    EXPECT_EQ(list.row(1).mark, RowMark::Failed);
    EXPECT_EQ(tooltip(1), bad + "\nJPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)");
}

// A choice that changes the written bytes reaches the preview and the batch
// alike: both write what the engine writes with that choice.
struct ChoiceCase {
    const char* name;
    enum class Photo { Plain, CameraPortrait } photo;
    // What the user set before, shared by the run without the choice.
    std::function<void(ResizeOptionModel&)> given;
    // The choice as the user makes it, and as the engine takes it.
    std::function<void(ResizeOptionModel&)> choose;
    std::function<void(ResizeOptions&)> chosen;
    bool lowColourScreen;
    // The result with the choice: its dimensions and application segments.
    int width;
    int height;
    std::size_t segments;
    // How many bytes the choice adds at least.
    std::size_t adds = 0;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.name; }

class ResizeChoiceTest : public ResizeCommandsTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    // Writes the case's photo and adds it to the list, selected.
    std::string addPhoto()
    {
        if (GetParam().photo == ChoiceCase::Photo::Plain) {
            const std::string path = addImage("photo");
            list.selectRow(0);
            return path;
        }
        // Stored 60 x 40 and shown on its side, with a camera's EXIF.
        const std::string path = dir.file("photo.jpg");
        WriteBytes(path, testkit::WithSegments(EncodeFixture({60, 40}), {{0xE1, testkit::CameraExif(6, 60, 40)}}));
        EXPECT_TRUE(list.AddImage(path));
        list.selectRow(0);
        return path;
    }
    // What the engine writes for `source` with `chosen`, as the preview file.
    std::vector<std::uint8_t> engineResult(const std::string& source, const ResizeOptions& chosen, bool lowColour)
    {
        ResizeImageFile(PreviewJobFor(source, chosen, previewFolder(), lowColour));
        return ReadBytes(previewFile());
    }
};

TEST_P(ResizeChoiceTest, ThePreviewAndTheBatchWriteWhatTheChoiceMakes)
{
    const ChoiceCase& choice = GetParam();
    const std::string source = addPhoto();
    if (choice.given)
        choice.given(options);
    ResizeOptions chosen = options.CurrentResizeOptions();
    const auto without = engineResult(source, chosen, false);
    if (choice.chosen)
        choice.chosen(chosen);
    const auto expected = engineResult(source, chosen, choice.lowColourScreen);
    // Otherwise a command that ignored the choice would go unseen.
    ASSERT_NE(expected, without);
    const auto facts = ReadJpegFacts(expected);
    EXPECT_EQ(facts.width, choice.width);
    EXPECT_EQ(facts.height, choice.height);
    EXPECT_EQ(testkit::ApplicationSegments(expected).size(), choice.segments);
    if (choice.adds > 0) {
        EXPECT_GE(expected.size(), without.size() + choice.adds);
    }

    if (choice.choose)
        choice.choose(options);
    ResizeCommands chosenCommands(options, list, screen, screen, screen, choice.lowColourScreen, previewFolder);
    chosenCommands.setFailureReport([this](const FileError& error, const QString& note) {
        failure = error;
        failureNote = note;
    });
    chosenCommands.SpeedButton5Click();
    ASSERT_TRUE(Ended(chosenCommands));
    EXPECT_EQ(ReadBytes(previewFile()), expected);
    chosenCommands.SpeedButton1Click();
    ASSERT_TRUE(Ended(chosenCommands));
    EXPECT_FALSE(failure);
    EXPECT_EQ(ReadBytes(output("photo")), expected);
}

const auto Size200 = [](ResizeOptionModel& model) { model.setSizeChoice(SizeChoice::Size200); };
const auto Size200Upright = [](ResizeOptionModel& model) {
    model.setSizeChoice(SizeChoice::Size200);
    model.set(&ResizeOptions::upright, true);
};

INSTANTIATE_TEST_SUITE_P(
    Choices, ResizeChoiceTest,
    ::testing::Values(
        ChoiceCase{"Filter", ChoiceCase::Photo::Plain, nullptr,
                   [](ResizeOptionModel& model) { model.set(&ResizeOptions::filter, ResampleFilter::Lanczos); },
                   [](ResizeOptions& options) { options.filter = ResampleFilter::Lanczos; }, false, 600, 400, 1},
        // The screen shows 8 bits per pixel or fewer: colour files are quantised.
        ChoiceCase{"LowColourScreen", ChoiceCase::Photo::Plain, nullptr, nullptr, nullptr, true, 600, 400, 1},
        ChoiceCase{"Upright", ChoiceCase::Photo::CameraPortrait, Size200,
                   [](ResizeOptionModel& model) { model.set(&ResizeOptions::upright, true); },
                   [](ResizeOptions& options) { options.upright = true; }, false, 200, 300, 1},
        // Not upright: stored on its side, the orientation kept beside JFIF.
        ChoiceCase{"OrientationKept", ChoiceCase::Photo::CameraPortrait, Size200Upright,
                   [](ResizeOptionModel& model) { model.set(&ResizeOptions::upright, false); },
                   [](ResizeOptions& options) { options.upright = false; }, false, 300, 200, 2},
        // The camera's information, less its thumbnail, comes along.
        ChoiceCase{"AllPhotoInformation", ChoiceCase::Photo::CameraPortrait, Size200Upright,
                   [](ResizeOptionModel& model) { model.set(&ResizeOptions::metadata, MetadataMode::All); },
                   [](ResizeOptions& options) { options.metadata = MetadataMode::All; }, false, 200, 300, 2, 40}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(ResizeCommandsTest, APreviewWithoutSelectionDoesNothing)
{
    addImage("a");
    commands.SpeedButton5Click();
    EXPECT_TRUE(screen.log.empty());
    EXPECT_FALSE(fs::exists(previewFile()));
}

TEST_F(ResizeCommandsTest, WhileThePreviewRunsNoBatchStartsAndRowsStay)
{
    addImage("held");
    list.selectRow(0);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Holding(held, 1));
    EXPECT_TRUE(commands.isBusy());
    commands.SpeedButton1Click();
    commands.SpeedButton5Click();
    listCommands.Removeselectedimage1Click();
    EXPECT_FALSE(list.AddImage(dir.file("held.jpg")));
    held.release();
    ASSERT_TRUE(Ended(commands));
    ASSERT_EQ(screen.log.size(), 2u);
    EXPECT_EQ(screen.log[0], "label: Calculating");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(held.started().size(), 1u);
    EXPECT_TRUE(fs::exists(previewFile()));
}

TEST_F(ResizeCommandsTest, AFailedPreviewNamesTheFileAndPutsTheLabelBack)
{
    addImage("a");
    const std::string spoilt = addImage("b");
    Spoil(spoilt);
    list.selectRow(0);
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    const std::string shown = screen.label.toStdString();
    list.selectRow(1);
    screen.log.clear();
    commands.SpeedButton5Click();
    ASSERT_TRUE(Ended(commands));
    if (!failure) {
        ADD_FAILURE() << "the preview of a damaged file succeeded";
    } else {
        EXPECT_STREQ(failure->what(), "JPEG error #53");
        EXPECT_EQ(failure->path(), spoilt);
    }
    EXPECT_EQ(screen.log, (Log{"label: Calculating", "position 0", "label: " + shown}));
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_FALSE(commands.isBusy());
}

} // namespace
} // namespace kestrova
