/*
 * Turns a count into badge text of at most two characters.
 */
#include "core/page/badge_count.h"

std::string web::format_badge_count(std::uint32_t count)
{
    return count < 10 ? std::to_string(count) : "9+";
}
