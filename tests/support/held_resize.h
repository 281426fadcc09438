// A stand-in for the resize of one file that holds chosen files on their
// worker thread until the test lets them go, so a test sees a batch part-way
// without any timing.
#pragma once

#include "batch/resizeone.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace kestrova::testkit {

class HeldResize {
public:
    // Files whose source path ends with one of `held` wait until release().
    explicit HeldResize(std::vector<std::string> held = {}) : held_(std::move(held)) {}

    // Records the start, waits if the file is held, then resizes it for real.
    batch::FileResult operator()(const ResizeJob& job)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        started_.push_back(job.source);
        const bool held = std::any_of(held_.begin(), held_.end(), [&](const std::string& end) {
            return job.source.size() >= end.size() &&
                   job.source.compare(job.source.size() - end.size(), end.size(), end) == 0;
        });
        if (held) {
            ++waiting_;
            released_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        lock.unlock();
        return batch::ResizeOne(job);
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    // The sources started so far, in the order they started.
    std::vector<std::string> started() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }
    // How many files are being held now.
    int waiting() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

private:
    const std::vector<std::string> held_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::string> started_;
    int waiting_ = 0;
    bool open_ = false;
};

} // namespace kestrova::testkit
