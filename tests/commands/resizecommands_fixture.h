// What the window's commands' tests share: a list, options and a screen
// that records what the commands show, with files that can be held on
// their worker until a test lets them go.
#pragma once

#include "commands/resizecommands.h"

#include "commands/fileerror.h"
#include "commands/listcommands.h"

#include "engine/base/errors.h"
#include "engine/files/paths.h"
#include "engine/resize.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"
#include "support/fixtures.h"
#include "support/held_resize.h"
#include "support/recorded_screen.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace kestrova {

namespace fs = std::filesystem;
using testkit::EncodeFixture;
using testkit::JpegFixture;
using testkit::ReadBytes;
using testkit::ReadJpegFacts;
using testkit::RecordedScreen;
using testkit::TempDir;
using testkit::WriteBytes;

class ResizeCommandsTest : public ::testing::Test {
protected:
    // The preview writes into the temporary folder: keep it inside the test's folder.
    void SetUp() override
    {
        fs::create_directory(tempFolder());
        commands.setFailureReport([this](const FileError& error, const QString& note) {
            failure = error;
            failureNote = note;
        });
        commands.setClock([this] { return now; });
    }
    // A held file must not keep the commands from ending.
    void TearDown() override { held.release(); }

    std::string tempFolder() const { return dir.file("tmp"); }
    std::string previewFile() const { return tempFolder() + "/" + kPreviewFileName; }

    // Writes a 60 x 40 JPEG named `<stem>.jpg` and adds it to the list.
    std::string addImage(const std::string& stem)
    {
        JpegFixture fixture;
        fixture.width = 60;
        fixture.height = 40;
        const std::string path = dir.file(stem + ".jpg");
        WriteBytes(path, EncodeFixture(fixture));
        EXPECT_TRUE(list.AddImage(path));
        listedBytes[stem] = fs::file_size(path);
        return path;
    }
    std::string output(const std::string& stem) const { return dir.file(stem + "_small.jpg"); }

    // The completion box after the files `stems` were written beside their
    // sources (`<stem>.jpg` to `<stem>_small.jpg`) in the time `took`: the
    // sources' sizes as listed, the results' as written.
    std::string completedBox(const std::vector<std::string>& stems, const std::string& took = "under 1 s") const
    {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        for (const std::string& stem : stems) {
            before += listedBytes.at(stem);
            after += fs::file_size(output(stem));
        }
        const std::string count =
            stems.size() == 1 ? std::string("1 image was") : std::to_string(stems.size()) + " images were";
        return "information: Resize operation completed\n\n" + count + " written in " + took + ": " +
               KbTextRoundedDown(before) + " before, " + KbTextRoundedDown(after) +
               " now. The images are beside each photo, named NAME_small.jpg.";
    }

    // Cuts a listed file short in the middle of its data: it still resizes,
    // with a warning.
    static void CutShort(const std::string& path)
    {
        const auto bytes = ReadBytes(path);
        WriteBytes(path, {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 3 / 4)});
    }
    // Replaces a listed file by one that is not a JPEG, so resizing it fails.
    static void Spoil(const std::string& path) { WriteBytes(path, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'}); }

    TempDir dir;
    ResizeOptionModel options;
    ImageListModel list;
    RecordedScreen screen;
    std::chrono::steady_clock::time_point now{};
    std::map<std::string, std::uintmax_t> listedBytes; // by stem, as addImage listed them
    std::function<std::string()> previewFolder = [this] { return tempFolder() + "/"; };
    // Files named "...held.jpg" wait on their worker until held.release().
    testkit::HeldResize held{{"held.jpg"}};
    ResizeCommands::ResizeFile resizeFile = [this](const ResizeJob& job) { return held(job); };
    ResizeCommands commands{options, list, screen, screen, screen, false, previewFolder, resizeFile};
    // The list's popup menu, as the window wires it: it waits while the commands are busy.
    ListCommands listCommands{list, screen, [this] { return commands.isBusy(); }};
    std::optional<FileError> failure;
    QString failureNote; // what else the failure's box says
};

// Lets the window's events run until the batch or preview has ended.
inline bool Ended(const ResizeCommands& commands)
{
    return QTest::qWaitFor([&] { return !commands.isBusy(); });
}

// Lets them run until `count` files are held on their workers.
inline bool Holding(const testkit::HeldResize& held, int count)
{
    return QTest::qWaitFor([&] { return held.waiting() == count; });
}

// What the screen shows, in order.
using Log = std::vector<std::string>;

// Files written into a chosen folder, and the batches that go on past a
// failed file.
class OutputFolderTest : public ResizeCommandsTest {
protected:
    // Writes a 60 x 40 JPEG at `name` (below the test's folder) and adds it to the list.
    std::string addImageAt(const std::string& name)
    {
        const std::string path = dir.file(name);
        fs::create_directories(fs::path(path).parent_path());
        WriteBytes(path, EncodeFixture({60, 40}));
        EXPECT_TRUE(list.AddImage(path));
        return path;
    }
    void saveInto(const std::string& folder)
    {
        options.setSaveIntoFolder(true);
        options.setOutputFolder(QString::fromStdString(folder));
    }
    // The names in `folder`, sorted.
    static std::vector<std::string> namesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string tooltip(int row) const
    {
        return list.data(list.index(row, ImageListModel::NameColumn), Qt::ToolTipRole).toString().toStdString();
    }
};

} // namespace kestrova
