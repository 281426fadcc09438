#pragma once

#include "engine/base/errors.h"
#include "engine/rules/jobs.h"
#include "imagelist/imagelistmodel.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestrova {

// Adds files to the image list a slice at a time, so that a list of many
// thousands of files shows its first rows at once and the window's thread
// never waits long for the rest: each slice reads the headers of at least
// kSliceFiles files, and more while it has taken less than kSliceTime; the rest
// wait for the next turn of the event loop. While the rows are locked (a batch
// or a preview runs) the rest wait for them to be unlocked. Requests are done
// in the order they came, each to its end.
//
// A file already in the list is not added again: its row is selected. A file
// that cannot be read keeps no other out; its failure is kept for the end.
class ImageAdder : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kSliceFiles = 512;
    static constexpr int kSliceMilliseconds = 10;

    // A file that could not be added, and why.
    struct NotAdded {
        std::string path;
        Failure failure;
    };
    // What an add came to, once every one of its files was tried: how many
    // rows it added, and the files it could not add.
    struct Outcome {
        std::size_t added = 0;
        std::vector<NotAdded> failed;
    };
    using Done = std::function<void(Outcome)>;
    // Told of each row it added, by its index, once the row is in the list.
    using RowAdded = std::function<void(int row)>;

    // `list` must outlive the adder.
    explicit ImageAdder(ImageListModel& list, QObject* parent = nullptr);

    // Adds `paths` (in the file system's byte form), then calls `done` with
    // the outcome, on this thread: before Add returns when there are at most
    // kSliceFiles paths and no earlier request is still being done; else from
    // the next turn of the event loop on. Returns whether `done` was called.
    bool Add(std::vector<std::string> paths, Done done, RowAdded rowAdded = nullptr);

    // Whether files are still waiting to be added.
    bool adding() const { return !requests_.empty(); }

private:
    struct Request {
        std::vector<std::string> paths;
        std::size_t next = 0;
        Outcome outcome;
        Done done;
        RowAdded rowAdded;
    };
    // Adds the next slice; schedules the one after it when files remain.
    void AddSlice();
    void ScheduleSlice();
    // The rows read in this slice, appended to the list together.
    struct Pending {
        std::vector<ImageRow> rows;
        std::set<std::pair<std::uint64_t, std::uint64_t>> files;
    };
    // Reads the request's next file into `pending`, or selects its row when
    // the list has that file already.
    void Take(Request& request, Pending& pending);
    void Append(Request& request, Pending& pending);

    ImageListModel& list_;
    std::deque<Request> requests_;
    bool scheduled_ = false;
};

// Unticks the rows being added that are named as another row's result with
// the options given (a last run's "photo_small.jpg" beside "photo.jpg"), one
// row at a time as it is added: whichever of the two comes first.
class EarlierResults {
public:
    // The rows in `list` now are the other rows; `options` name the results
    // beside their sources, with a suffix that names no source.
    EarlierResults(ImageListModel& list, const ResizeOptions& options);
    // The row at `row` has just been added.
    void Added(int row);

private:
    ImageListModel& list_;
    const ResizeOptions options_;
    std::unordered_set<std::string> results_;
    // The names of the rows added and still ticked, with their paths (a row's
    // index changes when an earlier row is removed).
    std::unordered_map<std::string, std::string> added_;
};

} // namespace kestrova
