#pragma once
// The built-in template an import starts from.
#include "tolvo-editor/document/templates.h"

#include <string_view>

namespace editor::imports {

// The built-in template of that key. The built-ins are part of the program: a missing one stops it with
// "<key> template".
const templates::ArenaTemplate& builtin_template(std::string_view key);

} // namespace editor::imports
