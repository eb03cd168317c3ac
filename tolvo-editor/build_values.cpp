/*
 * Merges the values compiled into the build with those the environment may supply into one
 * BuildValues. build_values sends the channel and both addresses through env_setting, then
 * normalises each answer: the channel by parse_channel, the addresses by cutting trailing slashes.
 * The API address has to be settled before the site address, which falls back to it.
 */
#include "tolvo-editor/build_values.h"

#include "platform/env.h"
#include "base/ascii.h"

namespace editor {

namespace {

std::string without_trailing_slashes(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

std::string_view channel_name(Channel channel)
{
    switch (channel) {
    case Channel::dev:
        return "dev";
    case Channel::nightly:
        return "nightly";
    case Channel::beta:
        return "beta";
    case Channel::stable:
        return "stable";
    }
    return "dev";
}

Channel parse_channel(std::optional<std::string_view> text)
{
    // An empty optional compares unequal to every name, so no text at all ends at dev without a
    // check of its own.
    if (text == "nightly")
        return Channel::nightly;
    if (text == "beta")
        return Channel::beta;
    if (text == "stable")
        return Channel::stable;
    return Channel::dev;
}

std::optional<std::string> env_setting(bool allow_env, const EnvLookup& env, std::string_view name,
                                       std::optional<std::string_view> build_value)
{
    if (allow_env) {
        // The lookup gives only values that are valid UTF-8 (see process_env).
        if (auto value = env(name)) {
            std::string_view trimmed = base::trim_ascii(*value);
            if (!trimmed.empty())
                return std::string(trimmed);
        }
    }
    // This can be a present but empty string, which is why build_values tests the addresses for
    // emptiness as well as for presence.
    if (build_value)
        return std::string(base::trim_ascii(*build_value));
    return std::nullopt;
}

BuildValues build_values(const CompiledValues& compiled, const EnvLookup& env)
{
    BuildValues values;
    auto channel = env_setting(compiled.allow_env, env, "TOLVO_CHANNEL", compiled.channel);
    // The view points into `channel`, which has to stay alive until parse_channel returns.
    values.channel = parse_channel(channel ? std::optional<std::string_view>(*channel) : std::nullopt);
    auto api = env_setting(compiled.allow_env, env, "TOLVO_API_URL", compiled.api_url);
    values.api_base_url = without_trailing_slashes(api && !api->empty() ? *api : std::string(development_api_url));
    auto site = env_setting(compiled.allow_env, env, "TOLVO_SITE_URL", compiled.site_url);
    values.site_url = site && !site->empty() ? without_trailing_slashes(*site) : values.api_base_url;
    values.version = "0.1.0";
    return values;
}

std::optional<std::string> process_env(std::string_view name) { return platform::usable_env_var(name); }

} // namespace editor
