#pragma once
// Equality of names a few letters long (record members, JSON member names), compared in place: for such texts a call
// of memcmp for each comparison costs more than the comparison itself.
#include <cstddef>
#include <string_view>

namespace base {

inline bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace base
