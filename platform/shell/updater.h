#pragma once
// The shell's self-update service as the rest of the program sees it: ask the update feed whether a newer release
// exists, then download it, check its signature and hand over to its installer. Only the interface lives here; the
// implementation (feed format, signature check, installer start) is the self-update code's.
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::shell {

// A release newer than the running one, as the feed describes it.
struct AvailableUpdate {
    std::string version = {};
    std::string current_version = {};
    // The feed's release date and notes, when it gives them.
    std::optional<std::string> date = {};
    std::optional<std::string> notes = {};
    std::string download_url = {};
    // The detached signature of the download, checked against the updater's public key before anything runs.
    std::string signature = {};
};

// How far a download has come; `total` is known when the server sends a length.
struct DownloadProgress {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total = {};
};

// Why a check or an install failed: a sentence for the log and for the page that asked.
struct UpdateError {
    std::string message = {};
    const std::string& to_string() const { return message; }
};

class Updater {
public:
    virtual ~Updater() = default;

    // Asks the feed. Nothing when the running version is the newest; an error when the feed cannot be reached or
    // read. Blocks: call it from a worker thread.
    virtual base::Result<std::optional<AvailableUpdate>, UpdateError> check() = 0;

    // Downloads the release, reporting progress (from the calling thread) as bytes arrive, checks its signature and
    // starts its installer. An error leaves the running program as it was. Blocks like check().
    virtual base::Result<void, UpdateError> download_and_install(const AvailableUpdate& update,
                                                                 std::function<void(const DownloadProgress&)> progress) = 0;
};

} // namespace platform::shell
