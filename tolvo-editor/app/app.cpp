#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/start_view.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/training_window.h"

#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/files/folders.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/services/files/launcher_setup.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/document/value_builders.h"

#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "arena-format/validate/reach.h"
#include "cs2-assets/discovery.h"
#include "cs2-render/gpu/setup_env.h"
#include "platform/credentials/secret_service.h"
#include "platform/env.h"
#include "platform/known_folders.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace editor::app {

namespace {

constexpr float degrees = 0.017453292f;

void use_cs2_install(App& app, Cs2Install install)
{
    app.game_files.installed_maps = assets::list_maps(install.root);
    app.game_files.cs2_install = std::move(install);
    app.game_files.cs2_notice.reset();
    // A Workshop search already made looked beside the old install (or none): it is made again for this one.
    restart_install_jobs(app);
}

} // namespace

void set_camera_for_map(render::Camera& camera, std::string_view map_name)
{
    view::set_start_view(camera, map_name);
}

void apply_camera_override(render::Camera& camera, std::string_view value)
{
    const std::vector<float> numbers = debug::float_list(value);
    if (numbers.size() < 5)
        return;
    camera.eye = {numbers[0], numbers[1], numbers[2]};
    camera.yaw = numbers[3];
    camera.pitch = numbers[4] * degrees;
}

void detect_cs2(App& app, const EnvLookup& env)
{
    // The folder the user chose (or detection found) before comes first; then the folder the launcher's set-up
    // found, which stays the launcher's (it is not copied into the editor's settings); then the machine's Steam
    // libraries, unless detection is switched off.
    if (app.settings.cs2_root) {
        if (auto root = assets::find_cs2(*app.settings.cs2_root)) {
            use_cs2_install(app, Cs2Install{*root, 0});
            return;
        }
    }
    if (app.start.data_dir) {
        const auto file = settings::launcher_setup_path(*app.start.data_dir, app.build.channel);
        if (auto folder = settings::read_launcher_cs2_folder(file)) {
            if (auto root = assets::find_cs2(*folder)) {
                use_cs2_install(app, Cs2Install{*root, 0});
                return;
            }
        }
    }
    if (platform::env_var("TOLVO_EDITOR_NO_DETECT") || env("TOLVO_EDITOR_NO_DETECT")) {
        app.game_files.cs2_install.reset();
        app.game_files.installed_maps.clear();
        app.game_files.cs2_notice = std::string();
        return;
    }
    const std::vector<std::filesystem::path> installs = assets::find_installs();
    if (installs.empty()) {
        app.game_files.cs2_install.reset();
        app.game_files.installed_maps.clear();
        app.game_files.cs2_notice = std::string();
        return;
    }
    use_cs2_install(app, Cs2Install{installs.front(), 0});
}

void set_cs2_install(App& app, std::filesystem::path root)
{
    app.settings.cs2_root = root;
    use_cs2_install(app, Cs2Install{std::move(root), 0});
}

void open_map(App& app, std::string name, bool force)
{
    const bool settled = std::holds_alternative<MapLoading>(app.loaded_map.map_status) ||
                         std::holds_alternative<MapLoaded>(app.loaded_map.map_status) ||
                         std::holds_alternative<MapNoModel>(app.loaded_map.map_status);
    if (!force && name == app.loaded_map.map_name && settled)
        return;
    // The settings remember the map once it has loaded (the map load does that): a map that isn't installed, or
    // fails to load, would otherwise greet every later start.
    app.loaded_map.map_name = std::move(name);
    set_camera_for_map(app.camera, app.loaded_map.map_name);
    app.view_dirty = app.scene_dirty = true;
    ++app.loaded_map.map_generation;
    view::start_map_load(WorldWire(app).in());
}

void load_map(App& app, std::string name)
{
    if (name == app.loaded_map.map_name && !std::holds_alternative<MapFailed>(app.loaded_map.map_status))
        return;
    const std::uint64_t ticket = backend::next_open_ticket(app.backend);
    app::submit(app, backend::action::SwitchMap{std::move(name), ticket});
}

void choose_map(App& app, std::string name)
{
    if (name != app.loaded_map.map_name && ask_before_map_switch(app, name))
        return;
    load_map(app, std::move(name));
}

namespace {

// A start's request besides the arena to open: a command line not understood is said, a demo is read for import.
void carry_out(App& app, const StartRequest& request)
{
    if (auto* error = std::get_if<CommandLineError>(&request))
        show_toast_owned(app, "The command line wasn't understood: " + error->message + ".", 10, ToastKind::Error);
    else if (auto* demo = std::get_if<DemoImportRequest>(&request))
        start_demo_import(app, demo->demo, demo_request(*demo));
}

// What the toast says of the texts an opened arena had cut: "3 names were longer than 256 characters: they are cut,
// ...", "1 name was longer than 256 characters and 2 other texts longer than 1024: ...".
std::string cut_texts_note(std::size_t names, std::size_t texts)
{
    std::string said;
    if (names > 0)
        said = fmt::format("{} {} longer than {} characters", names, names == 1 ? "name was" : "names were",
                           ::arena::most_name_characters);
    if (names > 0 && texts > 0)
        said += fmt::format(" and {} other {} longer than {}", texts, texts == 1 ? "text" : "texts",
                            ::arena::most_text_characters);
    else if (texts > 0)
        said = fmt::format("{} {} longer than {} characters", texts, texts == 1 ? "text was" : "texts were",
                           ::arena::most_text_characters);
    return said + fmt::format(": {} cut, and saved so with your next change.", names + texts == 1 ? "it is" : "they are");
}

// Where the settings of a start that has no settings folder go for its run: a folder of this user's alone, made
// fresh in the temporary folder, never the working directory. When none can be made, the path still names one
// there, and the writes into it fail and say so.
std::filesystem::path run_only_settings_folder()
{
    std::filesystem::path temp = platform::temp_dir().value_or(std::filesystem::path("/tmp"));
    std::random_device random;
    const std::filesystem::path folder =
        temp / fmt::format("tolvo-editor-settings-{}-{:08x}", static_cast<long>(::getpid()), random());
    if (auto made = platform::new_private_folder(folder); !made)
        spdlog::warn("editor.start: no folder was made for this run's settings error={}",
                     platform::to_string(made.error()));
    return folder;
}

} // namespace

App new_app(const StartContext& context, StartRequest request, std::optional<std::string> open_arena)
{
    App app;
    if (ImGui::GetCurrentContext())
        gui::apply_theme(ImGui::GetStyle());

    if (context.device)
        app.renderer = std::make_unique<ViewRenderer>(context.device, render::gpu::parse_lightmap_debug(context.env("TOLVO_LM_DEBUG")),
                                                      context.now);
    app.build = build_values(context.compiled, context.env);
    app.camera.width = 800;
    app.camera.height = 600;
    app.camera.eye = {0, -2400, 2000};
    app.camera.yaw = 90;
    app.camera.pitch = -0.6f;
    app.camera.fov_y = 1.2217304706573486f;
    app.loaded_map.map_name = "de_mirage";
    app.start.created_at = app.start.last_frame_at = context.now;
    app.cs2_start.platform = play::build_platform();
    // A home that is no absolute path here would be looked for below the editor's working folder.
    const auto home_folder = [&](const char* name) {
        auto value = context.env(name);
        return value && std::filesystem::path(*value).is_absolute() ? value : std::nullopt;
    };
    if (auto home = home_folder("HOME"))
        app.cs2_start.home = *home;
    else if (auto profile = home_folder("USERPROFILE"))
        app.cs2_start.home = *profile;

    // An empty script would be dropped on the first idle frame without a word, the same as no script.
    if (auto value = context.env("TOLVO_EDITOR_SCRIPT"))
        app.scripted.script = debug::parse_script(*value);
    if (auto shot = context.env("TOLVO_EDITOR_SHOT"))
        app.scripted.shot_request = *shot;
    app.start.data_dir = settings::state_dir();
    if (auto config = settings::config_dir(context.env)) {
        app.stored.config_dir = std::move(*config);
    } else {
        app.stored.config_dir = run_only_settings_folder();
        spdlog::error("editor.start: the settings have no folder; they last until the editor closes error={} "
                      "folder={}",
                      config.error(), app.stored.config_dir.string());
        show_toast_owned(app, "The settings have no folder (" + config.error() + "). They last until the editor closes.",
                         10, ToastKind::Error);
    }
    app.stored.game_password = settings::GamePassword(std::make_shared<platform::credentials::SecretServiceStore>());
    app.settings = settings::load(app.stored.config_dir, app.stored.game_password);
    app.templates = std::make_unique<templates::TemplateLibrary>(templates::templates_dir(app.stored.config_dir));
    app.stored.vault = std::make_shared<const vault::Vault>(app.build.channel, app.start.data_dir);
    if (app.settings.map)
        app.loaded_map.map_name = *app.settings.map;
    if (auto map = context.env("TOLVO_EDITOR_MAP"))
        app.loaded_map.map_name = *map;
    // The first arena, with a history so that its first edit can be undone.
    install(app.document, arena::default_arena(app.loaded_map.map_name, "arena 1"));

    detect_cs2(app, context.env);
    set_camera_for_map(app.camera, app.loaded_map.map_name);
    app.view_dirty = true;
    open_map(app, app.loaded_map.map_name, true);
    if (auto cam = context.env("TOLVO_EDITOR_CAM"))
        apply_camera_override(app.camera, *cam);

    app.start.open_arena_request = std::move(open_arena);
    app.start.handed_starts = context.handed_starts;
    // No session is held before sign-in reaches the editor: the one shared with the launcher is picked up by the
    // first frame's poll, and the arena the launcher asked for opens with the first arena list. Only without one
    // is the player asked to sign in.
    if (app.start.open_arena_request && !vault::usable_token(*app.stored.vault, {}))
        show_toast(app, "Sign in to open the arena the launcher asked for.", 10, ToastKind::Info);
    app::begin(app);
    carry_out(app, request);
    return app;
}

void take_handed_starts(App& app)
{
    if (!app.start.handed_starts)
        return;
    for (const HandedStart& start : app.start.handed_starts->take()) {
        auto [request, open_arena] = split_for_window(handed_request(start));
        if (open_arena) {
            // Asked for from the service again: the launcher may offer an arena made there since the last list.
            backend::ask_to_open(app.backend, std::move(*open_arena));
            if (signed_in(app))
                backend::fetch_arenas(app.backend);
            else
                show_toast(app, "Sign in to open the arena the launcher asked for.", 10, ToastKind::Info);
        }
        carry_out(app, request);
    }
}

std::vector<std::string> map_choices(const App& app)
{
    std::vector<std::string> out = {"de_mirage",  "de_inferno", "de_dust2", "de_nuke", "de_ancient",
                                    "de_anubis", "de_overpass", "de_train", "de_vertigo"};
    for (const std::string& map : app.game_files.installed_maps)
        if (std::find(out.begin(), out.end(), map) == out.end())
            out.push_back(map);
    return out;
}

void set_tool(App& app, Tool tool)
{
    if (app.tool != tool) {
        // What the old tool had begun ends here: a path half drawn, a zone's or wall's first corner (which the next
        // tool would otherwise take as its own first point), a press or drag, the adding of points to a path.
        views::end_path_drawing(app.pointer);
        app.view_dirty = true;
        view::ViewState& view = view::state(app.view_state);
        const bool begun = view.pending || view.drag_armed || view.handle || view.key_drag;
        view.pending.reset();
        view::end_gesture(view);
        if (begun)
            app.scene_dirty = true;
    }
    app.tool = std::move(tool);
    const std::vector<Tool> listed = tools::template_tools(*app.templates, app.document.arena);
    const bool waypoint = app.tool == Tool(BasicTool::Waypoint);
    if (!waypoint && std::find(listed.begin(), listed.end(), app.tool) == listed.end())
        app.windows.more_tools_open = true;
}

void attach_arena_props(App& app)
{
    if (!app.view_state)
        return;
    attach_props(app.view_state->map, app.view_state->props_attached, app.document.arena);
    app.loaded_map.world_key =
        app.loaded_map.map_world
            ? world_key(app.view_state->map, app.view_state->props_attached, app.loaded_map.map_state)
            : 0;
}

void replace_document(App& app, base::json::Value arena, std::optional<std::vector<arena::WrongType>> wrong)
{
    replace_document(app, prepare_arena(std::move(arena), std::move(wrong)));
}

void replace_document(App& app, PreparedArena prepared)
{
    const std::size_t names_cut = prepared.names_cut;
    const std::size_t texts_cut = prepared.texts_cut;
    install(app.document, std::move(prepared));
    // Told, since the cut texts go out with the next save; a toast the road in shows after this one takes its place.
    if (names_cut > 0 || texts_cut > 0)
        show_toast_owned(app, cut_texts_note(names_cut, texts_cut), 8, ToastKind::Info);
    // The pristine copy of a read-only document is taken again from this one at the next frame.
    backend::keep_readonly_original(app.backend, std::nullopt);
    hold_read_only(app, app.document.wrong_types);
    // The timeline is fitted below to motions made over the new arena's props, which every later frame keeps.
    attach_arena_props(app);
    // Whoever shows an example marks it again after the install; any other document is the player's to edit.
    app.outline.open_example.reset();
    view::arena_replaced(view::state(app.view_state));
    // A path being drawn, or chosen to add points to, belonged to the old document.
    views::end_path_drawing(app.pointer);
    app.bot_view.chosen_variants.clear();
    app.timeline.selected_key = {};
    app.timeline.key_drag = {};
    app.bot_view.roll_preview = {};
    if (ImGui::GetCurrentContext()) {
        const botview::Motions motions = motions_of(app);
        botview::prime_entries(motions);
        timeline_ui::fit_to_motion(app.timeline, botview::longest_motion(motions), ImGui::GetIO().DisplaySize.x);
        // An arena whose shown motions are all compiled already (one opened again, a copy of the open one) has
        // nothing to wait for: its bots are drawn in the frame that opens it.
        if (motions.revision &&
            arena::compiles_pending(botview::compiled_motions(app.bot_view),
                                    std::pair{*motions.revision, motions.map_state}) == 0)
            view::state(app.view_state).crowd_wait = {};
    }
    // What was found in the document before is not shown over this one while its own checks wait for the next frame.
    app.checks.problems.clear();
    app.checks.problem_marks.clear();
    if (const ImGuiContext* gui = ImGui::GetCurrentContext(); gui && gui->WithinFrameScope)
        app.checks.opened_in_frame = gui->FrameCount;
    app.view_dirty = true;
    app.scene_dirty = true;
}

void hold_read_only(App& app, std::vector<arena::WrongType> wrong)
{
    app.document.wrong_types = std::move(wrong);
    backend::hold_read_only(app.backend, !app.document.wrong_types.empty());
    if (app.document.wrong_types.empty())
        return;
    const std::size_t more = app.document.wrong_types.size() - 1;
    show_toast_owned(app,
                     fmt::format("“{}” is shown read-only, and nothing of it is saved: {}{}.",
                                 ::arena::json::str_field(app.document.arena, "Name"),
                                 app.document.wrong_types.front().text(),
                                 more == 0 ? std::string() : fmt::format(" (and {} more, see Problems)", more)),
                     10, ToastKind::Error);
}

bool refuse_to_open(App& app, const base::json::Value& arena, const std::vector<arena::WrongType>* wrong)
{
    std::optional<std::string> why = ::arena::validate::over_count_limit(arena);
    // Only an Id that is there and no text is read further, for its words: the common open costs nothing more.
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* id = object ? object->find("Id") : nullptr;
    if (!why && id && !id->get_if<std::string>()) {
        const std::vector<arena::WrongType> found = wrong ? std::vector<arena::WrongType>{} : arena::wrong_types(arena);
        if (const arena::WrongType* wrong_id = arena::wrong_id(wrong ? *wrong : found))
            why = wrong_id->text();
    }
    if (!why)
        return false;
    show_toast_owned(app, fmt::format("“{}” isn't opened: {}.", ::arena::json::str_field(arena, "Name"), *why), 8,
                     ToastKind::Error);
    return true;
}

void show_toast(App& app, std::string_view text, float seconds, ToastKind kind)
{
    set_toast(app.toast, std::string(text), seconds, kind, std::chrono::steady_clock::now());
}

void show_toast_owned(App& app, std::string text, float seconds, ToastKind kind)
{
    set_toast(app.toast, std::move(text), seconds, kind, std::chrono::steady_clock::now());
}

namespace {

void after_restore(App& app, std::optional<std::string_view> message)
{
    if (message) {
        show_toast(app, *message, 4, ToastKind::Info);
        return;
    }
    // What was begun on the document as it was names its parts by index: a key, the path being drawn (another
    // path may stand at its index now), a zone's first corner, the role popover of a part the restore may drop.
    app.timeline.selected_key = {};
    views::end_path_drawing(app.pointer);
    if (app.view_state) {
        app.view_state->pending.reset();
        app.view_state->path.reset();
        app.view_state->placement.reset();
    }
    app.view_dirty = true;
    app.scene_dirty = true;
}

} // namespace

void undo(App& app)
{
    // A drag under way holds the history: nothing is restored, and nothing begun is ended.
    if (app.pointer.interacting)
        return;
    after_restore(app, editor::undo(app.document, false));
}

void redo(App& app)
{
    if (app.pointer.interacting)
        return;
    after_restore(app, editor::redo(app.document, false));
}

void save_settings(App& app)
{
    auto written = settings::write(app.settings, app.stored.config_dir, app.stored.game_password);
    if (written) {
        app.stored.settings_save_failed = false;
        return;
    }
    const std::string why = settings::to_string(written.error());
    spdlog::warn("settings.save: the settings could not be saved error={}", why);
    // Said once: a failing disk would otherwise say it at every change. The settings stay in memory and go out
    // with the next save that works.
    if (!app.stored.settings_save_failed)
        show_toast_owned(app, "The settings could not be saved: " + why + ". They last until the editor closes.", 6,
                         ToastKind::Error);
    app.stored.settings_save_failed = true;
}

void on_exit(App& app)
{
    // Answers of requests still out are dropped from here on.
    (void)app.backend.state().answers->drain();
    save_settings(app);
}

} // namespace editor::app
