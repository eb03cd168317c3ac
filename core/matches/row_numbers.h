#pragma once
// Each row of the match list named on its page by a short number rather than by its key (a match id of 32 hex digits
// or a reported match's id of 36 characters): the page names every row of the chunks it has not asked for yet, and a
// list of 100,000 rows named by their keys was 3.5 MB of page, most of its time in the engine. A key keeps its number
// while the launcher runs and the lists drawn hold it; a number is never given to another key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace matches {

class RowNumbers {
public:
    // The number of `key`, the next one given when it has none yet.
    std::uint64_t number_of(std::string_view key);
    // The key that has `number`; none for a number never given or let go.
    const std::string* key_of(std::uint64_t number) const;
    std::size_t size() const { return numbers_.size(); }
    // Lets go of the numbers of every key but `kept`; those keep theirs.
    void retain(std::span<const std::string* const> kept);

    // The numbers made last for a list's rows, while they are those rows (`rows` names what holds them) and no
    // number was let go since: a list drawn again unchanged is numbered without a look at its keys.
    std::shared_ptr<const std::vector<std::uint64_t>> numbered(const std::weak_ptr<const void>& rows) const;
    void keep_numbered(std::weak_ptr<const void> rows, std::shared_ptr<const std::vector<std::uint64_t>> numbers);

private:
    std::unordered_map<std::string, std::uint64_t> numbers_;
    std::unordered_map<std::uint64_t, const std::string*> keys_; // into numbers_, whose keys stay where they are
    std::uint64_t next_ = 1;
    std::weak_ptr<const void> numbered_rows_;
    std::shared_ptr<const std::vector<std::uint64_t>> numbered_;
};

} // namespace matches
