#pragma once
// The note below a list that the service's answer held more rows of than the page keeps: "and 3 more lessons",
// counted in the page language with its plural forms. Every cut list a page shows ends with it, so that the rows
// left out are seen where they are missing and not only in the log.
#include "core/page/page_frame.h"

#include <cstdint>
#include <string_view>

namespace web::page {

struct MoreNote {
    const PageFrame& frame;
    // The message id of the note, taking the rows left out as $count.
    std::string_view id;
    // The rows left out; none writes nothing.
    std::uint64_t left_out = 0;
};

} // namespace web::page
