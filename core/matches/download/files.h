#pragma once
// The files of the demo downloads folder: a partial download "valve-<id>.dem.bz2.part" that grows as the demo
// arrives, its side file "valve-<id>.json" with what is needed to ask the replay host for the rest, and finished
// downloads "match730_<id>_<n>.dem.bz2" waiting for the match library. No operation here takes a lock; one download
// runs at a time, so one id's files have one writer.
#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace matches::download::files {

// "match730_", 1 to 20 ASCII digits, "_", one or more ASCII digits, ".dem.bz2"; nothing else.
bool is_valve_demo_name(std::string_view name);

// The full paths of the folder's regular files (no folders, no links of any kind) whose UTF-8 names pass the test,
// in the listing's order; entries that cannot be read are skipped.
std::vector<std::filesystem::path> list_named_files(const std::filesystem::path& folder,
                                                    const std::function<bool(std::string_view)>& name_test);

// 1 to 20 ASCII digits: a Valve match id that can name the download's files.
bool is_file_id(std::string_view id);

// What the side file records about the answer that started the partial file.
struct SideFile {
    std::uint32_t version = 1;
    std::string url;
    std::optional<std::string> etag;
    std::optional<std::string> last_modified;
    std::optional<std::uint64_t> total;
    std::string started_at; // RFC 3339 in UTC
    bool operator==(const SideFile&) const = default;
};

struct PartialProgress {
    std::uint64_t received = 0; // the partial file's size
    std::optional<std::uint64_t> total; // the side file's total
    bool operator==(const PartialProgress&) const = default;
};

std::filesystem::path partial_path(const std::filesystem::path& folder, std::string_view id);
std::filesystem::path sidecar_path(const std::filesystem::path& folder, std::string_view id);

// Version 1, started now.
SideFile new_side_file(std::string url, std::optional<std::string> etag, std::optional<std::string> last_modified,
                       std::optional<std::uint64_t> total);

// A download's address (a signed link of a few KB), its validators and its start: a longer side file is damaged,
// and the download starts again as without one.
inline constexpr std::uintmax_t sidecar_limit = 64 * 1024;

// Compact JSON through "valve-<id>.json.tmp", flushed to the disk and renamed over the side file; creates the
// folder. Fails with the step's error, the temporary file removed. A text longer than `sidecar_limit` is not
// written, and the side file there before is removed: the download goes on without one.
base::Result<void, base::IoError> write_sidecar(const std::filesystem::path& folder, std::string_view id,
                                                const SideFile& side);

// None when the side file is missing, unreadable, not exactly one object of that form, or of version 2 or more.
std::optional<SideFile> read_sidecar(const std::filesystem::path& folder, std::string_view id);

// The partial file's size and the side file's total; none without a readable side file or partial file.
std::optional<PartialProgress> partial_progress(const std::filesystem::path& folder, std::string_view id);

// Removes the partial file, then the side file. Missing files are no failure; another failure is logged as a
// warning and the other file is still tried.
void remove_partial(const std::filesystem::path& folder, std::string_view id);

// "match730_<id>_<n>.dem.bz2", n the digits after the stem's first "_" up to the next "_" or the end, else "0".
std::string demo_file_name(std::string_view id, std::string_view stem);

// At start, before any download runs: removes partial downloads older than `age` or without a side file, side files
// without a partial download, and "valve-*.tmp" leftovers. Finished downloads are never touched.
void sweep_partials(const std::filesystem::path& folder, std::chrono::seconds age);

// The finished downloads of the folder (regular files named as is_valve_demo_name says), sorted by path; an
// unreadable folder gives none.
std::vector<std::filesystem::path> list_downloaded(const std::filesystem::path& folder);

} // namespace matches::download::files
