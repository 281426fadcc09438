#pragma once

#include "engine/pixels/image24.h"

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrova {

// Makes the image list's thumbnails on worker threads and keeps the latest
// ones in a cache of bounded size.
//
// The list asks for the thumbnails of the rows it shows (request), so the rows
// in view come first: the newest request is served first, and one asked again
// moves to the front. Until a thumbnail is ready, find() gives nothing; once it
// is, the ready notice names its file on the window's thread. A file that
// cannot be decoded is remembered as failed and not tried again. While paused
// (a batch runs) no thumbnail starts, so the batch has the processors.
//
// Made and used on the window's thread.
class ThumbnailLoader : public QObject {
public:
    // Makes one thumbnail; called on worker threads. Throws for a file that
    // cannot be decoded.
    using Make = std::function<Image24(const std::string& path)>;

    // `capacity`: the most thumbnails kept; `threads`: the most made side by side.
    explicit ThumbnailLoader(Make make, std::size_t capacity = 1000, int threads = 2, QObject* parent = nullptr);
    // Waits for the thumbnails being made (one each, at most) and drops the rest.
    ~ThumbnailLoader() override;
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // The thumbnail of `path` when it is ready; null otherwise.
    const QImage* find(const std::string& path);
    bool failed(const std::string& path) const { return failed_.count(path) != 0; }
    // Asks for the thumbnail of `path`, first in line; `hint` comes back with
    // the ready notice (the row it was asked for).
    void request(const std::string& path, int hint);
    // Drops every request not yet started.
    void clearRequests();
    void setPaused(bool paused);
    // Called on the window's thread with each file whose thumbnail became
    // ready or failed, and the hint given with its request.
    void setReadyNotice(std::function<void(const std::string& path, int hint)> notice) { ready_ = std::move(notice); }

private:
    struct Request {
        std::string path;
        int hint;
    };
    struct Made {
        std::string path;
        int hint;
        QImage image; // null: the file could not be decoded
    };
    void Work();
    void Deliver();
    void Store(const std::string& path, QImage image);

    const Make make_;
    const std::size_t capacity_;
    const int threadCount_;
    std::vector<std::thread> threads_;

    // Shared with the workers.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Request> queue_; // the first is served first
    std::unordered_map<std::string, std::list<Request>::iterator> queued_;
    std::unordered_set<std::string> inProgress_;
    std::vector<Made> made_; // waiting for the window's thread
    bool paused_ = false;
    bool stopping_ = false;

    // Window's thread: the cache, the most recently used first.
    std::list<std::pair<std::string, QImage>> cache_;
    std::unordered_map<std::string, std::list<std::pair<std::string, QImage>>::iterator> cached_;
    std::unordered_set<std::string> failed_;
    std::function<void(const std::string&, int)> ready_;
};

} // namespace kestrova
