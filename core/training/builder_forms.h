#pragma once
// The form of the my sets page: the name of a new set.
#include "web/forms/record_reader.h"

#include <array>
#include <string>

namespace web::forms {

struct NewSetForm {
    std::string name;
    static constexpr std::array<Field<NewSetForm>, 1> fields{{{"name", assign<&NewSetForm::name>}}};
};

} // namespace web::forms
