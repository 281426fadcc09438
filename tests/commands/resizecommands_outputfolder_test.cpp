// A batch into a chosen folder: its names, and the refusals before any file.
#include "resizecommands_fixture.h"

namespace kestrova {
namespace {

// Every ticked row goes straight into the folder, which is made with its
// parents; the folders the rows came from keep nothing of their paths, and
// even overwriting puts nothing beside the sources.
TEST_F(OutputFolderTest, TheResultsGoIntoTheFolderNamedWithTheSuffix)
{
    const std::string a = addImageAt("camera/DCIM/a.jpg");
    addImageAt("phone/b.jpeg");
    addImageAt("c.jpg");
    addImageAt("skipped.jpg");
    list.setTicked(3, false);
    const auto before = ReadBytes(a);
    options.setOutputMode(OutputMode::Overwrite);
    options.setSuffix(QStringLiteral("_web"));
    saveInto(dir.file("out/small"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    EXPECT_FALSE(failure);
    EXPECT_EQ(namesIn(dir.file("out/small")), (std::vector<std::string>{"a_web.jpg", "b_web.jpg", "c_web.jpg"}));
    EXPECT_EQ(ReadJpegFacts(ReadBytes(dir.file("out/small/b_web.jpg"))).height, 400);
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(namesIn(dir.file("camera/DCIM")), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(
        screen.log.back().rfind("information: Resize operation completed\n\n3 images were written in under 1 s: ", 0),
        0u)
        << screen.log.back();
    EXPECT_EQ(list.count(), 0);
}

// An empty suffix names each result as its source: allowed in another folder,
// a usage error (before any file) when the folder holds a ticked row's file.
TEST_F(OutputFolderTest, AnEmptySuffixIsAllowedOnlyInAFolderWithoutTheSources)
{
    const std::string a = addImageAt("photos/a.jpg");
    addImageAt("elsewhere/b.jpeg");
    const auto before = ReadBytes(a);
    options.setSuffix(QString());

    saveInto(dir.file("photos/"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(screen.log.back(), "error: The suffix is empty: each resized file would replace its original");
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(namesIn(dir.file("photos")), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(namesIn(dir.file("elsewhere")), std::vector<std::string>{"b.jpeg"});
    EXPECT_EQ(list.count(), 2);

    // The same folder reached through a link is the same folder.
    fs::create_directory_symlink(dir.file("photos"), dir.file("link"));
    saveInto(dir.file("link"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(screen.log.back(), "error: The suffix is empty: each resized file would replace its original");
    EXPECT_EQ(ReadBytes(a), before);

    saveInto(dir.file("out"));
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_FALSE(failure);
    EXPECT_EQ(namesIn(dir.file("out")), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(ReadBytes(a), before);
}

// Rows whose results would share a name in the folder are refused together,
// before any file and before the folder is made; unticking one lets the batch run.
TEST_F(OutputFolderTest, RowsThatWouldWriteOneNameAreListedBeforeAnyFile)
{
    addImageAt("one/x.jpg");
    addImageAt("two/x.jpg");
    addImageAt("y.jpg");
    addImageAt("three/x.jpeg");
    addImageAt("four/y.jpg");
    saveInto(dir.file("out"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    const std::string q = "\"";
    EXPECT_EQ(screen.log, (Log{"maximum 5", "position 0",
                               "error: Some images would be saved under the same name in " + q + dir.file("out") + q +
                                   ", one replacing the other, so no image was resized. Untick all but one image of "
                                   "each name:\nx_small.jpg: " +
                                   q + dir.file("one/x.jpg") + q + ", " + q + dir.file("two/x.jpg") + q + " and " + q +
                                   dir.file("three/x.jpeg") + q + "\ny_small.jpg: " + q + dir.file("y.jpg") + q +
                                   " and " + q + dir.file("four/y.jpg") + q}));
    EXPECT_FALSE(fs::exists(dir.file("out")));
    EXPECT_TRUE(held.started().empty());
    EXPECT_EQ(list.count(), 5);
    for (int row = 0; row < list.count(); ++row)
        EXPECT_EQ(list.row(row).mark, RowMark::None);

    list.setTicked(1, false);
    list.setTicked(3, false);
    list.setTicked(4, false);
    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));
    EXPECT_EQ(namesIn(dir.file("out")), (std::vector<std::string>{"x_small.jpg", "y_small.jpg"}));
}

// A folder that cannot be made or written stops the batch before any file,
// saying so and what to do.
TEST_F(OutputFolderTest, AFolderThatCannotBeWrittenStopsTheBatchBeforeAnyFile)
{
    addImageAt("a.jpg");
    addImageAt("b.jpg");
    WriteBytes(dir.file("notes"), {'n', 'o'});
    saveInto(dir.file("notes/small"));

    commands.SpeedButton1Click();
    ASSERT_TRUE(Ended(commands));

    ASSERT_EQ(screen.log.size(), 3u);
    EXPECT_EQ(screen.log[2], "error: Cannot save into the folder \"" + dir.file("notes/small") +
                                 "\": it cannot be made (Unable to create directory " + dir.file("notes") +
                                 ". Not a directory). No image was resized. Choose another folder under \"Advanced "
                                 "options\", or untick \"Save into folder\" to save beside the originals.");
    EXPECT_TRUE(held.started().empty());
    EXPECT_EQ(namesIn(dir.path().string()), (std::vector<std::string>{"a.jpg", "b.jpg", "notes", "tmp"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(commands.isBusy());
}

} // namespace
} // namespace kestrova
