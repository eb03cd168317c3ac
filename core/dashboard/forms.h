#pragma once
// The form of the dashboard's editor button.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

struct EditorOpenForm {
    std::optional<std::string> next;
    std::optional<std::string> arena;
    static constexpr std::array<Field<EditorOpenForm>, 2> fields{{
        {"next", assign<&EditorOpenForm::next>},
        {"arena", assign<&EditorOpenForm::arena>},
    }};
};

} // namespace web::forms
