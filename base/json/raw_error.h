#pragma once
// The one error of typed reading: a message, the path of member names and element positions that leads to the
// refused value, and where that value stands in the text. Two text forms serve the two kinds of callers: the path
// form ("Bots[2].Pos.X: invalid type: ...") and the located form ("invalid type: ... at line 3 column 12").
#include "base/json/parse_error.h"
#include "base/json/raw_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base::json {

// The most bytes of a name or a string from the document that an error text quotes. A fixed word of millions of
// letters would otherwise make an error text, and each log entry and page that shows it, millions of bytes long;
// the beginning says what the value was. A longer one is cut at a character's start, "…" closing what is shown,
// and " (<n> more bytes)" follows the quote: "unknown variant `WWW…` (3999744 more bytes), expected `win`".
inline constexpr std::size_t quoted_value_limit = 256;

// One step of a path: a member's name (as decoded, no quoting) or an element's 0-based position.
class PathSegment {
public:
    static PathSegment member(std::string name) { return PathSegment(std::move(name), 0, false); }
    static PathSegment index(std::uint64_t position) { return PathSegment({}, position, true); }

    bool is_index() const { return is_index_; }
    const std::string& name() const { return name_; }
    std::uint64_t position() const { return position_; }

    bool operator==(const PathSegment&) const = default;

private:
    PathSegment(std::string name, std::uint64_t position, bool is_index)
        : name_(std::move(name))
        , position_(position)
        , is_index_(is_index)
    {
    }

    std::string name_;
    std::uint64_t position_ = 0;
    bool is_index_ = false;
};

struct RawError {
    std::string message;
    // Innermost segment first: each enclosing level appends its own at the end.
    std::vector<PathSegment> path;
    // Byte offset in the document text of what was refused; none when the error has no place in a text.
    std::optional<std::size_t> offset;

    // Constructors of the messages; each leaves the path empty and the offset unset.
    static RawError custom(std::string message);
    static RawError invalid_type(std::string_view found, std::string_view expected);
    static RawError invalid_value(std::string_view found, std::string_view expected);
    static RawError missing_field(std::string_view name);
    static RawError invalid_length(std::uint64_t count, std::string_view expected);
    static RawError duplicate_field(std::string_view name);
    // "unknown variant `x`, expected `a`", "... `a` or `b`", "... one of `a`, `b`, `c`", or "..., there are no
    // variants".
    static RawError unknown_variant(std::string_view name, std::span<const std::string_view> known);

    // The invalid-type error of `found`, described by the number rule, placed at the value.
    static RawError invalid_type(const RawValue& found, std::string_view expected);

    // Appends a segment (as the error leaves a member or an element) and gives the error back.
    RawError&& in_member(std::string_view name) &&;
    RawError&& in_element(std::uint64_t position) &&;
    // Places the error at a byte offset unless it has a place already (the innermost place wins).
    RawError&& at(std::size_t offset) &&;

    // The path form: the path from the outermost segment ("Bots[2].Pos.X"), ": " and the message; the message alone
    // when the path is empty.
    std::string to_string() const;
    // The located form: the message with the line and column of its offset in `text` ("... at line L column C").
    ParseError located(std::string_view text) const;

    bool operator==(const RawError&) const = default;
};

// What a reader found, as type and value errors quote it: "unit value", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"x\"", "sequence", "map". Numbers follow the number rule.
std::string found_value(const RawValue& value);
// The same, but every number is described as the nearest double ("floating point `5.0`"); used where a reader
// takes no number at all in the form the number rule would offer.
std::string found_value_as_float(const RawValue& value);

std::string found_integer(std::uint64_t value);
std::string found_integer(std::int64_t value);
// "floating point `1.5`", the plain form cut at `quoted_value_limit` bytes as a text is: "`1000…` (54 more bytes)".
std::string found_float(double value);
// "string " and the text quoted: '"' and '\' escaped, tab, carriage return, line feed and NUL as \t \r \n \0, other
// control, invisible and combining characters as \u{hex}; cut at `quoted_value_limit` bytes of the text.
std::string found_string(std::string_view text);
// A name from the document in backquotes, cut at `quoted_value_limit` bytes: "`x`", "`WWW…` (3999744 more bytes)".
std::string backquoted_name(std::string_view name);

} // namespace base::json
