#pragma once
// The streaming platforms a creator can connect, with the words that name them in paths and page URLs.
#include "contract/json_reading.h"
#include <optional>
#include <string_view>

namespace contract {

enum class CreatorPlatform { twitch, kick, tiktok };

// "twitch", "kick", "tiktok".
std::string_view to_text(CreatorPlatform platform);

// The platform named by exactly its word (letter case counts, no trimming); none for any other text.
std::optional<CreatorPlatform> parse_creator_platform(std::string_view text);

ReadResult<CreatorPlatform> read_json(const JsonValue& value, std::type_identity<CreatorPlatform>);

} // namespace contract
