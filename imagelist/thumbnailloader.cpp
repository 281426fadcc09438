/*
 * Decodes thumbnails on a few worker threads and hands the finished ones to the window's thread
 * through Qt's event queue. A path moves from the queue to the in-progress set, then to the made
 * list, and ends in the cache or among the failed ones. The mutex guards the queue, the
 * in-progress set, the made list and the two flags; the cache and the failed set belong to the
 * window's thread and need no lock.
 */
#include "thumbnailloader.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

// Copied row by row because QImage pads each line to a multiple of four bytes: 5 pixels are 15
// bytes in a 16-byte line.
QImage ToQImage(const Image24& image)
{
    QImage converted(image.width(), image.height(), QImage::Format_BGR888);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(converted.scanLine(y), image.row(y), std::size_t(image.width()) * 3);
    return converted;
}

} // namespace

ThumbnailLoader::ThumbnailLoader(Make make, std::size_t capacity, int threads, QObject* parent)
    : QObject(parent), make_(std::move(make)), capacity_(std::max<std::size_t>(1, capacity)),
      threadCount_(std::max(1, threads))
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        // Set under the lock, so that a worker about to sleep cannot miss both the flag and the
        // wake-up below.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

// The pointer lasts only until Store replaces or evicts that entry.
const QImage* ThumbnailLoader::find(const std::string& path)
{
    const auto found = cached_.find(path);
    if (found == cached_.end())
        return nullptr;
    // Splicing moves the node without invalidating iterators, so cached_ stays right.
    cache_.splice(cache_.begin(), cache_, found->second);
    return &found->second->second;
}

void ThumbnailLoader::request(const std::string& path, int hint)
{
    if (cached_.count(path) != 0 || failed_.count(path) != 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (inProgress_.count(path) != 0)
            return;
        // Already waiting: the newer hint replaces the old one, and no second entry is made.
        if (const auto queued = queued_.find(path); queued != queued_.end()) {
            queued->second->hint = hint;
            queue_.splice(queue_.begin(), queue_, queued->second);
            return;
        }
        queue_.push_front({path, hint});
        queued_[path] = queue_.begin();
    }
    // The threads start with the first requests, up to their number.
    if (int(threads_.size()) < threadCount_)
        threads_.emplace_back([this] { Work(); });
    wake_.notify_one();
}

void ThumbnailLoader::clearRequests()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    queued_.clear();
}

void ThumbnailLoader::setPaused(bool paused)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        paused_ = paused;
    }
    if (!paused)
        wake_.notify_all();
}

void ThumbnailLoader::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A pause holds back new work only; stopping ends the wait even while paused.
        wake_.wait(lock, [this] { return stopping_ || (!paused_ && !queue_.empty()); });
        if (stopping_)
            return;
        Request next = std::move(queue_.front());
        queue_.pop_front();
        queued_.erase(next.path);
        inProgress_.insert(next.path);
        lock.unlock();
        QImage image;
        try {
            image = ToQImage(make_(next.path));
        } catch (...) {
            // Not decodable (or no memory for it): the row keeps its icon.
        }
        // From here the loop keeps the lock, through posting the delivery and back to the wait.
        lock.lock();
        // The path stays in progress until Deliver, so that a request made
        // meanwhile does not make it a second time.
        //
        // One delivery for every thumbnail made since the last one, so a
        // flood of small files costs the window's thread one event a batch.
        const bool first = made_.empty();
        made_.push_back({std::move(next.path), next.hint, std::move(image)});
        if (first)
            QMetaObject::invokeMethod(
                this, [this] { Deliver(); }, Qt::QueuedConnection);
    }
}

void ThumbnailLoader::Deliver()
{
    // Swapped out so that decoding goes on during the notices, and so that a notice may call
    // request(), which takes the same lock.
    std::vector<Made> made;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        made.swap(made_);
        for (const Made& one : made)
            inProgress_.erase(one.path);
    }
    for (Made& one : made) {
        if (one.image.isNull())
            failed_.insert(one.path);
        else
            Store(one.path, std::move(one.image));
        if (ready_)
            ready_(one.path, one.hint);
    }
}

void ThumbnailLoader::Store(const std::string& path, QImage image)
{
    if (const auto found = cached_.find(path); found != cached_.end()) {
        found->second->second = std::move(image);
        cache_.splice(cache_.begin(), cache_, found->second);
        return;
    }
    cache_.emplace_front(path, std::move(image));
    cached_[path] = cache_.begin();
    // The front is the newest entry and the capacity is at least 1, so the thumbnail just stored
    // survives.
    while (cache_.size() > capacity_) {
        cached_.erase(cache_.back().first);
        cache_.pop_back();
    }
}

} // namespace kestrova
