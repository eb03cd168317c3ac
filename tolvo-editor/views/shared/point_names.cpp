/*
 * Builds the 256 names on the first call and returns the same array afterwards, so references to
 * its strings stay valid.
 */
#include "tolvo-editor/views/shared/point_names.h"

#include <fmt/format.h>

namespace editor::mapload {

const std::array<std::string, 256>& point_names()
{
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = fmt::format("p{}", i);
        return out;
    }();
    return names;
}

} // namespace editor::mapload
