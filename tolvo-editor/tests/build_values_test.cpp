// The build's fixed values and when the environment may override them.
#include "tolvo-editor/build_values.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks how compiled-in settings and environment variables combine into the channel, the
// addresses and the version. The tests hand env_setting and build_values a lookup built from a map
// instead of the process environment, so a result depends only on the values a case spells out.
// Every resolution also takes a switch, and the lookup counts only while that switch is on.
editor::EnvLookup env_of(std::map<std::string, std::string> values)
{
    // The map is captured by copy, so the lookup stays valid after the parameter is gone. An
    // absent name gives nullopt, which differs from a name that holds blanks.
    return [values](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(BuildValues, EnvSettingFollowsTheSwitch)
{
    struct Case {
        const char* name;
        bool allow;
        std::map<std::string, std::string> env;
        std::optional<std::string_view> build;
        std::optional<std::string> expected;
    };
    // Both sources are trimmed: "  x  " reads as "x" and " b " as "b". An environment value of
    // blanks alone counts as not set, so the build's value is used.
    const Case cases[] = {
        {"EnvWinsWhenAllowed", true, {{"V", "  x  "}}, "b", "x"},
        {"BlankEnvFallsBack", true, {{"V", "   "}}, " b ", "b"},
        {"EnvIgnoredWhenNotAllowed", false, {{"V", "x"}}, "b", "b"},
        {"NothingAtAll", true, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::env_setting(c.allow, env_of(c.env), "V", c.build), c.expected);
    }
}

TEST(BuildValues, TheChannelAndAddresses)
{
    editor::CompiledValues compiled{false, "nightly", std::nullopt, std::nullopt};
    auto env = env_of({{"TOLVO_CHANNEL", "stable"}, {"TOLVO_API_URL", "http://127.0.0.1:9/"}});
    // The switch off: the environment changes nothing.
    auto fixed = editor::build_values(compiled, env);
    EXPECT_EQ(fixed.channel, editor::Channel::nightly);
    EXPECT_EQ(fixed.api_base_url, "http://127.0.0.1:8000");
    // With no site address compiled in, the site follows the API address.
    EXPECT_EQ(fixed.site_url, fixed.api_base_url);
    EXPECT_EQ(fixed.version, "0.1.0");

    compiled.allow_env = true;
    auto overridden = editor::build_values(compiled, env);
    EXPECT_EQ(overridden.channel, editor::Channel::stable);
    EXPECT_EQ(overridden.api_base_url, "http://127.0.0.1:9");

    // All the trailing slashes go, not just one. The environment still holds its own address here,
    // but the switch is off again, so the compiled one is used.
    compiled.api_url = "https://api.example.test///";
    compiled.site_url = "https://example.test/";
    compiled.allow_env = false;
    auto built = editor::build_values(compiled, env);
    EXPECT_EQ(built.api_base_url, "https://api.example.test");
    EXPECT_EQ(built.site_url, "https://example.test");
}

TEST(BuildValues, ChannelNamesAreExact)
{
    EXPECT_EQ(editor::parse_channel("beta"), editor::Channel::beta);
    // Case matters, and an unknown name gives the same dev channel as no name.
    EXPECT_EQ(editor::parse_channel("Beta"), editor::Channel::dev);
    EXPECT_EQ(editor::parse_channel(std::nullopt), editor::Channel::dev);
    EXPECT_EQ(editor::channel_name(editor::Channel::dev), "dev");
    EXPECT_EQ(editor::channel_name(editor::Channel::stable), "stable");
}

} // namespace
