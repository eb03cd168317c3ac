/*
 * Maps a tag to a fixed pair of chip colours by comparing its lowered text with small groups of
 * names, group by group, and falls back to grey when none matches. It keeps no state, so equal
 * tags get equal colours on each call.
 */
#include "tolvo-editor/document/choices.h"

#include "base/ascii.h"

#include <string>

namespace editor::choices {

// Fill colours are already multiplied by their alpha, so no channel may exceed it. In the first
// group the fill's green is 0x0d at alpha 0x24, which is about 92 of 255 before multiplying (13 *
// 255 / 36). The text colours are opaque, so for them both forms are the same.
std::pair<Rgba, Rgba> tag_colors(std::string_view tag)
{
    // Only the tag is lowered, so the names in the groups below must be written in lower case or
    // they can never match.
    const std::string lowered = base::ascii_lower(tag);
    // Compares whole names: "Aim" matches "aim" once lowered, while "aiming" does not.
    auto any_of = [&](std::initializer_list<std::string_view> names) {
        for (auto name : names)
            if (lowered == name)
                return true;
        return false;
    };
    // The first matching group wins, so a name added to two groups takes the colours of the
    // earlier one.
    if (any_of({ "aim", "peek", "hold", "rapid", "repeek", "warmup", "execute" }))
        return { { 0xff, 0x8d, 0x8d, 0xff }, { 0x24, 0x0d, 0x0d, 0x24 } };
    if (any_of({ "awp" }))
        return { { 0x9f, 0xe3, 0x9a, 0xff }, { 0x0d, 0x1d, 0x0d, 0x24 } };
    if (any_of({ "spray", "rifle" }))
        return { { 0xff, 0xc2, 0x7a, 0xff }, { 0x24, 0x19, 0x0a, 0x24 } };
    if (any_of({ "smokes", "utility", "grenades" }))
        return { { 0x7f, 0xe3, 0xee, 0xff }, { 0x0b, 0x1d, 0x20, 0x24 } };
    if (any_of({ "prefire" }))
        return { { 0xff, 0xb3, 0x8a, 0xff }, { 0x24, 0x13, 0x0a, 0x24 } };
    if (any_of({ "movement" }))
        return { { 0xe0, 0xa8, 0xff, 0xff }, { 0x1e, 0x11, 0x24, 0x24 } };
    if (any_of({ "old" }))
        return { { 0x8a, 0x8a, 0x8a, 0xff }, { 0x0c, 0x0c, 0x0c, 0x0c } };
    // Reached by a tag in no group, free text included. Of the built-in templates' tags, "waves"
    // ends up here.
    return { { 0xb4, 0xb4, 0xb4, 0xff }, { 0x12, 0x12, 0x12, 0x12 } };
}

} // namespace editor::choices
