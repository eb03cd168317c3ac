// The arena page of an arena with more tags than the launcher keeps: the tags read, and after them how many more the
// answer held, in the page language.
#include "core/training/arena_cards.h"
#include "core/training/arena_views.h"
#include "core/training/list_rules.h"
#include "core/training/templates/arena.h"

#include "core/page/language_context.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/tests/languages.h"

#include "contract/client/answer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The page of an arena of `tags` tags ("tag-0" ...), in `code`.
std::string arena_page(std::size_t tags, std::string_view code = "en")
{
    // Writes the array by hand: two tags give ["tag-0","tag-1", with a comma before each tag but
    // the first. The closing bracket stands in the format string below.
    std::string listed = "[";
    for (std::size_t n = 0; n < tags; ++n)
        listed += fmt::format(R"({}"tag-{}")", n == 0 ? "" : ",", n);
    // The arena goes through the decoder instead of being filled in by hand, because the decoder
    // splits the tags into the rows kept and the number left out. Doubled braces are single ones
    // in the output.
    auto arena = contract::client::decode_body<contract::ArenaSummary>(fmt::format(
        R"({{"id": "arena-1", "name": "Arena", "map": "de_nuke", "tags": {}], "format": 1, "revision": 1, )"
        R"("visibility": "published", "official": false, "rated": false, "updated_at": "2025-03-01T16:20:00Z"}})",
        listed));
    EXPECT_TRUE(arena.has_value());
    static auto registry = test::registry_of(test::public_languages());
    training::views::ArenaPage view;
    view.frame = web::page::page_frame(web::page::language_context(registry, code), std::nullopt, std::nullopt,
                                       "/dashboard/arenas/arena-1", "1.0.0", std::nullopt);
    view.section = "arenas";
    view.section_entry = web::page::section_by_name("arenas").value();
    view.card = training::cards::arena_card(view.frame, *arena, nullptr, nullptr, "7656");
    view.tags = routes::training::arenas::tag_labels(arena->tags.rows, arena->category, nullptr);
    view.tags_left_out = arena->tags.left_out;
    return web::page::render_template(training::templates::render_arena, view).value();
}

TEST(ArenaPage, TagsPastTheLimitAreCountedAfterThem)
{
    struct Case {
        const char* name;
        std::size_t tags;
        std::string note; // empty: none
    };
    // The limit is 100 tags. 101 leave one over and need the singular; 20'100 leave 20,000, which
    // also shows the grouping of digits.
    const Case cases[] = {
        {"AtTheLimit", 100, ""},
        {"OneMore", 101, "and 1 more tag"},
        {"ManyMore", 20'100, "and 20,000 more tags"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = arena_page(c.tags);
        // Numbering starts at 0, so tag-99 is the hundredth tag and the last one kept. The angle
        // brackets tie the match to an element's whole text.
        const auto last = page.find(">tag-99<");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(page.find(">tag-100<"), std::string::npos);
        // The search for the note begins at the last tag, so a note placed before the tags would
        // not count.
        if (c.note.empty())
            EXPECT_EQ(page.find(" more tag"), std::string::npos);
        else
            EXPECT_NE(page.find(c.note, last), std::string::npos) << c.note;
    }
    // The remainders need plural forms that English lacks: 103 leaves 3, the Polish form for few,
    // and 105 leaves 5, the Russian form for many.
    EXPECT_NE(arena_page(103, "pl").find("i jeszcze 3 tagi"), std::string::npos);
    EXPECT_NE(arena_page(105, "ru").find("и ещё 5 тегов"), std::string::npos);
}

} // namespace
