#pragma once
// Test helper: an arena read from its JSON text.
#include "arena-format/raw/arena_reader.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace arena_test {

inline arena::Arena read_arena(const std::string& text)
{
    auto document = base::json::parse(text);
    if (!document) {
        ADD_FAILURE() << document.error().to_string() << "\n" << text;
        return {};
    }
    auto arena = arena::raw::arena_from_value(document->root());
    if (!arena) {
        ADD_FAILURE() << arena.error().to_string() << "\n" << text;
        return {};
    }
    return arena.release_value();
}

// A minimal valid arena with the given members added.
inline std::string arena_with(const std::string& members)
{
    std::string text = R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2)";
    if (!members.empty())
        text += "," + members;
    return text + "}";
}

} // namespace arena_test
