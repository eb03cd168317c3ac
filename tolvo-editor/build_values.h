#pragma once
// The values a build fixes for the editor (release channel, web service addresses, version), and the one rule by
// which a development build lets the environment override them (TOLVO_CHANNEL, TOLVO_API_URL, TOLVO_SITE_URL).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

enum class Channel : std::uint8_t { dev = 0, nightly = 1, beta = 2, stable = 3 };

// "dev", "nightly", "beta", "stable": the channel's name in file names.
std::string_view channel_name(Channel channel);
// Exact, case-sensitive: "nightly", "beta", "stable"; anything else (and nothing) is `dev`.
Channel parse_channel(std::optional<std::string_view> text);

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The variable's value trimmed of white space when run-time values are allowed and it is set, valid UTF-8 and not
// blank; else the build's value trimmed, when there is one; else nothing.
std::optional<std::string> env_setting(bool allow_env, const EnvLookup& env, std::string_view name,
                                       std::optional<std::string_view> build_value);

struct BuildValues {
    std::string api_base_url; // no trailing "/"
    std::string site_url;     // no trailing "/"; the API address when the build has none
    std::string version;      // "0.1.0"
    Channel channel = Channel::nightly;
};

// What this build compiled in (set by the build: ALLOW_ENV, API_ORIGIN).
struct CompiledValues {
    bool allow_env = false;
    std::optional<std::string> channel;
    std::optional<std::string> api_url;
    std::optional<std::string> site_url;
};
CompiledValues compiled_values();

// The address a build without a web service address talks to: the development stand-in on the loopback interface.
inline constexpr std::string_view development_api_url = "http://127.0.0.1:8000";

// The build values over `env`, following the compiled-in switch.
BuildValues build_values(const CompiledValues& compiled, const EnvLookup& env);

// The process environment.
std::optional<std::string> process_env(std::string_view name);

} // namespace editor
