#pragma once
// The update manifest the release storage publishes: the newest version, its notes and date, and per platform the
// setup program's address and minisign signature. The updater takes this build's platform entry only.
#include "base/json/parse.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop::updates {

// This build's key in the manifest's "platforms".
inline constexpr std::string_view platform_key = "linux-x86_64";
// The longest version a manifest may offer, in bytes: room for any semantic version a release carries, while the
// version is logged at every check and shown in the pages' update banner.
inline constexpr std::size_t max_version_length = 64;

struct Manifest {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> date;
    std::string download_url;
    // The whole minisign signature file of the download, as the manifest gives it (base64).
    std::string signature;
};

// Reads a manifest answer. An error, a sentence for the log, when it is no JSON object, names no version or one longer
// than `max_version_length` (the sentence does not carry it), or has no entry for `platform_key` with a url and a
// signature; the texts are taken as they are and checked by their users.
base::Result<Manifest, std::string> read_manifest(std::string_view body);
// The heap of reading a manifest: the answer's tree, and the texts the manifest keeps, unescaped from it.
inline constexpr std::uint64_t read_manifest_heap_ratio = base::json::parse_heap_ratio + 2;
inline constexpr std::uint64_t read_manifest_heap_floor = base::json::parse_heap_floor;

} // namespace desktop::updates
