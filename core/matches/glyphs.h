#pragma once
// The 7 by 7 pixel glyphs of the match pages, drawn as unit squares.
#include <span>
#include <string_view>
#include <utility>

namespace matches {

// The SVG path of the glyph ("check", "alert", "unknown", "download", "bomb-cut", "external", "not-yours",
// "hourglass", "dots", "gone", "bomb", "info", "note"); empty for any other name, which draws nothing.
std::string_view glyph_path(std::string_view name);

// Every glyph as (name, path), for a page that draws them many times and so defines each once.
std::span<const std::pair<std::string_view, std::string_view>> glyph_table();

} // namespace matches
