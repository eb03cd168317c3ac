#pragma once
// A list that a run world shares with every checkpoint copy of it. Each copy keeps its own length mark; appending
// first cuts the list back to that mark, so a world rewound to a checkpoint overwrites what was written after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sim::run {

// What one list of a run keeps, counted from each entry as it is appended (`log_entry_bytes`): the rows of a few
// kilobytes of arena can say long texts 64 times a tick for the 300 s a run lasts, and every one of them was kept.
inline constexpr std::uint64_t most_log_bytes = std::uint64_t{16} << 20;

enum class Appended : std::uint8_t {
    kept,
    // The first entry this copy leaves out: the one to say so for.
    first_left_out,
    left_out,
};

template <typename T> class SharedLog {
public:
    SharedLog() : shared_(std::make_shared<Shared>()) {}

    // Keeps the entry unless this copy's entries and it would take more than `most_log_bytes`; then this copy keeps
    // no more, so that what it left out follows from what it holds, whichever copy replays it.
    Appended append(T entry)
    {
        if (full_)
            return Appended::left_out;
        cut_to_mark();
        std::uint64_t bytes = log_entry_bytes(entry);
        std::uint64_t held = held_bytes();
        if (held >= most_log_bytes || bytes > most_log_bytes - held) {
            full_ = true;
            return Appended::first_left_out;
        }
        push(std::move(entry), held + bytes);
        return Appended::kept;
    }
    // The one entry that says the list is full, past its room (the note is short and comes once a copy).
    void append_past_room(T entry)
    {
        cut_to_mark();
        std::uint64_t bytes = log_entry_bytes(entry);
        push(std::move(entry), held_bytes() + bytes);
    }
    // The entries that belong to this copy.
    std::vector<T> entries() const
    {
        return std::vector<T>(shared_->entries.begin(), shared_->entries.begin() + static_cast<std::ptrdiff_t>(size()));
    }
    std::size_t size() const { return std::min(shared_->entries.size(), mark_); }
    const T& operator[](std::size_t i) const { return shared_->entries[i]; }
    // What this copy's entries take, as counted against `most_log_bytes`.
    std::uint64_t held_bytes() const { return size() == 0 ? 0 : shared_->held[size() - 1]; }
    // Forgets this copy's entries (the drill start).
    void reset()
    {
        mark_ = 0;
        full_ = false;
    }

private:
    struct Shared {
        std::vector<T> entries;
        // The bytes of the entries up to and with each one.
        std::vector<std::uint64_t> held;
    };

    void cut_to_mark()
    {
        std::size_t kept = size();
        shared_->entries.resize(kept);
        shared_->held.resize(kept);
    }
    void push(T entry, std::uint64_t held)
    {
        shared_->entries.push_back(std::move(entry));
        shared_->held.push_back(held);
        mark_ = shared_->entries.size();
    }

    std::shared_ptr<Shared> shared_;
    std::size_t mark_ = 0;
    bool full_ = false;
};

} // namespace sim::run
