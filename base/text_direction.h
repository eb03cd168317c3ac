#pragma once
// Which way a text from outside reads, so that a page can lay it out by its own letters rather than by the
// sentence or the page around it.
#include <string>
#include <string_view>

namespace base {

// Whether `text` holds a character of a script written right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko and the
// others of U+0590 to U+08FF, their presentation forms, and those of U+10800 to U+10FFF and U+1E800 to U+1EFFF).
// A text without one reads left to right in a left-to-right page whatever its neutral characters are. Bytes that
// are no UTF-8 are skipped.
bool has_right_to_left(std::string_view text);

// The marks that isolate a part of a text so that it takes its direction from its own first strong letter:
// first strong isolate U+2068 and pop directional isolate U+2069.
inline constexpr std::string_view first_strong_isolate = "\xE2\x81\xA8";
inline constexpr std::string_view pop_directional_isolate = "\xE2\x81\xA9";

// `text` ready to stand in a text of other words (a sentence of ours, a list of names): a text that holds a
// right-to-left letter comes without its own marks of direction and between a first strong isolate and its pop,
// which a page writes as a <bdi>; any other text comes as it is.
std::string isolated(std::string_view text);

} // namespace base
