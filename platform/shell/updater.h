#pragma once
// The shell's updater as the rest of the program sees it: ask the update manifest whether a newer release exists,
// download its setup program, check the download's signature, and start the setup program in its update mode.
// The steps are separate so that the caller can stop its own work only once the download has proved good.
#include "base/result.h"
#include "base/url.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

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

// A downloaded setup program: a file only its owner reads and writes (0600), alone in a folder of its own (0700),
// written as the pieces arrived so that none of it is held in memory. The folder goes with the value unless it is
// kept: a download that failed, was refused or was stopped leaves nothing behind.
class DownloadedProgram {
public:
    DownloadedProgram() = default;
    DownloadedProgram(std::filesystem::path folder, std::filesystem::path file)
        : folder_(std::move(folder)), file_(std::move(file))
    {
    }
    DownloadedProgram(const DownloadedProgram&) = delete;
    DownloadedProgram& operator=(const DownloadedProgram&) = delete;
    DownloadedProgram(DownloadedProgram&& other) noexcept { *this = std::move(other); }
    DownloadedProgram& operator=(DownloadedProgram&& other) noexcept
    {
        if (this != &other) {
            remove();
            folder_ = std::exchange(other.folder_, {});
            file_ = std::exchange(other.file_, {});
        }
        return *this;
    }
    ~DownloadedProgram() { remove(); }

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The setup program started from the folder runs on after the launcher: the folder stays.
    void keep() { folder_.clear(); }

private:
    void remove()
    {
        if (folder_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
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
    // The setup program written to a private file as it arrives; a stop requested through `cancel` ends it at once
    // with an error. Blocks.
    virtual base::Result<DownloadedProgram, UpdateError> download(const FoundUpdate& update, const ChunkReport& report,
                                                                  std::stop_token cancel) = 0;
    // Whether the downloaded file is what the update's signature covers, signed by the updater's key for this file
    // and version; read from the file piece by piece.
    virtual base::Result<void, UpdateError> verify(const FoundUpdate& update, const DownloadedProgram& program) = 0;
    // Starts the checked setup program in its update mode with the launcher's arguments; its folder is kept then.
    virtual base::Result<void, UpdateError> install(const FoundUpdate& update, DownloadedProgram& program) = 0;
    // Whether a setup program that this updater started (in this run of the launcher or an earlier one) still runs:
    // a second one would race it for the install folder.
    virtual bool setup_running() = 0;
};

} // namespace platform::shell
