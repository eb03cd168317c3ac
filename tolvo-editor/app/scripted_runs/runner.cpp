#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/app/preview_host.h"

#include "tolvo-editor/services/report_lines.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/hint_actions.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/app/problem_fixes.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/scripted_runs/bot_steps.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/scripted_runs/import_steps.h"
#include "tolvo-editor/app/scripted_runs/event_steps.h"
#include "tolvo-editor/app/scripted_runs/game_steps.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/app/scripted_runs/inspector_steps.h"
#include "tolvo-editor/app/scripted_runs/preview_steps.h"
#include "tolvo-editor/app/scripted_runs/state_steps.h"
#include "tolvo-editor/imports/demo_import.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/sight_lines.h"
#include "tolvo-editor/views/world/script_steps.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/guide_steps.h"
#include "tolvo-editor/gui/visual_text.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/settings_window/writers.h"
#include "arena-format/json/access.h"

#include "base/ascii.h"
#include "base/json/number.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>

namespace editor::debug {

namespace {

constexpr float degrees = 0.017453292f;

bool busy(const app::App& app)
{
    const backend::State& web = app.backend.state();
    // A sign-in under way, a save, the bots' compiles, the first checks of an arena just opened (and any checks under
    // way behind the frames), the bots of a first drawing left for later frames, and a signed-in account whose record
    // is still on its way hold the script too, so that the next step sees their outcome; a sign-in whose address no
    // browser took goes on with the script, which stands in for the player copying it.
    const auto* message = app.modal ? std::get_if<app::MessageModal>(&*app.modal) : nullptr;
    const bool address_shown = message && !message->address.empty();
    if (std::holds_alternative<app::MapLoading>(app.loaded_map.map_status) || app.import_reads.demo_reading != nullptr || web.saving ||
        backend::comparing_kept_copy(web) || (web.sign_in && !address_shown) || web.arena_requests > 0 || (app::signed_in(app) && !web.account) || app.choosers.choosing != nullptr)
        return true;
    if (app.scripted.arena_read.valid() || app::compiles_left(app) > 0 || app.checks.opened_in_frame ||
        validate::checking_behind(app) ||
        (app.view_state && app.view_state->bot_parts.left_in_frame && ImGui::GetCurrentContext() &&
         *app.view_state->bot_parts.left_in_frame >= ImGui::GetFrameCount() - 1))
        return true;
    // The training import dialog while the Workshop folders are searched or its map is read.
    auto* training = app.modal ? std::get_if<app::TrainingImportModal>(&*app.modal) : nullptr;
    return training && ((app.import_reads.training_scan && !app.import_reads.training_scan->done) || training->state->reading != nullptr ||
                        training->state->summary != nullptr);
}

// The arena an `arena:` step read, installed in the frame it is first seen ready, as a fetched arena is.
void take_arena_read(app::App& app, std::ostream& out)
{
    std::future<app::Scripted::ArenaRead>& reading = app.scripted.arena_read;
    if (!reading.valid() || reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    app::Scripted::ArenaRead read = reading.get();
    if (!read.arena) {
        out << "script: arena:" << read.path << ' ' << read.failure << '\n';
        return;
    }
    app::replace_document(app, std::move(*read.arena));
}

std::string debug_text(const base::json::Value* value)
{
    if (!value)
        return "None";
    auto text = base::json::to_text(*value);
    return "Some(" + (text ? *text : std::string("?")) + ")";
}

bool step_wait(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    auto frames = whole_number(argument);
    app.scripted.script->next = frames ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*frames, UINT32_MAX)) : 30;
    return true;
}

// drawn: prints "drawn: <n> view=<m> seen=<yes|no> at=<s>": the frames the window has drawn so far, the times the 3D
// view was drawn, whether the window is seen now, and the monotonic clock's seconds (three decimals), against which a
// run measures the preview's clock over the frames between two such lines.
bool step_drawn(app::App& app, gui::FrameHost& host, std::string_view, std::ostream& out)
{
    char at[32];
    std::snprintf(at, sizeof at, "%.3f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    out << "drawn: " << host.frames_drawn() << " view=" << (app.renderer ? app.renderer->paints() : 0)
        << " seen=" << (host.seen() ? "yes" : "no") << " at=" << at << '\n';
    return true;
}

// frames:<n>: times the frame before it (the one that took the previous step) and the n frames after it, each
// drawn whole, then prints "frames: <n> first=<ms> median=<ms> max=<ms> held=<frames> held_max=<ms>" (the median and
// the most of the n after the first; the frames it waited for the editor's work, from the one that took the
// previous step, and the longest of them), followed by " work_first=<ms> work_median=<ms> work_max=<ms>
// held_work_max=<ms>": the same of each frame's own work, its time less what it waited for the GPU, and
// " held_ms=<ms>": the whole wait, from the frame that took the previous step to the one that took this one (what an
// opened arena takes until its compiles are done), then " held_work_ms=<ms>": that wait less what its frames waited
// for the GPU. The script waits for it.
bool step_frames(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto frames = whole_number(argument);
    const auto count = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(frames ? *frames : 30, 1, most_timed_frames));
    Script& script = *app.scripted.script;
    FrameTiming timing;
    timing.left = count + 1;
    timing.milliseconds.reserve(timing.left);
    timing.work_milliseconds.reserve(timing.left);
    // The frame before ended when this one started: it is timed now, so that the first figure is that frame alone
    // and this frame, which took the step, is the first of those after.
    const auto started = script.frame_started.value_or(std::chrono::steady_clock::now());
    if (script.frame_before) {
        const auto took = started - *script.frame_before;
        timing.milliseconds.push_back(std::chrono::duration<double, std::milli>(took).count());
        timing.work_milliseconds.push_back(
            std::chrono::duration<double, std::milli>(took - (script.waited_started - script.waited_before)).count());
        --timing.left;
    }
    timing.last = started;
    timing.waited_last = script.waited_started;
    timing.held_frames = script.held_frames;
    timing.held_longest_ms = script.held_longest_ms;
    timing.held_longest_work_ms = script.held_longest_work_ms;
    if (script.held_frames > 0 && script.step_taken_at) {
        const auto held = started - *script.step_taken_at;
        timing.held_ms = std::chrono::duration<double, std::milli>(held).count();
        timing.held_work_ms =
            std::chrono::duration<double, std::milli>(held - (script.waited_started - script.waited_at_step)).count();
    }
    script.timing = std::move(timing);
    return true;
}

// The frame that starts now ends the last one timed: its time and its own work (less what it waited for the GPU,
// `waited` the waits so far) are kept, and with all of them the figures printed.
void time_frame(Script& script, std::chrono::steady_clock::time_point now, std::chrono::steady_clock::duration waited,
                std::ostream& out)
{
    FrameTiming& timing = *script.timing;
    timing.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - timing.last).count());
    timing.work_milliseconds.push_back(
        std::chrono::duration<double, std::milli>(now - timing.last - (waited - timing.waited_last)).count());
    timing.last = now;
    timing.waited_last = waited;
    if (--timing.left > 0)
        return;
    // The first, the median and the most of those after it.
    const auto figures = [](const std::vector<double>& all) {
        std::vector<double> rest(all.begin() + 1, all.end());
        std::sort(rest.begin(), rest.end());
        return std::array<double, 3>{all.front(), rest[rest.size() / 2], rest.back()};
    };
    const auto wall = figures(timing.milliseconds);
    const auto work = figures(timing.work_milliseconds);
    out << "frames: " << timing.milliseconds.size() - 1 << " first=" << fmt::format("{:.2f}", wall[0])
        << " median=" << fmt::format("{:.2f}", wall[1]) << " max=" << fmt::format("{:.2f}", wall[2])
        << " held=" << timing.held_frames << " held_max=" << fmt::format("{:.2f}", timing.held_longest_ms)
        << " work_first=" << fmt::format("{:.2f}", work[0]) << " work_median=" << fmt::format("{:.2f}", work[1])
        << " work_max=" << fmt::format("{:.2f}", work[2])
        << " held_work_max=" << fmt::format("{:.2f}", timing.held_longest_work_ms)
        << " held_ms=" << fmt::format("{:.2f}", timing.held_ms)
        << " held_work_ms=" << fmt::format("{:.2f}", timing.held_work_ms) << '\n';
    out.flush();
    script.timing.reset();
}

bool step_quit(app::App&, gui::FrameHost& host, std::string_view, std::ostream&)
{
    host.request_close();
    return true;
}

bool step_shot(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream&)
{
    host.request_screenshot(std::filesystem::path(std::string(argument)), false);
    app.scripted.script->next = 5;
    return true;
}

bool step_cam(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const std::vector<float> n = float_list(argument);
    if (n.size() < 5)
        return true;
    app.camera.eye = {n[0], n[1], n[2]};
    app.camera.yaw = n[3];
    app.camera.pitch = std::clamp(n[4] * degrees, -1.55f, 1.55f);
    app.view_dirty = true;
    return true;
}

// Ends the path being drawn. With an argument ("enter:<zone>") the step belongs to the run preview.
bool step_enter(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (!argument.empty())
        return false;
    views::end_path_drawing(app.pointer);
    return true;
}

bool step_events(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app.windows.events_open = true;
    if (argument == "add") {
        auto edit = begin_edit(app.document, "Add event");
        events_panel::add_row(edit.arena());
    }
    return true;
}

bool step_tool(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app::set_tool(app, tool_by_script_name(argument));
    return true;
}

bool step_dump(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    auto text = base::json::to_text(app.document.arena);
    out << "arena: " << (text ? *text : "") << '\n';
    return true;
}

// Skips the rest of the script (all but its "quit" steps) when a zeduva of the open arena has no flight: a run
// that needs recorded flights ends early instead of failing step by step.
bool step_ifflights(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    const auto* arena = app.document.arena.get_if<base::json::Object>();
    const base::json::Value* zeduvas = arena ? arena->find("Zeduvas") : nullptr;
    const auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr;
    if (!list)
        return true;
    const bool missing = std::any_of(list->begin(), list->end(), [](const base::json::Value& zeduva) {
        const auto* object = zeduva.get_if<base::json::Object>();
        const base::json::Value* flight = object ? object->find("Flight") : nullptr;
        return !flight || flight->is_null();
    });
    if (!missing)
        return true;
    out << "ifflights: a zeduva has no Flight: the rest is skipped\n";
    std::deque<std::string> kept;
    for (std::string& step : app.scripted.script->steps)
        if (step == "quit")
            kept.push_back(std::move(step));
    app.scripted.script->steps = std::move(kept);
    return true;
}

bool step_ext(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (auto tool = tools::parse_tool(argument))
        app::set_tool(app, std::move(*tool));
    return true;
}

// The kinds `sel` numbers, in the order scripts have always used: not the kinds' own numbers.
constexpr std::array<ObjectKind, 6> script_kinds = {ObjectKind::Spawn, ObjectKind::Bot,  ObjectKind::Zone,
                                                    ObjectKind::Point, ObjectKind::Path, ObjectKind::Wall};

bool step_sel(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<std::uint64_t> n = whole_list(argument);
    if (n.size() >= 2 && n[0] < script_kinds.size()) {
        const ObjectKind kind = script_kinds[n[0]];
        if (n[1] < objects_of_kind(app.document.arena, kind).size()) {
            select(app.document, n[1], kind);
            return true;
        }
    }
    out << "script: sel:" << argument << " names nothing\n";
    return true;
}

bool step_key(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (argument == "esc") {
        select(app.document, 0, ObjectKind::None);
    } else if (argument == "g") {
        selection::focus_selection(app);
    } else if (argument == "r") {
        selection::rotate_selected(app.document, 15);
    } else if (argument == "del") {
        selection::delete_selection(app);
    } else {
        return false;
    }
    return true;
}

// dock:tab[,area]: the tab (any letter case) to the area (4 without one); an unknown tab or an area of 5 or more
// does nothing.
bool step_dock(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto comma = argument.find(',');
    const auto tab = dock::tab_named_loosely(base::trim_ascii(argument.substr(0, comma)));
    const auto area = comma == std::string_view::npos ? std::optional<std::uint64_t>(4)
                                                      : whole_number(base::trim_ascii(argument.substr(comma + 1)));
    if (tab && area && *area < dock::area_count) {
        dock::drag_tab(app.settings.dock, *tab, static_cast<std::size_t>(*area), std::nullopt);
        app::save_settings(app);
    }
    return true;
}

// press:keys: the keys, separated by blanks, pressed in the next frame as if typed ("ctrl+s", "?", "esc", "r").
bool step_press(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    std::size_t at = 0;
    while (at < argument.size()) {
        const auto end = std::min(argument.find(' ', at), argument.size());
        const std::string_view name = argument.substr(at, end - at);
        if (!name.empty()) {
            if (auto key = keys::parse_key(name))
                app.scripted.script_keys.push_back(*key);
            else
                out << "script: press: no key " << name << '\n';
        }
        at = end + 1;
    }
    app.scripted.script->next = 2;
    return true;
}

// The window system's events of one tap of `key`: its modifiers pressed, the key pressed, the character a letter,
// a digit or the space bar types (none with Ctrl or Alt held), the key let go, then its modifiers.
std::vector<gui::WindowEvent> tap_events(const keys::KeyEvent& key)
{
    using gui::WindowEvent;
    std::vector<WindowEvent> events;
    std::vector<std::pair<keys::Key, int>> held;
    if (key.command)
        held.emplace_back(keys::left_control, gui::mod_control);
    if (key.shift)
        held.emplace_back(keys::left_shift, gui::mod_shift);
    if (key.alt)
        held.emplace_back(keys::left_alt, gui::mod_alt);
    int mods = 0;
    for (const auto& [modifier, bit] : held) {
        mods |= bit;
        events.push_back({WindowEvent::Kind::key, modifier, 0, WindowEvent::Action::press, mods});
    }
    events.push_back({WindowEvent::Kind::key, key.key, 0, WindowEvent::Action::press, mods});
    if (!key.command && !key.alt) {
        int character = 0;
        if (key.key >= 'A' && key.key <= 'Z')
            character = key.shift ? key.key : key.key - 'A' + 'a';
        else if ((key.key >= '0' && key.key <= '9' && !key.shift) || key.key == keys::space)
            character = key.key;
        if (character != 0)
            events.push_back({WindowEvent::Kind::character, character, 0, WindowEvent::Action::press, 0});
    }
    events.push_back({WindowEvent::Kind::key, key.key, 0, WindowEvent::Action::release, mods});
    for (auto at = held.rbegin(); at != held.rend(); ++at) {
        mods &= ~at->second;
        events.push_back({WindowEvent::Kind::key, at->first, 0, WindowEvent::Action::release, mods});
    }
    return events;
}

// tap:keys: the keys, separated by blanks, each pressed and let go, all of them between this frame and the next,
// through the window's own key and character handling: a quick typist's taps while frames are slow. Names as
// press: takes them; a letter, a digit or "space" also types its character. The next step comes once every event
// has had a frame of its own.
bool step_tap(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out)
{
    std::vector<gui::WindowEvent> events;
    std::size_t at = 0;
    while (at < argument.size()) {
        const auto end = std::min(argument.find(' ', at), argument.size());
        const std::string_view name = argument.substr(at, end - at);
        if (!name.empty()) {
            if (auto key = keys::parse_key(name)) {
                const std::vector<gui::WindowEvent> tap = tap_events(*key);
                events.insert(events.end(), tap.begin(), tap.end());
            } else {
                out << "script: tap: no key " << name << '\n';
            }
        }
        at = end + 1;
    }
    host.window_input(events);
    app.scripted.script->next = static_cast<std::uint32_t>(events.size()) + 2;
    return true;
}

// guiclick:x,y clicks the GUI at that point of the window (points), guiclick:newarena the Arenas strip's new-arena
// button and guiclick:copyaddress the Copy button of a dialog's address where the last frame drew them: the pointer moves there and rests for two frames (the toolkit finds the
// window under a pointer that has just come into the window a frame late), presses and lets go, through the
// toolkit's input as the window's own pointer would.
bool step_guiclick(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    std::optional<std::pair<float, float>> at;
    if (argument == "newarena" || argument == "copyaddress") {
        const bool copy = argument == "copyaddress";
        const auto& frame = app.dock_state.dock_frame;
        if (const auto& button = copy ? frame.copy_address_button : frame.new_arena_button)
            at = std::pair((button->min_x + button->max_x) / 2, (button->min_y + button->max_y) / 2);
        else
            out << (copy ? "guiclick: no address is shown to copy\n" : "guiclick: no new-arena button is drawn\n");
    } else if (const std::vector<float> numbers = float_list(argument); numbers.size() >= 2) {
        at = std::pair(numbers[0], numbers[1]);
    } else {
        out << "script: guiclick needs x,y (points of the window), newarena or copyaddress\n";
    }
    if (at) {
        for (const bool down : {false, false, true, false})
            app.scripted.script_pointer.push_back({at->first, at->second, down});
        app.scripted.script->next = 5;
    }
    return true;
}

// menu:File[/Open map]: opens a menu of the bar (and a submenu of it) in the next frame.
bool step_menu(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app.scripted.script_menu = std::string(argument);
    app.scripted.script->next = 2;
    return true;
}

// tabmenu:tab[/Move to]: opens a dock tab's context menu (and its "Move to" submenu) in the next frame.
bool step_tabmenu(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto slash = argument.find('/');
    app.scripted.script_tab_menu = dock::tab_named_loosely(base::trim_ascii(argument.substr(0, slash)));
    if (slash != std::string_view::npos)
        app.scripted.script_menu = std::string(argument.substr(slash + 1));
    app.scripted.script->next = 2;
    return true;
}

// dialog:name: opens a dialog: "settings", "shortcuts", "about", "notices", "message", "confirm" (deleting the
// selection, or the first bot).
bool step_dialog(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    if (argument == "settings")
        app.modal = app::settings_dialog(app);
    else if (argument == "shortcuts")
        app.modal = app::ShortcutsModal{};
    else if (argument == "about")
        app.modal = app::AboutModal{};
    else if (argument == "notices")
        app.modal = app::StaffNoticesModal{};
    else if (argument == "message")
        app.modal = app::MessageModal{"A message", "Details you can select and copy."};
    else if (argument == "confirm")
        app.modal = app::ConfirmModal{"Delete this bot?", "It is removed from the arena (Undo brings it back).",
                                      "Delete", app::DeleteObject{"bot", 0}};
    else
        out << "script: dialog: no dialog " << argument << '\n';
    app.scripted.script->next = 2;
    return true;
}

// settings:prefix: opens the Arena settings window on the first section whose lower-cased name starts with the
// prefix (General when none does).
bool step_settings(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app.windows.arena_settings_section = arena_settings::section_by_prefix(argument);
    app.scripted.script->next = 2;
    return true;
}

// winrule:kind[,count]: what wins the run, as the window's win row writes it.
bool step_winrule(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto comma = argument.find(',');
    std::optional<double> count;
    if (comma != std::string_view::npos)
        if (const std::vector<float> n = float_list(argument.substr(comma + 1)); !n.empty())
            count = n[0];
    auto edit = begin_edit(app.document, "Set win rule");
    writers::set_win_rule(edit.arena_outside_bots(), base::trim_ascii(argument.substr(0, comma)), count);
    return true;
}

// failrule:name: adds the fail rule, or removes it when the arena has it, as a chip or the fail menu does.
bool step_failrule(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    auto edit = begin_edit(app.document, "Set fail rule");
    writers::toggle_fail_rule(edit.arena_outside_bots(), base::trim_ascii(argument));
    return true;
}

// layoutinfo: the dock's layout as settings.json keeps it.
bool step_layoutinfo(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    base::json::Writer writer;
    settings::write_layout(app.settings.dock, writer);
    auto text = std::move(writer).finish();
    out << "dock: " << (text ? *text : std::string("?")) << '\n';
    return true;
}

bool step_undo(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::undo(app);
    return true;
}

bool step_redo(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::redo(app);
    return true;
}

bool step_template(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    templates::TemplateRef from = app.templates->find_template(argument);
    if (!from)
        from = templates::blank_template();
    base::json::Value arena = templates::instantiate(*from, app.loaded_map.map_name, from->title + " test");
    app.outline.new_arena_ids.emplace_back(::arena::json::str_field(arena, "Id"));
    app::replace_document(app, std::move(arena));
    return true;
}

// Renames the open arena without an undo step of its own: the next committed edit takes the name along.
bool step_name(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    arena::set_field(app.document.arena, "Name", base::json::Value(std::string(argument)));
    // A change all the same: what reads the arena once per revision (the save's text) sees it, and a save compares
    // the document rather than take the snapshot that lacks it.
    ++app.document.revision;
    app.document.recorded_revision = app.document.revision;
    app.document.unrecorded_edit = true;
    return true;
}

bool step_botset(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto first = argument.find(',');
    if (first == std::string_view::npos)
        return true;
    const auto second = argument.find(',', first + 1);
    if (second == std::string_view::npos)
        return true;
    const auto bot = whole_number(base::trim_ascii(argument.substr(0, first)));
    if (!bot)
        return true;
    const std::string member(argument.substr(first + 1, second - first - 1));
    const std::string text(argument.substr(second + 1));
    auto edit = begin_edit(app.document, "Edit bot");
    if (base::json::Value* object = writers::bot(edit, *bot))
        arena::set_field_in_order(*object, member, base::json::Value(text), arena::bot_members());
    return true;
}

bool step_noflights(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (::arena::json::array_at_path(app.document.arena, "Zeduvas").empty())
        return true;
    auto edit = begin_edit(app.document, "Forget zeduva flights");
    if (base::json::Array* zeduvas = arena::array_at_path_mut(edit.arena(), "Zeduvas"))
        for (base::json::Value& zeduva : *zeduvas)
            if (auto* object = zeduva.get_if<base::json::Object>())
                object->erase("Flight");
    return true;
}

bool step_layout(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    bots::show_layout(app.document, signed_whole_number(argument).value_or(0));
    return true;
}

// Shows a variant of the selected bot; nothing unless a bot is selected.
bool step_variant(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto variant = whole_number(argument);
    if (variant && app.document.selection.kind == ObjectKind::Bot)
        botview::show_variant(app.document, app.bot_view, app.timeline, app.document.selection.index, static_cast<std::size_t>(*variant));
    return true;
}

bool step_info(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    out << info_line(app) << '\n';
    return true;
}

// The selected bot's exposure, from the view's sight lines: its index, the places of its shown motion and the time
// of the first place a player's eye sees (none: no place is seen); none without sight lines.
std::optional<std::string> exposure_line(const app::App& app)
{
    if (!app.view_state || !app.view_state->sight.lines)
        return std::nullopt;
    const auto& lines = app.view_state->sight.lines;
    std::string first = "None";
    if (const auto seen = lines->seen_by_player.first) {
        const botview::Motions motions = app::motions_of(app);
        const auto points = botview::path_points(motions, lines->bot, botview::shown_variant(motions, lines->bot));
        if (*seen < points.size())
            first = "Some(" + base::json::shortest_float_text(points[*seen].time, true) + ")";
    }
    return fmt::format("exposure: bot {} \u00b7 {} samples \u00b7 first seen {} s", lines->bot, lines->positions.size(),
                       first);
}

bool step_problems(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    app.checks.problems_open = true;
    for (const validate::ProblemEntry& problem : app.checks.problems)
        out << validate::problem_line(problem) << '\n';
    if (const auto exposure = exposure_line(app))
        out << *exposure << '\n';
    return true;
}

// fix:p[,o]: the fix of problem p; with o, entry o of its "Pick another" list is picked instead.
bool step_fix(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto comma = argument.find(',');
    const auto index = whole_number(base::trim_ascii(argument.substr(0, comma)));
    if (!index || *index >= app.checks.problems.size())
        return true;
    const validate::ProblemEntry problem = app.checks.problems[*index];
    if (!problem.action)
        return true;
    const auto* choose = std::get_if<validate::ChooseRelease>(&*problem.action);
    if (choose && comma != std::string_view::npos) {
        const auto entry = whole_number(base::trim_ascii(argument.substr(comma + 1)));
        if (entry && *entry < choose->choices->size())
            problems::apply_fix(app, problem, validate::SetReleaseTarget { (*choose->choices)[*entry].first });
        return true;
    }
    problems::apply_fix(app, problem, *problem.action);
    return true;
}

// demoimport:all / demoimport:r,r,… imports those rounds (numbered from 1) of the open demo import dialog;
// demoimport alone the ticked ones, as its button does. The dialog closes (any other dialog too).
bool step_demoimport(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    std::optional<app::Modal> taken = std::exchange(app.modal, std::nullopt);
    auto* dialog = taken ? std::get_if<app::DemoImportModal>(&*taken) : nullptr;
    if (!dialog) {
        out << "demoimport: no demo import is open\n";
        return true;
    }
    const imports::DemoImportWindow& window = *dialog->state;
    std::vector<base::json::Value> arenas =
        argument.empty() ? app::import_ticked(window)
                         : demo_import::import_rounds(*window.demo, chosen_rounds(argument, window.demo->rounds.size()),
                                                      window.options);
    out << "demoimport: " << arenas.size() << " arenas\n";
    app::open_imported_arenas(app, std::move(arenas));
    return true;
}

app::TrainingImportWindow* training_window(app::App& app)
{
    auto* dialog = app.modal ? std::get_if<app::TrainingImportModal>(&*app.modal) : nullptr;
    return dialog ? dialog->state.get() : nullptr;
}

// newarena opens the New arena dialog as a fixed first Mirage arena of the default template (or the template named),
// whatever the list holds, so that a run's names don't depend on the account's arenas.
bool step_newarena(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    std::string key = argument.empty() ? std::string(app::default_template_key) : std::string(argument);
    app::open_new_arena(app, app::new_arena_state(std::move(key), "Mirage arena 1"));
    return true;
}

app::NewArenaDialog* new_arena_dialog(app::App& app)
{
    auto* modal = app.modal ? std::get_if<app::NewArenaModal>(&*app.modal) : nullptr;
    return modal ? modal->state.get() : nullptr;
}

// newarenaplace:<n>: the New arena dialog's "Save in" choice, 0 for "My library", n for the account's n-th team
// (waiting until the teams have come).
bool step_newarenaplace(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    app::NewArenaDialog* dialog = new_arena_dialog(app);
    const auto place = whole_number(argument);
    if (!dialog || !place) {
        out << "newarenaplace: no New arena dialog is open, or no place number\n";
        return true;
    }
    if (*place == 0) {
        dialog->team.reset();
    } else if (app.backend.state().teams.size() < *place) {
        app.scripted.script->steps.push_front("newarenaplace:" + std::string(argument));
        app.scripted.script->next = 10;
    } else {
        dialog->team = app.backend.state().teams[*place - 1].id.to_string();
    }
    return true;
}

// Confirms the New arena dialog, as its main button does.
bool step_newarenacreate(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    app::NewArenaDialog* dialog = new_arena_dialog(app);
    if (!dialog) {
        out << "newarenacreate: no New arena dialog is open\n";
        return true;
    }
    const app::NewArenaDialog confirmed = *dialog;
    app.modal.reset();
    app::confirm_new_arena(app, confirmed);
    return true;
}

bool step_training(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::open_training_import(app);
    return true;
}

bool step_trainingrow(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    auto* window = training_window(app);
    if (auto row = whole_number(argument); window && row)
        window->focus_request = static_cast<std::size_t>(*row);
    return true;
}

bool step_trainingpick(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (auto* window = training_window(app)) {
        window->link_text = std::string(argument);
        window->find_requested = true;
    }
    return true;
}

// Presses the dialog's Import button: prints how many arenas it made, or why it could not.
bool step_trainingimport(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    auto* window = training_window(app);
    if (!window) {
        out << "trainingimport: no training import is open\n";
        return true;
    }
    auto made = app::import_training(app, *window);
    if (!made) {
        out << "trainingimport: " << made.error() << '\n';
        return true;
    }
    out << "trainingimport: " << *made << " arenas\n";
    app.modal.reset();
    return true;
}

// Waits while an import waits behind a save, for its map or the account, or its arenas are still being saved.
bool step_importwait(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    const backend::State& web = app.backend.state();
    const bool queued = std::any_of(web.pending.begin(), web.pending.end(), [](const backend::ArenaAction& action) {
        return std::holds_alternative<backend::action::StartImport>(action) ||
               std::holds_alternative<backend::action::OpenImported>(action);
    });
    if (queued || web.import_waiting_map || web.import_waiting_account || web.arenas_waiting_account ||
        web.import_batch || web.pending_round_saves > 0) {
        app.scripted.script->steps.push_front("importwait");
        app.scripted.script->next = 10;
    }
    return true;
}

bool step_signin(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::start_sign_in(app);
    return true;
}

bool step_signout(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::sign_out(app);
    return true;
}

// The New arena command, as File → New arena and Ctrl+N give it: its dialog, which "newarenacreate" confirms.
bool step_create(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    keys::new_arena_command(app);
    return true;
}

bool step_duplicate(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::duplicate(app, std::nullopt);
    return true;
}

bool step_save(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::save_now(app);
    return true;
}

// A built-in example's key shows that example; any other text is the id of an arena to open.
bool step_example(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const std::string key(base::trim_ascii(argument));
    const auto keys = templates::example_keys();
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
        app::open_example(app, key);
    else
        app::request_open(app, key, false);
    return true;
}

bool step_open(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (argument == "first") {
        if (!app.arena_lists.arena_list.empty())
            app::request_open(app, app.arena_lists.arena_list.front().id, false);
        return true;
    }
    app::request_open(app, std::string(argument), false);
    return true;
}

// The save chip's "Reload" after the arena changed elsewhere.
bool step_reload(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (app.backend.state().conflict && app.backend.state().origin)
        app::request_open(app, app.backend.state().origin->id, true);
    return true;
}

// type:text: the letters of the text typed before the next frame, through the window's own queue as its character
// events (a malformed byte as U+FFFD).
bool step_type(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream&)
{
    std::vector<gui::WindowEvent> events;
    for (std::size_t i = 0; i < argument.size();) {
        const std::optional<gui::Letter> letter = gui::letter_at(argument, i);
        events.push_back({gui::WindowEvent::Kind::character, static_cast<int>(letter ? letter->letter : U'\uFFFD'), 0,
                          gui::WindowEvent::Action::press, 0});
        i += letter ? letter->length : 1;
    }
    host.window_input(events);
    app.scripted.script->next = 3;
    return true;
}

// The top bar's save chip clicked: after a save refused as stale, the question whether to reload.
bool step_reloadask(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app::save_indicator_clicked(app);
    return true;
}

// Deletes the open arena as the confirmed File → Delete arena does.
bool step_delete(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (app.backend.state().origin)
        app::delete_arena(app, app.backend.state().origin->id);
    return true;
}

bool step_publish(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app::request_publish(app, argument != "off");
    return true;
}

// spawn:x,y,z[,yaw]: places a player spawn there, as a click of the spawn tool into the view does.
bool step_spawn(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = float_list(argument);
    if (n.size() < 3) {
        out << "script: spawn:" << argument << " names no point\n";
        return true;
    }
    auto edit = begin_edit(app.document, "Add spawn");
    arena::add_object(edit.arena(), "Player.Spawns")
        .push_back(arena::pose_value({n[0], n[1], n[2]}, n.size() > 3 ? n[3] : 0.0));
    return true;
}

// Holds the script until the file exists, looking every 30 frames: an unattended run waits for what another
// program does meanwhile (a test changing the service's state under the editor).
bool step_waitfile(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(std::string(argument)), error)) {
        app.scripted.script->steps.push_front("waitfile:" + std::string(argument));
        app.scripted.script->next = 30;
    }
    return true;
}

// The web state in one line; the session's token is never part of it.
bool step_web(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    const backend::State& web = app.backend.state();
    const backend::SaveStatus status = app::save_status(app);
    out << "web: signed_in=" << (web.handle.token ? 1 : 0) << " too_old=" << (web.too_old ? 1 : 0)
        << " account=" << (web.account ? web.account->display_name : std::string("-"))
        << " arena=" << (web.origin ? web.origin->id : std::string("-"))
        << " revision=" << (web.origin ? std::to_string(web.origin->revision) : std::string("-"))
        << " new=" << (web.origin && web.origin->is_new ? 1 : 0) << " conflict=" << (web.conflict ? 1 : 0)
        << " rows=" << web.rows.size() << " status=" << status.label << '\n';
    if (app.toast)
        out << "web: toast=" << app.toast->text << '\n';
    if (const auto* message = app.modal ? std::get_if<app::MessageModal>(&*app.modal) : nullptr)
        out << "web: modal=" << message->title << '\n';
    else if (app.modal && std::holds_alternative<app::NewArenaModal>(*app.modal))
        out << "web: modal=New arena\n";
    if (const auto* question = app.modal ? std::get_if<app::ConfirmModal>(&*app.modal) : nullptr)
        out << "web: modal=" << question->title << '\n';
    return true;
}

// map:<name>: opens that map, as a pick in the map menu does.
bool step_map(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app::load_map(app, std::string(argument));
    return true;
}

// demo:<file>: reads a demo for import, as the demo picker does; the busy rule holds the script while it is read.
bool step_demo(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app::start_demo_import(app, std::filesystem::path(std::string(argument)), std::nullopt);
    return true;
}

// step:<title>: runs the action of the first-steps guide entry of that title, as its button does; a title the guide
// does not have is quietly passed over, as the other steps pass over an object that is missing.
bool step_step(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const templates::TemplateRef from = app.templates ? app.templates->template_of(app.document.arena) : nullptr;
    if (!from)
        return true;
    const auto items = guide::evaluate_steps(
        from->steps,
        guide::GuideContext{app.document.arena, static_cast<std::uint32_t>(from->min_bots), app.checks.problems, app.checks.guide_ticks});
    for (const guide::GuideItem& item : items) {
        if (item.title != argument)
            continue;
        if (item.action)
            guide::run_hint_action(app, item.key, item.action->second);
        break;
    }
    return true;
}

const std::map<std::string_view, StepFunction>& steps()
{
    static const std::map<std::string_view, StepFunction> table = {
        {"map", step_map}, {"demo", step_demo}, {"step", step_step},
        {"wait", step_wait}, {"frames", step_frames}, {"drawn", step_drawn}, {"quit", step_quit},   {"shot", step_shot}, {"cam", step_cam},
        {"enter", step_enter}, {"events", step_events}, {"info", step_info}, {"tool", step_tool},
        {"dump", step_dump}, {"ifflights", step_ifflights},
        {"ext", step_ext}, {"sel", step_sel}, {"key", step_key}, {"undo", step_undo}, {"redo", step_redo},
        {"template", step_template}, {"name", step_name}, {"botset", step_botset}, {"noflights", step_noflights},
        {"layout", step_layout}, {"variant", step_variant}, {"problems", step_problems}, {"fix", step_fix},
        {"dock", step_dock}, {"press", step_press}, {"tap", step_tap}, {"guiclick", step_guiclick}, {"menu", step_menu}, {"dialog", step_dialog},
        {"tabmenu", step_tabmenu},
        {"worldclick", app::world_step(view::step_worldclick)}, {"worlddrag", app::world_step(view::step_worlddrag)},
        {"click", app::world_step(view::step_click)}, {"altclick", app::world_step(view::step_altclick)},
        {"drag", app::world_step(view::step_drag)}, {"slide", app::world_step(view::step_slide)},
        {"viewpoint", app::world_step(view::step_viewpoint)}, {"check", app::world_step(view::step_check)},
        {"look", app::world_step(view::step_look)}, {"characters", app::step_characters},
        {"layoutinfo", step_layoutinfo},
        {"demoimport", step_demoimport}, {"training", step_training}, {"newarena", step_newarena}, {"trainingrow", step_trainingrow},
        {"trainingpick", step_trainingpick}, {"trainingimport", step_trainingimport},
        {"choose", step_choose}, {"browse", step_browse}, {"drop", step_drop}, {"trainingon", step_trainingon},
        {"trainingshow", step_trainingshow},
        {"importwait", step_importwait}, {"newarenaplace", step_newarenaplace},
        {"newarenacreate", step_newarenacreate},
        {"signin", step_signin}, {"signout", step_signout}, {"create", step_create}, {"save", step_save},
        {"open", step_open}, {"example", step_example}, {"reload", step_reload}, {"reloadask", step_reloadask}, {"type", step_type}, {"delete", step_delete}, {"publish", step_publish},
        {"web", step_web}, {"state", step_state}, {"arenaid", step_arenaid}, {"apirev", step_apirev}, {"waitfile", step_waitfile}, {"spawn", step_spawn}, {"duplicate", step_duplicate},
        {"arena", step_arena}, {"pick", step_pick}, {"prop", step_prop},
        {"settings", step_settings}, {"winrule", step_winrule}, {"failrule", step_failrule},
    };
    return table;
}

} // namespace

std::string info_line(const app::App& app)
{
    std::string capture = "None";
    if (app.game_link.capture) {
        const auto* object = app.game_link.capture->get_if<base::json::Object>();
        const base::json::Value* status = object ? object->find("status") : nullptr;
        const base::json::Value* kind = object ? object->find("kind") : nullptr;
        capture = "Some((" + debug_text(status) + ", " + debug_text(kind) + "))";
    }
    return "capture=" + capture + " map=" + app.loaded_map.map_name + " arenas=" + std::to_string(app.arena_lists.arena_list.size());
}

const StepFunction* find_step(std::string_view name)
{
    auto found = steps().find(name);
    if (found != steps().end())
        return &found->second;
    if (auto event = event_steps().find(name); event != event_steps().end())
        return &event->second;
    auto bot = bot_steps().find(name);
    if (bot != bot_steps().end())
        return &bot->second;
    auto game = game_steps().find(name);
    return game == game_steps().end() ? nullptr : &game->second;
}

void run_script(app::App& app, gui::FrameHost& host, std::ostream& out)
{
    if (!app.scripted.script)
        return;
    host.request_repaint(std::chrono::milliseconds(0));
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::steady_clock::duration waited = app.renderer ? app.renderer->device().time_waited() : std::chrono::steady_clock::duration{};
    app.scripted.script->frame_before = std::exchange(app.scripted.script->frame_started, now);
    app.scripted.script->waited_before = std::exchange(app.scripted.script->waited_started, waited);
    // The frame before this one, less what it waited for the GPU.
    const double previous_work_ms =
        app.scripted.script->frame_before
            ? std::chrono::duration<double, std::milli>(now - *app.scripted.script->frame_before -
                                                        (waited - app.scripted.script->waited_before))
                  .count()
            : 0;
    if (app.scripted.script->timing) {
        time_frame(*app.scripted.script, now, waited, out);
        // A timed frame draws the 3D view anew, as every frame does while the camera moves: its time is that of a
        // frame drawn whole, never of one the window could leave as it was.
        app.view_dirty = true;
        return;
    }
    if (app.scripted.script->next > 0) {
        --app.scripted.script->next;
        return;
    }
    // "quit:now" closes the window whatever the script would wait for (a map loading, a request out), as the
    // window's close button does at any moment.
    const bool closing_now = !app.scripted.script->steps.empty() && app.scripted.script->steps.front() == "quit:now";
    Script& script = *app.scripted.script;
    take_arena_read(app, out);
    const double previous_ms =
        script.frame_before ? std::chrono::duration<double, std::milli>(now - *script.frame_before).count() : 0;
    if (busy(app) && !closing_now) {
        ++script.held_frames;
        script.held_longest_ms = std::max(script.held_longest_ms, previous_ms);
        script.held_longest_work_ms = std::max(script.held_longest_work_ms, previous_work_ms);
        return;
    }
    // The frame before this one ended what the step waited for: a timing step reports it.
    if (script.held_frames > 0) {
        script.held_longest_ms = std::max(script.held_longest_ms, previous_ms);
        script.held_longest_work_ms = std::max(script.held_longest_work_ms, previous_work_ms);
    }
    if (app.scripted.script->steps.empty()) {
        app.scripted.script.reset();
        return;
    }
    const std::string step = std::move(app.scripted.script->steps.front());
    app.scripted.script->steps.pop_front();
    out << "script: " << step << '\n';
    const Step parts = split_step(step);
    const StepFunction* function = find_step(parts.name);
    // Steps the runner does not take belong to the run preview, which answers whether it took them.
    const bool taken = (function && (*function)(app, host, parts.argument, out)) ||
                       preview_step(app, parts.name, parts.argument, out);
    script.held_frames = 0;
    script.held_longest_ms = 0;
    script.held_longest_work_ms = 0;
    script.step_taken_at = now;
    script.waited_at_step = waited;
    if (!taken)
        out << "script: unknown step " << parts.name << '\n';
    out.flush();
}

void run_script(app::App& app, gui::FrameHost& host)
{
    report::LineStream out;
    run_script(app, host, out);
}

} // namespace editor::debug
