/*
 * Runs config::from_env over a table of build settings and variables and compares the CoreConfig
 * it returns with the expected one. For each row, settings_of makes the compiled-in side and a
 * lambda over the row's own map answers the variable lookups, so the values come from the table
 * and not from the process environment. Expected values start from development(), the result
 * without compiled-in origins, or shipped(), the result with them, and with() changes the few
 * fields a row is about. One row is written out in full because nearly every field differs.
 */
#include "core/config/from_env.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using config::Channel;
using config::CoreConfig;

// Rows fill this by position: name, switch, variables, expected result, then the two members with
// defaults, which a row may leave off. A new member belongs at the end with a default, or the
// values of existing rows shift.
struct Case {
    const char* name;
    bool allow_env;
    std::map<std::string, std::string> env;
    CoreConfig expected;
    // Compiled-in origins; the shipped build has both.
    bool with_origins = false;
    // A compiled-in key of the editor feed's own; empty: the update key checks it too.
    std::string editor_key = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row is printed as raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

config::BuildSettings settings_of(const Case& c)
{
    config::BuildSettings settings;
    settings.allow_env = c.allow_env;
    settings.version = "0.2.0-staging.127";
    // The origins and the two keys go in together. A row without them leaves these settings at
    // their defaults, which is why development() expects no feeds, no release address and no keys.
    if (c.with_origins) {
        settings.api_origin = "https://service.example";
        settings.release_origin = "https://releases.example";
        settings.plugin_public_key = "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";
        settings.update_public_key = "dW50cnVzdGVkIGNvbW1lbnQ6IGtleQ==";
    }
    // Set outside the branch above, so a row can give an editor key with or without origins.
    settings.editor_public_key = c.editor_key;
    return settings;
}

// The channel is a parameter because the channel rows differ in nothing else. Staging is the
// default since that is what from_env gives when no channel is set.
CoreConfig development(Channel channel = Channel::Staging)
{
    return {channel, "http://127.0.0.1:8000", "http://127.0.0.1:8000", std::nullopt, std::nullopt,
            "0.2.0-staging.127", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

CoreConfig shipped()
{
    return {Channel::Staging,
            "https://service.example",
            "https://service.example",
            "https://releases.example/launcher/staging/latest.json",
            "https://releases.example/editor/staging/latest.json",
            "0.2.0-staging.127",
            "https://releases.example",
            "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3",
            "dW50cnVzdGVkIGNvbW1lbnQ6IGtleQ==",
            "dW50cnVzdGVkIGNvbW1lbnQ6IGtleQ=="};
}

// Takes the config by value, so the change touches a copy and each row gets a result of its own.
CoreConfig with(CoreConfig config, auto change)
{
    change(config);
    return config;
}

class ConfigFromEnv : public ::testing::TestWithParam<Case> {};

TEST_P(ConfigFromEnv, ReadsCompiledValuesAndAllowedVariables)
{
    const Case& c = GetParam();
    // Keeps a variable that is not set (nullopt) apart from one set to an empty string, since the
    // table has rows for both. The name is copied to a std::string because this map cannot be
    // searched by string_view.
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        auto found = c.env.find(std::string(name));
        return found == c.env.end() ? std::nullopt : std::optional(found->second);
    };
    CoreConfig got = config::from_env(settings_of(c), lookup);
    // EXPECT rather than ASSERT, so one run reports all fields that differ in a row.
    EXPECT_EQ(got.channel, c.expected.channel);
    EXPECT_EQ(got.api_url, c.expected.api_url);
    EXPECT_EQ(got.app_url, c.expected.app_url);
    EXPECT_EQ(got.update_url, c.expected.update_url);
    EXPECT_EQ(got.editor_url, c.expected.editor_url);
    // The version comes from the build alone: QUARRO_VERSION is 9.9.9 in every_variable, yet the
    // rows using that map still expect 0.2.0-staging.127.
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.release_url, c.expected.release_url);
    EXPECT_EQ(got.plugin_public_key, c.expected.plugin_public_key);
    EXPECT_EQ(got.update_public_key, c.expected.update_public_key);
    EXPECT_EQ(got.editor_public_key, c.expected.editor_public_key);
}

// Each value differs from the compiled one, so a variable read while the switch is off shows up as
// a mismatch. It must stay above cases, which copies it during static initialisation in order of
// definition.
const std::map<std::string, std::string> every_variable = {
    {"QUARRO_CHANNEL", "stable"},
    {"QUARRO_API_URL", "http://api.test/"},
    {"QUARRO_APP_URL", "http://app.test//"},
    {"QUARRO_UPDATE_URL", "http://up.test/latest.json"},
    {"QUARRO_EDITOR_URL", "not an address"},
    {"TOLVO_RELEASE_URL", "http://rel.test"},
    {"TOLVO_PLUGIN_PUBLIC_KEY", " key "},
    {"QUARRO_UPDATE_PUBLIC_KEY", "dGVzdA=="},
    {"QUARRO_EDITOR_PUBLIC_KEY", "ZWRpdG9y"},
    {"QUARRO_VERSION", "9.9.9"},
};

const Case cases[] = {
    {"SwitchOffReadsNothing", false, every_variable, shipped(), true},
    {"SwitchOffWithoutOriginsRunsOnTheDevelopmentAddress", false, every_variable, development()},
    {"EveryVariableWhenAllowed", true, every_variable,
     {Channel::Stable, "http://api.test", "http://app.test", "http://up.test/latest.json", "not an address",
      "0.2.0-staging.127", "http://rel.test", " key ", "dGVzdA==", "ZWRpdG9y"},
     true},
    {"NothingSetGivesTheCompiledValues", true, {}, shipped(), true},
    {"ChannelStable", true, {{"QUARRO_CHANNEL", "stable"}}, development(Channel::Stable)},
    {"ChannelStaging", true, {{"QUARRO_CHANNEL", "staging"}}, development(Channel::Staging)},
    {"ChannelCapitalisedIsDev", true, {{"QUARRO_CHANNEL", "Stable"}}, development(Channel::Dev)},
    {"ChannelWithSpacesIsDev", true, {{"QUARRO_CHANNEL", " stable"}}, development(Channel::Dev)},
    {"ChannelUnknownWordIsDev", true, {{"QUARRO_CHANNEL", "nightly"}}, development(Channel::Dev)},
    {"ChannelEmptyTakesTheDefault", true, {{"QUARRO_CHANNEL", ""}}, development(Channel::Staging)},
    {"ChannelBlankTakesTheDefault", true, {{"QUARRO_CHANNEL", " \t\u3000"}}, development(Channel::Staging)},
    {"ChannelNotUnicodeTakesTheDefault", true, {{"QUARRO_CHANNEL", "stable\xff"}}, development(Channel::Staging)},
    {"ApiAddressLosesEveryTrailingSlash", true, {{"QUARRO_API_URL", "http://api.test///"}},
     with(development(), [](CoreConfig& c) { c.api_url = c.app_url = "http://api.test"; })},
    {"ApiAddressOfSlashesOnlyBecomesEmpty", true, {{"QUARRO_API_URL", "///"}},
     with(development(), [](CoreConfig& c) { c.api_url = c.app_url = ""; })},
    {"AppAddressFollowsTheApiAddress", true, {{"QUARRO_API_URL", "http://api.test/v/"}},
     with(development(), [](CoreConfig& c) { c.api_url = c.app_url = "http://api.test/v"; })},
    {"AppAddressKeepsTheCompiledOrigin", true, {{"QUARRO_API_URL", "http://api.test"}},
     with(shipped(), [](CoreConfig& c) { c.api_url = "http://api.test"; }), true},
    {"BlankFeedTakesTheCompiledFeed", true, {{"QUARRO_UPDATE_URL", "   "}}, shipped(), true},
    // The editor feed is checked with the update key unless it is given a key of its own.
    {"EditorKeyFollowsAGivenUpdateKey", true, {{"QUARRO_UPDATE_PUBLIC_KEY", "dGVzdA=="}},
     with(shipped(), [](CoreConfig& c) { c.update_public_key = c.editor_public_key = "dGVzdA=="; }), true},
    {"EditorKeyOfItsOwnLeavesTheUpdateKey", true, {{"QUARRO_EDITOR_PUBLIC_KEY", "ZWRpdG9y"}},
     with(development(), [](CoreConfig& c) { c.editor_public_key = "ZWRpdG9y"; })},
    {"CompiledEditorKey", false, {}, with(shipped(), [](CoreConfig& c) { c.editor_public_key = "Y29tcGlsZWQ="; }), true,
     "Y29tcGlsZWQ="},
    {"BlankEditorKeyTakesTheUpdateKey", true, {{"QUARRO_EDITOR_PUBLIC_KEY", " "}}, shipped(), true},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigFromEnv, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
