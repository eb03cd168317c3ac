#pragma once
// Reading the launcher's configuration once, at the very start: compiled-in values, which a build may allow
// environment variables to override. The shipped build reads no variable at all.
#include "core/config/core_config.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// What a build fixes: whether the environment may override anything, and the compiled-in values. An empty text
// means that the build has no such value.
struct BuildSettings {
    bool allow_env = false;
    std::string api_origin;     // the service's web origin; empty: the loopback development address
    std::string release_origin; // the release storage origin; empty: no release feeds
    std::string plugin_public_key;
    // The updater's public key: standard base64 of a minisign public key file's text. It checks the launcher's
    // own updates, and the editor's downloads unless those have a key of their own.
    std::string update_public_key;
    // The editor feed's key, in the same form; empty: the update key.
    std::string editor_public_key;
    std::string version;
};

// The address a build without a compiled-in web origin talks to.
inline constexpr std::string_view development_api_origin = "http://127.0.0.1:8000";

// This build's settings (set by the build: ALLOW_ENV, API_ORIGIN, RELEASE_ORIGIN, PLUGIN_PUBLIC_KEY,
// UPDATE_PUBLIC_KEY, EDITOR_PUBLIC_KEY, LAUNCHER_VERSION).
BuildSettings compiled_settings();

// Looks up one environment variable; nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_env(std::string_view name);

// The variable's text as it stands when the switch allows the environment and the variable is set, valid UTF-8
// and not blank after trimming white space; otherwise the compiled-in value, when there is one.
std::optional<std::string> read_value(bool allow_env, const EnvLookup& env, std::string_view name,
                                      std::optional<std::string_view> compiled);

// The configuration of these settings over `env`. Never fails: what is missing or unusable takes its compiled-in
// value, and addresses are not checked here (their users decide).
CoreConfig from_env(const BuildSettings& settings, const EnvLookup& env = process_env);

// The configuration of this build over the process environment.
CoreConfig from_env();

} // namespace config
