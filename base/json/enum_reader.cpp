#include "base/json/enum_reader.h"

#include <vector>

namespace {

using base::json::EnumVariant;
using base::json::RawError;

std::optional<std::size_t> find_variant(std::span<const EnumVariant> variants, std::string_view name)
{
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].name == name)
            return i;
    }
    return std::nullopt;
}

RawError unknown_variant(std::span<const EnumVariant> variants, std::string_view name, std::size_t offset)
{
    std::vector<std::string_view> names;
    for (const EnumVariant& variant : variants)
        names.push_back(variant.name);
    return RawError::unknown_variant(name, names).at(offset);
}

} // namespace

base::Result<base::json::EnumChoice, RawError> base::json::visit_enum_value(
    const RawValue& value, std::span<const EnumVariant> variants, std::optional<std::size_t> catch_all)
{
    if (value.is_string()) {
        auto variant = find_variant(variants, value.string());
        if (!variant && !catch_all)
            return base::unexpected(unknown_variant(variants, value.string(), value.offset()));
        std::size_t chosen = variant.value_or(*catch_all);
        if (variants[chosen].has_content)
            return base::unexpected(RawError::invalid_type("unit variant", "newtype variant").at(value.offset()));
        return EnumChoice { .variant = chosen, .content = nullptr };
    }
    if (value.is_object()) {
        if (value.members().size() != 1)
            return base::unexpected(
                RawError::invalid_value("map", "an object with exactly one key").at(value.offset()));
        const RawMember& member = value.members()[0];
        auto variant = find_variant(variants, member.name());
        if (!variant && !catch_all)
            return base::unexpected(unknown_variant(variants, member.name(), member.name_offset()));
        std::size_t chosen = variant.value_or(*catch_all);
        if (!variants[chosen].has_content && !member.value.is_null())
            return base::unexpected(RawError::invalid_type(found_value_as_float(member.value), "null")
                                        .in_member(member.name())
                                        .at(member.value.offset()));
        return EnumChoice { .variant = chosen, .content = &member };
    }
    return base::unexpected(
        RawError::invalid_type(found_value_as_float(value), "a string or an object with one key").at(value.offset()));
}
