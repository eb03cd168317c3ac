#include "base/white_space.h"

#include <algorithm>
#include <array>

std::size_t base::white_space_at_start(std::string_view text)
{
    // Every White_Space character above ASCII, in UTF-8.
    static constexpr std::array<std::string_view, 19> multi_byte = {
        "\xC2\x85",
        "\xC2\xA0",
        "\xE1\x9A\x80",
        "\xE2\x80\x80",
        "\xE2\x80\x81",
        "\xE2\x80\x82",
        "\xE2\x80\x83",
        "\xE2\x80\x84",
        "\xE2\x80\x85",
        "\xE2\x80\x86",
        "\xE2\x80\x87",
        "\xE2\x80\x88",
        "\xE2\x80\x89",
        "\xE2\x80\x8A",
        "\xE2\x80\xA8",
        "\xE2\x80\xA9",
        "\xE2\x80\xAF",
        "\xE2\x81\x9F",
        "\xE3\x80\x80",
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

std::size_t base::white_space_at_end(std::string_view text)
{
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
        std::string_view tail = text.substr(text.size() - length);
        if (white_space_at_start(tail) == length)
            return length;
    }
    return 0;
}

std::string_view base::trim_white_space(std::string_view text)
{
    while (std::size_t length = white_space_at_start(text))
        text.remove_prefix(length);
    return trim_white_space_end(text);
}

std::string_view base::trim_white_space_end(std::string_view text)
{
    while (std::size_t length = white_space_at_end(text))
        text.remove_suffix(length);
    return text;
}

bool base::is_blank(std::string_view text)
{
    // An ASCII byte is a character of its own and never part of a longer white space character, so one that is not
    // white space answers at once: validation asks this of every id and name, nearly all of which start with one.
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && byte != ' ' && (byte < '\t' || byte > '\r'))
            return false;
    }
    return trim_white_space(text).empty();
}

bool base::contains_white_space(std::string_view text)
{
    // A continuation byte never starts a character, so testing at every byte finds exactly the characters.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (white_space_at_start(text.substr(at)) != 0)
            return true;
    }
    return false;
}
