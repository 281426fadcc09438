/*
 * Works through queued lists of paths and turns them into rows of the image list, one slice per
 * turn of the event loop. The front request is the one being worked on: its files are read into a
 * pending batch, the batch is appended in one insertion, and the outcome is handed over when its
 * paths run out. A second class follows the rows as they are added and unticks those named as
 * another row's result.
 */
#include "imagelist/imageadder.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace kestrova {

ImageAdder::ImageAdder(ImageListModel& list, QObject* parent) : QObject(parent), list_(list)
{
    connect(&list_, &ImageListModel::rowsUnlocked, this, [this] {
        if (adding())
            ScheduleSlice();
    });
}

bool ImageAdder::Add(std::vector<std::string> paths, Done done, RowAdded rowAdded)
{
    requests_.push_back({std::move(paths), 0, {}, std::move(done), std::move(rowAdded)});
    if (requests_.size() > 1)
        return false; // after the requests before it
    // A long list starts at the next turn of the event loop, so that what made
    // it (a folder's listing) and its first slice are not one long wait.
    if (requests_.front().paths.size() > kSliceFiles) {
        ScheduleSlice();
        return false;
    }
    AddSlice();
    return requests_.empty();
}

void ImageAdder::ScheduleSlice()
{
    // An Add, an unlocking and a finished slice can all ask for the next slice; one timer serves
    // them all.
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the slice runs, so that AddSlice can schedule the one after it.
        scheduled_ = false;
        AddSlice();
    });
}

void ImageAdder::Take(Request& request, Pending& pending)
{
    // The position moves on before the file is read, so a file that throws is not tried again.
    const std::string& path = request.paths[request.next++];
    try {
        if (const int listed = list_.RowOfFile(path); listed >= 0) {
            // The same file twice would be resized twice (shrunk twice, in place).
            list_.selectRow(listed);
            return;
        }
        ImageRow row = ImageListModel::ReadRow(path);
        // Two paths to one file within a slice, such as hard links: the first is not in the list
        // yet, so RowOfFile missed it. Appending the batch now gives it a row to select.
        if (pending.files.count({row.identity.device, row.identity.inode}) != 0) {
            Append(request, pending);
            list_.selectRow(list_.RowOfFile(path));
            return;
        }
        pending.files.insert({row.identity.device, row.identity.inode});
        pending.rows.push_back(std::move(row));
    } catch (const std::exception& error) {
        request.outcome.failed.push_back({path, FailureOf(error)});
    }
}

void ImageAdder::Append(Request& request, Pending& pending)
{
    const int first = list_.count();
    pending.files.clear();
    // The exchange leaves the batch empty, so Take can go on filling it after an early append.
    if (!list_.AppendRows(std::exchange(pending.rows, {})))
        return;
    for (int row = first; row < list_.count(); ++row) {
        ++request.outcome.added;
        if (request.rowAdded)
            request.rowAdded(row);
    }
}

void ImageAdder::AddSlice()
{
    QElapsedTimer clock;
    clock.start();
    std::size_t tried = 0;
    while (!requests_.empty() && !list_.rowsLocked()) {
        Request& request = requests_.front();
        Pending pending;
        // `tried` runs on across requests, so many short ones share one slice: past 512 files,
        // reading goes on only until 10 ms are up.
        while (request.next < request.paths.size() && (tried < kSliceFiles || clock.elapsed() < kSliceMilliseconds)) {
            Take(request, pending);
            ++tried;
        }
        Append(request, pending);
        if (request.next < request.paths.size())
            break;
        // Moved out and popped before `done` is called, so that `done` may itself call Add.
        Request finished = std::move(request);
        requests_.pop_front();
        if (finished.done)
            finished.done(std::move(finished.outcome));
    }
    // Locked rows are waited for: their unlocking schedules the next slice.
    if (!requests_.empty() && !list_.rowsLocked())
        ScheduleSlice();
}

EarlierResults::EarlierResults(ImageListModel& list, const ResizeOptions& options) : list_(list), options_(options)
{
    results_.reserve(std::size_t(list.count()));
    for (int row = 0; row < list.count(); ++row)
        results_.insert(DestinationFor(list.row(row).path, options_).name);
}

void EarlierResults::Added(int row)
{
    const std::string& path = list_.row(row).path;
    const std::string result = DestinationFor(path, options_).name;
    // An earlier row of this add is this row's result.
    if (const auto earlier = added_.find(result); earlier != added_.end()) {
        // With "photo_small.jpg" added first, "photo.jpg" arrives with that name as its result and
        // unticks the earlier row.
        list_.setTicked(list_.RowOfFile(earlier->second), false);
        added_.erase(earlier);
    }
    results_.insert(result);
    const std::string& name = list_.row(row).name;
    // The other order: "photo.jpg" has already left "photo_small.jpg" among the results, so that
    // row is unticked as it arrives.
    if (results_.count(name) != 0)
        list_.setTicked(row, false);
    else
        added_.emplace(name, path);
}

} // namespace kestrova
