#include "contract/client/paths.h"

#include <algorithm>
#include <array>

namespace {

// The length of the white space character at the start of `text`, or 0: a character of the Unicode White_Space
// property, in UTF-8.
std::size_t white_space_at_start(std::string_view text)
{
    static constexpr std::array<std::string_view, 19> multi_byte = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    if (text.empty())
        return 0;
    char first = text.front();
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return 1;
    for (std::string_view space : multi_byte) {
        if (text.starts_with(space))
            return space.size();
    }
    return 0;
}

std::size_t white_space_at_end(std::string_view text)
{
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
        std::string_view tail = text.substr(text.size() - length);
        if (white_space_at_start(tail) == length)
            return length;
    }
    return 0;
}

} // namespace

base::Result<void, contract::ApiError> contract::client::require_slug(std::string_view segment,
                                                                      std::string_view not_found_code)
{
    bool valid = !segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!valid)
        return base::unexpected(not_found_error(not_found_code));
    return {};
}

bool contract::client::is_invite_code(std::string_view code)
{
    return code.size() == 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string_view contract::client::trim_invite_code(std::string_view code)
{
    while (std::size_t length = white_space_at_start(code))
        code.remove_prefix(length);
    while (std::size_t length = white_space_at_end(code))
        code.remove_suffix(length);
    return code;
}

std::string contract::client::creator_connection_path(CreatorPlatform platform, std::string_view suffix)
{
    return "v1/me/creator/connections/" + std::string(to_text(platform)) + std::string(suffix);
}
