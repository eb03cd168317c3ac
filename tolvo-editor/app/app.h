#pragma once
// The editor's one application object, owned by the window loop and touched only on the GUI thread: what the editor
// shows and edits, the chrome (toast, modal), the start-up values, and the unattended-run state. Workers never touch
// it; they answer over channels the per-frame update drains.
#include "tolvo-editor/gui/frame_host.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/app/view_renderer.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/build_values.h"
#include "tolvo-editor/cli.h"
#include "tolvo-editor/app/scripted_runs/script.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/services/files/game_password.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/views/timeline_ui/timeline_view.h"
#include "tolvo-editor/services/workers.h"
#include "tolvo-editor/toast.h"
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/rename.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tool.h"

#include "cs2-render/gpu/camera.h"
#include "contract/notices.h"
#include "base/json/value.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::shell {
class FileChooser;
}
namespace editor::play {
struct GameState;
}
namespace editor::view {
struct ViewState;
}
namespace editor::botview {
struct TimelineCache;
}
namespace editor::preview {
struct Preview;
}
namespace editor::arena {
struct DerivedMotions;
}
namespace editor::characters {
struct CharacterLoads;
struct CharacterPoses;
}

namespace editor::app {

using gui::FrameHost;

struct Choosing;
struct DemoReading;
struct TrainingScanHandle;

// The loading state of the view's map.
struct MapIdle {};
struct MapLoading {
    std::string stage;
    float progress = 0;
};
struct MapLoaded {
    std::uint64_t triangles = 0;
    std::uint32_t failed_textures = 0;
    float package_mb = 0;
    float load_seconds = 0;
};
struct MapNoModel {};
struct MapFailed {
    std::string text;
};
using MapStatus = std::variant<MapIdle, MapLoading, MapLoaded, MapNoModel, MapFailed>;

// An installation of CS2 the editor reads its maps from.
struct Cs2Install {
    std::filesystem::path root;
    std::uint8_t kind = 0;
};

// One arena of the player's list on the web service.
struct ArenaListEntry {
    std::string id;
    std::string name;
    std::string map;
    bool is_new = false;
    bool unnumbered = false; // left out of the New arena numbering
};

// The App holds the state of the frame's few owners: what nearly every part reads (build values, settings, the open
// document, the camera, the web service, the chrome) at the top, and each part's own state in a struct of its own.
struct App {
    // Build values, fixed after construction.
    BuildValues build;

    // Start-up and timing.
    struct Start {
        std::optional<std::filesystem::path> data_dir;
        std::optional<std::string> open_arena_request; // --open-arena
        std::chrono::steady_clock::time_point created_at;
        std::chrono::steady_clock::time_point last_frame_at;
    } start;

    // The unattended run: its script, the screenshot asked for (TOLVO_EDITOR_SHOT) and the frames waited for it, the
    // script's keys for the next frame, where the menu bar's titles were drawn in the last frame (by title, for steps
    // that open a menu), and the menu or dock tab whose context menu a step opens in the next frame.
    struct Scripted {
        std::optional<debug::Script> script;
        std::optional<std::string> shot_request;
        std::uint32_t shot_frames = 0;
        std::vector<keys::KeyEvent> script_keys;
        std::vector<std::pair<std::string, dock::Rect>> menu_titles;
        std::optional<std::string> script_menu;
        std::optional<DockTab> script_tab_menu;
    } scripted;

    // The imports' reads: a demo read for an import (until its answer is taken), the search of the Workshop folders
    // for training maps, the zeduvas of the training import for the view to show, and the threads that read them
    // (last, so that they end before the rest goes).
    struct ImportReads {
        std::shared_ptr<DemoReading> demo_reading;
        std::shared_ptr<TrainingScanHandle> training_scan;
        std::vector<base::json::Value> training_preview;
        services::Workers readers;
    } import_reads;

    // The editor's files: the configuration folder, the game server's password in the credential store, and the
    // session shared with the launcher.
    struct Stored {
        std::filesystem::path config_dir;
        editor::settings::GamePassword game_password{nullptr};
        std::shared_ptr<const vault::Vault> vault;
    } stored;
    // The settings of the run (saved after each change and at exit).
    Settings settings;

    // The 3D view's GPU state; absent when the window has no GPU.
    std::unique_ptr<ViewRenderer> renderer;
    // The 3D view's own state between frames (map hierarchies, the load in flight, the press being dragged).
    std::shared_ptr<view::ViewState> view_state;

    // Camera and redrawing.
    render::Camera camera;
    bool view_dirty = true;
    bool scene_dirty = true;

    // The CS2 installation: its folder and maps, the agent models found in the game's files (none until read) and
    // the text of each that failed to load, the character model loads (the names asked for, their answers' channel
    // and what they gave), the characters' pose data (filled once the character set has arrived), and the notice
    // about the install.
    struct GameFiles {
        std::optional<Cs2Install> cs2_install;
        std::vector<std::string> installed_maps;
        std::optional<std::vector<std::string>> agent_models;
        std::map<std::string, std::string> agent_model_errors;
        std::shared_ptr<characters::CharacterLoads> character_loads;
        std::shared_ptr<characters::CharacterPoses> character_poses;
        std::optional<std::string> cs2_notice;
    } game_files;

    // The view's map: its name and loading state, and the loaded map's collision data as the checks ask it with a
    // number that names it (0 without one).
    struct LoadedMap {
        std::string map_name;
        MapStatus map_status = MapIdle{};
        std::uint64_t map_generation = 0;
        std::shared_ptr<const validate::MapProbe> map_probe;
        std::uint64_t map_state = 0;
    } loaded_map;

    // The arena templates: the built-in ones and the player's own in the configuration folder.
    std::unique_ptr<templates::TemplateLibrary> templates;

    // The open arena: the document, its selection, revision and undo history.
    OpenDocument document;
    // The Outline's and the tools' state around it.
    struct Outline {
        std::vector<std::string> new_arena_ids; // the arenas made since the editor started
        std::optional<std::size_t> open_example; // the built-in example shown, read-only; none for the player's arenas
        std::optional<PendingRename> pending_rename; // the Outline's name being typed
        std::optional<std::size_t> extending_path; // the path whose end the path-point tool adds to
        bool picking_bomb_spot = false; // the view's next floor click places the bomb
        std::optional<std::size_t> new_prop_model; // the listed model new props get; none: the first, Cube
    } outline;
    // The bot view: the variant it shows for a bot (bot id to variant id; a bot without an entry shows its first),
    // the roll that a bot's shown motion follows, the bots' parsed timelines and sampled tracks (derived from the
    // document only), and the end behaviour a Sidestep pair replaced, by bot id (none: the bot had none).
    struct BotView {
        std::map<std::string, std::string> chosen_variants;
        botview::RollPreview roll_preview;
        mutable std::shared_ptr<botview::TimelineCache> timeline_cache;
        std::map<std::string, std::optional<base::json::Value>> saved_ends;
    } bot_view;
    // The timeline: playhead, view and playback, with its selected and dragged key (let go when another variant is
    // shown).
    timeline_ui::TimelineView timeline;
    // The checks: the guide's ticks (by hand in this run, never saved), the Problems list and what it was made for
    // (rebuilt whenever the document revision or the map state moved), and what the checks read besides the
    // document: the bots' timeline issues, the last in-game path check, the zeduva checked in game ("" for all).
    struct Checks {
        guide::GuideTicks guide_ticks;
        bool problems_open = false;
        std::vector<validate::ProblemEntry> problems;
        validate::ProblemMarks problem_marks;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> validated; // (revision, map state)
        std::optional<std::chrono::steady_clock::time_point> validated_at;
        std::vector<validate::TimelineIssue> timeline_issues;
        std::vector<validate::RealPath> real_paths;
        std::optional<std::string> throw_check;
    } checks;
    // The run preview at a time, while it is open. The preview player's gait: 0 Run, 1 Walk, 2 Crouch. Crouch keeps
    // the player crouched in the player's view as if C were held; the stand-in doesn't move, so Run and Walk play
    // alike.
    struct RunPreview {
        bool preview_open = false;
        bool preview_playing = false;
        double preview_seconds = 0;
        std::uint8_t preview_gait = 0;
        std::shared_ptr<preview::Preview> preview;
        std::shared_ptr<arena::DerivedMotions> derived_motions; // the compiled motions and the revision they are for
    } run_preview;
    // The pointer and the active tool: a button held or an object or handle dragged, a pointer button down (drags of
    // the view join this), the modifiers, the clicks of the path being drawn, and the wake-up zone or point the view
    // picks bots for.
    Tool tool = BasicTool::Select;
    struct Modifiers {
        bool alt = false;
        bool shift = false;
        bool command = false; // Ctrl
    };
    struct Pointer {
        bool busy = false;
        bool interacting = false;
        Modifiers modifiers;
        std::uint32_t path_in_progress = 0;
        std::optional<std::string> picking_wake_bots;
    } pointer;

    // The Arenas tab: the player's arena list, its search text and its category and tag filters (empty: none), and
    // whether it puts the keyboard in its search field on its next draw.
    struct ArenaLists {
        std::vector<ArenaListEntry> arena_list;
        std::string arena_search;
        std::string arena_category;
        std::string arena_tag;
        bool focus_find_arena = false;
    } arena_lists;
    // The web service: session, account, lists, the open arena's place there and its saving. The staff's notices
    // land in `backend.notices`.
    backend::State backend;
    // The game server: the link to its worker and what it answered (made on first use, play/game.h), its last status
    // with its capability list when it gave one, its last capture answer, and the take of that recording that waits
    // to be used: its number as chosen in the capture box, and the recording's kind word with a copy of the take's
    // result, which the view shows until the take is used or forgotten.
    struct ShownTake {
        std::string kind;
        base::json::Value result;
    };
    struct GameLink {
        std::shared_ptr<play::GameState> game;
        std::optional<std::vector<std::string>> server_capabilities;
        std::optional<base::json::Value> capture;
        std::optional<std::int64_t> chosen_take;
        std::optional<ShownTake> shown_take;
    } game_link;

    // Chrome.
    std::optional<Toast> toast;
    std::optional<Modal> modal;
    // The windows' own state: the Events window and the row it edits, the event field the view's next click
    // answers, the Arena settings section and the texts it keeps between frames by id ("tag_add", "tag_hint",
    // "save_tpl_name"; a restart forgets them), the checklist's fold, the collision overlay and the further tools.
    struct Windows {
        bool events_open = false;
        std::size_t selected_event_row = 0;
        std::optional<events_panel::EventPick> event_pick;
        std::uint8_t arena_settings_section = 255;
        std::map<std::string, std::string, std::less<>> window_memory;
        std::uint8_t checklist_fold = 2;
        bool collision_overlay = false;
        bool more_tools_open = false;
    } windows;

    // The dock: what it drew this frame and the tab being dragged (the layout itself is in the settings), and the
    // keys pressed this frame (the window's and the script's).
    struct DockState {
        dock::FrameState dock_frame;
        std::vector<keys::KeyEvent> frame_keys;
    } dock_state;

    // The system's file chooser (made on first use), the one choice in flight, why there is none once the desktop
    // said so (the choose buttons are greyed with it), and the editor's window as the choosers name their parent
    // ("x11:<hex id>"; empty: none).
    struct Choosers {
        std::shared_ptr<platform::shell::FileChooser> file_chooser;
        std::shared_ptr<Choosing> choosing;
        std::optional<std::string> chooser_missing;
        std::string window_handle;
    } choosers;
};

// Where construction reads from: the environment, the build and the start-up request.
struct StartContext {
    CompiledValues compiled;
    EnvLookup env; // valid UTF-8 values only
    std::chrono::steady_clock::time_point now;
    gfx::DevicePtr device; // the window's GPU device; null without one
};

// Builds the App (construction never fails: what is missing stays empty and the window shows it).
App new_app(const StartContext& context, StartRequest request, std::optional<std::string> open_arena);

// Sets the camera's start view for a map: Mirage has its own, every other map the generic one.
void set_camera_for_map(render::Camera& camera, std::string_view map_name);

// TOLVO_EDITOR_CAM: at least five numbers x,y,z,yaw,pitch (degrees) set the camera; fewer change nothing.
void apply_camera_override(render::Camera& camera, std::string_view value);

// Finds the CS2 install to use: the settings' folder when it holds one, else the folder the launcher's set-up found
// (its setup file in the data folder), else the machine's Steam libraries; with none (or with TOLVO_EDITOR_NO_DETECT
// set) the CS2 folder prompt shows.
void detect_cs2(App& app, const EnvLookup& env);

// Makes the install at `root` the editor's install and remembers it in the settings (not saved here).
void set_cs2_install(App& app, std::filesystem::path root);

// Opens a map in the view: nothing when it is already the settled map and `force` is clear. Otherwise the map is
// remembered in the settings, which are saved.
void open_map(App& app, std::string name, bool force);
// The map menu's pick: the open arena gives way to the map's starter arena and the map loads (the map shown is
// loaded again), after the save in flight; nothing when `name` is the map shown and its last load did not fail.
void load_map(App& app, std::string name);

// The maps the editor offers: the nine official maps in their fixed order, then the install's other maps.
std::vector<std::string> map_choices(const App& app);

// Makes `tool` the active tool. A change ends the path being drawn and marks the view for redrawing; a tool the
// tool bar lists only among its further tools opens them, so the chosen tool is visible.
void set_tool(App& app, Tool tool);

// The step that ends every edit of the open arena: the document's own (ids, panels, revision) and the view redrawn
// and rebuilt.
void commit_edit(App& app);

// Makes `arena` the open document: a new history, no selection, no shown variants; the view redrawn and rebuilt.
void replace_document(App& app, base::json::Value arena);

// Sets the toast (a borrowed text is copied; an owned one moved).
void show_toast(App& app, std::string_view text, float seconds, ToastKind kind);
// Edit > Undo and Redo: nothing while a button is held; "Nothing to undo." / "Nothing to redo." for 4 s when there
// is nothing; the view redraws the restored document.
void undo(App& app);
void redo(App& app);
void show_toast_owned(App& app, std::string text, float seconds, ToastKind kind);

// The per-frame update: the script step, the screenshot countdown, the frame's layout, the modal, the toast and
// the next frame's time.
void update(App& app, FrameHost& host);

// Writes the settings of the run to settings.json; every piece that changes a setting calls it right after. A failed
// save says nothing: the settings stay in memory and go out with the next save.
void save_settings(App& app);

// The window is closing: the settings are saved once more.
void on_exit(App& app);

} // namespace editor::app
