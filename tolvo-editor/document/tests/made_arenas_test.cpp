// Every arena the editor makes passes the strict reader that the launcher and the service read arenas with, and
// the editor's own target checks find nothing to stop it from playing.
#include "tolvo-editor/document/tests/made_arenas.h"

#include "tolvo-editor/document/target_checks.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "arena-format/document.h"

#include <gtest/gtest.h>

namespace {

TEST(MadeArenas, PassTheStrictReader)
{
    for (const editor::test::MadeArena& made : editor::test::made_arenas()) {
        SCOPED_TRACE(made.name);
        const std::string text = editor::test::text_of(made.arena);
        auto read = arena::read_document(text);
        std::string problems;
        if (!read)
            for (const std::string& problem : read.error())
                problems += problem + "\n";
        EXPECT_EQ(problems, "") << text;

        std::vector<editor::validate::ProblemEntry> checked;
        editor::targets_panel::check_targets(made.arena, checked);
        for (const auto& entry : checked)
            EXPECT_LT(entry.level, 2) << entry.message;
    }
}

} // namespace
