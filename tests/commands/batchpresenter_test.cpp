/*
 * Checks the closing message of a batch that ended without a failure. Each case holds the options
 * the batch started with and the end it came to; the presenter is given them in that order,
 * through started() and showEnd(), and a recording screen collects the box. The options decide the
 * words on where the images are, the counts and sizes the rest.
 */
#include "commands/batchpresenter.h"

#include "support/recorded_screen.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace kestrova {
namespace {

constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = 1024 * 1024;

// A batch that came to an end without a failure, and the box that says so.
struct EndCase {
    const char* name;
    ResizeOptions options;
    batch::SessionEnd end;
    std::string box;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of EndCase; a
// failing case is then printed by its name.
void PrintTo(const EndCase& endCase, std::ostream* out) { *out << endCase.name; }

// The folder lies below the home folder, which the box shortens: it reads ~/Web, without the last
// slash.
ResizeOptions IntoWebFolder()
{
    ResizeOptions options;
    options.outputFolder = QDir::homePath().toStdString() + "/Web/";
    return options;
}

ResizeOptions Overwriting()
{
    ResizeOptions options;
    options.mode = OutputMode::Overwrite;
    return options;
}

// `written` counts the kept originals too: Completed(4, 1, ...) is worded as 3 images written and
// 1 original kept.
batch::SessionEnd Completed(int written, int kept, std::uint64_t before, std::uint64_t after, int seconds)
{
    batch::SessionEnd end;
    end.completed = true;
    end.written = written;
    end.kept = kept;
    end.bytesBefore = before;
    end.bytesAfter = after;
    end.took = std::chrono::seconds(seconds);
    return end;
}

batch::SessionEnd Stopped(int resized)
{
    batch::SessionEnd end;
    end.stopped = true;
    end.written = resized;
    // Highest row first: 3 resized gives 2, 1, 0. Taking rows out in that order leaves the numbers
    // still to come valid.
    for (int row = resized - 1; row >= 0; --row)
        end.removedRows.push_back(row);
    return end;
}

class BatchEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(BatchEndTest, TheBoxSaysWhatTheBatchDid)
{
    testkit::RecordedScreen screen;
    BatchPresenter presenter(screen, screen);
    presenter.started(GetParam().options);
    presenter.showEnd(GetParam().end, {}, {});
    EXPECT_EQ(screen.log, std::vector<std::string>{GetParam().box});
}

// A size well beyond ten megabytes puts both sizes in MB, so 8805 Kb reads 8.6 MB beside 75.4 MB.
// One byte below ten megabytes stays in Kb and is cut, not rounded: 10485759 / 1024 gives 10239. A
// time of 0 s reads "under 1 s", and 65 s reads "1 min 5 s".
INSTANTIATE_TEST_SUITE_P(
    Ends, BatchEndTest,
    ::testing::Values(
        EndCase{"OneUnitForBoth",
                {},
                Completed(40, 0, 79062630, 8805 * kKilobyte, 0),
                "information: Resize operation completed\n\n40 images were written in under 1 s: 75.4 MB before, 8.6 "
                "MB now. The images are beside each photo, named NAME_small.jpg."},
        EndCase{"KilobytesBelowTenMegabytes", IntoWebFolder(), Completed(1, 0, 10 * kMegabyte - 1, 300 * kKilobyte, 1),
                "information: Resize operation completed\n\n1 image was written in 1 s: 10239 Kb before, 300 Kb "
                "now. The images are in ~/Web."},
        EndCase{"KeptOriginalsAreNoneWritten", IntoWebFolder(), Completed(4, 1, 2 * kMegabyte, kMegabyte, 65),
                "information: Resize operation completed\n\n3 images were written in 1 min 5 s: 2048 Kb before, "
                "1024 Kb now. 1 original was kept as it was, being the smaller. The images are in ~/Web."},
        EndCase{"OnlyKeptOriginals", Overwriting(), Completed(2, 2, 20 * kKilobyte, 20 * kKilobyte, 0),
                "information: Resize operation completed\n\nNo image was written in under 1 s: 20 Kb before, 20 Kb "
                "now. 2 originals were kept as they were, being the smaller."},
        EndCase{"Overwritten", Overwriting(), Completed(2, 0, 20 * kKilobyte, 5 * kKilobyte, 3),
                "information: Resize operation completed\n\n2 images were written in 3 s: 20 Kb before, 5 Kb now. "
                "The images replaced their originals."},
        EndCase{"NothingToDo",
                {},
                Completed(0, 0, 0, 0, 0),
                "information: Resize operation completed\n\nNo image was written."},
        EndCase{"StoppedAfterOne", IntoWebFolder(), Stopped(1),
                "information: Resize stopped: 1 image was resized; the others are still in the list. The images "
                "are in ~/Web."},
        EndCase{"StoppedBeforeAny",
                {},
                Stopped(0),
                "information: Resize stopped: no image was resized; every image is still in the list."}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrova
