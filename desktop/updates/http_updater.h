#pragma once
// The launcher's updater over HTTP: the update manifest read with a time limit, the setup program downloaded in
// pieces into a private file, checked from there against the manifest's minisign signature with the updater's
// public key (the signature's trusted comment must name the file and the version, and the version must be newer
// than the running one, so that an older signed setup program cannot be offered again), then started from its
// private folder in its update mode, one at a time.
#include "desktop/updates/manifest/manifest.h"

#include "platform/shell/updater.h"

#include "net/http_client.h"
#include "net/response.h"

#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::updates {

// The most a setup program may weigh: it is written to a private file as it arrives and its signature checked from
// there, so the limit bounds the disk it takes, not memory.
inline constexpr std::uint64_t download_limit = 1024ull * 1024 * 1024;
// The piece of the downloaded file the signature check reads at once.
inline constexpr std::size_t verify_piece = 65536;
// The setup program's file name.
inline constexpr std::string_view setup_program = "quarro_setup";

struct HttpUpdaterOptions {
    // The updater's public key: base64 of a minisign public key file's text.
    std::string public_key;
    std::string current_version;
    // Where the downloaded setup program is written, in a new private folder.
    std::filesystem::path download_folder;
    // The launcher's own start arguments (without the program), handed on to the setup program after "/ARGS".
    std::vector<std::string> launcher_args;
    // One check, from connecting until the manifest has been read; a hung answer then ends the check.
    std::chrono::milliseconds check_timeout{std::chrono::seconds(60)};
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
    // A download announced or grown past this fails.
    std::uint64_t download_limit = desktop::updates::download_limit;
};

// The size an answer announces: its first Content-Length when that is visible text holding an unsigned decimal
// number (an optional leading "+") that fits 64 bits; nothing otherwise.
std::optional<std::uint64_t> announced_length(const net::Response& head);

// The setup program's arguments: the passive install mode, "/UPDATE", "/R", "/ARGS" and the launcher's arguments.
std::vector<std::string> setup_arguments(const std::vector<std::string>& launcher_args);

// The trusted comment a setup program's signature must carry: "file:<file name> version:<version>".
std::string expected_comment(const platform::shell::FoundUpdate& update);

class HttpUpdater : public platform::shell::Updater {
public:
    // Fails when an HTTP client cannot be built.
    static base::Result<HttpUpdater, std::string> create(HttpUpdaterOptions options);

    base::Result<std::optional<platform::shell::FoundUpdate>, platform::shell::UpdateError> check(
        const base::Url& address) override;
    // Into a new private folder of the download folder, after removing those of earlier installations whose setup
    // program no longer runs.
    base::Result<platform::shell::DownloadedProgram, platform::shell::UpdateError> download(
        const platform::shell::FoundUpdate& update, const platform::shell::ChunkReport& report,
        std::stop_token cancel) override;
    base::Result<void, platform::shell::UpdateError> verify(const platform::shell::FoundUpdate& update,
                                                            const platform::shell::DownloadedProgram& program) override;
    // Refuses while a setup program it started earlier still runs.
    base::Result<void, platform::shell::UpdateError> install(const platform::shell::FoundUpdate& update,
                                                             platform::shell::DownloadedProgram& program) override;
    // A setup program runs from one of the download folder's own folders.
    bool setup_running() override;

private:
    HttpUpdater(HttpUpdaterOptions options, net::HttpClient check_client, net::HttpClient download_client)
        : options_(std::move(options)), check_client_(std::move(check_client)),
          download_client_(std::move(download_client))
    {
    }

    HttpUpdaterOptions options_;
    net::HttpClient check_client_;
    net::HttpClient download_client_;
};

} // namespace desktop::updates
