#pragma once
// A published add-ons release for tests and for running the launcher here: a throw-away minisign key and, below a
// folder served as the release storage, "plugins/<channel>/latest.json" with the plugin's ZIP and the loader's
// tar.gz, signed with that key. The plugin files are the ones the stand-in server loads as its plugin. Uses the
// minisign, zip and tar programs.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fake_cs2 {

struct FeedKey {
    std::filesystem::path secret; // the secret key file (no password)
    std::string public_text;      // the public key file's text
};

// Makes a key pair in `folder`; the error's text when minisign fails.
base::Result<FeedKey, std::string> make_feed_key(const std::filesystem::path& folder);

struct FeedRelease {
    std::string version = "1.4.0";
    std::string channel = "nightly";
    std::string metamod_build = "2.0.0-git1300";
    std::uint32_t gamedata_revision = 7;
};

// Writes the release below <storage>/plugins/<channel>/; the error's text when a file or a program fails.
base::Result<void, std::string> publish_feed(const std::filesystem::path& storage, const FeedKey& key,
                                             const FeedRelease& release);

} // namespace fake_cs2
