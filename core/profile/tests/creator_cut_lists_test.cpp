// The creator page of an answer whose lists are longer than the launcher keeps: the platform cards and the chart's
// days read, and after them how many more the answer held, in the page language.
#include "core/profile/creator_view.h"
#include "core/profile/templates/creator_page.h"

#include "core/page/render.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"

#include "contract/client/answer.h"

#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The creator page of an approved creator with `platforms` platform cards and a chart of `days` days.
std::string creator_page(std::size_t platforms, std::size_t days, std::string_view code = "en")
{
    std::string listed = "[";
    for (std::size_t n = 0; n < platforms; ++n)
        listed += fmt::format(R"({}{{"platform": "twitch", "available": true, "metric_kind": "subscribers", "threshold": {}}})",
                              n == 0 ? "" : ",", n);
    std::string daily = "[";
    const auto first = std::chrono::sys_days(std::chrono::year{2024} / 1 / 1);
    for (std::size_t n = 0; n < days; ++n)
        daily += fmt::format(R"({}{{"date": "{:%F}", "count": 1}})", n == 0 ? "" : ",", first + std::chrono::days(n));
    auto overview = contract::client::decode_body<contract::CreatorOverview>(fmt::format(
        R"({{"platforms": {}], "eligible": true, "application": {{"status": "approved", "requested_code": "OLA", )"
        R"("code": "OLA", "applied_at": "2025-03-01T16:20:00Z"}}, "stats": {{"total": 1, "last_30_days": 1, )"
        R"("daily": {}]}}}})",
        listed, daily));
    EXPECT_TRUE(overview.has_value());
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    web::page::LoadedPage loaded{{test::sample_me(), {}},
                                 web::page::page_frame(std::move(language), std::nullopt, "Ola", "/dashboard/creator",
                                                       "1.4.0", std::nullopt)};
    auto view = routes::creator::creator_view(std::move(loaded), *overview);
    return web::page::render_template(profile::templates::render_creator_page, view).value();
}

TEST(CreatorCutLists, EveryListPastItsLimitSaysHowManyMoreTheAnswerHeld)
{
    struct Case {
        const char* name;
        std::size_t platforms;
        std::size_t days;
        std::string last_row; // the last row shown (its last occurrence), which the note follows
        std::string note;     // empty: the page has no note of more
    };
    const Case cases[] = {
        {"platforms at their limit", 32, 30, "data-platform=", ""},
        {"platforms past it", 35, 30, "data-platform=", "and 3 more platforms"},
        {"days at their limit", 1, 400, "class=\"chart-bar\"", ""},
        {"days past it", 1, 401, "class=\"chart-bar\"", "and 1 more day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = creator_page(c.platforms, c.days);
        const auto last = page.rfind(c.last_row);
        ASSERT_NE(last, std::string::npos);
        if (c.note.empty()) {
            EXPECT_EQ(page.find(" more ", last), std::string::npos);
            continue;
        }
        EXPECT_NE(page.find(c.note, last), std::string::npos) << c.note;
    }
}

TEST(CreatorCutLists, TheNotesAreInThePageLanguageWithTheirPluralForms)
{
    EXPECT_NE(creator_page(37, 1, "ru").find("и ещё 5 платформ"), std::string::npos);
    EXPECT_NE(creator_page(1, 402, "cs").find("a ještě 2 dny"), std::string::npos);
    EXPECT_NE(creator_page(33, 1, "sv").find("och 1 plattform till"), std::string::npos);
}

} // namespace
