#pragma once
// Where an install goes: the installation read back from its uninstall entry, the current install folder, the
// product subfolder rule, the folder check run on every folder a player or a switch names, and how a carried
// version stands to an installed one.
#include "setup-core/payloads.h"
#include "setup-core/system_ops.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace setup {

struct Installation {
    std::string version;
    std::filesystem::path folder;
    std::string main_binary;
    bool operator==(const Installation&) const = default;
    // The launcher's program file.
    std::filesystem::path program() const { return folder / main_binary; }
};

struct NotAbsolute {
    std::string to_string() const { return "NotAbsolute"; }
    bool operator==(const NotAbsolute&) const = default;
};
struct FolderNotWritable {
    std::string to_string() const { return "NotWritable"; }
    bool operator==(const FolderNotWritable&) const = default;
};
struct FolderNoSpace {
    std::uint64_t missing_bytes = 0;
    std::string to_string() const { return "NoSpace { missing_bytes: " + std::to_string(missing_bytes) + " }"; }
    bool operator==(const FolderNoSpace&) const = default;
};
using FolderProblem = std::variant<NotAbsolute, FolderNotWritable, FolderNoSpace>;
std::string to_string(const FolderProblem& problem);

struct FolderCheck {
    std::filesystem::path path;
    bool appended = false;
    std::optional<std::uint64_t> free_bytes{};
    std::optional<FolderProblem> problem;
    bool operator==(const FolderCheck&) const = default;
};

enum class Relation : std::uint8_t { Newer, Same, Older };

namespace install {

// Added to the needed bytes before they are compared with the free space.
inline constexpr std::uint64_t space_margin = 52'428'800;

// The product's installation, when its entry names a folder and a program that exists there; an unreadable
// entry is logged and counts as none.
std::optional<Installation> read_uninstall_entry(SystemOps& system);
// The entry's folder when it is an existing folder, else the default install folder.
std::filesystem::path read_install_folder(SystemOps& system);
// The folder with "tolvo" appended when it holds something but no installation; unchanged otherwise.
std::pair<std::filesystem::path, bool> resolve_folder(const std::filesystem::path& folder);
Relation compare_versions(std::string_view carried, std::string_view installed);
// What an install takes on the disk: the payloads' installed bytes and the setup program's own file, whose copy
// becomes the folder's uninstaller. Saturates instead of wrapping.
std::uint64_t needed_bytes(SystemOps& system, const Payloads& payloads);
// The needed bytes as the folder check counts them: whole MiB, rounded up, the figure the window shows, so that
// what it shows adds up to what the check decides.
std::uint64_t counted_need(std::uint64_t needed_bytes);
// Whether the folder can take an install of `needed_bytes`; leaves the disk as it found it.
FolderCheck check_folder(SystemOps& system, std::string_view folder, std::uint64_t needed_bytes);
// The folder text of an entry: white space, then double quotes, then white space trimmed.
std::string trim_location(std::string_view text);

} // namespace install

} // namespace setup
