// The bot and variant lookups of an edit: the object found is the document's own, and a bot or variant that is not
// there is not written, so its edit records no step.
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"

#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace {

using editor::begin_edit;
using editor::OpenDocument;
using editor::test::parse_value;
namespace writers = editor::writers;

OpenDocument open_arena()
{
    OpenDocument document;
    editor::install(document, parse_value(R"({"Id":"a1","Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"}]},{"Id":"b2"}]})"));
    return document;
}

TEST(BotWriters, FindTheLiveObjectOrWriteNothing)
{
    struct Case {
        const char* name;
        std::size_t bot;
        std::optional<std::size_t> variant; // none: the bot itself
        const char* id;                     // null: nothing found
    };
    const Case cases[] = {
        {"a bot", 1, std::nullopt, "b2"},
        {"a bot past the end", 2, std::nullopt, nullptr},
        {"a variant", 0, 1, "v2"},
        {"a variant past the end", 0, 2, nullptr},
        {"a variant of a bot without variants", 1, 0, nullptr},
        {"a variant of a missing bot", 5, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument document = open_arena();
        const auto revision = document.revision;
        {
            auto edit = begin_edit(document, "Rename bot");
            base::json::Value* found = c.variant ? writers::variant(edit, c.bot, *c.variant) : writers::bot(edit, c.bot);
            ASSERT_EQ(found != nullptr, c.id != nullptr);
            if (found) {
                EXPECT_EQ(*found->get_if<base::json::Object>()->find("Id"), base::json::Value(c.id));
                found->get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value("x"));
            }
        }
        EXPECT_EQ(document.revision, c.id ? revision + 1 : revision);
        EXPECT_EQ(editor::test::undo_name(document), c.id ? "Rename bot" : "");
    }
}

} // namespace
