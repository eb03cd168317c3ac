#include "base/json/form.h"

#include <vector>

namespace {

using base::json::RawError;
using base::json::RawValue;

// The text of a form integer scanned from the left: the first fault met decides.
base::Result<__int128, RawError> parse_integer(const RawValue& value, __int128 max)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    std::string_view text = value.string();
    auto refuse = [&](const char* reason) { return base::unexpected(RawError::custom(reason).at(value.offset())); };
    if (text.empty())
        return refuse("cannot parse integer from empty string");
    if (text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return refuse("invalid digit found in string");
    __int128 number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return refuse("invalid digit found in string");
        number = number * 10 + (c - '0');
        if (number > max)
            return refuse("number too large to fit in target type");
    }
    return number;
}

} // namespace

base::json::RawDocument base::json::string_object(std::span<const std::pair<std::string, std::string>> pairs)
{
    detail::Arena arena;
    auto* members = static_cast<RawMember*>(arena.allocate(pairs.size() * sizeof(RawMember), alignof(RawMember)));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::string_view name = arena.copy(pairs[i].first);
        std::string_view text = arena.copy(pairs[i].second);
        new (&members[i]) RawMember(name, 0, RawValue::make_string(text, 0, 0));
    }
    RawValue root = RawValue::make_object({ members, pairs.size() }, 0, 0);
    return RawDocument(std::move(arena), root);
}

base::Result<std::uint64_t, RawError> base::json::detail::read_form_unsigned(const RawValue& value, std::uint64_t max)
{
    return parse_integer(value, max).transform([](__int128 n) { return static_cast<std::uint64_t>(n); });
}

base::Result<bool, RawError> base::json::read_form_bool(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    if (value.string() == "true")
        return true;
    if (value.string() == "false")
        return false;
    return base::unexpected(RawError::custom("provided string was not `true` or `false`").at(value.offset()));
}
