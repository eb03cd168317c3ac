#pragma once
// The view of the CS2 folder step of the set-up: what the search for CS2 found.
#include "core/page/page_frame.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace routes::setup::cs2 {

struct Cs2Page {
    web::page::PageFrame frame;
    // The search's outcome code: 0 ready, 1 updating, 2 Steam without CS2, 3 no Steam.
    std::uint8_t state = 3;
    // Only when ready: the found folders as text, in the search's order.
    std::vector<std::string> folders;
    // The broken set-up file this run kept aside, as text; empty when there was none.
    std::string kept_aside;
};

// A folder's text cut after each "/", where the page lets a long folder wrap: a wrap inside a folder's name reads as
// two names. The parts look into `folder`.
inline std::vector<std::string_view> folder_parts(std::string_view folder)
{
    std::vector<std::string_view> parts;
    while (!folder.empty()) {
        std::size_t end = folder.find('/', 1);
        end = end == std::string_view::npos ? folder.size() : end;
        parts.push_back(folder.substr(0, end));
        folder.remove_prefix(end);
    }
    return parts;
}

} // namespace routes::setup::cs2
