/*
 * Refuses leftover elements, giving the array's full length and the first untaken element's
 * offset.
 */
#include "base/json/walk.h"

base::Result<void, base::json::RawError> base::json::ElementWalk::finish() const
{
    if (done())
        return {};
    return base::unexpected(
        RawError::invalid_length(elements_.size(), "fewer elements").at(elements_[position_].offset()));
}
