/*
 * Compares keys exactly and returns a reference into the built-in list, not a copy; with no match
 * it aborts, so callers need no failure path.
 */
#include "tolvo-editor/imports/builtin.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace editor::imports {

const templates::ArenaTemplate& builtin_template(std::string_view key)
{
    for (const templates::TemplateRef& found : templates::builtins())
        if (found->key == key)
            return *found;
    std::fputs((std::string(key) + " template\n").c_str(), stderr);
    std::abort();
}

} // namespace editor::imports
