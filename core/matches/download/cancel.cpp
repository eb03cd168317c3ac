/*
 * Each sender sets its flag under the lock and requests the stop after releasing it, because stop
 * callbacks run inside that request and may call `fired`.
 */
#include "core/matches/download/cancel.h"

void matches::download::CancelSignal::cancel()
{
    {
        std::lock_guard<std::mutex> held(mutex_);
        cancelled_ = true;
    }
    stop_.request_stop();
}

void matches::download::CancelSignal::close()
{
    {
        std::lock_guard<std::mutex> held(mutex_);
        closed_ = true;
    }
    stop_.request_stop();
}

bool matches::download::CancelSignal::fired() const
{
    std::lock_guard<std::mutex> held(mutex_);
    return cancelled_ || closed_;
}
