#pragma once
// The showcase's switch.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <string>

namespace web::forms {

// On exactly when `render` is "on"; the key must be sent.
struct ShowcaseForm {
    std::string render;
    static constexpr std::array<Field<ShowcaseForm>, 1> fields{{
        {"render", assign<&ShowcaseForm::render>, Presence::Required},
    }};
};

} // namespace web::forms
