#include "arena-format/raw/non_finite.h"

#include "base/json/number.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using base::json::RawValue;

// Fewer digits than this, and no exponent, cannot leave a double's range.
constexpr std::size_t short_number = base::json::RawDocument::short_number;

bool has_exponent(std::string_view text)
{
    // A plain loop: find_first_of looks each character up in the set with a call of its own, and this runs for every
    // number of every document read.
    for (char c : text) {
        if (c == 'e' || c == 'E')
            return true;
    }
    return false;
}

bool is_non_finite(std::string_view text)
{
    if (text.size() < short_number && !has_exponent(text))
        return false;
    return std::isinf(base::json::number_to_double(text));
}

void write_marked(const RawValue& value, std::string_view marker, std::vector<bool>& signs, base::json::Writer& out)
{
    switch (value.kind()) {
    case base::json::RawKind::number:
        if (is_non_finite(value.number_text())) {
            out.string(std::string(marker) + std::to_string(signs.size()) + "-");
            signs.push_back(value.number_text().starts_with('-'));
        } else {
            out.number_text(value.number_text());
        }
        return;
    case base::json::RawKind::array:
        out.begin_array();
        for (const RawValue& element : value.elements())
            write_marked(element, marker, signs, out);
        out.end_array();
        return;
    case base::json::RawKind::object:
        out.begin_object();
        for (const base::json::RawMember& member : value.members()) {
            out.key(member.name());
            write_marked(member.value, marker, signs, out);
        }
        out.end_object();
        return;
    default:
        out.value(value);
        return;
    }
}

} // namespace

bool arena::raw::has_non_finite_number(const RawValue& value)
{
    switch (value.kind()) {
    case base::json::RawKind::number:
        return is_non_finite(value.number_text());
    case base::json::RawKind::array:
        for (const RawValue& element : value.elements()) {
            if (has_non_finite_number(element))
                return true;
        }
        return false;
    case base::json::RawKind::object:
        for (const base::json::RawMember& member : value.members()) {
            if (has_non_finite_number(member.value))
                return true;
        }
        return false;
    default:
        return false;
    }
}

base::json::RawDocument arena::raw::mark_non_finite_numbers(
    const RawValue& value, std::string_view marker, std::vector<bool>& signs)
{
    // The copy is made as text and read again: the tree's storage belongs to its document.
    base::json::Writer out;
    write_marked(value, marker, signs, out);
    auto text = std::move(out).finish();
    if (text) {
        auto copy = base::json::parse(*text, { .max_depth = 1024, .duplicates = base::json::DuplicateNames::allow });
        if (copy)
            return copy.release_value();
    }
    // A tree from the strict reader holds UTF-8 strings and valid numbers only, so its copy writes and reads back.
    std::fputs("a marked copy of a JSON tree reads back\n", stderr);
    std::abort();
}
