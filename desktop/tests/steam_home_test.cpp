// Where the launcher looks for Steam: the home folder, or the one a development build is told of.
#include "desktop/cs2/steam_home.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;

TEST(SteamHome, TheNamedFolderTakesTheHomesPlaceOnlyWhereTheBuildAllowsIt)
{
    struct Case {
        const char* name;
        bool allow_env;
        std::map<std::string, std::string> env;
        // Paths compare element by element, so a trailing slash counts: "/run/x/../steam-home/"
        // has to come out as "/run/steam-home/" and would not equal "/run/steam-home".
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"named", true, {{"QUARRO_STEAM_HOME", "/run/steam-home"}, {"HOME", "/home/u"}}, fs::path("/run/steam-home")},
        {"named with dots", true, {{"QUARRO_STEAM_HOME", "/run/x/../steam-home/"}, {"HOME", "/home/u"}},
         fs::path("/run/steam-home/")},
        {"a release build", false, {{"QUARRO_STEAM_HOME", "/run/steam-home"}, {"HOME", "/home/u"}}, fs::path("/home/u")},
        {"relative", true, {{"QUARRO_STEAM_HOME", "steam-home"}, {"HOME", "/home/u"}}, fs::path("/home/u")},
        {"blank", true, {{"QUARRO_STEAM_HOME", "  "}, {"HOME", "/home/u"}}, fs::path("/home/u")},
        {"not named", true, {{"HOME", "/home/u"}}, fs::path("/home/u")},
        {"no HOME", true, {{"USERPROFILE", "/users/u"}}, fs::path("/users/u")},
        {"a relative HOME", true, {{"HOME", "home/u"}, {"USERPROFILE", "/users/u"}}, fs::path("/users/u")},
        {"a Windows profile here", true, {{"USERPROFILE", "C:\\Users\\u"}}, std::nullopt},
        {"no home at all", true, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Replaces the process environment, so the rows do not depend on the machine. An absent
        // name gives nullopt, unlike the blank row, whose value is present.
        auto env = [&](std::string_view name) -> std::optional<std::string> {
            auto found = c.env.find(std::string(name));
            if (found == c.env.end())
                return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(desktop::cs2::steam_home(c.allow_env, env), c.expected) << c.name;
    }
}

} // namespace
