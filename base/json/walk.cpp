#include "base/json/walk.h"

#include <cstdio>
#include <cstdlib>

base::Result<void, base::json::RawError> base::json::ElementWalk::finish() const
{
    if (done())
        return {};
    return base::unexpected(
        RawError::invalid_length(elements_.size(), "fewer elements").at(elements_[position_].offset()));
}

const base::json::RawMember& base::json::MemberWalk::current() const
{
    if (visited_ == 0) {
        std::fputs("a member is read before the walk visited one\n", stderr);
        std::abort();
    }
    return members_[visited_ - 1];
}

base::Result<void, base::json::RawError> base::json::MemberWalk::finish() const
{
    if (done())
        return {};
    return base::unexpected(
        RawError::invalid_length(members_.size(), "fewer members").at(members_[visited_].name_offset()));
}

