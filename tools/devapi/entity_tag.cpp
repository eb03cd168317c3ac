#include "tools/devapi/entity_tag.h"

#include <optional>
#include <vector>

namespace {

struct Tag {
    bool weak = false;
    std::string_view opaque; // without its quotes
};

bool is_space(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<Tag> read_tag(std::string_view& text)
{
    Tag tag;
    if (text.starts_with("W/")) {
        tag.weak = true;
        text.remove_prefix(2);
    }
    if (!text.starts_with('"'))
        return std::nullopt;
    auto close = text.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    tag.opaque = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    return tag;
}

// The tags of a comma-separated list; none when any member is not a tag.
std::optional<std::vector<Tag>> read_tags(std::string_view text)
{
    std::vector<Tag> tags;
    for (;;) {
        while (!text.empty() && (is_space(text.front()) || text.front() == ','))
            text.remove_prefix(1);
        if (text.empty())
            return tags;
        auto tag = read_tag(text);
        if (!tag)
            return std::nullopt;
        tags.push_back(*tag);
        while (!text.empty() && is_space(text.front()))
            text.remove_prefix(1);
        if (!text.empty() && text.front() != ',')
            return std::nullopt;
    }
}

bool is_wildcard(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text == "*";
}

} // namespace

std::string devapi::revision_tag(std::int64_t revision)
{
    return "\"" + std::to_string(revision) + "\"";
}

bool devapi::none_match_hits(std::string_view if_none_match, std::string_view current)
{
    if (is_wildcard(if_none_match))
        return true;
    std::string_view current_text = current;
    auto current_tag = read_tag(current_text);
    auto tags = read_tags(if_none_match);
    if (!current_tag || !tags)
        return false;
    for (const auto& tag : *tags) {
        if (tag.opaque == current_tag->opaque)
            return true;
    }
    return false;
}

bool devapi::if_match_hits(std::string_view if_match, std::string_view current)
{
    if (is_wildcard(if_match))
        return true;
    std::string_view current_text = current;
    auto current_tag = read_tag(current_text);
    auto tags = read_tags(if_match);
    if (!current_tag || current_tag->weak || !tags)
        return false;
    for (const auto& tag : *tags) {
        if (!tag.weak && tag.opaque == current_tag->opaque)
            return true;
    }
    return false;
}
