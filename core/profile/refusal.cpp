#include "core/profile/refusal.h"

#include <algorithm>

const contract::ApiError::Api* routes::account::refusal(const contract::ApiError& error,
                                                        std::initializer_list<std::uint16_t> statuses)
{
    const auto* refused = error.get_if<contract::ApiError::Api>();
    if (!refused || std::find(statuses.begin(), statuses.end(), refused->status) == statuses.end())
        return nullptr;
    return refused;
}
