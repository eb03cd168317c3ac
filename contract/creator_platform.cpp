/*
 * Converts a creator platform to and from its word and reads it from JSON, with a word's position
 * standing for the enumerator.
 */
#include "contract/creator_platform.h"

#include "base/json/enum_reader.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> words = {"twitch", "kick", "tiktok"};

} // namespace

std::string_view contract::to_text(CreatorPlatform platform)
{
    // A value that is no enumerator makes at() throw std::out_of_range.
    return words.at(static_cast<std::size_t>(platform));
}

std::optional<contract::CreatorPlatform> contract::parse_creator_platform(std::string_view text)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == text)
            return static_cast<CreatorPlatform>(i);
    }
    return std::nullopt;
}

namespace {

// Must keep the order of words and of CreatorPlatform: "kick" is 1 in all three.
constexpr base::json::EnumVariant platform_variants[] = {{"twitch"}, {"kick"}, {"tiktok"}};

} // namespace

contract::ReadResult<contract::CreatorPlatform> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<CreatorPlatform>)
{
    return base::json::read_enum<CreatorPlatform>(value, platform_variants);
}
