// The overview and the section-soon page as rendered HTML: the page's parts and their edge cases, the coach card,
// the set cards and escaping, in the shared layout.
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/text_count.h"
#include "core/cards/map_label.h"
#include "core/cards/set_cards.h"
#include "core/page/dashboard_page.h"
#include "core/page/dashboard_values.h"
#include "core/page/sections.h"
#include "core/page/server_pill.h"

#include "html/tests/escaped.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept for the whole run; later calls hand out another shared_ptr to
// the same registry, so the languages are loaded once.
std::shared_ptr<const i18n::LanguageRegistry> registry()
{
    static auto shared = test::registry_of(test::public_languages());
    return shared;
}

// Makes a new context on each call. Use localizer() below when only the texts are needed, as it
// keeps one context per language.
web::page::LanguageContext language(std::string_view code = "en")
{
    return web::page::language_context(registry(), code);
}

// Returns a reference into a context that the static map owns, so callers may hold on to it:
// std::map does not move its elements when another language is added. Returning the localizer of a
// temporary context would leave nothing here to keep it alive.
const i18n::Localizer& localizer(std::string_view code = "en")
{
    // std::less<> lets find take the string_view as it is; a std::string is made only when a
    // language is added.
    static std::map<std::string, web::page::LanguageContext, std::less<>> held;
    auto found = held.find(code);
    if (found == held.end())
        found = held.emplace(std::string(code), language(code)).first;
    return *found->second.localizer;
}

// The expected text goes through the same kind of escaping as the page's, so a message with an
// apostrophe or an ampersand still matches the HTML. Looking texts up by id also keeps the checks
// independent of the wording.
std::string t(std::string_view id, std::string_view code = "en")
{
    return html_test::escaped(i18n::localizer::text(localizer(code), id));
}

using test::count;

// The id must be a well-formed UUID, because the parse result is unwrapped without a check. Fields
// not named here keep their defaults.
contract::SetSummary summary(std::string id, std::string name, std::vector<std::string> maps, std::uint32_t arenas)
{
    contract::SetSummary set;
    set.id = base::Uuid::parse(id).value();
    set.name = std::move(name);
    set.maps = std::move(maps);
    set.arena_count = arenas;
    return set;
}

// The order and the differences matter to the tests: the first three are the ones a limit of 3
// keeps, "Third" has no maps, and "Fourth" and "Fifth" must not appear on the page. Arena counts
// run from 1 to 5, so a count tells which set it came from. The vector is static, so references
// and spans over it stay valid.
const std::vector<contract::SetSummary>& five_sets()
{
    static const std::vector<contract::SetSummary> sets{
        summary("11111111-1111-4111-8111-111111111111", "First", {"de_mirage"}, 1),
        summary("22222222-2222-4222-8222-222222222222", "Second", {"de_dust2", "de_nuke"}, 2),
        summary("33333333-3333-4333-8333-333333333333", "Third", {}, 3),
        summary("44444444-4444-4444-8444-444444444444", "Fourth", {"de_inferno"}, 4),
        summary("55555555-5555-4555-8555-555555555555", "Fifth", {"de_ancient"}, 5),
    };
    return sets;
}

// What a test may vary about the page. Everything has a default, so {} is the page in English with
// no sets, no server pill and the game not launchable, and a test names just the leading members
// it needs.
struct Overview {
    std::vector<training::sets::SetCard> sets = {};
    bool desktop = false;
    std::optional<web::page::ServerPill> pill = std::nullopt;
    std::string code = "en";
};

// Takes the overview by value because the cards and the pill are moved into the page. The address
// "/dashboard?x=1" carries a query on purpose for the checks: it must come back whole in the
// hidden "next" field of the page's forms.
std::string render(Overview overview)
{
    web::page::LoadedPage page;
    page.context.me = test::sample_me();
    page.frame = web::page::page_frame(language(overview.code), std::nullopt, "Ola", "/dashboard?x=1", "1.4.0",
                                       std::nullopt);
    // These two are not arguments of page_frame, so they are set on the finished frame before it
    // is handed to the renderer.
    page.frame.desktop = overview.desktop;
    page.frame.play_pill = std::move(overview.pill);
    return web::page::render_dashboard(std::move(page), std::move(overview.sets)).value();
}

// The cards' texts are in English whatever Overview::code says, so a test in another language that
// also shows sets would get mixed texts. The limit defaults to 3, the number the overview checks
// expect.
std::vector<training::sets::SetCard> cards(std::size_t limit = 3)
{
    return training::sets::set_cards(five_sets(), limit, localizer());
}

// A set-up with nothing left to do, so that pill() shows the server's own status rather than a
// request to finish setting up.
ports::ServerSetup complete_setup()
{
    ports::ServerSetup setup;
    setup.cs2_root = "/games/cs2";
    setup.server = ports::LocalServer{};
    setup.done = true;
    return setup;
}

// Leaving out the set-up means a complete one; passing std::nullopt means there is none. The
// unfinished card is tested with the second form.
web::page::ServerPill pill(server::ServerStatus status, std::optional<ports::ServerSetup> setup = complete_setup())
{
    return web::page::server_pill(status, localizer(), setup);
}

// Formats the count through the message's own number handling, so the expected text for 1 and for
// 3 follows the language's rules instead of being spelled out here.
std::string arenas(double count)
{
    return html_test::escaped(i18n::localizer::text_with_numbers(localizer(), "set-arenas", {{"count", count}}));
}

// Includes the whole paragraph from its opening tag to its end. For a set without maps this proves
// that the arena count is the sole span: an empty span for the maps in front of it would break the
// match.
std::string maps_line(const std::string& spans)
{
    return "<p class=\"flex flex-wrap gap-x-3 font-mono text-xs text-fg-muted\">" + spans + "</p>";
}

TEST(Overview, PartsAndTheirEdgeCases)
{
    // Puts a poster on the first set's card. Without a picture the slot carries the message id for
    // its sign; with one that id is left out. The status stays "preparing" in both, so the checks
    // on data-showcase-ready show that it follows the picture and not the status.
    auto with_poster = [](std::optional<std::string> picture) {
        auto sets = cards(1);
        // Read before the picture is moved into the slot, so the last initialiser does not depend
        // on a moved-from value.
        bool drawn = picture.has_value();
        // The JSON holds quotes, and the test expects them in the attribute as &#34;, so the slot
        // also exercises attribute escaping.
        sets[0].poster = showcase::PosterSlot{"set:1", R"({"arena":"a","zeduva":null,"part":"poster"})", "preparing",
                                              std::move(picture), "Mirage",
                                              drawn ? std::nullopt : std::optional<std::string>("showcase-preparing")};
        return sets;
    };
    // The class that makes two columns. It stands for the layout with sets: expected when there
    // are cards, and absent when there are none.
    const std::string grid_two = "xl:grid-cols-[minmax(0,1fr)_22rem]";
    // The tag closes right after the class, so this text cannot match inside the disabled button
    // below, and the two can be used as each other's opposite.
    const std::string play_on = "<button type=\"submit\" class=\"app-btn app-btn-primary\">" + t("set-play") + "</button>";
    // The button's accessible name is its text: "Play coming soon", never "Playcoming soon".
    const std::string play_off = "<button type=\"submit\" class=\"app-btn app-btn-primary\" disabled>" + t("set-play") +
                                 " <span class=\"soon-pill\">" + t("dashboard-soon") + "</span></button>";
    // One rendering with the pieces of HTML it must and must not contain.
    struct Case {
        std::string name;
        Overview overview;
        // Each part is searched after the end of the one before, so listing play_off three times
        // asks for three separate buttons, one per card.
        std::vector<std::string> present; // in this order
        std::vector<std::string> absent;
    };
    // Parts are long where neighbouring tags matter and short where only presence does. The failed
    // server's lines show the escaping of log text: "line <one>" must come out as "line
    // &#60;one&#62;", each line ending in a newline inside the block.
    const std::vector<Case> cases = {
        {"no sets", {},
         {"<div class=\"grid gap-8\">", "id=\"coach-heading\"", "id=\"news-heading\""},
         {"sets-heading", "data-set=", grid_two, "/dashboard/play"}},
        {"five sets give the first three", {cards()},
         {grid_two, "id=\"sets-heading\"", "data-set=\"11111111-1111-4111-8111-111111111111\"",
          "data-set=\"22222222-2222-4222-8222-222222222222\"", "data-set=\"33333333-3333-4333-8333-333333333333\""},
         {"Fourth", "Fifth"}},
        {"a set without maps shows its arenas alone", {cards()},
         {maps_line("<span>Mirage</span><span>" + arenas(1) + "</span>"), maps_line("<span>" + arenas(3) + "</span>")},
         {}},
        {"rows link to the set and post its play", {cards(1)},
         {"<a href=\"/dashboard/sets/11111111-1111-4111-8111-111111111111\" class=\"hover:text-accent\">First</a>",
          "<form method=\"post\" action=\"/dashboard/play\" role=\"none\"><input type=\"hidden\" name=\"set\" "
          "value=\"11111111-1111-4111-8111-111111111111\"><input type=\"hidden\" name=\"next\" value=\"/dashboard?x=1\">"},
         {"poster-slot"}},
        {"a poster on its way shows its tile with a sign, and says so outside what is hidden from screen readers",
         {with_poster(std::nullopt)},
         {"<span class=\"poster-slot\" data-showcase-slot=\"set:1\" "
          "data-showcase-poster=\"{&#34;arena&#34;:&#34;a&#34;,&#34;zeduva&#34;:null,&#34;part&#34;:&#34;poster&#34;}\" "
          "data-showcase-status=\"preparing\" data-showcase-ready=\"false\"><a href=\"/dashboard/sets/",
          "class=\"poster-link\" tabindex=\"-1\" aria-hidden=\"true\" title=\"" + t("showcase-preparing") +
              "\"><span class=\"media-thumb media-thumb--tile\">Mirage<i class=\"poster-sign poster-sign--busy\"></i>"
              "</span></a><bdi class=\"sr-only\">" + t("showcase-preparing") + "</bdi></span>"},
         {"<img class=\"media-thumb\""}},
        {"a poster with a picture shows it", {with_poster("/showcase/arena/a/k/poster")},
         {"data-showcase-ready=\"true\"><img class=\"media-thumb\" src=\"/showcase/arena/a/k/poster.thumb.jpg\" "
          "width=\"96\" height=\"54\" loading=\"lazy\" alt=\"\"></a>"},
         {"media-thumb--tile"}},
        {"the game cannot be launched", {cards(), false}, {play_off, play_off, play_off}, {play_on}},
        {"the game can be launched", {cards(), true}, {play_on, play_on, play_on}, {play_off}},
        {"no server pill, no card", {}, {}, {"data-game-card"}},
        {"a set-up not finished: the card says so and leads to it",
         {{}, false, pill(server::NotChosen{}, std::nullopt)},
         {"<div class=\"max-w-xl\"><section class=\"card flex flex-col gap-3\" data-game-card "
          "data-state=\"not_chosen\" aria-labelledby=\"game-card-heading\" data-focus-return=\"game-card\" tabindex=\"-1\">\n<h2 id=\"game-card-heading\" "
          "class=\"card-title\">" + t("game-server") + "</h2>\n<p class=\"text-sm text-fg-muted\">" +
              t("game-setup-unfinished") + "</p>\n<a href=\"/setup\" class=\"app-btn app-btn-primary self-start\">" +
              t("setup-title") + "</a>\n</section></div>"},
         {}},
        {"a busy server pulses, no log lines, no block", {{}, false, pill(server::Starting{})},
         {"data-state=\"starting\"", "role=\"status\"><span class=\"h-2 w-2 shrink-0 rounded-full animate-pulse bg-warn\""},
         {"<pre", "game-setup-unfinished"}},
        {"a failed server shows its lines and its action",
         {{}, false, pill(server::Failed{{"line <one>", "line two"}, server::ServerFailure::PortBusy})},
         {"role=\"status\"><span class=\"h-2 w-2 shrink-0 rounded-full bg-danger\"",
          "text-fg-muted\">line &#60;one&#62;\nline two\n</pre>",
          "<form method=\"post\" action=\"/dashboard/game/server/start\" role=\"none\"><input type=\"hidden\" name=\"next\" "
          "value=\"/dashboard?x=1\"><button type=\"submit\" class=\"app-btn app-btn-muted\">" + t("server-retry") +
              "</button></form>"},
         {}},
        {"a ready server shows its address", {{}, false, pill(server::Ready{27015})},
         {"role=\"status\"><span class=\"h-2 w-2 shrink-0 rounded-full bg-accent\"",
          "<p class=\"font-mono text-xs text-fg-subtle\">127.0.0.1:27015</p>"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string page = render(c.overview);
        // Search position for the ordered parts. It starts again at 0 for each case and moves past
        // a part once it is found.
        std::size_t at = 0;
        for (const auto& part : c.present) {
            // A missing part is reported but leaves the position where it was, so the parts after
            // it are still checked on their own merit.
            auto found = page.find(part, at);
            EXPECT_NE(found, std::string::npos) << part;
            if (found != std::string::npos)
                at = found + part.size();
        }
        // Unlike the ordered parts, these are searched in the whole page, so they must not occur
        // in the frame either.
        for (const auto& part : c.absent)
            EXPECT_EQ(page.find(part), std::string::npos) << part;
    }
}

TEST(Overview, IsADashboardPageWithTheHomeEntryCurrent)
{
    std::string page = render({cards()});
    EXPECT_NE(page.find("<title>" + t("dashboard-title") + " · Marrowfin</title>"), std::string::npos);
    // The eyebrow and the heading are matched as one text, which also fixes that nothing stands
    // between them.
    EXPECT_NE(page.find("<p class=\"eyebrow\">" + t("dashboard-overview-eyebrow") + "</p>\n<h1 class=\"page-title\">" +
                        t("dashboard-overview-heading") + "</h1>"),
              std::string::npos);
    // The rail, the side navigation and the drawer mark the home entry; nothing else is current.
    EXPECT_EQ(count(page, "href=\"/dashboard\" class=\"icon-btn\" aria-label=\"" + t("nav-dashboard") +
                              "\" aria-current=\"page\""),
              1u);
    // Counted over the whole page: with the one icon link checked above, exactly two other places
    // mark an entry as current.
    EXPECT_EQ(count(page, "aria-current=\"page\""), 3u);
    // Four news cards, each with a soon pill and a button that stays disabled; no news card links anywhere.
    auto news = page.substr(page.find("id=\"news-heading\""));
    // Counts from the news heading to the end of the page, so an article added after the news
    // would change this number too.
    EXPECT_EQ(count(news, "<article "), 4u);
    EXPECT_EQ(count(news, "<span class=\"soon-pill\">" + t("dashboard-soon") + "</span>"), 4u);
    EXPECT_EQ(count(news, "w-full\" disabled>"), 4u);
    // Cut at the first closing section tag, because the claim about links covers the news section
    // and not what follows it on the page.
    EXPECT_EQ(count(news.substr(0, news.find("</section>")), "<a "), 0u);
    std::size_t at = 0;
    // The ids are listed in page order, card by card. Each search starts where the previous text
    // was found, so a text that stands earlier than its predecessor fails.
    for (std::string_view id : {"news-crosshair-art", "news-tag-blog", "news-crosshair-title", "news-team-art",
                                "news-tag-new", "news-team-title", "news-changelog-art", "news-changelog-date",
                                "news-changelog-title", "news-zeduvas-art", "news-tag-guide", "news-zeduvas-title"}) {
        at = news.find(t(id), at);
        // ASSERT, because a position of npos would make each later search fail as well and hide
        // which id was the first one missing.
        ASSERT_NE(at, std::string::npos) << id << " in its place";
    }
    // Together with the four disabled buttons counted above, this leaves three that are not
    // primary.
    EXPECT_EQ(count(news, "app-btn app-btn-primary w-full\" disabled>"), 1u) << "only the first card's action is primary";
}

// Renders the card in three languages. The sample figures are the same in each; only the texts and
// the way numbers are written change, so both must be taken from the localizer of the language
// under test.
TEST(Overview, CoachCardWithItsFixedSamples)
{
    for (std::string_view code : {"en", "pl", "de"}) {
        SCOPED_TRACE(std::string(code));
        std::string page = render({{}, false, std::nullopt, std::string(code)});
        // The argument is in tenths of a percent: 667 stands for 66.7. The result is escaped like
        // other text before it is searched for in the page.
        auto percent = [&](std::uint16_t tenths) { return html_test::escaped(web::page::coach_percent(tenths, localizer(code))); };
        // The radios come first, the first one alone checked, then the tabs, then the three panels.
        std::string radios = "<input type=\"radio\" name=\"coach-metric\" id=\"coach-strafe\" class=\"sr-only\" checked>\n"
                             "<input type=\"radio\" name=\"coach-metric\" id=\"coach-spotted\" class=\"sr-only\">\n"
                             "<input type=\"radio\" name=\"coach-metric\" id=\"coach-recoil\" class=\"sr-only\">\n"
                             "<div class=\"coach-tabs\">";
        EXPECT_NE(page.find("<div class=\"app-card coach\">\n" + radios), std::string::npos);
        // Searched in the whole page, so no other checked control may appear on it.
        EXPECT_EQ(count(page, " checked>"), 1u);
        // yours and rank are in tenths, and strong is the difference between them in words. For
        // strafe 667 - 662 = 5, better by 0.5; for spotted 450 - 413 = 37, worse by 3.7; for
        // recoil 589 - 554 = 35, better by 3.5. Change a sample and its difference has to change
        // with it.
        struct Panel {
            std::string key;
            std::string strong;
            std::uint16_t yours;
            std::uint16_t rank;
        };
        for (const Panel& p : std::vector<Panel>{
                 {"strafe", "<strong class=\"text-accent\">" + t("coach-better", code) + " " + percent(5) + "</strong>", 667, 662},
                 {"spotted", "<strong class=\"text-danger\">" + t("coach-worse", code) + " " + percent(37) + "</strong>", 413, 450},
                 {"recoil", "<strong class=\"text-accent\">" + t("coach-better", code) + " " + percent(35) + "</strong>", 589, 554},
             }) {
            SCOPED_TRACE(p.key);
            auto start = page.find("<div class=\"coach-panel coach-panel-" + p.key + "\">");
            ASSERT_NE(start, std::string::npos);
            // Cuts the panel at the end of its figure, so a value or line found below belongs to
            // this metric and not to the next panel.
            std::string panel = page.substr(start, page.find("</figure>", start) - start);
            EXPECT_NE(panel.find(p.strong), std::string::npos);
            EXPECT_NE(panel.find(">" + percent(p.yours) + "</bdi>"), std::string::npos);
            EXPECT_NE(panel.find(">" + percent(p.rank) + "</bdi>"), std::string::npos);
            // Ten samples give ten points in each line.
            for (std::string_view line : {"stroke-fg-subtle\" points=\"", "stroke-accent\" points=\""}) {
                // The class and the opening of the points attribute are searched as one text,
                // which ties each list of points to its own line: the subtle one or the accent
                // one.
                auto points = panel.find(line);
                ASSERT_NE(points, std::string::npos);
                points += line.size();
                // Takes the attribute's value up to its closing quote and counts commas. A point
                // is written as x,y, so ten commas mean ten points.
                EXPECT_EQ(count(panel.substr(points, panel.find('"', points) - points), ","), 10u);
            }
            EXPECT_NE(panel.find("disabled>" + t("coach-practice", code)), std::string::npos);
        }
    }
    // The base language writes a decimal comma, English a point.
    EXPECT_EQ(web::page::coach_percent(5, localizer("en")).find("0.5"), 0u);
    // A result of 0 from find means the text starts with the number: 5 tenths give "0,5" here.
    // What follows the digits is left open.
    EXPECT_EQ(web::page::coach_percent(5, localizer("pl")).find("0,5"), 0u);
}

// A set's name is text typed by a user, so markup in it has to show as characters and not take
// effect.
TEST(Overview, SetTitlesAreWrittenAsTyped)
{
    // The name holds all five characters that HTML escaping deals with: <, >, ", & and '.
    auto sets = training::sets::set_cards(
        std::vector{summary("66666666-6666-4666-8666-666666666666", "Retakes <b>\"A\"</b> & 'B'", {"x"}, 1)}, 3,
        localizer());
    std::string page = render({sets});
    // Matched from the end of the link's opening tag to its closing tag, so the title is complete
    // with nothing added or trimmed. Each special character is expected as a numeric reference,
    // such as &#60; for <.
    EXPECT_NE(page.find(">Retakes &#60;b&#62;&#34;A&#34;&#60;/b&#62; &#38; &#39;B&#39;</a>"), std::string::npos);
    // Looks at the whole page, so the raw name may not slip through in any other place that
    // repeats it, such as an attribute.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(SetCards, MapsArenasAndLinks)
{
    // One filter has a usable name with spaces around it, the other a blank name; they cover the
    // two ways a map with a filter can get its label.
    std::vector<contract::MapFilter> filters{{"de_dust2", "  Dust II ", 1, 0, 0}, {"de_nuke", " ", 1, 0, 0}};
    struct Case {
        std::vector<std::string> maps;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {{}, ""},
             {{"de_mirage"}, "Mirage"},
             {{"de_dust2", "de_nuke", "cs_office"}, "  Dust II , Nuke, Office"},
             {{"a", "b", "c", "d"}, "A, B, C +1"},
             {{"workshop/123/de_cache", "maps\\cs_italy", "x", "y", "z"}, "Cache, Italy, X +2"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(training::sets::maps_text(c.maps, filters), c.text);
    }
    // No filters are passed here, so de_dust2 reads "Dust2" and not the "Dust II" of the filter
    // above.
    auto card = training::sets::set_card(five_sets()[1], localizer());
    EXPECT_EQ(card.id, "22222222-2222-4222-8222-222222222222");
    EXPECT_EQ(card.href, "/dashboard/sets/22222222-2222-4222-8222-222222222222");
    EXPECT_EQ(card.title, "Second");
    EXPECT_EQ(card.maps, "Dust2, Nuke");
    // Compared without escaping, because the card holds plain text; escaping happens when the page
    // is rendered.
    EXPECT_EQ(card.arenas, i18n::localizer::text_with_numbers(localizer(), "set-arenas", {{"count", 2.0}}));
    // A new card has no poster. The poster cases in the page test add theirs afterwards.
    EXPECT_FALSE(card.poster);
    // The limit is an upper bound: five sets with a limit of 3 give 3 cards, and two sets give 2
    // without any padding.
    EXPECT_EQ(training::sets::set_cards(five_sets(), 3, localizer()).size(), 3u);
    EXPECT_EQ(training::sets::set_cards(std::span(five_sets()).first(2), 3, localizer()).size(), 2u);
}

// The word must be one of the six placeholder sections, since the lookup's result is dereferenced
// unchecked. It also builds the page's address, so the frame and the section agree on where the
// page is.
std::string render_soon(std::string_view word, std::string_view code = "en")
{
    web::page::LoadedPage page;
    page.context.me = test::sample_me();
    page.frame = web::page::page_frame(language(code), std::nullopt, "Ola", "/dashboard/" + std::string(word), "1.4.0",
                                       std::nullopt);
    return web::page::render_section_soon(std::move(page), *web::page::placeholder_section(word)).value();
}

TEST(SectionSoon, HeaderCardAndCurrentEntry)
{
    std::string coach = render_soon("coach");
    // The name is spelled out here instead of looked up, so this test depends on the English
    // wording of the coach section.
    EXPECT_NE(coach.find("<title>Coach · Marrowfin</title>"), std::string::npos);
    EXPECT_NE(coach.find("<h1 class=\"page-title\">Coach</h1>\n<span class=\"badge badge-new\">New</span>"),
              std::string::npos);
    EXPECT_NE(coach.find("<span class=\"badge badge-muted\"><svg class=\"h-3 w-3\""), std::string::npos);
    // One unbroken match from the badge's icon to the link back, which fixes the order of heading,
    // section lead and general lead. It stops before the link's label, so the label may change
    // freely.
    EXPECT_NE(coach.find("</svg>\n " + t("dashboard-soon") + "</span>\n<h2 id=\"soon-heading\" class=\"app-heading\">" +
                         t("section-soon-title") + "</h2>\n<p class=\"max-w-2xl leading-7 text-fg-muted\">" +
                         t("lead-coach") + "</p>\n<p class=\"max-w-2xl text-sm leading-6 text-fg-muted\">" +
                         t("section-soon-lead") + "</p>\n<a href=\"/dashboard\" class=\"app-btn app-btn-muted\">"),
              std::string::npos);
    // Rail, side navigation and drawer mark the coach entry, and nothing else.
    EXPECT_EQ(count(coach, "aria-current=\"page\""), 3u);
    // Two of the three marked entries have this form; the third is written with other markup, so
    // it is covered by the total alone.
    EXPECT_EQ(count(coach, "href=\"/dashboard/coach\" class=\"nav-item\" aria-current=\"page\""), 2u);

    // The container closes straight after the heading, which shows that sections without a badge
    // leave no empty element behind.
    for (std::string_view word : {"bootcamp", "leaderboards"}) {
        std::string page = render_soon(word);
        EXPECT_NE(page.find("</h1>\n</div>"), std::string::npos) << word << ": no badge after the heading";
    }
    // The badge differs by section: these two are in beta, coach is new. The match starts at the
    // heading's end, so a badge elsewhere on the page does not count.
    for (std::string_view word : {"matchmaking", "sessions"})
        EXPECT_NE(render_soon(word).find("</h1>\n<span class=\"badge badge-beta\">"), std::string::npos) << word;

    // Privacy lives in the account menu: only its entry there is current.
    std::string privacy = render_soon("privacy");
    EXPECT_EQ(count(privacy, "aria-current=\"page\""), 1u);
    // With the total of one above, this proves that the rail, the side navigation and the drawer
    // mark nothing on this page.
    EXPECT_NE(privacy.find("href=\"/dashboard/privacy\" class=\"menu-item\" aria-current=\"page\""), std::string::npos);
}

// The lookup takes the word exactly as written; render_soon relies on it finding these six.
TEST(SectionSoon, TheSixSectionsByExactWord)
{
    for (std::string_view word : {"matchmaking", "bootcamp", "coach", "sessions", "leaderboards", "privacy"})
        EXPECT_TRUE(web::page::placeholder_section(word)) << word;
    // Each word breaks a different shortcut: "Coach" ignoring case, "coaches" matching a prefix,
    // "coach " trimming spaces, and the empty word matching anything. "sets" and "dashboard"
    // appear in addresses on the overview but are not placeholders.
    for (std::string_view word : {"Coach", "coaches", "coach ", "", "sets", "dashboard", "team"})
        EXPECT_FALSE(web::page::placeholder_section(word)) << word;
}

} // namespace
