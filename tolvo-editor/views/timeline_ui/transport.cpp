/*
 * Moves the playhead: by frames, from key to key, by playing, and through the bar of buttons and
 * fields that drives these. Everything works on the one shared timeline view, so the bar, the
 * arrow keys and the per-frame advance see the same playhead and playing flag. Key jumps need the
 * sorted list of times collected here first, and the end of motion is passed in by the caller. The
 * jump buttons leave playback running, while stepping or typing a frame stops it.
 */
#include "tolvo-editor/views/timeline_ui/transport.h"

#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/bot_panel/move_speeds.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"
#include "tolvo-editor/views/ui/timeline_close.h"
#include "sim/timeline/editing.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor::timeline_ui {

namespace {

ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

// A 26 × 22 icon button on a background with corners of 3, lighter while hovered.
bool transport_button(icons::Icon icon, const char* tooltip)
{
    // The buttons share the name "transport" and are told apart by icon number alone, so two with
    // the same icon in one bar would clash.
    ImGui::PushID(icon);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("transport", ImVec2(26, 22));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, ImVec2(at.x + 26, at.y + 22),
                          hovered ? gui::palette::transport_button_hover.u32() : gui::palette::transport_button.u32(), 3);
    const ImU32 colour = hovered ? gui::palette::icon_hot.u32() : gui::palette::icon_normal.u32();
    icons::paint_icon(painter, ImVec2(at.x + 6, at.y + 4), ImVec2(at.x + 20, at.y + 18), icon, colour);
    if (hovered)
        ImGui::SetTooltip("%s", tooltip);
    ImGui::PopID();
    return clicked;
}

void label(const char* text, int shade)
{
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(grey(shade), "%s", text);
}

} // namespace

std::vector<double> selected_key_times(const botview::Motions& motions, std::optional<std::size_t> bot)
{
    std::vector<double> times;
    if (!bot)
        return times;
    const auto timeline = botview::variant_timeline(motions, *bot);
    if (!timeline)
        return times;
    for (std::uint8_t k = 0; k < 12; ++k)
        for (double t : sim::timeline::key_times(*timeline, k))
            times.push_back(t);
    // The tracks are gathered one after another, and previous_key and next_key rely on ascending
    // order. Equal times from different tracks stay in the list and do no harm, as both functions
    // step past all of them.
    std::sort(times.begin(), times.end());
    return times;
}

double previous_key(const std::vector<double>& times, double playhead)
{
    // Keeps the last time before the playhead, or 0 when there is none: with keys at 1, 1 and 2.5
    // and the playhead at 2.5 it gives 1. The margin stops a key the playhead already stands on
    // from being found again.
    double found = 0;
    for (double t : times)
        if (t < playhead - 1e-6)
            found = t;
    return found;
}

double next_key(const std::vector<double>& times, double playhead)
{
    for (double t : times)
        if (t > playhead + 1e-6)
            return t;
    return playhead;
}

void toggle_play(TimelineView& view, double end)
{
    // Starting at the end begins again from 0; otherwise the next advance would stop at once or
    // wrap.
    if (!view.playing && view.playhead >= end - 1e-6)
        view.playhead = 0;
    view.playing = !view.playing;
}

void advance_playback(TimelineView& view, double dt, double end)
{
    if (!view.playing)
        return;
    // A frame counts for at most a quarter of a second, so after a stall of 2 s at speed 2 the
    // playhead moves 0.5, not 4. A negative step counts as none.
    view.playhead += std::min(std::max(dt, 0.0), 0.25) * view.speed;
    if (view.playhead <= end)
        return;
    if (end > 0 && view.looping) {
        // Keeps what ran over the end, so a loop loses no time: 4.1 with an end of 4 goes on at
        // 0.1. The check for end > 0 keeps fmod from dividing by zero.
        view.playhead = std::fmod(view.playhead, end);
    } else {
        view.playhead = end;
        view.playing = false;
    }
}

void step_frames(TimelineView& view, int frames, double fps)
{
    fps = std::max(fps, 1.0);
    // Rounds to the grid before stepping: 1.26 s at 30 fps is frame 38, and one step on gives 39 /
    // 30 = 1.3. Stepping back stops at 0.
    view.playhead = std::max(0.0, (std::round(view.playhead * fps) + frames) / fps);
    view.playing = false;
}

double selected_fps(const botview::Motions& motions, const Selection& selection)
{
    if (selection.kind == ObjectKind::Bot)
        if (const auto timeline = botview::variant_timeline(motions, selection.index))
            return std::max<double>(timeline->fps, 1);
    // Used when no bot is selected or the bot has no timeline, so callers can divide by the result
    // in every case.
    return 30;
}

void transport_bar(TimelineInputs& in, std::optional<std::size_t> bot, double end, double fps)
{
    TimelineView& view = in.timeline;
    const std::vector<double> times = selected_key_times(in.motions(), bot);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    ImGui::Dummy(ImVec2(0, 4));
    if (transport_button(33, "To the start"))
        view.playhead = 0;
    ImGui::SameLine();
    if (transport_button(34, "Previous key of this bot"))
        view.playhead = previous_key(times, view.playhead);
    ImGui::SameLine();
    if (transport_button(view.playing ? 36 : 35, "Play / pause"))
        toggle_play(view, end);
    ImGui::SameLine();
    if (transport_button(37, "Next key of this bot"))
        view.playhead = next_key(times, view.playhead);
    ImGui::SameLine();
    if (transport_button(38, "To the end"))
        view.playhead = end;
    ImGui::SameLine(0, 8);
    label("frame", 0xb4);
    ImGui::SameLine();
    // The field shows only frames it can also be set to: a playhead past frame 100000 shows 100000.
    int frame = static_cast<int>(std::clamp(std::round(view.playhead * fps), 0.0, 100000.0));
    ImGui::SetNextItemWidth(70);
    if (ImGui::DragInt("##tl_frame", &frame, 0.2f, 0, 100000, "%d", ImGuiSliderFlags_AlwaysClamp)) {
        view.playhead = frame / fps;
        view.playing = false;
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(grey(0x8a), "%.2f / %.2f s", view.playhead, end);
    ImGui::SameLine(0, 8);
    ImGui::Checkbox("Loop", &view.looping);
    ImGui::SameLine();
    label("Speed", 0xb4);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    ImGui::DragScalar("##tl_speed", ImGuiDataType_Double, &view.speed, 0.01f, nullptr, nullptr, "%.2f×");
    // The drag field is given no limits, so the range of 0.1 to 4 is enforced here, on each
    // drawing of the bar.
    view.speed = std::clamp(view.speed, 0.1, 4.0);
    ImGui::SameLine();
    ImGui::TextColored(grey(0x45), "|");
    ImGui::SameLine();
    label("Waypoints", 0xb4);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Waypoint tool (K): click the floor to send the selected bot there");
    ImGui::SameLine();
    // The waypoint speeds in the order of the arena's gaits, each with what it is in units a second.
    ImGui::SetNextItemWidth(130);
    if (ImGui::BeginCombo("##tl_gait", bot_panel::move_speed_label(view.waypoint_gait).c_str())) {
        bot_panel::move_speed_choices(view.waypoint_gait);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    const bool waypoint = in.tool == Tool(BasicTool::Waypoint);
    // Clicking it while the waypoint tool is active goes back to the select tool.
    if (ImGui::Selectable("Waypoint tool (K)", waypoint, 0, ImGui::CalcTextSize("Waypoint tool (K)")))
        in.actions.set_tool(waypoint ? Tool(BasicTool::Select) : Tool(BasicTool::Waypoint));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Click the floor: the selected bot goes there next, at the waypoint speed");
    // The close button at the right end of the bar.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 22));
    bool open = true;
    close_button(open, view.playing);
    if (!open) {
        in.settings.timeline_open = false;
        // Playback would otherwise go on with the bar out of sight, as it is advanced even while
        // the panel is closed.
        view.playing = false;
        in.actions.save_settings();
    }
    ImGui::PopStyleVar();
}

} // namespace editor::timeline_ui
