/*
 * Plays a script of named steps against the app, at most one step per call of run_script. Each
 * call first uses up any pause left in script->next and waits for a loading map, then takes the
 * front step, splits it into name and argument and looks the name up in a table. A step function
 * returns whether it took the step; a refusal is logged as an unknown step. Steps share state
 * through the app: they can set the pause or replace the queue of steps still to come.
 */
#include "tolvo-editor/debug/runner.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/debug/script.h"

#include "base/json/writer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>

namespace editor::debug {

namespace {

constexpr float degrees = 0.017453292f;

bool busy(const app::App& app)
{
    // Saves and the account's answer join these once the editor talks to the web service.
    return std::holds_alternative<app::MapLoading>(app.map_status);
}

// An absent value prints "None", while a present one is wrapped in "Some(...)", with "?" when it
// can't be written as text.
std::string debug_text(const base::json::Value* value)
{
    if (!value)
        return "None";
    auto text = base::json::to_text(*value);
    return "Some(" + (text ? *text : std::string("?")) + ")";
}

bool step_wait(app::App& app, app::FrameHost&, std::string_view argument, std::ostream&)
{
    auto frames = whole_number(argument);
    // run_script counts this down by one per call. An argument that is no whole number waits 30
    // calls, and a huge one is capped so that it can't wrap in 32 bits.
    app.script->next = frames ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*frames, UINT32_MAX)) : 30;
    return true;
}

bool step_quit(app::App&, app::FrameHost& host, std::string_view, std::ostream&)
{
    host.request_close();
    return true;
}

bool step_shot(app::App& app, app::FrameHost& host, std::string_view argument, std::ostream&)
{
    host.request_screenshot(std::filesystem::path(std::string(argument)), false);
    // Five calls pass before the next step runs, which keeps that step from changing the picture
    // right after the request.
    app.script->next = 5;
    return true;
}

bool step_cam(app::App& app, app::FrameHost&, std::string_view argument, std::ostream&)
{
    const std::vector<float> n = float_list(argument);
    // Too few numbers leave the camera as it was, yet the step counts as taken and isn't logged as
    // unknown.
    if (n.size() < 5)
        return true;
    app.camera.eye = {n[0], n[1], n[2]};
    app.camera.yaw = n[3];
    // The pitch is given in degrees and kept in radians, unlike the yaw, which is stored as given.
    // An argument of 90 would be about 1.571 and is held at 1.55, just short of vertical.
    app.camera.pitch = std::clamp(n[4] * degrees, -1.55f, 1.55f);
    app.view_dirty = true;
    return true;
}

// Ends the path being drawn. With an argument ("enter:<zone>") the step belongs to the run preview.
bool step_enter(app::App& app, app::FrameHost&, std::string_view argument, std::ostream&)
{
    if (!argument.empty())
        return false;
    app.path_in_progress = 0;
    return true;
}

bool step_events(app::App& app, app::FrameHost&, std::string_view, std::ostream&)
{
    app.events_open = true;
    return true;
}

bool step_tool(app::App& app, app::FrameHost&, std::string_view argument, std::ostream&)
{
    app::set_tool(app, tool_by_script_name(argument));
    return true;
}

bool step_dump(app::App& app, app::FrameHost&, std::string_view, std::ostream& out)
{
    auto text = base::json::to_text(app.document.arena);
    out << "arena: " << (text ? *text : "") << '\n';
    return true;
}

// Skips the rest of the script (all but its "quit" steps) when a zeduva of the open arena has no flight: a run
// that needs recorded flights ends early instead of failing step by step.
bool step_ifflights(app::App& app, app::FrameHost&, std::string_view, std::ostream& out)
{
    const auto* arena = app.document.arena.get_if<base::json::Object>();
    const base::json::Value* zeduvas = arena ? arena->find("Zeduvas") : nullptr;
    const auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr;
    // With no list of zeduvas nothing can lack a flight, so the script goes on.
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
    // Only a step that is exactly "quit" survives, so the script can still close the editor.
    for (std::string& step : app.script->steps)
        if (step == "quit")
            kept.push_back(std::move(step));
    app.script->steps = std::move(kept);
    return true;
}

bool step_info(app::App& app, app::FrameHost&, std::string_view, std::ostream& out)
{
    out << info_line(app) << '\n';
    return true;
}

const std::map<std::string_view, StepFunction>& steps()
{
    // The table is static, so the pointers find_step hands out into it stay valid between calls.
    static const std::map<std::string_view, StepFunction> table = {
        {"wait", step_wait}, {"quit", step_quit},   {"shot", step_shot}, {"cam", step_cam},
        {"enter", step_enter}, {"events", step_events}, {"info", step_info}, {"tool", step_tool},
        {"dump", step_dump}, {"ifflights", step_ifflights},
    };
    return table;
}

} // namespace

std::string info_line(const app::App& app)
{
    std::string capture = "None";
    if (app.capture) {
        const auto* object = app.capture->get_if<base::json::Object>();
        const base::json::Value* status = object ? object->find("status") : nullptr;
        const base::json::Value* kind = object ? object->find("kind") : nullptr;
        capture = "Some((" + debug_text(status) + ", " + debug_text(kind) + "))";
    }
    return "capture=" + capture + " map=" + app.map_name + " arenas=" + std::to_string(app.arena_list.size());
}

const StepFunction* find_step(std::string_view name)
{
    auto found = steps().find(name);
    return found == steps().end() ? nullptr : &found->second;
}

void run_script(app::App& app, app::FrameHost& host, std::ostream& out)
{
    if (!app.script)
        return;
    // Asked for before any of the early returns: the pause and the wait for a map both count on
    // further frames coming. Once the script has been reset the request is no longer made.
    host.request_repaint(std::chrono::milliseconds(0));
    // The pause runs before the busy test, so its frames also count down while a map is loading.
    if (app.script->next > 0) {
        --app.script->next;
        return;
    }
    if (busy(app))
        return;
    if (app.script->steps.empty()) {
        app.script.reset();
        return;
    }
    const std::string step = std::move(app.script->steps.front());
    // The step is off the queue before it runs, so step_ifflights can replace the queue without
    // losing or repeating the current step.
    app.script->steps.pop_front();
    out << "script: " << step << '\n';
    const Step parts = split_step(step);
    const StepFunction* function = find_step(parts.name);
    // Steps the runner does not take belong to the run preview, which answers whether it took them.
    const bool taken = function && (*function)(app, host, parts.argument, out);
    if (!taken)
        out << "script: unknown step " << parts.name << '\n';
    out.flush();
}

void run_script(app::App& app, app::FrameHost& host) { run_script(app, host, std::cerr); }

} // namespace editor::debug
