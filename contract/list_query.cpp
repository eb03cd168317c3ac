/*
 * Turns the list enumerations into their query words, and sort words back into enumerators. Both
 * directions use the same tables, indexed by enumerator value, so a table and its enum must keep
 * one order.
 */
#include "contract/list_query.h"

#include <array>

namespace {

// The position of the matching word, cast to E: "updated" is at index 2 of arena_sort_words, hence
// ArenaSort::updated. A text that equals no word gives nullopt.
template <typename E, std::size_t N>
std::optional<E> parse_word(std::string_view text, const std::array<std::string_view, N>& words)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 6> section_words = {"official", "community", "mine",
                                                           "published", "saved",     "team"};
constexpr std::array<std::string_view, 4> arena_sort_words = {"name", "newest", "updated", "voted"};
constexpr std::array<std::string_view, 5> set_sort_words = {"name", "recommended", "popular", "newest", "voted"};
constexpr std::array<std::string_view, 3> match_source_words = {"faceit", "valve", "unknown"};

} // namespace

// A value outside the enumerators makes at() throw std::out_of_range instead of reading past the
// table.
std::string_view contract::to_text(ListSection value)
{
    return section_words.at(static_cast<std::size_t>(value));
}

std::string_view contract::to_text(ArenaSort value)
{
    return arena_sort_words.at(static_cast<std::size_t>(value));
}

std::string_view contract::to_text(SetSort value)
{
    return set_sort_words.at(static_cast<std::size_t>(value));
}

std::string_view contract::to_text(MatchSource value)
{
    return match_source_words.at(static_cast<std::size_t>(value));
}

std::optional<contract::ArenaSort> contract::parse_arena_sort(std::string_view text)
{
    return parse_word<ArenaSort>(text, arena_sort_words);
}

std::optional<contract::SetSort> contract::parse_set_sort(std::string_view text)
{
    return parse_word<SetSort>(text, set_sort_words);
}
