/*
 * Keeps the files of demo downloads: it names them, writes and reads the side file that makes a
 * partial download resumable, and lists, measures and removes what is in the folder. A partial
 * download is a pair, the bytes and a JSON side file with the validators and the total, tied
 * together only by the match number in both names. The side file is replaced through a temporary
 * file, and one that cannot be read back counts as absent. The sweep recognises the same name
 * patterns and removes stale, unpaired and temporary files.
 */
#include "core/matches/download/files.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/writer.h"
#include "base/sync_folder.h"
#include "base/time.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Empty text is refused, because all_of alone would accept it.
bool digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Values that are not known are written as null, which the reader takes the same way as a missing
// name.
base::Result<std::string, base::json::WriteError> serialize(const matches::download::files::SideFile& side)
{
    base::json::Writer writer;
    writer.begin_object();
    writer.key("version").integer(side.version);
    writer.key("url").string(side.url);
    writer.key("etag");
    if (side.etag)
        writer.string(*side.etag);
    else
        writer.null();
    writer.key("last_modified");
    if (side.last_modified)
        writer.string(*side.last_modified);
    else
        writer.null();
    writer.key("total");
    if (side.total)
        writer.integer(*side.total);
    else
        writer.null();
    writer.key("started_at").string(side.started_at);
    writer.end_object();
    return std::move(writer).finish();
}

// Succeeds only when all the bytes are written, synced and closed, so the caller may rename the
// file afterwards. On failure the file may be left half written, and removing it is up to the
// caller.
base::Result<void, base::IoError> write_synced(const fs::path& file, std::string_view bytes)
{
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return base::unexpected(base::io_error_from_errno("create", file));
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Taken before the close, which may overwrite errno.
            auto error = base::io_error_from_errno("write", file);
            ::close(fd);
            return base::unexpected(error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        auto error = base::io_error_from_errno("sync", file);
        ::close(fd);
        return base::unexpected(error);
    }
    if (::close(fd) != 0)
        return base::unexpected(base::io_error_from_errno("close", file));
    return {};
}

// Tells absent from malformed: a missing or null value gives nothing and leaves the flag alone,
// while a value that is not text sets it. The flag is never reset here, so one flag can serve
// several calls.
std::optional<std::string> optional_text(const base::json::RawValue& root, std::string_view name, bool& broken)
{
    const base::json::RawValue* value = root.find(name);
    if (!value || value->is_null())
        return std::nullopt;
    auto text = base::json::read_text(*value);
    if (!text) {
        broken = true;
        return std::nullopt;
    }
    return std::move(*text);
}

void remove_quietly(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

} // namespace

// Digits alone keep separators and dots out of the file names built from the id. The length is
// checked, not the value: 20 digits are enough for the largest 64-bit number, but twenty nines
// pass too.
bool matches::download::files::is_file_id(std::string_view id)
{
    return id.size() <= 20 && digits(id);
}

bool matches::download::files::is_valve_demo_name(std::string_view name)
{
    constexpr std::string_view head = "match730_";
    constexpr std::string_view tail = ".dem.bz2";
    if (!base::is_valid_utf8(name) || name.size() < head.size() + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
        return false;
    // For "match730_123_045.dem.bz2" this is "123_045", split into "123" and "045". The split is
    // at the first underscore and the second part must be all digits, so "123_045_6" is refused.
    std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    auto split = middle.find('_');
    if (split == std::string_view::npos)
        return false;
    std::string_view first = middle.substr(0, split);
    std::string_view second = middle.substr(split + 1);
    return first.size() <= 20 && digits(first) && digits(second);
}

// Never fails: a missing or unreadable folder gives an empty list, and an error on the way gives
// what was found so far. Subfolders are not entered, and the order is whatever the file system
// returns.
std::vector<fs::path> matches::download::files::list_named_files(const fs::path& folder,
                                                                 const std::function<bool(std::string_view)>& name_test)
{
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code status_error;
        // Looks at the entry itself without following it, so a symbolic link is skipped even when
        // it points to a regular file.
        auto status = it->symlink_status(status_error);
        if (status_error || !fs::is_regular_file(status))
            continue;
        std::string name = it->path().filename().string();
        if (base::is_valid_utf8(name) && name_test(name))
            files.push_back(it->path());
    }
    return files;
}

// The id goes into the name unchecked; is_file_id is the test it has to pass first. sweep_partials
// matches this pattern by its own literals, so the two must change together.
fs::path matches::download::files::partial_path(const fs::path& folder, std::string_view id)
{
    return folder / ("valve-" + std::string(id) + ".dem.bz2.part");
}

fs::path matches::download::files::sidecar_path(const fs::path& folder, std::string_view id)
{
    return folder / ("valve-" + std::string(id) + ".json");
}

matches::download::files::SideFile matches::download::files::new_side_file(std::string url,
                                                                           std::optional<std::string> etag,
                                                                           std::optional<std::string> last_modified,
                                                                           std::optional<std::uint64_t> total)
{
    // The version written here must stay one that read_sidecar accepts, which means below 2.
    return SideFile{1, std::move(url), std::move(etag), std::move(last_modified), total,
                    base::format_rfc3339(base::Timestamp::now())};
}

// Leaves either the old side file or the complete new one under the final name, since the text is
// first written and synced under a temporary name. Success does not always mean that a side file
// exists: one that is too long is dropped, and the download goes on without it.
base::Result<void, base::IoError> matches::download::files::write_sidecar(const fs::path& folder,
                                                                          std::string_view id, const SideFile& side)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return base::unexpected(base::IoError{"create", folder, error});
    fs::path target = sidecar_path(folder, id);
    fs::path temporary = target;
    // Gives "valve-<id>.json.tmp". If the process dies before the rename, the next sweep removes
    // it by this ending.
    temporary += ".tmp";
    auto text = serialize(side);
    if (!text) // a header value that is not UTF-8 text
        return base::unexpected(base::IoError{"serialize", target, std::make_error_code(std::errc::illegal_byte_sequence)});
    // Longer than its reader takes (a server's validators of many KB): it would only be refused when the download
    // goes on, so none is kept and a download stopped on the way starts again, as its reader would have it.
    if (text->size() > sidecar_limit) {
        spdlog::warn("matches.download.files: a download's side file would be longer than its reader takes; keeping "
                     "none bytes={} limit={}",
                     text->size(), sidecar_limit);
        // An earlier side file must not stay: its validators would then be paired with the bytes
        // of the new download.
        remove_quietly(target);
        return {};
    }
    if (auto written = write_synced(temporary, *text); !written) {
        remove_quietly(temporary);
        return written;
    }
    // Both names are in one folder, so the rename replaces the target in a single step. It has to
    // follow the sync, or a power loss could leave the final name on a file without its contents.
    fs::rename(temporary, target, error);
    if (error) {
        remove_quietly(temporary);
        return base::unexpected(base::IoError{"rename", temporary, error});
    }
    // The new name is recorded in the folder, not in the file, so the folder needs a sync of its
    // own.
    base::sync_folder(folder);
    return {};
}

// A side file that is missing, too long, malformed or of a newer version gives nothing, and the
// callers then have no download to resume.
std::optional<matches::download::files::SideFile> matches::download::files::read_sidecar(const fs::path& folder,
                                                                                        std::string_view id)
{
    auto bytes = base::read_file(sidecar_path(folder, id), sidecar_limit);
    if (!bytes)
        return std::nullopt;
    auto document = base::json::parse(*bytes, {.duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return std::nullopt;
    const base::json::RawValue& root = document->root();
    if (!root.is_object())
        return std::nullopt;
    const auto* version = root.find("version");
    const auto* url = root.find("url");
    const auto* started = root.find("started_at");
    // These three are required, while the validators and the total may be missing or null.
    if (!version || !url || !started)
        return std::nullopt;
    auto version_number = base::json::read_whole_number<std::uint32_t>(*version);
    auto url_text = base::json::read_text(*url);
    auto started_text = base::json::read_text(*started);
    if (!version_number || !url_text || !started_text || *version_number >= 2)
        return std::nullopt;
    SideFile side;
    side.version = *version_number;
    side.url = std::move(*url_text);
    side.started_at = std::move(*started_text);
    bool broken = false;
    side.etag = optional_text(root, "etag", broken);
    side.last_modified = optional_text(root, "last_modified", broken);
    if (const auto* total = root.find("total"); total && !total->is_null()) {
        auto number = base::json::read_whole_number<std::uint64_t>(*total);
        // A total that is present but not a whole number, such as -1 or "5000" in quotes, spoils
        // the whole side file; it is not taken as an unknown total.
        if (!number)
            return std::nullopt;
        side.total = *number;
    }
    if (broken)
        return std::nullopt;
    return side;
}

// The received count is the size of the file on disk, so it is right even after a crash. Both
// files must exist; an empty partial file counts as 0 bytes received.
std::optional<matches::download::files::PartialProgress>
matches::download::files::partial_progress(const fs::path& folder, std::string_view id)
{
    auto side = read_sidecar(folder, id);
    if (!side)
        return std::nullopt;
    std::error_code error;
    auto size = fs::file_size(partial_path(folder, id), error);
    if (error)
        return std::nullopt;
    return PartialProgress{size, side->total};
}

void matches::download::files::remove_partial(const fs::path& folder, std::string_view id)
{
    // Each file is tried on its own, so a failure on the first does not keep the second. A file
    // already gone is no error, which makes a repeated call harmless.
    for (const fs::path& file : {partial_path(folder, id), sidecar_path(folder, id)}) {
        std::error_code error;
        fs::remove(file, error);
        if (error && error != std::errc::no_such_file_or_directory)
            spdlog::warn("matches.download.files: a partial download could not be removed error={}",
                         error.message());
    }
}

// Takes the number after the first underscore of the stem: "003_0456" and "003_0456_x" both give
// "0456", while "003" and "003_x" fall back to "0". With a valid id the result passes
// is_valve_demo_name, so list_downloaded finds it.
std::string matches::download::files::demo_file_name(std::string_view id, std::string_view stem)
{
    std::string n = "0";
    if (auto first = stem.find('_'); first != std::string_view::npos) {
        std::string_view rest = stem.substr(first + 1);
        std::string_view part = rest.substr(0, rest.find('_'));
        if (digits(part))
            n = std::string(part);
    }
    return "match730_" + std::string(id) + "_" + n + ".dem.bz2";
}

// Belongs before any download starts, because temporary files go whatever their age and a side
// file whose partial file is not there yet would go too.
void matches::download::files::sweep_partials(const fs::path& folder, std::chrono::seconds age)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return;
    // Pairs can only be judged once the whole folder is read, since either half may be listed
    // first; so the names are collected here and removed afterwards.
    std::vector<std::pair<std::string, fs::path>> partials;
    std::set<std::string> side_files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code status_error;
        auto status = it->symlink_status(status_error);
        if (status_error || !fs::is_regular_file(status))
            continue;
        std::string name = it->path().filename().string();
        if (!base::is_valid_utf8(name) || !name.starts_with("valve-"))
            continue;
        // Skips the 6 characters of "valve-"; from "valve-123.dem.bz2.part" the id "123" remains
        // once the ending is cut off.
        std::string_view rest = std::string_view(name).substr(6);
        constexpr std::string_view part = ".dem.bz2.part";
        constexpr std::string_view json = ".json";
        if (rest.ends_with(part) && is_file_id(rest.substr(0, rest.size() - part.size())))
            partials.emplace_back(std::string(rest.substr(0, rest.size() - part.size())), it->path());
        else if (rest.ends_with(json) && is_file_id(rest.substr(0, rest.size() - json.size())))
            side_files.insert(std::string(rest.substr(0, rest.size() - json.size())));
        else if (rest.size() >= 4 && rest.ends_with(".tmp"))
            remove_quietly(it->path());
    }
    auto now = fs::file_time_type::clock::now();
    std::set<std::string> with_partial;
    for (const auto& [id, path] : partials) {
        // Noted even when the pair is removed just below, so that the last loop does not handle
        // the same id again.
        with_partial.insert(id);
        std::error_code time_error;
        auto modified = fs::last_write_time(path, time_error);
        // With an age of 604800 seconds, a file last written 604801 seconds ago is old and one at
        // exactly 604800 is not. A time that cannot be read or lies in the future does not count
        // as old.
        bool old = !time_error && modified < now && now - modified > age;
        // Without a side file there is no validator to resume with, so the bytes are of no use
        // however new they are.
        if (old || !side_files.contains(id)) {
            spdlog::info("matches.download.files: removing a partial download id={} old={}", id, old);
            remove_partial(folder, id);
        }
    }
    for (const std::string& id : side_files)
        if (!with_partial.contains(id))
            remove_partial(folder, id);
}

std::vector<fs::path> matches::download::files::list_downloaded(const fs::path& folder)
{
    auto found = list_named_files(folder, is_valve_demo_name);
    // Sorted as text, for a stable order: a number starting with "10" comes before one starting
    // with "9".
    std::sort(found.begin(), found.end());
    return found;
}
