#pragma once
// Texts of the arena writer's value tree that tests compare: its compact JSON text (the number forms the tree holds,
// whole doubles as integers), its pretty text without the records' direct road, and a document's revision taken
// from its whole tree.
#include "arena-format/arena.h"
#include "arena-format/doc/pretty_text.h"
#include "arena-format/raw/non_finite.h"
#include "arena-format/read_revision.h"
#include "arena-format/revision/revision.h"
#include "arena-format/to_json.h"
#include "arena-format/writer_value.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace arena_test {

namespace detail {

// A finite double that is not written as an integer: the shortest digits that read back as it, in plain decimals
// from 10^-5 up to below 10^16 (a whole value there ends in ".0"), else as digits and an exponent, the exponent
// without a plus sign or leading zeros (1e16, 1.5e-7).
inline std::string float_text(double value)
{
    std::array<char, 64> buffer;
    double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        auto [end, error]
            = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
        std::string text(buffer.data(), end);
        if (text.find('.') == std::string::npos)
            text += ".0";
        return text;
    }
    auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::size_t e = digits.find('e');
    std::string text(digits.substr(0, e));
    text += 'e';
    std::string_view exponent = digits.substr(e + 1);
    if (exponent.front() == '-')
        text += '-';
    if (exponent.front() == '-' || exponent.front() == '+')
        exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.remove_prefix(1);
    text += exponent;
    return text;
}

inline void write_compact(const arena::WriterValue& value, base::json::Writer& out)
{
    struct Write {
        base::json::Writer& out;
        void operator()(arena::WriterValue::Absent) const { out.null(); }
        void operator()(std::nullptr_t) const { out.null(); }
        void operator()(bool b) const { out.boolean(b); }
        void operator()(std::int64_t n) const { out.integer(n); }
        void operator()(std::uint64_t n) const { out.integer(n); }
        void operator()(double n) const
        {
            // Whole numbers that a double holds exactly are written as integers, minus zero as 0.
            constexpr double exact_limit = 9007199254740992.0;
            if (!std::isfinite(n))
                out.number(n);
            else if (std::trunc(n) == n && std::fabs(n) < exact_limit)
                out.integer(static_cast<std::int64_t>(n));
            else
                out.number_text(float_text(n));
        }
        void operator()(const std::string& s) const { out.string(s); }
        void operator()(const arena::WriterValue::Array& elements) const
        {
            out.begin_array();
            for (const arena::WriterValue& element : elements)
                write_compact(element, out);
            out.end_array();
        }
        void operator()(const arena::WriterValue::Object& members) const
        {
            out.begin_object();
            for (const arena::WriterMember& member : members) {
                if (member.value.get_if<arena::WriterValue::Absent>() != nullptr)
                    continue;
                out.key(member.name);
                write_compact(member.value, out);
            }
            out.end_object();
        }
    };
    std::visit(Write { out }, value.data());
}

} // namespace detail

// Compact JSON text of a node: no white space, members in their order, a whole double below 2^53 in magnitude
// written as an integer, other doubles in their shortest round-trip form, a number that is not finite as null.
// Fails only for a string that is not UTF-8, with the JSON writer's text.
inline base::Result<std::string, std::string> compact_text(const arena::WriterValue& value)
{
    base::json::Writer out({ .non_finite = base::json::NonFinite::null });
    detail::write_compact(value, out);
    auto text = std::move(out).finish();
    if (!text)
        return base::unexpected(text.error().message);
    return text.release_value();
}

// The compact text of a typed arena's tree.
inline base::Result<std::string, std::string> compact_text(const arena::Arena& arena)
{
    return compact_text(arena::to_json_value(arena));
}

// The pretty text of a writer's tree guided by `raw`, as the document entry writes it from the records.
inline base::Result<std::string, std::string> tree_pretty_text(
    const arena::WriterValue& value, const base::json::RawValue* raw)
{
    std::string out;
    auto written = arena::doc::write_pretty(value, raw, 0, out);
    if (!written)
        return base::unexpected(written.error());
    return out;
}

// The revision of a document just read, from the whole tree of `arena` read from `raw` (the top-level object
// without its service members), whose text is `text`.
inline base::Result<std::string, std::string> read_revision(
    const arena::Arena& arena, const base::json::RawValue& raw, std::string_view text)
{
    auto revision_text
        = arena::read_revision_text(arena::to_json_value(arena), raw, text, arena::raw::has_non_finite_number(raw));
    if (!revision_text)
        return base::unexpected(revision_text.error());
    return arena::revision::revision_of_text(*revision_text);
}

} // namespace arena_test
