#include "tools/devapi/entity_tag.h"

#include "base/ascii.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Tag {
    bool weak = false;
    std::string_view opaque; // without its quotes
};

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
        text = base::trim_ascii_start(text, " \t,");
        if (text.empty())
            return tags;
        auto tag = read_tag(text);
        if (!tag)
            return std::nullopt;
        tags.push_back(*tag);
        text = base::trim_ascii_start(text, base::spaces_and_tabs);
        if (!text.empty() && text.front() != ',')
            return std::nullopt;
    }
}

bool is_wildcard(std::string_view text)
{
    return base::trim_ascii(text, base::spaces_and_tabs) == "*";
}

} // namespace

std::string devapi::revision_tag(std::int64_t revision)
{
    return "\"" + std::to_string(revision) + "\"";
}

namespace {

enum class Comparison {
    weak, // opaque parts equal, either tag weak or strong
    strong, // opaque parts equal, neither tag weak
};

// True for "*", or when a listed tag equals the current one under the comparison.
bool header_names(std::string_view header, std::string_view current, Comparison comparison)
{
    if (is_wildcard(header))
        return true;
    auto current_tag = read_tag(current);
    auto tags = read_tags(header);
    if (!current_tag || !tags)
        return false;
    return std::any_of(tags->begin(), tags->end(), [&](const Tag& tag) {
        bool weak = tag.weak || current_tag->weak;
        return tag.opaque == current_tag->opaque && (comparison == Comparison::weak || !weak);
    });
}

} // namespace

bool devapi::none_match_hits(std::string_view if_none_match, std::string_view current)
{
    return header_names(if_none_match, current, Comparison::weak);
}

bool devapi::if_match_hits(std::string_view if_match, std::string_view current)
{
    return header_names(if_match, current, Comparison::strong);
}
