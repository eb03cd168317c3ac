#pragma once
// The shell's updater as the rest of the program sees it: ask the update manifest whether a newer release exists,
// download its setup program, check the download's signature, and start the setup program in its update mode.
// The steps are separate so that the caller can stop its own work only once the download has proved good.
#include "base/result.h"
#include "base/url.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace platform::shell {

// A release newer than the running one, as the manifest describes it; kept whole so that it can be downloaded,
// checked and installed later without asking the manifest again.
struct FoundUpdate {
    std::string version = {};
    std::string current_version = {};
    std::optional<std::string> date = {};
    std::optional<std::string> notes = {};
    std::string download_url = {};
    // The whole minisign signature file of the download.
    std::string signature = {};
    // The manifest as it was read.
    std::string raw_json = {};
};

// Why a step failed: a sentence for the log.
struct UpdateError {
    std::string message = {};
    const std::string& to_string() const { return message; }
};

// Called for every piece of a download: its length, and the download's total size when the answer gave a usable
// one.
using ChunkReport = std::function<void(std::uint64_t chunk, std::optional<std::uint64_t> total)>;

class Updater {
public:
    virtual ~Updater() = default;

    // Asks the manifest at `address`. Nothing when it answers 204 or offers no newer version; an error when it
    // cannot be reached or read. Blocks: call it from a worker thread.
    virtual base::Result<std::optional<FoundUpdate>, UpdateError> check(const base::Url& address) = 0;
    // The whole setup program in memory; a stop requested through `cancel` ends it at once with an error. Blocks.
    virtual base::Result<std::string, UpdateError> download(const FoundUpdate& update, const ChunkReport& report,
                                                            std::stop_token cancel) = 0;
    // Whether `bytes` are what the update's signature covers, signed by the updater's key for this file and version.
    virtual base::Result<void, UpdateError> verify(const FoundUpdate& update, std::string_view bytes) = 0;
    // Writes the checked setup program and starts it in its update mode with the launcher's arguments.
    virtual base::Result<void, UpdateError> install(const FoundUpdate& update, std::string_view bytes) = 0;
    // Whether a setup program that this updater started (in this run of the launcher or an earlier one) still runs:
    // a second one would race it for the install folder.
    virtual bool setup_running() = 0;
};

} // namespace platform::shell
