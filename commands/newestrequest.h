#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrova {

// Runs requests one at a time on a worker thread of its own, where only the
// newest request counts: a request made while another waits replaces it (the
// one replaced never runs), and the outcome of a request that a newer one has
// followed is dropped. The thread that makes the requests never waits for the
// worker; the outcomes come back to it through its event loop.
//
// Made, used and destroyed on one thread with an event loop (the window's).
class NewestRequestRunner {
public:
    // Runs on the worker thread; returns what is to be done with its outcome on
    // the requesting thread. It reports its own failures in that outcome.
    using Work = std::function<std::function<void()>()>;

    NewestRequestRunner() = default;
    // Lets the running request finish, drops the waiting one and every outcome
    // not yet delivered.
    ~NewestRequestRunner();
    NewestRequestRunner(const NewestRequestRunner&) = delete;
    NewestRequestRunner& operator=(const NewestRequestRunner&) = delete;

    // Queues `work` in place of any request still waiting and returns its
    // number. Its outcome is delivered only while no newer request has been
    // made, unless `delivered` is Always (a request that must end in its
    // outcome: no other request may be made while it waits). Throws std::system_error when the
    // worker thread cannot be made (the first time only).
    enum class Delivery { WhileNewest, Always };
    std::uint64_t request(Work work, Delivery delivered = Delivery::WhileNewest);
    // The number of the newest request, 0 before any.
    std::uint64_t newest() const { return newest_; }
    // True while a request runs or waits, or an outcome is on its way back.
    bool busy() const { return undelivered_ > 0; }

private:
    void Run();

    QObject requester_; // lives on the requesting thread: outcomes are posted to it
    std::uint64_t newest_ = 0;
    int undelivered_ = 0; // requesting thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    Work waiting_; // guarded by mutex_
    std::uint64_t waitingNumber_ = 0;
    Delivery waitingDelivery_ = Delivery::WhileNewest;
    bool quit_ = false; // guarded by mutex_
    std::thread worker_;
};

} // namespace kestrova
