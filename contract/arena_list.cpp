#include "contract/arena_list.h"

std::string_view contract::to_text(Visibility visibility)
{
    return visibility == Visibility::published ? "published" : "private";
}

std::string_view contract::to_text(Vote vote)
{
    return vote == Vote::up ? "up" : "down";
}
