#pragma once
// The forms and queries of the public pages: the update page, the language switch and the status pages.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

// POST /update, the set and server actions that only return; also the query of GET /dashboard/game/status and
// GET /update. `next` is the page to return to.
struct NextForm {
    std::optional<std::string> next;
    static constexpr std::array<Field<NextForm>, 1> fields{{{"next", assign<&NextForm::next>}}};
};

// The language switch also takes its return path under the key "back". An absent language is empty text, which
// names no language the pages offer, so the switch only returns.
struct LocaleForm {
    std::string locale;
    std::string next;
    static constexpr std::array<Field<LocaleForm>, 2> fields{{
        {"locale", assign<&LocaleForm::locale>},
        {"next", assign<&LocaleForm::next>, Presence::Optional, "back"},
    }};
};

struct OfflineQuery {
    std::optional<std::string> back;
    std::optional<std::string> cause; // "no-answer": the service took the call and did not answer
    static constexpr std::array<Field<OfflineQuery>, 2> fields{{
        {"back", assign<&OfflineQuery::back>},
        {"cause", assign<&OfflineQuery::cause>},
    }};
};

struct UpdateRequiredQuery {
    std::optional<std::string> min;
    static constexpr std::array<Field<UpdateRequiredQuery>, 1> fields{{{"min", assign<&UpdateRequiredQuery::min>}}};
};

} // namespace web::forms
