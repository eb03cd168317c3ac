#include "contract/json_readers.h"

#include "base/log_entry.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

base::Result<std::uint16_t, contract::RawError> contract::read_unsigned_16(const RawValue& value)
{
    return base::json::read_integer<std::uint16_t>(value);
}

base::Result<std::int16_t, contract::RawError> contract::read_signed_16(const RawValue& value)
{
    return base::json::read_integer<std::int16_t>(value);
}

base::Result<std::int64_t, contract::RawError> contract::read_signed_64(const RawValue& value)
{
    return base::json::read_integer<std::int64_t>(value);
}

base::Result<std::string, contract::RawError> contract::read_person_name(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    std::string_view text = value.string();
    // The decoded text is UTF-8: a character starts at every byte that is not a continuation byte.
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        if (characters == most_name_characters && cut == text.size())
            cut = at;
        ++characters;
    }
    if (cut == text.size())
        return std::string(text);
    spdlog::warn("api.record: a name longer than any the service gives was cut characters={} kept={}", characters,
                 most_name_characters);
    return std::string(text.substr(0, cut));
}

void contract::detail::warn_list_cut(const ListLimit& limit, std::size_t count)
{
    spdlog::warn("api.record: a list longer than any the service gives was cut list={} limit={} count={}", limit.name,
                 limit.most, count);
}

void contract::detail::warn_rows_left_out(const ListLimit& limit, std::size_t count, const RawError& first)
{
    spdlog::warn("api.record: rows that could not be read were left out of a list list={} count={} first={}",
                 limit.name, count, base::log_quoted(first.to_string()));
}

base::Result<std::array<double, 3>, contract::RawError> contract::read_float_triple(const RawValue& value)
{
    return base::json::read_number_array<3>(value);
}

namespace {

// More fields than any form of the service has, and more texts than it gives one field.
constexpr contract::ListLimit list_map_limit{"Problem.errors", 100};
constexpr contract::ListLimit field_texts_limit{"Problem.errors.field", 100};

} // namespace

base::Result<std::map<std::string, std::vector<std::string>>, contract::RawError>
contract::read_string_list_map(const RawValue& value)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "a map"));
    std::span<const base::json::RawMember> members = value.members();
    const std::size_t kept = std::min(members.size(), list_map_limit.most);
    std::map<std::string, std::vector<std::string>> map;
    for (const base::json::RawMember& member : members.first(kept)) {
        auto list = read_text_list_of<field_texts_limit>(member.value);
        if (!list)
            return base::unexpected(std::move(list.error()).in_member(member.name()).at(member.value.offset()));
        map.insert_or_assign(std::string(member.name()), list.release_value());
    }
    if (kept < members.size())
        detail::warn_list_cut(list_map_limit, members.size());
    return map;
}

base::Result<std::size_t, contract::RawError> contract::read_enumeration_index(
    const RawValue& value, std::span<const base::json::EnumVariant> names, std::optional<std::size_t> catch_all)
{
    if (!value.is_number()) {
        auto choice = base::json::visit_enum_value(value, names, catch_all);
        if (!choice)
            return base::unexpected(choice.release_error());
        return choice->variant;
    }
    auto index = base::json::read_integer<std::uint64_t>(value);
    if (!index)
        return base::unexpected(index.release_error());
    if (*index < names.size())
        return static_cast<std::size_t>(*index);
    if (catch_all)
        return *catch_all;
    return base::unexpected(RawError::invalid_value(base::json::found_integer(*index),
                                                    fmt::format("variant index 0 <= i < {}", names.size()))
                                .at(value.offset()));
}
