#pragma once
// The editor's one application object, owned by the window loop and touched only on the GUI thread: what the editor
// shows and edits, the chrome (toast, modal), the start-up values, and the unattended-run state. Workers never touch
// it; they answer over channels the per-frame update drains.
#include "tolvo-editor/gui/frame_host.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/views/shared/view_renderer.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/build_values.h"
#include "tolvo-editor/cli.h"
#include "tolvo-editor/app/shell_state.h"
#include "tolvo-editor/app/view_actions.h"
#include "tolvo-editor/services/backend/arena_lists.h"
#include "tolvo-editor/services/files/game_files.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/files/stored.h"
#include "tolvo-editor/services/link_opening.h"
#include "tolvo-editor/services/maps/loaded_map.h"
#include "tolvo-editor/services/play/game_link.h"
#include "tolvo-editor/views/dock/dock_state.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/checks.h"
#include "tolvo-editor/views/shared/outline_state.h"
#include "tolvo-editor/views/shared/pointer.h"
#include "tolvo-editor/views/shared/windows.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/world/run_preview_state.h"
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

namespace editor::view {
struct ViewState;
}

namespace editor::app {

using gui::FrameHost;

// The state types under the names the shell's code has always used.
using services::Cs2Install;
using services::MapFailed;
using services::MapIdle;
using services::MapLoaded;
using services::MapLoading;
using services::MapNoModel;
using services::MapStatus;
using backend::ArenaListEntry;
using views::RenderRequest;
using views::ViewRenderer;

// The App holds the state of the frame's few owners: what nearly every part reads (build values, settings, the open
// document, the camera, the web service, the chrome) at the top, and each part's own state in a struct of its own.
struct App {
    // Build values, fixed after construction.
    BuildValues build;

    Start start;
    Scripted scripted;
    ImportReads import_reads;

    services::Stored stored;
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

    services::GameFiles game_files;
    services::LoadedMap loaded_map;

    // The arena templates: the built-in ones and the player's own in the configuration folder.
    std::unique_ptr<templates::TemplateLibrary> templates;

    // The open arena: the document, its selection, revision and undo history.
    OpenDocument document;
    views::Outline outline;
    views::BotView bot_view;
    // The window's run compiles the bots' motions on a thread of their own, which wakes the loop with `wake` when
    // results wait; without it (the tests) each is compiled when asked for.
    bool compile_in_background = false;
    std::function<void()> wake;
    // The timeline: playhead, view and playback, with its selected and dragged key (let go when another variant is
    // shown).
    timeline_ui::TimelineView timeline;
    views::Checks checks;
    view::RunPreview run_preview;
    // The active tool and the pointer using it.
    Tool tool = BasicTool::Select;
    views::Pointer pointer;

    backend::ArenaLists arena_lists;
    // The web service: session, account, lists, the open arena's place there and its saving. The staff's notices
    // land in `backend.notices`.
    backend::Service backend;
    play::GameLink game_link;
    play::Cs2Start cs2_start;
    // The links handed to the desktop, opened off this thread; never null.
    std::unique_ptr<services::LinkOpening> links = std::make_unique<services::LinkOpening>();

    // Chrome.
    std::optional<Toast> toast;
    std::optional<Modal> modal;
    views::Windows windows;
    dock::DockState dock_state;
    Choosers choosers;
};

// Where construction reads from: the environment, the build and the start-up request.
struct StartContext {
    CompiledValues compiled;
    EnvLookup env; // valid UTF-8 values only
    std::chrono::steady_clock::time_point now;
    gfx::DevicePtr device; // the window's GPU device; null without one
    std::shared_ptr<HandedStarts> handed_starts = {}; // the requests of later starts; null: none come
};

// Builds the App (construction never fails: what is missing stays empty and the window shows it).
App new_app(const StartContext& context, StartRequest request, std::optional<std::string> open_arena);

// Carries out what later starts of the editor handed over since the last frame, in order, as a start's command line
// is: an arena opens once the next arena list has it (asked for now), a demo is read for import, a command line not
// understood is said.
void take_handed_starts(App& app);

// Sets the camera's start view for a map: Mirage has its own, every other map the generic one.
void set_camera_for_map(render::Camera& camera, std::string_view map_name);

// TOLVO_EDITOR_CAM: at least five numbers x,y,z,yaw,pitch (degrees) set the camera; fewer change nothing.
void apply_camera_override(render::Camera& camera, std::string_view value);

// Finds the CS2 install to use: the settings' folder when it holds one, else the folder the launcher's set-up found
// (its setup file in the data folder), else the machine's Steam libraries; with none (or with TOLVO_EDITOR_NO_DETECT
// set) the CS2 folder prompt shows.
void detect_cs2(App& app, const EnvLookup& env);

// Makes the install at `root` the editor's install and remembers it in the settings (not saved here); the
// background work that reads the install's folders starts again.
void set_cs2_install(App& app, std::filesystem::path root);

// Opens a map in the view: nothing when it is already the settled map and `force` is clear. Otherwise the map is
// remembered in the settings, which are saved.
void open_map(App& app, std::string name, bool force);
// The map menu's pick: the open arena gives way to the map's starter arena and the map loads (the map shown is
// loaded again), after the save in flight; nothing when `name` is the map shown and its last load did not fail.
void load_map(App& app, std::string name);
// The map the user chose: when switching would leave behind changes that the server doesn't hold (signed out,
// refused, an arena that can't be saved yet), the user is asked first; otherwise as `load_map`.
void choose_map(App& app, std::string name);

// The maps the editor offers: the nine official maps in their fixed order, then the install's other maps.
std::vector<std::string> map_choices(const App& app);

// Makes `tool` the active tool. A change ends the path being drawn and marks the view for redrawing; a tool the
// tool bar lists only among its further tools opens them, so the chosen tool is visible.
void set_tool(App& app, Tool tool);

// Makes `arena` the open document: a new history, no selection, no shown variants; the view redrawn and rebuilt.
// `wrong` is its members of a wrong type when the caller has found them already (a read of the whole arena spared).
void replace_document(App& app, base::json::Value arena,
                      std::optional<std::vector<arena::WrongType>> wrong = std::nullopt);
// The same with an arena prepared away from the frame.
void replace_document(App& app, PreparedArena prepared);
// An arena from outside (the service, an import, a kept copy) past a count the editor holds arenas to is not opened:
// building its views walks every bot, variant and key. Nor is one whose Id is no text: it can't be bound to its copy
// on the service. True when refused, with a toast naming the limit or the Id. `wrong` is its members of a wrong type
// when the caller has found them already, from the arena's text (where it held numbers too large for a double).
bool refuse_to_open(App& app, const base::json::Value& arena, const std::vector<arena::WrongType>* wrong = nullptr);
// The open document's members of a wrong type become `wrong`: while there are any, nothing of it is saved, and a
// toast says so, naming the first.
void hold_read_only(App& app, std::vector<arena::WrongType> wrong);
// Props block sight, shots and movement like the map does: the open arena's ride on the map's hierarchies, and the
// collision world's key follows them, before anything asks (each frame, and as soon as a document is installed).
void attach_arena_props(App& app);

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
// Before the toolkit's new frame: the next pointer of a scripted drag replaces the window's (nothing without one).
void apply_script_pointer(App& app);

// Writes the settings of the run to settings.json; every piece that changes a setting calls it right after. A failed
// save says nothing: the settings stay in memory and go out with the next save.
void save_settings(App& app);

// The window is closing: the settings are saved once more.
void on_exit(App& app);

} // namespace editor::app
