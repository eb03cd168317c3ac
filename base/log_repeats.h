#pragma once
// One kind of log event that can come thousands of times in a row (every entry of a broken file, every retry of a
// write that keeps failing) costs two lines, not thousands: the first as it comes, and at the end of the run one
// line with the count of the others, "<event> and N more like it".
#include <cstdint>
#include <mutex>
#include <spdlog/common.h>
#include <string>
#include <string_view>

namespace base {

class RepeatedEvent {
public:
    // `event` is the line's sentence, led by its area and operation, as every log line is.
    RepeatedEvent(spdlog::level::level_enum level, std::string event);
    RepeatedEvent(const RepeatedEvent&) = delete;
    RepeatedEvent& operator=(const RepeatedEvent&) = delete;
    // Ends the run that is still on.
    ~RepeatedEvent();

    // The first of a run is logged as "<event> <fields>"; every later one is only counted, its fields unused.
    void add(std::string_view fields);
    // True while a run is on: a caller whose fields are costly to build may count with add("") instead.
    bool running() const;
    // Ends the run: when more than the first came, logs "<event> and N more like it". The next add starts a new
    // run and is logged again.
    void end();

private:
    mutable std::mutex mutex_;
    const spdlog::level::level_enum level_;
    const std::string event_;
    bool running_ = false; // guarded by mutex_, as is more_
    std::uint64_t more_ = 0;
};

} // namespace base
