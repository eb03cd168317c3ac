#pragma once
// Finding CS2 on this computer, and the folder dialog that lets the player point at it.
#include <filesystem>
#include <optional>
#include <variant>

namespace ports {

struct Cs2Ready {
    std::filesystem::path root;
};
struct Cs2Updating {
    std::filesystem::path root;
};
struct SteamWithoutCs2 {};
struct NoSteam {};
using Cs2Search = std::variant<Cs2Ready, Cs2Updating, SteamWithoutCs2, NoSteam>;

// What a folder the player chose holds.
enum class ChosenFolder { Cs2, Cs2Updating, NotCs2 };
// What became of the remembered folder.
enum class RememberedFolder { Ready, Cs2Missing, Cs2Updating };

class Cs2Folders {
public:
    virtual ~Cs2Folders() = default;
    virtual Cs2Search find() = 0;
    virtual ChosenFolder check_chosen(const std::filesystem::path& folder) = 0;
    virtual RememberedFolder check_remembered(const std::filesystem::path& folder) = 0;
};

class Cs2FolderDialog {
public:
    virtual ~Cs2FolderDialog() = default;
    // The picked folder, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> pick() = 0;
};

// Without a desktop: nothing is found, nothing is picked.
class NoCs2Folders : public Cs2Folders {
public:
    Cs2Search find() override { return NoSteam{}; }
    ChosenFolder check_chosen(const std::filesystem::path&) override { return ChosenFolder::NotCs2; }
    RememberedFolder check_remembered(const std::filesystem::path&) override { return RememberedFolder::Cs2Missing; }
};

class NoCs2FolderDialog : public Cs2FolderDialog {
public:
    std::optional<std::filesystem::path> pick() override { return std::nullopt; }
};

} // namespace ports
