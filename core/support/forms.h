#pragma once
// The queries of the support tickets' pages.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <string>

namespace web::forms {

struct NewTicketQuery {
    std::string kind;
    std::string page;
    std::string arena;
    std::string set;
    static constexpr std::array<Field<NewTicketQuery>, 4> fields{{
        {"kind", assign<&NewTicketQuery::kind>},
        {"page", assign<&NewTicketQuery::page>},
        {"arena", assign<&NewTicketQuery::arena>},
        {"set", assign<&NewTicketQuery::set>},
    }};
};

// Each part is on exactly when its text is "1".
struct TicketPreviewQuery {
    std::string logs;
    std::string diagnostics;
    static constexpr std::array<Field<TicketPreviewQuery>, 2> fields{{
        {"logs", assign<&TicketPreviewQuery::logs>},
        {"diagnostics", assign<&TicketPreviewQuery::diagnostics>},
    }};
};

} // namespace web::forms
