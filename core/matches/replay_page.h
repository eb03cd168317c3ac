#pragma once
// The view record of the replay page's template.
#include "core/matches/opening.h"
#include "core/matches/replay_view.h"

#include "core/page/page_frame.h"

#include "contract/account.h"

#include <optional>
#include <string>
#include <vector>

namespace matches {

// The numbers 0 to `count` - 1, which the page counts its two teams and the segments of its bars with. A plain list
// rather than std::views::iota: clang 14, which builds the fuzz targets, fails the range concepts of libstdc++ 12's
// iota view.
inline std::vector<int> count_to(int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(i);
    return numbers;
}

} // namespace matches

namespace routes::matches {

struct ReplayPage {
    web::page::PageFrame frame;
    ::matches::replay_view::ReplayView view;
    std::string section; // "matches", the navigation's current entry
    // The signed-in player, whose account menu the page's header holds as every other page's does.
    contract::Me me;
    // While the library's index is read: the reading line the page shows in place of the match, which it cannot
    // look up yet.
    std::optional<::matches::OpeningLine> opening = std::nullopt;
};

} // namespace routes::matches
