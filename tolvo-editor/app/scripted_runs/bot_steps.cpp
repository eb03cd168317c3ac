#include "tolvo-editor/app/scripted_runs/bot_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/views/timeline_ui/track_rows.h"
#include "tolvo-editor/views/timeline_ui/variant_keys.h"
#include "tolvo-editor/views/variants/mirror.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/views/variants/roll.h"
#include "tolvo-editor/views/world/picking.h"

#include "sim/timeline/editing.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <string>

namespace editor::debug {

namespace {

std::optional<std::size_t> selected_bot(const app::App& app)
{
    if (app.document.selection.kind != ObjectKind::Bot)
        return std::nullopt;
    return app.document.selection.index;
}

std::optional<std::size_t> whole(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// recipe:<kind>: the shown variant of the selected bot becomes a recipe of that kind.
bool step_recipe(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto bot = selected_bot(app);
    const auto shown = bot ? botview::shown_variant(app::motions_of(app), *bot) : std::nullopt;
    if (shown) {
        variants::VariantEditing editing = app::variant_editing(app);
        app::toast_refusal(app, variants::set_recipe_kind(editing, *bot, *shown, argument));
    }
    return true;
}

// editable: the shown variant of the selected bot becomes keys.
bool step_editable(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (const auto bot = selected_bot(app))
        if (const auto shown = botview::shown_variant(app::motions_of(app), *bot))
            timeline_ui::variant_to_keys(app::motion_edit_of(app), *bot, *shown);
    return true;
}

bool step_mirror(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (const auto bot = selected_bot(app))
        if (const auto shown = botview::shown_variant(app::motions_of(app), *bot))
            variants::mirror_variant(app.document, *bot, *shown);
    return true;
}

bool step_mix(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    if (const auto bot = selected_bot(app)) {
        variants::VariantEditing editing = app::variant_editing(app);
        app::toast_refusal(app, variants::mix_variants(editing, *bot));
    }
    return true;
}

bool step_preset(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    if (const auto bot = selected_bot(app))
        variants::apply_randomness_preset(app.document, *bot, argument);
    return true;
}

// roll: the selected bot shows what a run with a fresh seed plays; the seed is printed so a failure can be replayed.
bool step_roll(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    if (const auto bot = selected_bot(app)) {
        variants::VariantEditing editing = app::variant_editing(app);
        variants::roll_bot(editing, *bot);
        const auto shown = botview::shown_variant(app::motions_of(app), *bot);
        out << "roll: bot " << *bot << " seed " << app.bot_view.roll_preview.seed << " variant "
            << (shown ? std::to_string(*shown) : std::string("-")) << '\n';
    }
    return true;
}

// tlkey:<kind>: a key of "pos", "walk", "onsight" or (any other text) "crouch" at the playhead.
bool step_tlkey(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto bot = selected_bot(app);
    if (!bot)
        return true;
    const std::uint8_t track = argument == "pos" ? 0 : argument == "walk" ? 3 : argument == "onsight" ? 5 : 4;
    const double playhead = app.timeline.playhead;
    if (const auto key = botview::key_at_playhead(app::motion_edit_of(app), *bot, track, playhead, playhead))
        app.timeline.selected_key = {*bot, *key, track};
    return true;
}

// tlsmooth:<k>: position key k of the selected bot's timeline is made smooth.
bool step_tlsmooth(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    const auto bot = selected_bot(app);
    const auto key = whole(argument);
    if (!bot || !key)
        return true;
    auto timeline = botview::editable_timeline(app::motions_of(app), *bot);
    if (!timeline || *key >= timeline->pos.size())
        return true;
    timeline->pos[*key].smooth = true;
    botview::commit_timeline(app::motion_edit_of(app), *bot, std::move(*timeline));
    return true;
}

// tlopen: the run preview and the timeline panel open.
bool step_tlopen(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app.run_preview.preview_open = true;
    if (!app.settings.timeline_open) {
        app.settings.timeline_open = true;
        app::save_settings(app);
    }
    app.view_dirty = true;
    return true;
}

// tltime:<seconds>: the playhead (0 for what is no number); playback pauses.
bool step_tltime(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
    if (error != std::errc() || end != argument.data() + argument.size())
        seconds = 0;
    app.timeline.playhead = seconds;
    app.timeline.playing = false;
    app.run_preview.preview_seconds = seconds;
    app.run_preview.preview_playing = false;
    app.view_dirty = true;
    return true;
}

// gait:<walk|crouch>: the preview player's gait; any other word runs.
bool step_gait(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    app.run_preview.preview_gait = argument == "walk" ? 1 : argument == "crouch" ? 2 : 0;
    return true;
}

bool step_tlplay(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    app.timeline.playing = true;
    app.run_preview.preview_playing = true;
    return true;
}

// tlinfo: the playhead, playback and the selected key, and the selected bot's pose at the playhead.
bool step_tlinfo(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    const auto& view = app.timeline;
    out << "timeline: playhead=" << view.playhead << " playing=" << (view.playing ? 1 : 0) << " key=";
    if (view.selected_key.none())
        out << "-";
    else
        out << view.selected_key.bot << ',' << static_cast<int>(view.selected_key.track) << ','
            << view.selected_key.key;
    out << " end=" << botview::longest_motion(app::motions_of(app));
    if (const auto bot = selected_bot(app))
        if (const auto pose = botview::pose_at_playhead(app::motions_of(app), *bot, app.timeline.playhead))
            out << " pose=" << pose->x << ',' << pose->y << ',' << pose->z << ',' << pose->yaw;
    out << '\n';
    return true;
}

// tlviewdrag:k,x,y,z: a press where the view shows the selected bot's position key k, then a drag in eight moves to
// where it shows (x, y, z), with the active tool; what the press takes is the view's own pick.
bool step_tlviewdrag(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = float_list(argument);
    const auto bot = selected_bot(app);
    const auto timeline = bot ? botview::variant_timeline(app::motions_of(app), *bot) : nullptr;
    const std::size_t k = n.empty() ? 0 : static_cast<std::size_t>(n[0]);
    if (n.size() < 4 || !timeline || k >= timeline->pos.size()) {
        out << "script: tlviewdrag needs k,x,y,z and a selected bot with that position key\n";
        return true;
    }
    const auto& key = timeline->pos[k].v;
    const auto from = app.camera.world_to_screen(
        {static_cast<float>(key.x), static_cast<float>(key.y), static_cast<float>(key.z) + 2});
    const auto to = app.camera.world_to_screen({n[1], n[2], n[3]});
    if (!from || !to) {
        out << "script: tlviewdrag: the key or the point is off the view\n";
        return true;
    }
    const auto ray_at = [&](float x, float y) {
        const render::Ray ray = app.camera.screen_ray(x, y);
        return std::pair{Float3{ray.origin.x, ray.origin.y, ray.origin.z},
                         Float3{ray.direction.x, ray.direction.y, ray.direction.z}};
    };
    const auto [origin, direction] = ray_at(from->first, from->second);
    app::WorldWire world(app);
    view::pick_in_view(world.inputs, origin, direction, from->first, from->second);
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        const auto [o, d] = ray_at(from->first + t * (to->first - from->first), from->second + t * (to->second - from->second));
        view::drag_to(world.inputs, o, d);
    }
    view::end_gesture(world.inputs.view);
    return true;
}

// tldrag:track,key,seconds: the pointer presses on key `key` of track `track` (0 Pos to 11 Grenades) of the selected
// bot where the timeline drew it in the last frame, drags it in eight moves to where the time axis shows `seconds`
// and lets go, one frame a move, as a hand on the mouse would.
bool step_tldrag(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = float_list(argument);
    const auto bot = selected_bot(app);
    const auto timeline = bot ? botview::editable_timeline(app::motions_of(app), *bot) : std::nullopt;
    const bool named = n.size() >= 3 && n[0] >= 0 && n[0] <= 11 && n[1] >= 0;
    const auto track = named ? static_cast<std::uint8_t>(n[0]) : std::uint8_t{0};
    const auto times = timeline ? sim::timeline::key_times(*timeline, track) : std::vector<double>();
    const std::size_t key = named ? static_cast<std::size_t>(n[1]) : 0;
    if (!named || key >= times.size()) {
        out << "script: tldrag needs track,key,seconds and a selected bot with that key\n";
        return true;
    }
    app::TimelineWire wire(app);
    const auto rows = timeline_ui::row_list(wire.in());
    const auto row = std::find(rows.begin(), rows.end(), timeline_ui::Row{true, track, *bot});
    if (row == rows.end()) {
        out << "script: tldrag: the timeline shows no such track\n";
        return true;
    }
    const auto& view = app.timeline;
    // The time axis starts 8 points into the tracks, which start one point right of the 190-point names column.
    const auto x_at = [&](double t) { return view.rows_x + 191 + 8 + static_cast<float>((t - view.view_start) * view.zoom); };
    const float y = view.rows_y + 22 * static_cast<float>(row - rows.begin() + 1) + 11;
    const float from = x_at(times[key]);
    const float to = x_at(n[2]);
    auto& pointer = app.scripted.script_pointer;
    pointer.push_back({from, y, false});
    pointer.push_back({from, y, true});
    for (int i = 1; i <= 8; ++i)
        pointer.push_back({from + (to - from) * static_cast<float>(i) / 8, y, true});
    pointer.push_back({to, y, false});
    app.scripted.script->next = static_cast<std::uint32_t>(pointer.size() + 2);
    return true;
}

} // namespace

const std::map<std::string_view, StepFunction>& bot_steps()
{
    static const std::map<std::string_view, StepFunction> table = {
        {"recipe", step_recipe}, {"editable", step_editable}, {"mirror", step_mirror},   {"mix", step_mix},       {"preset", step_preset},
        {"roll", step_roll},     {"tlkey", step_tlkey},     {"tlsmooth", step_tlsmooth}, {"tlopen", step_tlopen},
        {"tltime", step_tltime}, {"tlplay", step_tlplay},   {"tlinfo", step_tlinfo},     {"gait", step_gait},
        {"tlviewdrag", step_tlviewdrag}, {"tldrag", step_tldrag},
    };
    return table;
}

} // namespace editor::debug
