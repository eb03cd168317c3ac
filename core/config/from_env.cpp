/*
 * Resolves settings by one rule: read_value takes a usable environment text if the build allows
 * it, else the compiled-in value, else nothing. from_env applies it field by field, while
 * compiled_value turns blank build texts into none and compiled_feed derives feed addresses from
 * the release origin. Order matters where one field falls back to another: the API address is
 * resolved before the app address, and the update key before the editor key.
 */
#include "core/config/from_env.h"

#include "base/utf8.h"
#include "base/white_space.h"

#include <cstdlib>

namespace {

// An optional compiled-in value: an empty or blank text counts as none.
std::optional<std::string_view> compiled_value(std::string_view text)
{
    if (base::is_blank(text))
        return std::nullopt;
    return text;
}

// The result is a view into `storage`, so the caller's string must stay alive and unchanged while
// the view is used. Two feeds therefore need two strings.
std::optional<std::string_view> compiled_feed(const config::BuildSettings& settings, std::string_view path,
                                              std::string& storage)
{
    if (!compiled_value(settings.release_origin))
        return std::nullopt;
    storage = settings.release_origin + std::string(path);
    return storage;
}

std::string without_trailing_slashes(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

// The match is exact: "stable" gives Stable, while "Stable", another word or no word gives Dev.
config::Channel channel_of(const std::optional<std::string>& word)
{
    if (word == "staging")
        return config::Channel::Staging;
    if (word == "stable")
        return config::Channel::Stable;
    return config::Channel::Dev;
}

} // namespace

std::optional<std::string> config::process_env(std::string_view name)
{
    // getenv needs a terminating zero, which a string_view does not promise, so the name is copied
    // first.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> config::read_value(bool allow_env, const EnvLookup& env, std::string_view name,
                                              std::optional<std::string_view> compiled)
{
    if (allow_env) {
        auto value = env(name);
        if (value && base::is_valid_utf8(*value) && !base::is_blank(*value))
            return value;
    }
    if (compiled)
        return std::string(*compiled);
    return std::nullopt;
}

config::CoreConfig config::from_env(const BuildSettings& settings, const EnvLookup& env)
{
    bool allow = settings.allow_env;
    CoreConfig config;
    // The compiled word is "staging", so Dev comes only from an environment word that is neither
    // "staging" nor "stable".
    config.channel = channel_of(read_value(allow, env, "QUARRO_CHANNEL", "staging"));

    std::string_view origin = compiled_value(settings.api_origin).value_or(development_api_origin);
    // The dereference holds because a compiled value is passed in here, so read_value cannot
    // return nothing.
    config.api_url = *read_value(allow, env, "QUARRO_API_URL", origin);
    // An overridden API address reaches app_url only when the build has no origin; otherwise
    // app_url keeps the compiled origin unless it is overridden itself.
    config.app_url = read_value(allow, env, "QUARRO_APP_URL", compiled_value(settings.api_origin))
                         .value_or(config.api_url);
    config.api_url = without_trailing_slashes(std::move(config.api_url));
    config.app_url = without_trailing_slashes(std::move(config.app_url));

    std::string update_feed;
    std::string editor_feed;
    config.update_url = read_value(allow, env, "QUARRO_UPDATE_URL",
                                   compiled_feed(settings, "/launcher/staging/latest.json", update_feed));
    config.editor_url = read_value(allow, env, "QUARRO_EDITOR_URL",
                                   compiled_feed(settings, "/editor/staging/latest.json", editor_feed));
    config.version = settings.version;
    config.release_url = read_value(allow, env, "TOLVO_RELEASE_URL", compiled_value(settings.release_origin));
    config.plugin_public_key =
        read_value(allow, env, "TOLVO_PLUGIN_PUBLIC_KEY", compiled_value(settings.plugin_public_key));
    config.update_public_key =
        read_value(allow, env, "QUARRO_UPDATE_PUBLIC_KEY", compiled_value(settings.update_public_key));
    // The editor feed is signed with the update key unless it has a key of its own; a development run serves a
    // stand-in editor feed signed with a throw-away key while the update key stays the one it was given.
    config.editor_public_key =
        read_value(allow, env, "QUARRO_EDITOR_PUBLIC_KEY", compiled_value(settings.editor_public_key));
    // Uses the resolved update key, so one taken from the environment also covers an editor feed
    // without a key.
    if (!config.editor_public_key)
        config.editor_public_key = config.update_public_key;
    return config;
}

config::CoreConfig config::from_env()
{
    return from_env(compiled_settings());
}
