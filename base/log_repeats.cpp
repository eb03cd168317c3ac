/*
 * One mutex guards the running flag and the count, so among threads calling add() just one opens a
 * run and just one end() closes it; the lines themselves are logged after the lock is released.
 */
#include "base/log_repeats.h"

#include <spdlog/spdlog.h>

#include <utility>

base::RepeatedEvent::RepeatedEvent(spdlog::level::level_enum level, std::string event)
    : level_(level)
    , event_(std::move(event))
{
}

base::RepeatedEvent::~RepeatedEvent()
{
    end();
}

void base::RepeatedEvent::add(std::string_view fields)
{
    {
        std::lock_guard lock(mutex_);
        if (running_) {
            ++more_;
            return;
        }
        running_ = true;
        more_ = 0;
    }
    // Logged outside the lock: a sink that blocks holds up no other thread's count.
    if (fields.empty())
        spdlog::log(level_, "{}", event_);
    else
        spdlog::log(level_, "{} {}", event_, fields);
}

bool base::RepeatedEvent::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void base::RepeatedEvent::end()
{
    std::uint64_t more = 0;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        running_ = false;
        // Taken into a local so the line below needs no lock: five adds leave 4 here, a single add
        // leaves 0 and logs nothing more.
        more = std::exchange(more_, 0);
    }
    if (more > 0)
        spdlog::log(level_, "{} and {} more like it", event_, more);
}
