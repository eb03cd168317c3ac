#pragma once
// The editor's preferences and remembered state, kept whole in settings.json in the configuration folder. Reading
// is forgiving per member (absent members take their defaults, unknown ones are skipped) and strict per file (a
// member twice, a value of the wrong type or range, a byte order mark or trailing text make the whole file count as
// absent). Saving replaces the file whole. The game server's password goes to the credential store.
#include "tolvo-editor/services/files/dock_layout.h"
#include "tolvo-editor/services/files/folders.h"
#include "tolvo-editor/services/files/game_password.h"
#include "tolvo-editor/document/selection.h"

#include "base/io_error.h"
#include "base/json/parse_error.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor {

// A value-initialised Settings holds the defaults; members in the file's order.
struct Settings {
    std::optional<std::filesystem::path> cs2_root;
    std::optional<std::string> steam_id;
    std::optional<std::string> map;
    std::optional<std::string> arena;
    // Set while an arena is being opened and cleared once it is: a start that finds it does not open that arena again.
    std::optional<std::string> arena_opening;
    bool arena_scope_all = true;
    std::vector<std::string> hidden_layers;
    std::vector<std::string> folded_layers;
    bool lighting = true;
    bool baked_lighting = false;
    bool ao = true;
    bool nav_hint = true;
    std::string weapon = "weapon_ak47";
    std::string route_weapon = "weapon_knife";
    std::string grenade = "weapon_smokegrenade";
    std::uint32_t texture_size = 1024;
    float left_width = 270;
    float right_width = 340;
    Layout dock;
    float mouse_sensitivity = 1.0f;
    bool bot_models = true;
    bool timeline_open = false;
    float timeline_height = 260;
    bool show_demo_tracks = false;
    float autosave_secs = 10;
    std::string local_host = "127.0.0.1";
    std::uint16_t local_port = 27015;
    std::string local_password;
    std::string local_driver = "input";
    bool local_stand_in = false;
    std::uint64_t check_seed = 1;

    bool operator==(const Settings&) const = default;
};

} // namespace editor

namespace editor::settings {

// The settings record of a whole file text, as read (the layout not yet repaired); the reader's error, located.
base::Result<Settings, base::json::ParseError> parse(std::string_view text);

// The file's text: indented by two spaces per level, members in order, no final line break. Fails when a member
// cannot be written: a folder that is not Unicode text, a number that is not finite.
base::Result<std::string, base::json::WriteError> to_text(const Settings& settings);

// "settings.json" in the configuration folder.
std::filesystem::path settings_path(const std::filesystem::path& config);

// The settings of the folder's settings.json; the defaults when it is missing, unreadable or refused (silently).
// The game server's password: one still in the file (written when the credential store could not take it) wins,
// else the store's. The dock layout is repaired. Never fails; writes nothing.
Settings load(const std::filesystem::path& config, GamePassword& password);

// Creates the folder, writes the whole record to "settings.json.tmp" and renames it over settings.json. The
// password goes to the credential store and the file holds an empty text, unless the store cannot take it. A text
// longer than settings_file_limit is refused. On failure the old file stays as it was.
base::Result<void, FileError> write(const Settings& settings, const std::filesystem::path& config,
                                    GamePassword& password);

// Removes the first entry equal to `name` (byte for byte), or appends `name` when there is none. Does not save.
void toggle_layer(std::vector<std::string>& layers, std::string_view name);
// Removes every entry equal to the kind's layer name and every "__none" from the folded layers (kept in order);
// any kind past the targets is the bomb. Does not save.
void unfold_kind_layer(std::vector<std::string>& folded_layers, ObjectKind kind);

} // namespace editor::settings
