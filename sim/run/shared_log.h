#pragma once
// A list that a run world shares with every checkpoint copy of it. Each copy keeps its own length mark; appending
// first cuts the list back to that mark, so a world rewound to a checkpoint overwrites what was written after it.
#include <cstddef>
#include <memory>
#include <vector>

namespace sim::run {

template <typename T> class SharedLog {
public:
    SharedLog() : entries_(std::make_shared<std::vector<T>>()) {}

    void append(T entry)
    {
        entries_->resize(std::min(entries_->size(), mark_));
        entries_->push_back(std::move(entry));
        mark_ = entries_->size();
    }
    // The entries that belong to this copy.
    std::vector<T> entries() const
    {
        return std::vector<T>(entries_->begin(), entries_->begin() + static_cast<std::ptrdiff_t>(size()));
    }
    std::size_t size() const { return std::min(entries_->size(), mark_); }
    const T& operator[](std::size_t i) const { return (*entries_)[i]; }
    // Forgets this copy's entries (the drill start).
    void reset() { mark_ = 0; }

private:
    std::shared_ptr<std::vector<T>> entries_;
    std::size_t mark_ = 0;
};

} // namespace sim::run
