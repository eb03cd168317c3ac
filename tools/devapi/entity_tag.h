#pragma once
// Entity tags of conditional requests: If-None-Match compared weakly (a read may keep its copy), If-Match compared
// strongly (a write goes through only on the exact revision it was made from).
#include <cstdint>
#include <string>
#include <string_view>

namespace devapi {

// `"<revision>"`: the strong tag of a revision.
std::string revision_tag(std::int64_t revision);

// True when an If-None-Match value names the current tag: "*", or a listed tag whose opaque part equals the
// current one's, either of them weak or strong. A value that is not a list of tags names nothing.
bool none_match_hits(std::string_view if_none_match, std::string_view current);

// True when an If-Match value lets a write through: "*", or a listed strong tag equal to the current strong tag.
// Weak tags never match, and a value that is not a list of tags lets nothing through.
bool if_match_hits(std::string_view if_match, std::string_view current);

} // namespace devapi
