/*
 * Cuts a dotted path into its segments, in order, without copying any characters.
 */
#include "tolvo-editor/document/collections.h"

namespace editor::arena {

// The segments are views into the caller's text, which must outlive them. Empty segments are kept:
// "a..b" gives "a", "" and "b", "a." gives "a" and "", and an empty path gives one empty segment,
// so the result is never empty.
std::vector<std::string_view> split_path(std::string_view path)
{
    std::vector<std::string_view> out;
    while (true) {
        auto dot = path.find('.');
        // With no dot left, dot is npos and substr takes the whole rest, so the last segment needs
        // no case of its own.
        out.push_back(path.substr(0, dot));
        // Must come before the prefix is removed: npos + 1 wraps to 0, which would remove nothing
        // and loop for ever.
        if (dot == std::string_view::npos)
            return out;
        path.remove_prefix(dot + 1);
    }
}

} // namespace editor::arena
