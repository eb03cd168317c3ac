#include "arena-format/validate/findings.h"

#include "base/white_space.h"


bool arena::validate::IdMap::enter(std::string_view id, std::string_view kind)
{
    if (base::is_blank(id))
        return false;
    return kinds_.emplace(id, kind).second;
}

std::optional<std::string_view> arena::validate::IdMap::kind_of(std::string_view id) const
{
    auto found = kinds_.find(id);
    if (found == kinds_.end())
        return std::nullopt;
    return found->second;
}
