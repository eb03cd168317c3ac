// What the launcher has to tell the player of its own run (what it cannot keep, a crash before this start, an overlay
// shortcut another program holds) reaches the page the player sees next, every notice that applies, beside the
// page's own message; none takes another's place, and each is told once.
#include "desktop/game/shortcut.h"
#include "desktop/start_notices.h"

#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::size_t occurrences(const std::string& page, const std::string& text)
{
    std::size_t found = 0;
    for (auto at = page.find(text); at != std::string::npos; at = page.find(text, at + text.size()))
        ++found;
    return found;
}

enum class Keeping { everything, no_state, nothing };

TEST(LauncherNotices, EveryNoticeThatAppliesIsOnTheNextPageOnce)
{
    test::PageServer server({.setup = test::put_off_setup()});
    test::PageClient client{server};
    state::set_locale(server.state(), "en");
    const std::vector<std::string> every_notice = {"flash-error-data-folder-not-kept",
                                                   "flash-error-state-folder-not-kept",
                                                   "flash-error-launcher-restarted", "flash-error-overlay-shortcut",
                                                   "flash-welcome"};
    // One page of each layout, and the Matches page, where a player goes on with their work.
    const std::vector<std::string> pages = {"/dashboard/matches", "/dashboard/sample", "/account/sample",
                                            "/setup/sample"};
    for (Keeping keeping : {Keeping::everything, Keeping::no_state, Keeping::nothing})
        for (bool restarted : {false, true})
            for (bool shortcut_taken : {false, true})
                for (bool own_flash : {false, true})
                    for (const std::string& page : pages) {
                        SCOPED_TRACE(page + " keeping=" + std::to_string(int(keeping)) +
                                     " restarted=" + std::to_string(restarted) +
                                     " shortcut taken=" + std::to_string(shortcut_taken) +
                                     " own flash=" + std::to_string(own_flash));
                        std::vector<std::string> told;
                        if (keeping == Keeping::nothing)
                            told.push_back("flash-error-data-folder-not-kept");
                        if (keeping == Keeping::no_state)
                            told.push_back("flash-error-state-folder-not-kept");
                        if (restarted)
                            told.push_back("flash-error-launcher-restarted");
                        if (shortcut_taken)
                            told.push_back("flash-error-overlay-shortcut");
                        if (own_flash)
                            told.push_back("flash-welcome");

                        // As a run has them: the start's notices first, then CS2 seen with the shortcut taken,
                        // then an answer of a page.
                        desktop::tell_of_the_start(server.state(), {.keeps_nothing = keeping == Keeping::nothing,
                                                                    .keeps_no_state = keeping == Keeping::no_state,
                                                                    .restarted = restarted});
                        if (shortcut_taken)
                            desktop::game::shortcut::tell_of_a_refused_shortcut(server.state());
                        if (own_flash)
                            state::set_flash(server.state(), {"flash-welcome", false});

                        auto first = client.get(page);
                        ASSERT_EQ(first.status, 200u) << first.body.substr(0, 300);
                        for (const std::string& id : every_notice) {
                            bool due = std::find(told.begin(), told.end(), id) != told.end();
                            EXPECT_EQ(occurrences(first.body, client.text("en", id)), due ? 1u : 0u) << id;
                        }
                        // Each as a message of its kind.
                        EXPECT_EQ(occurrences(first.body, "<div class=\"flash flash-error\" role=\"status\""),
                                  told.size() - (own_flash ? 1 : 0));

                        auto next = client.get(page);
                        ASSERT_EQ(next.status, 200u);
                        EXPECT_EQ(occurrences(next.body, "class=\"flash flash-"), 0u) << "each is told once";
                    }
}

} // namespace
