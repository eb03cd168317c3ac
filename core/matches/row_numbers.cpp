/*
 * Keeps two maps in step, from key to number and from number to a pointer at the first map's own
 * key, so each key is stored once. Dropping keys rebuilds both and discards the remembered
 * numbering.
 */
#include "core/matches/row_numbers.h"

#include <utility>

std::uint64_t matches::RowNumbers::number_of(std::string_view key)
{
    auto [at, added] = numbers_.try_emplace(std::string(key), next_);
    if (added) {
        // The pointer outlives a rehash, which moves no element of an unordered_map.
        keys_.emplace(next_, &at->first);
        ++next_;
    }
    return at->second;
}

const std::string* matches::RowNumbers::key_of(std::uint64_t number) const
{
    auto at = keys_.find(number);
    return at == keys_.end() ? nullptr : at->second;
}

void matches::RowNumbers::retain(std::span<const std::string* const> kept)
{
    std::unordered_map<std::string, std::uint64_t> numbers;
    numbers.reserve(kept.size());
    for (const std::string* key : kept)
        if (auto at = numbers_.find(*key); at != numbers_.end())
            numbers.insert(*at);
    // The kept pairs are copies, so this frees the strings keys_ points at; it must be refilled
    // from the new map. next_ stays: with 1 to 3 given and 3 dropped, the next key gets 4.
    numbers_ = std::move(numbers);
    keys_.clear();
    keys_.reserve(numbers_.size());
    for (const auto& [key, number] : numbers_)
        keys_.emplace(number, &key);
    // The numbers made for a list may name keys let go now.
    numbered_rows_.reset();
    numbered_.reset();
}

std::shared_ptr<const std::vector<std::uint64_t>>
matches::RowNumbers::numbered(const std::weak_ptr<const void>& rows) const
{
    // Neither owner ordering before the other means both share one control block; no address is
    // compared.
    if (!numbered_ || numbered_rows_.expired() || numbered_rows_.owner_before(rows) || rows.owner_before(numbered_rows_))
        return nullptr;
    return numbered_;
}

void matches::RowNumbers::keep_numbered(std::weak_ptr<const void> rows,
                                        std::shared_ptr<const std::vector<std::uint64_t>> numbers)
{
    numbered_rows_ = std::move(rows);
    numbered_ = std::move(numbers);
}
