/*
 * Runs a table of environments through platform::preferred_locale and compares each answer with
 * the row's expected tag.
 */
#include "platform/locale.h"

#include "platform/tests/scoped_env.h"

#include <gtest/gtest.h>

namespace {

TEST(PreferredLocale, ReadsTheLocaleVariablesInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        // std::nullopt where no locale should be found, as for C.UTF-8 alone.
        std::optional<std::string> expected;
    };
    // LANGUAGE is a colon-separated list: in ":C:sv" the empty entry and C are passed over, and sv
    // is expected ahead of LANG's it_IT.
    const Case cases[] = {
        {"nothing set", {}, std::nullopt},
        {"lang with encoding", {{"LANG", "de_DE.UTF-8"}}, "de-DE"},
        {"modifier dropped", {{"LANG", "ca_ES@valencia"}}, "ca-ES"},
        {"all before messages before lang", {{"LANG", "fr_FR"}, {"LC_MESSAGES", "it_IT"}, {"LC_ALL", "sv_SE"}},
         "sv-SE"},
        {"language list first", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "pt_BR:en"}}, "pt-BR"},
        {"language list without a locale", {{"LANGUAGE", "de"}}, "de"},
        {"language list beside the plain locale", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de_AT:en"}}, "de-AT"},
        {"empty and plain entries of the list skipped", {{"LANG", "it_IT"}, {"LANGUAGE", ":C:sv"}}, "sv"},
        {"a list of nothing usable leaves the locale", {{"LANG", "it_IT"}, {"LANGUAGE", "C"}}, "it-IT"},
        {"plain C", {{"LANG", "C.UTF-8"}}, std::nullopt},
        {"bare language", {{"LANG", "pl"}}, "pl"},
    };
    for (const Case& c : cases) {
        // All rows share one EXPECT_EQ, so the name tells which row failed.
        SCOPED_TRACE(c.name);
        platform::testing::ScopedEnv env;
        // Cleared before the row's own are set: an LC_ALL inherited from the shell would otherwise
        // outrank a row that sets only LANG.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.unset(name);
        for (const auto& [name, value] : c.env)
            env.set(name, value);
        EXPECT_EQ(platform::preferred_locale(), c.expected);
    }
}

} // namespace
