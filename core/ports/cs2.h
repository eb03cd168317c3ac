#pragma once
// Finding CS2 on this computer, and the folder dialog that lets the player point at it. The desktop supplies both;
// the core's defaults find nothing and pick nothing.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace ports {

// The outcome of a search for CS2, with the codes the pages carry.
enum class Cs2Outcome : std::uint8_t { Ready = 0, Updating = 1, SteamWithoutCs2 = 2, NoSteam = 3 };

// "ready", "updating", "steam_without_cs2" or "no_steam".
constexpr std::string_view outcome_text(Cs2Outcome outcome)
{
    switch (outcome) {
    case Cs2Outcome::Ready:
        return "ready";
    case Cs2Outcome::Updating:
        return "updating";
    case Cs2Outcome::SteamWithoutCs2:
        return "steam_without_cs2";
    case Cs2Outcome::NoSteam:
        return "no_steam";
    }
    return "no_steam";
}

struct Cs2Search {
    Cs2Outcome outcome = Cs2Outcome::NoSteam;
    // The installs, in the search's order; filled only for Ready and Updating.
    std::vector<std::filesystem::path> folders;
};

// Why a folder is not a CS2 install; the first missing piece, in this order.
enum class FolderProblem { NoPak, NoMaps, NoProgram };

// "no_pak", "no_maps" or "no_program", as the log events carry it.
constexpr std::string_view problem_code(FolderProblem problem)
{
    switch (problem) {
    case FolderProblem::NoPak:
        return "no_pak";
    case FolderProblem::NoMaps:
        return "no_maps";
    case FolderProblem::NoProgram:
        return "no_program";
    }
    return "no_pak";
}

// "NoPak", "NoMaps" or "NoProgram".
constexpr std::string_view problem_name(FolderProblem problem)
{
    switch (problem) {
    case FolderProblem::NoPak:
        return "NoPak";
    case FolderProblem::NoMaps:
        return "NoMaps";
    case FolderProblem::NoProgram:
        return "NoProgram";
    }
    return "NoPak";
}

// Whether the remembered CS2 folder can be used now.
enum class Cs2Readiness : std::uint8_t { Ready = 0, Cs2Missing = 1, Cs2Updating = 2 };

class Cs2FolderPort {
public:
    virtual ~Cs2FolderPort() = default;
    // Searches the computer again on every call; never fails. Blocking.
    virtual Cs2Search look() = 0;
    // The folder, unchanged, when it holds CS2; else the first missing piece. Blocking.
    virtual base::Result<std::filesystem::path, FolderProblem> check_folder(const std::filesystem::path& folder) = 0;
    // Whether the remembered folder is ready, missing or being updated by Steam. Blocking.
    virtual Cs2Readiness check_remembered(const std::filesystem::path& folder) = 0;
};

class FolderDialogPort {
public:
    virtual ~FolderDialogPort() = default;
    // Shows the system's folder dialog and waits for the player: the picked folder, or nothing when it was closed
    // without one. Blocking.
    virtual std::optional<std::filesystem::path> pick_folder() = 0;
};

// Without a desktop: no Steam, no folder is CS2, and the remembered folder is taken as it is.
class NoCs2Folders : public Cs2FolderPort {
public:
    Cs2Search look() override { return {}; }
    base::Result<std::filesystem::path, FolderProblem> check_folder(const std::filesystem::path&) override
    {
        return base::unexpected(FolderProblem::NoPak);
    }
    Cs2Readiness check_remembered(const std::filesystem::path&) override { return Cs2Readiness::Ready; }
};

class NoFolderDialog : public FolderDialogPort {
public:
    std::optional<std::filesystem::path> pick_folder() override { return std::nullopt; }
};

} // namespace ports
