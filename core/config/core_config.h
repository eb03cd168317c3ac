#pragma once
// The launcher's configuration record: release channel, service addresses, release feeds, program version and
// plugin key. Built once at start; every other part receives a copy and never reads the environment itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

enum class Channel : std::uint8_t { Dev, Staging, Stable };

// "dev", "staging", "stable".
std::string_view name_word(Channel channel);
// "dev", "nightly", "stable": the word in file names (the Staging build writes "session-nightly").
std::string_view file_word(Channel channel);

struct CoreConfig {
    Channel channel = Channel::Staging;
    std::string api_url; // the service's web origin, no trailing "/"
    std::string app_url; // the site, no trailing "/"
    std::optional<std::string> update_url;
    std::optional<std::string> editor_url;
    std::string version;
    std::optional<std::string> release_url;
    std::optional<std::string> plugin_public_key;
    // The updater's public key text (base64 of a minisign public key file).
    std::optional<std::string> update_public_key;
    // The key text the editor feed's archives are checked with, in the same form: the update key unless the build
    // or the environment gives the feed its own.
    std::optional<std::string> editor_public_key;

    bool operator==(const CoreConfig&) const = default;
};

// Whether the service's address `api_url` names this computer (a loopback address, or "localhost"): a development
// run's stand-in, say. Nothing answering there means a program of this computer is not running, not that the
// internet is out of reach.
bool service_on_this_computer(std::string_view api_url);

} // namespace config
