// An arena whose every text runs on, opened as the editor opens any arena: what the editor keeps of each text and
// what it draws of them, and what opening it takes.
#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "arena-format/document.h"
#include "arena-format/json/names.h"
#include "arena-format/tests/every_text.h"
#include "arena-format/validate/findings.h"
#include "base/utf8.h"

#include "test-support/weighing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using editor::testing::make_app;

class LongTexts : public editor::testing::HeadlessGui { };

// The longest run of the letter every text was lengthened with, in characters.
std::size_t longest_run(std::string_view text)
{
    const std::string_view letter = "\u00e9";
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t at = 0; at + letter.size() <= text.size();) {
        if (text.substr(at, letter.size()) == letter) {
            longest = std::max(longest, ++run);
            at += letter.size();
        } else {
            run = 0;
            ++at;
        }
    }
    return longest;
}

// Every text member of the format at once, each far past what a text holds and all of them together near the
// longest document, opened in the editor and drawn: each text its document keeps is within its limit, cut at a whole
// character, every problem is a line, no frame draws more of a text than it keeps, and the whole open stays under a
// gigabyte.
TEST_F(LongTexts, EveryTextOfAnArenaIsKeptAndDrawnWithinItsLimit)
{
    WEIGHS_MEMORY();
    std::size_t texts = 0;
    arena_test::every_text_long(400, &texts);
    ASSERT_GT(texts, 60u);
    const std::size_t letters = (arena::longest_document - 256 * 1024) / (2 * texts);
    base::json::Value document = arena_test::parsed_value(arena_test::every_text_long(letters));

    test_support::HeapTaken taken;
    auto app = make_app();
    editor::app::replace_document(app, std::move(document));
    editor::validate::run(app);
    std::string drawn;
    for (int k = 0; k < 3; ++k)
        frame(app);
    drawn += drawn_text([&] { editor::app::problems_window(app); });
    drawn += drawn_text([&] { editor::app::draw_check_tab(app); });
    EXPECT_LE(taken.bytes(), std::uint64_t { 1 } << 30) << taken.kib() << " KiB";

    EXPECT_EQ(arena_test::expect_each_text_within_limits(app.document.arena), texts)
        << "texts of the document as opened, cut";
    ASSERT_FALSE(app.checks.problems.empty());
    for (const auto& problem : app.checks.problems)
        EXPECT_LE(problem.message.size(), arena::validate::most_finding_bytes) << problem.message.substr(0, 200);
    EXPECT_LE(longest_run(drawn), arena::most_text_characters);
}

// An id the editor keeps but the document's read refuses is an error of the problems list, said once for each kind
// as the read says it, so that what the editor saves reads back.
TEST_F(LongTexts, IdsLongerThanAnIdHoldsAreAProblemOnceForEachKind)
{
    const std::string run_on(arena::most_id_characters, 'x');
    std::string bots;
    for (int k = 1; k <= 2; ++k)
        bots += std::string(k > 1 ? "," : "") + R"({"Id":"b)" + std::to_string(k) + run_on
            + R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v)" + std::to_string(k) + run_on
            + R"(","Recipe":{"Kind":"Hold"}}]})";
    auto app = make_app();
    editor::app::replace_document(app,
        arena_test::parsed_value(R"({"Format":2,"Id":"a","Map":"de_mirage","Name":"n","Player":{"Spawns":[{"Id":"s",)"
                                 R"("Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[)" + bots + "]}"));
    editor::validate::run(app);
    const auto said = [&](std::string_view start) {
        return std::count_if(app.checks.problems.begin(), app.checks.problems.end(), [&](const auto& problem) {
            return problem.level == 2 && problem.message.starts_with(start);
        });
    };
    EXPECT_EQ(said("bot ids are longer than an id holds (128 characters): 2 of them, the first 'b1x"), 1);
    EXPECT_EQ(said("variant ids are longer than an id holds (128 characters): 2 of them, the first 'v1x"), 1);
    EXPECT_EQ(said("spawn ids are longer"), 0);
}

} // namespace
