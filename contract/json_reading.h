#pragma once
// How the web API's records are read from JSON: each record type T has an overload
// read_json(const base::json::RawValue&, std::type_identity<T>) in its own namespace, giving the record or the
// reading error of the first member that does not read. Every list of an answer has a named limit of its own.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace contract {

template <typename T>
using ReadResult = base::Result<T, base::json::RawError>;

using JsonValue = base::json::RawValue;

// A list of the service's answers, by the name the log gives it ("Team.members"), and the most rows it takes: more
// than the service honestly sends, so that only a faulty or hostile answer is cut.
struct ListLimit {
    std::string_view name;
    std::size_t most = 0;
};

// The rows of one page of a list answer (arenas, sets, zeduvas, runs, played matches, staff notices): the most any
// page asks for, the runs loader's 500. A page keeps no more than it asked for of these.
inline constexpr std::size_t most_page_rows = 500;

// The rows of a list read up to its limit, and how many rows the answer held past it, so that a page can say there
// are more than it shows.
template <typename T>
struct CutList {
    std::vector<T> rows;
    std::uint64_t left_out = 0;
    // The rows the answer held: those read and those left out.
    std::uint64_t total() const { return rows.size() + left_out; }
    friend bool operator==(const CutList&, const CutList&) = default;
};

// A text of the service's that a page shows in full (a description, a summary, a ticket's title on its own page):
// what is kept of it, as read_text_within keeps it, and how many of its characters were left out past the kind's
// limit, which the page says after the text. None are left out of a text within its limit.
struct ShownText {
    std::string text;
    std::uint64_t characters_left_out = 0;
    friend bool operator==(const ShownText&, const ShownText&) = default;
};

} // namespace contract
