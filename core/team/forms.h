#pragma once
// The forms of the team page.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <string>

namespace web::forms {

struct NameForm {
    std::string name;
    static constexpr std::array<Field<NameForm>, 1> fields{{{"name", assign<&NameForm::name>}}};
};

struct RoleForm {
    std::string role;
    static constexpr std::array<Field<RoleForm>, 1> fields{{{"role", assign<&RoleForm::role>}}};
};

} // namespace web::forms
