#pragma once
// The query of the in-game overlay's page.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

struct OverlayQuery {
    std::optional<std::string> tab;
    static constexpr std::array<Field<OverlayQuery>, 1> fields{{{"tab", assign<&OverlayQuery::tab>}}};
};

} // namespace web::forms
