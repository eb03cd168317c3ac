/*
 * Checks and takes apart absolute URLs by plain text search. split cuts the text into scheme,
 * authority, path and the rest; normalize_base_url and join_url both start from it and put the
 * pieces together again. A base is normalised before it is joined to, because join_url keeps its
 * path only up to the last slash.
 */
#include "contract/client/base_url.h"

#include <algorithm>

namespace {

// Printable ASCII without the space. A char of a UTF-8 sequence arrives as 128 to 255 whether or
// not char is signed, so it is refused.
bool is_url_byte(unsigned char byte)
{
    return byte > 0x20 && byte < 0x7F;
}

bool is_scheme_byte(char c, bool first)
{
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

struct Parts {
    std::string scheme;
    std::string authority;
    std::string path;
    std::string rest; // query and fragment with their delimiters
};

std::optional<Parts> split(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return is_url_byte(c); }))
        return std::nullopt;
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!is_scheme_byte(text[i], i == 0))
            return std::nullopt;
    }
    if (text.substr(colon + 1, 2) != "//")
        return std::nullopt;
    Parts parts;
    parts.scheme = std::string(text.substr(0, colon));
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    std::string_view after = text.substr(colon + 3);
    std::size_t authority_end = after.find_first_of("/?#");
    parts.authority = std::string(after.substr(0, authority_end));
    // Some URL parsers read a backslash as a slash and would end the authority earlier than this
    // code does.
    if (parts.authority.empty() || parts.authority.find('\\') != std::string::npos)
        return std::nullopt;
    if (authority_end == std::string_view::npos)
        return parts;
    // From "/api?x=1#top" the path is "/api" and the rest "?x=1#top"; from "?x=1" alone the path
    // stays empty.
    after.remove_prefix(authority_end);
    std::size_t path_end = after.find_first_of("?#");
    parts.path = std::string(after.substr(0, path_end));
    if (path_end != std::string_view::npos)
        parts.rest = std::string(after.substr(path_end));
    return parts;
}

} // namespace

std::optional<std::string> contract::client::detail::normalize_base_url(std::string_view text)
{
    auto parts = split(text);
    if (!parts)
        return std::nullopt;
    // The slash ends the path, not the text: "/api" with the rest "?x=1" becomes "/api/?x=1".
    if (parts->path.empty() || parts->path.back() != '/')
        parts->path += '/';
    return parts->scheme + "://" + parts->authority + parts->path + parts->rest;
}

// The base must be normalised: "/api/" with "v1/me" gives "/api/v1/me", while "/api" would lose
// its segment and give "/v1/me".
std::optional<std::string> contract::client::detail::join_url(std::string_view base, std::string_view relative)
{
    auto parts = split(base);
    if (!parts || relative.empty() || relative.front() == '/')
        return std::nullopt;
    if (!std::all_of(relative.begin(), relative.end(), [](char c) { return is_url_byte(c); }))
        return std::nullopt;
    // A path relative to the base drops the base's query and fragment, and replaces its last segment.
    std::string path = parts->path.substr(0, parts->path.rfind('/') + 1);
    return parts->scheme + "://" + parts->authority + path + std::string(relative);
}
