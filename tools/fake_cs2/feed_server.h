#pragma once
// "fake_cs2 serve-feed <folder>": a published add-ons release served over HTTP on 127.0.0.1, for running the
// launcher here with its local server. Makes a throw-away key and the release in the folder, writes one line
// "url <address>" and one line "key <public key file>" to its output, then serves the folder's files until it is
// ended.
#include <filesystem>

namespace fake_cs2 {

// The exit code: 1 when the key, the release or the listening socket could not be made.
int serve_feed(const std::filesystem::path& folder);

} // namespace fake_cs2
