/*
 * Hands work from the requesting thread to one worker through a single slot under mutex_, and
 * sends each outcome back as a queued call on requester_. The first request starts the worker,
 * which sleeps on wake_ while the slot is empty. undelivered_ needs no lock because it changes
 * only on the requesting thread.
 */
#include "newestrequest.h"

#include <QMetaObject>

#include <utility>

namespace kestrova {

NewestRequestRunner::~NewestRequestRunner()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so that the worker cannot miss it between testing quit_ and going to
        // sleep.
        quit_ = true;
        waiting_ = nullptr;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
    // The outcomes still posted to requester_ go with it.
}

std::uint64_t NewestRequestRunner::request(Work work, Delivery delivered)
{
    if (!worker_.joinable())
        worker_ = std::thread([this] { Run(); });
    bool replaced = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        replaced = static_cast<bool>(waiting_);
        waiting_ = std::move(work);
        waitingNumber_ = ++newest_;
        waitingDelivery_ = delivered;
    }
    wake_.notify_one();
    // A replaced request posts nothing back, so the new one takes over its count: two requests
    // made while one runs leave 2 here, not 3.
    if (!replaced)
        ++undelivered_;
    return newest_;
}

void NewestRequestRunner::Run()
{
    for (;;) {
        Work work;
        std::uint64_t number = 0;
        Delivery delivered = Delivery::WhileNewest;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || waiting_; });
            if (quit_)
                return;
            work = std::move(waiting_);
            waiting_ = nullptr;
            number = waitingNumber_;
            delivered = waitingDelivery_;
        }
        std::function<void()> outcome;
        try {
            outcome = work();
        } catch (...) {
            // Work catches its own failures; one that escapes has no outcome to show.
        }
        // Posted even when the work threw, since undelivered_ must still fall for busy() to end.
        QMetaObject::invokeMethod(
            &requester_,
            [this, number, delivered, outcome = std::move(outcome)] {
                --undelivered_;
                if (outcome && (delivered == Delivery::Always || number == newest_))
                    outcome();
            },
            Qt::QueuedConnection);
    }
}

} // namespace kestrova
