#include "contract/creator_platform.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> words = {"twitch", "kick", "tiktok"};

} // namespace

std::string_view contract::to_text(CreatorPlatform platform)
{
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
