/*
 * Answers the install search's questions about the real disk, environment and registry, turning
 * file system errors into false, an absent value, an unchanged path or a shorter list. The
 * registry lookup runs from steam_path_from_registry, which finds the tool with on_path, through
 * query_registry, which runs it for one key under a deadline, to registry_value_of, which picks
 * the value out of the printed text. A tool that cannot be started or breaks its limits ends the
 * whole lookup, while a key without a usable folder only moves it on to the next.
 */
#include "cs2-assets/file_probe.h"

#include "platform/env.h"
#include "platform/process.h"

#include "base/file.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The program of that name in a folder of PATH, as a shell would find it.
std::optional<fs::path> on_path(std::string_view program)
{
    auto path = platform::env_var("PATH");
    if (!path)
        return std::nullopt;
    // With "/usr/bin::/bin" the loop tries /usr/bin, skips the empty middle entry and ends after
    // /bin, where no colon is left. `rest` is a view into `path`, which must outlive the loop.
    std::string_view rest = *path;
    while (true) {
        auto colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            fs::path candidate = fs::path(folder) / program;
            std::error_code error;
            // access() with X_OK also succeeds on a folder that may be entered, so the regular
            // file test has to come with it.
            if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

// Why an answer of the registry tool is not taken, or nothing while it is within its limits.
std::optional<std::string> past_limits(std::size_t bytes, std::chrono::steady_clock::time_point deadline,
                                       std::chrono::milliseconds answer_time)
{
    // Checked before each read, so the text can pass the limit by at most one piece: 65536 bytes
    // still pass, and the next read may add up to 4096 before the answer is refused.
    if (bytes > assets::max_registry_answer_bytes)
        return "its answer is longer than " + std::to_string(assets::max_registry_answer_bytes) + " bytes";
    if (std::chrono::steady_clock::now() >= deadline)
        return "it did not end within " + std::to_string(answer_time.count()) + " ms";
    return std::nullopt;
}

// What `reg query <key> /v <value>` prints; nothing when the tool cannot be started, or when it prints more than
// Windows' tool does or does not end in time: whatever answers to that name on PATH is then not asked again.
std::optional<std::string> query_registry(const fs::path& reg, const std::string& key, const std::string& value,
                                          std::chrono::milliseconds answer_time)
{
    auto started = platform::Process::start(
        reg, {.args = {"query", key, "/v", value}, .stdin_mode = platform::Stdio::null,
              .stdout_mode = platform::Stdio::pipe, .stderr_mode = platform::Stdio::null});
    if (!started)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + answer_time;
    std::string output;
    std::array<char, 4096> piece{};
    std::optional<std::string> refused;
    for (;;) {
        if ((refused = past_limits(output.size(), deadline, answer_time)))
            break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{started->stdout_pipe().get(), POLLIN, 0};
        // poll takes a negative time as no limit and 0 as no wait, so the time left is raised to
        // at least 1 ms.
        int polled = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        if (polled < 0 && errno == EINTR)
            continue;
        // A poll that timed out goes back to past_limits, which then finds the deadline reached
        // and gives the reason.
        if (polled <= 0)
            continue;
        auto count = ::read(started->stdout_pipe().get(), piece.data(), piece.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        output.append(piece.data(), static_cast<std::size_t>(count));
    }
    // A tool that closed its output may still not end.
    if (!refused) {
        // Exiting falls under the same deadline as the output: a pipe closed after 4800 of 5000 ms
        // leaves the tool 200 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto ended = started->wait_for(std::max(left, std::chrono::milliseconds(0)));
        if (!ended || !*ended)
            refused = "it did not end within " + std::to_string(answer_time.count()) + " ms";
    }
    if (refused) {
        spdlog::warn("steam.registry: the registry tool is not asked further: {} program={}", *refused, reg.string());
        (void)started->kill();
        (void)started->wait();
        return std::nullopt;
    }
    return output;
}

} // namespace

bool assets::RealFiles::is_file(const fs::path& path) const
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool assets::RealFiles::is_dir(const fs::path& path) const
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::string> assets::RealFiles::read_text(const fs::path& path, std::uintmax_t limit) const
{
    auto text = base::read_file(path, limit);
    if (!text) {
        // A file that is not there is the usual case of most places the search looks at.
        const std::error_code code = text.error().code;
        // A path with a file where a folder should be counts as absent too, so it stays out of the
        // log.
        if (code != std::errc::no_such_file_or_directory && code != std::errc::not_a_directory)
            spdlog::warn("steam.files: a file of Steam's is refused and left out error={} limit={}",
                         text.error().to_string(), limit);
        return std::nullopt;
    }
    if (!base::is_valid_utf8(*text)) {
        spdlog::warn("steam.files: a file of Steam's is not UTF-8 text and is left out file={}", path.string());
        return std::nullopt;
    }
    return std::move(*text);
}

fs::path assets::RealFiles::canonical(const fs::path& path) const
{
    std::error_code error;
    fs::path found = fs::canonical(path, error);
    if (error)
        return path;
    // Windows hands back verbatim paths; the plain form is the one users and Steam's files write.
    const std::string& text = found.native();
    // "\\?\C:\Steam" becomes "C:\Steam"; a UNC form is kept, since cutting its first four
    // characters would leave "UNC\server\share", a relative path.
    if (text.starts_with("\\\\?\\") && !text.starts_with("\\\\?\\UNC"))
        return fs::path(text.substr(4));
    return found;
}

std::vector<fs::path> assets::RealFiles::list_dir(const fs::path& path, std::size_t most) const
{
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(path, error);
    // An error while opening gives no entries; one midway ends the loop with the entries read so
    // far.
    for (; !error && it != fs::directory_iterator() && entries.size() < most; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

std::optional<fs::path> assets::RealFiles::steam_path_from_registry() const
{
    // The qualified name reaches the free function; unqualified, it would find this member and
    // call itself without end.
    return assets::steam_path_from_registry();
}

std::optional<std::string> assets::ProcessEnv::var(std::string_view name) const
{
    auto value = platform::env_var(name);
    if (!value || !base::is_valid_utf8(*value))
        return std::nullopt;
    return value;
}

std::optional<std::string> assets::registry_value_of(std::string_view output)
{
    constexpr std::string_view marker = "REG_SZ";
    while (!output.empty()) {
        auto end = output.find('\n');
        std::string_view line = output.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // From "SteamPath    REG_SZ    c:/steam" this takes "c:\steam". A marker with nothing
        // behind it gives an empty string, not an absent value.
        if (auto at = line.find(marker); at != std::string_view::npos) {
            std::string_view rest = line.substr(at + marker.size());
            rest = base::trim_white_space(rest.substr(0, rest.find(marker)));
            std::string value(rest);
            std::replace(value.begin(), value.end(), '/', '\\');
            return value;
        }
        if (end == std::string_view::npos)
            break;
        output.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<fs::path> assets::steam_path_from_registry()
{
    return steam_path_from_registry(registry_answer_time);
}

std::optional<fs::path> assets::steam_path_from_registry(std::chrono::milliseconds answer_time)
{
    auto reg = on_path("reg");
    if (!reg)
        return std::nullopt;
    for (const char* key : {"HKCU\\Software\\Valve\\Steam", "HKLM\\SOFTWARE\\WOW6432Node\\Valve\\Steam",
                            "HKLM\\SOFTWARE\\Valve\\Steam"}) {
        std::string name = std::string_view(key).starts_with("HKCU") ? "SteamPath" : "InstallPath";
        // Each key gets its own deadline, so three slow but timely answers may take close to 15 s
        // with the default time.
        auto output = query_registry(*reg, key, name, answer_time);
        if (!output)
            return std::nullopt;
        auto value = registry_value_of(base::utf8_replace_invalid(*output));
        if (!value)
            continue;
        fs::path folder = *value;
        std::error_code error;
        // A symbolic link is passed over although is_directory follows it. An empty value is no
        // folder either, so the next key is tried.
        if (fs::is_directory(folder, error) && !fs::is_symlink(folder, error))
            return folder;
    }
    return std::nullopt;
}
