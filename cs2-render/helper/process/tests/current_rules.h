#pragma once
// Test documents whose solutions were recorded against the arena's rules as they stand: the placeholder
// `"RulesRevision":"r"` becomes the document's own revision.
#include "arena-format/document.h"
#include "arena-format/revision/revision.h"

#include <gtest/gtest.h>

#include <string>

namespace render::helper::testing {

inline std::string with_current_rules(std::string text)
{
    auto checked = arena::read_document(text);
    EXPECT_TRUE(checked) << (checked ? "" : checked.error().front());
    if (!checked)
        return text;
    const std::string placeholder = R"("RulesRevision":"r")";
    const std::string current = R"("RulesRevision":")" + arena::revision::document_revision(checked->arena) + "\"";
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + current.size()))
        text.replace(at, placeholder.size(), current);
    return text;
}

} // namespace render::helper::testing
