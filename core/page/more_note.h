#pragma once
// The note below a list that the service's answer held more rows of than the page keeps: "and 3 more lessons",
// counted in the page language with its plural forms. Every cut list a page shows ends with it, and every cut text a
// page shows in full ("and 995,000 more characters"), so that what is left out is seen where it is missing and not
// only in the log.
#include "core/page/page_frame.h"

#include <cstdint>
#include <string_view>

namespace web::page {

struct MoreNote {
    const PageFrame& frame;
    // The message id of the note, taking the rows (or characters) left out as $count.
    std::string_view id;
    // The rows (or characters) left out; none writes nothing.
    std::uint64_t left_out = 0;
};

} // namespace web::page
