/*
 * Lays out the timeline panel along the bottom of the window area and moves the playhead while it
 * plays. `timeline_panel` cuts the strip off the given area, has `show_timeline_area` fill it from
 * the transport bar down to the track rows, and returns what is left for the view. The header row
 * edits its own copy of the timeline and commits it when something changed, while the variant
 * controls act through the shared variant operations. `frame_playback` is separate from the
 * drawing and needs the times of the last and the current frame. Document, selection, playback and
 * settings are shared through `TimelineInputs`.
 */
#include "tolvo-editor/views/timeline_ui/timeline_area.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/views/timeline_ui/key_inspector.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"
#include "tolvo-editor/views/timeline_ui/track_rows.h"
#include "tolvo-editor/views/timeline_ui/variant_keys.h"
#include "tolvo-editor/views/timeline_ui/transport.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/gui/palette.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace editor::timeline_ui {

namespace {

// Takes a shade from 0 to 255; 138 and 0x8a are the same grey, about 0.54 per channel.
ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

// Gives an index only if a bot is selected and the arena still has one there, so callers may index
// the bot list with it.
std::optional<std::size_t> selected_bot(const TimelineInputs& in)
{
    if (in.document.selection.kind != ObjectKind::Bot)
        return std::nullopt;
    const std::size_t count = arena::bots_of(in.document.arena).size();
    return in.document.selection.index < count ? std::optional<std::size_t>(in.document.selection.index) : std::nullopt;
}

// The grid and the hold of the selected bot's keys.
void header_row(TimelineInputs& in, std::size_t bot, const base::json::Value& object)
{
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::accent_text.vec4(), "%s",
                       gui::shown_text(labels::describe_object(ObjectKind::Bot, object, bot)).c_str());
    ImGui::SameLine();
    auto model = botview::editable_timeline(in.motions(), bot);
    // Nothing to edit without a timeline, so the row ends with a hint on how to start one, and the
    // grid and hold fields are not drawn.
    if (!model) {
        ImGui::TextColored(grey(138),
                           "No timeline yet: Waypoint tool (K) and click the floor, or click a track's diamond to add a key.");
        return;
    }
    bool changed = false;
    ImGui::TextColored(grey(180), "Grid");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(64);
    if (ImGui::BeginCombo("##tl_fps", labels::fps_label(model->fps).c_str())) {
        for (std::uint32_t fps : choices::timeline_fps_items)
            if (ImGui::Selectable(labels::fps_label(fps).c_str(), model->fps == fps) && model->fps != fps) {
                model->fps = fps;
                changed = true;
            }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::TextColored(grey(180), "Hold at end");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    // Drags a local number and writes it back only on a change, so showing the row never rounds a
    // stored hold.
    double hold = model->hold;
    if (ImGui::DragScalar("##tl_hold", ImGuiDataType_Double, &hold, 0.02f, nullptr, nullptr, "%.2f s")) {
        // The widget gets no limits, so the range of 0 to 30 s is applied here, then the value is
        // rounded to hundredths: 1.237 becomes 1.24 and -0.5 becomes 0.
        model->hold = std::round(std::clamp(hold, 0.0, 30.0) * 100) / 100;
        changed = true;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Time the bot stands still after its last key");
    ImGui::SameLine();
    ImGui::TextColored(grey(138), "· drag keys to retime (position keys follow the path) · double-click a track to "
                                  "add a key · Del removes");
    // The grid and the hold share one commit after both widgets are drawn; the copy is moved away
    // by it.
    if (changed)
        botview::commit_timeline(in.edit(), bot, std::move(*model));
}

// The "+" at the end of the strip: a new variant of the picked kind.
void new_variant_button(TimelineInputs& in, std::size_t bot)
{
    if (ui::small_button("+"))
        ImGui::OpenPopup("tl_new_variant");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Add a variant");
    // Empty in every frame except the one in which the menu sets it, so the variant is added once
    // per pick.
    std::optional<std::string> kind;
    // ImGui finds a popup by its id within the current id stack, so opening and drawing must
    // happen at the same level. Callers therefore place this button outside the `PushID` of the
    // tabs.
    if (ImGui::BeginPopup("tl_new_variant")) {
        menus::new_variant_menu(kind);
        ImGui::EndPopup();
    }
    variants::VariantEditing editing{in.document, in.bot_view, in.timeline};
    // A returned text means the variant was refused, and it goes to the user as a toast; an empty
    // result needs no message.
    if (kind)
        if (const auto refused = variants::add_variant(editing, bot, *kind))
            in.actions.toast(std::string(*refused), 4, ToastKind::Info);
}

// The bot's variants as tabs with their shares; a click shows one.
void variant_tabs(TimelineInputs& in, std::size_t bot, const base::json::Value& object)
{
    const auto variants = arena::BotRef(object).variants();
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(grey(180), "Variants");
    ImGui::SameLine();
    // A bot without variants still gets the "+" button, which is how its first one is made from
    // this strip.
    if (variants.empty()) {
        ImGui::TextColored(grey(138), "none: it holds its spot");
        ImGui::SameLine();
        new_variant_button(in, bot);
        return;
    }
    const auto shares = variant_shares(variants);
    // Empty if no variant is shown; comparing it with an index is then false for each tab, and
    // none is highlighted.
    const auto shown = botview::shown_variant(in.motions(), bot);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // Two variants can have the same label and share, and ImGui would take equal texts for the
        // same item. The index keeps the tabs apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string text =
            gui::shown_text(fmt::format("{}  {:.0f} %", labels::variant_label(variants[i]), shares[i]));
        // The size is given because a Selectable otherwise stretches to the right edge and leaves
        // no room for the next tab on the line.
        if (ImGui::Selectable(text.c_str(), shown == i, 0, ImGui::CalcTextSize(text.c_str())))
            botview::show_variant(in.document, in.bot_view, in.timeline, bot, i);
        ImGui::SameLine();
        ImGui::PopID();
    }
    new_variant_button(in, bot);
    ImGui::SameLine(0, 12);
    // The checkbox writes straight into the settings, so they are saved on the click and not in
    // each frame.
    if (ImGui::Checkbox("Show demo tracks", &in.settings.show_demo_tracks))
        in.actions.save_settings();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("In the air, Alive, Health, Shots: reference from a demo, ignored in game");
    ImGui::SameLine();
    if (ui::small_button("Clear keys"))
        // An empty key list removes the variant; recipes and recordings are refused with their toast.
        botview::commit_timeline(in.edit(), bot, sim::timeline::new_timeline());
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Remove this variant's keys (the variant goes; a bot without variants holds its spot)");
}

// What a variant that is no plain key list is: a recipe, a recording or timed keys.
void recipe_notice(TimelineInputs& in, std::size_t bot, const base::json::Value& object)
{
    const auto shown = botview::shown_variant(in.motions(), bot);
    const auto variants = arena::BotRef(object).variants();
    // The shown index is checked against the current list before it is used to pick the variant.
    if (!shown || *shown >= variants.size())
        return;
    const arena::VariantRef variant(variants[*shown]);
    const base::json::Value* recipe = variant.recipe_value();
    // A recipe takes precedence: if the variant also counts as a recording or as timed, the text
    // and buttons are still those of the recipe. Recordings and timed keys share one wording.
    if (recipe || variant.recording() || variant.timed()) {
        ImGui::PushStyleColor(ImGuiCol_ChildBg, gui::palette::key_inspector_fill.vec4());
        ImGui::BeginChild("tl_notice", ImVec2(0, 26), false);
        ImGui::SetCursorPos(ImVec2(8, 3));
        ImGui::AlignTextToFramePadding();
        const std::string text =
            recipe ? "Made by " + labels::recipe_summary(*recipe) + ". Editing keys turns it into a fixed variant."
                   : std::string("A recording: it plays as recorded, its times kept.");
        ImGui::TextColored(grey(0xe3), "%s", gui::shown_text(text).c_str());
        ImGui::SameLine(0, 6);
        if (ui::small_button(recipe ? "Edit anyway" : "Make editable")) {
            // A recipe stops rolling once it is keys, so that asks first; a recording or timed keys change at once.
            if (recipe)
                in.actions.confirm(
                    "Edit anyway",
                    "This variant becomes keys from its typical run: the recipe stops rolling new counts and timings "
                    "each run (it's kept, so you can make it again with Change recipe).",
                    "Turn into keys", views::MakeEditable{bot, *shown});
            else
                variant_to_keys(in.edit(), bot, *shown);
        }
        // Still refers to the button above, as no other item has been drawn since.
        if (!recipe && ImGui::IsItemHovered())
            ImGui::SetTooltip("Thin it to waypoints at turns and stops, jumps as Jump keys, timed by the gait");
        if (recipe) {
            ImGui::SameLine(0, 6);
            // The popup is opened and drawn inside the same child window, so both calls resolve to
            // the same id.
            if (ui::small_button("Change recipe"))
                ImGui::OpenPopup("change_recipe");
            std::optional<std::string> kind;
            if (ImGui::BeginPopup("change_recipe")) {
                menus::recipe_kind_menu(kind);
                ImGui::EndPopup();
            }
            variants::VariantEditing editing{in.document, in.bot_view, in.timeline};
            if (kind)
                if (const auto refused = variants::set_recipe_kind(editing, bot, *shown, *kind))
                    in.actions.toast(std::string(*refused), 4, ToastKind::Info);
        }
        // ImGui wants `EndChild` after each `BeginChild`, whatever that returned, and the colour
        // pushed before it is popped afterwards. The return keeps the "made from" line below for
        // plain keys.
        ImGui::EndChild();
        ImGui::PopStyleColor();
        return;
    }
    // Plain keys that still remember the recipe they came from get one line of text and no button.
    if (variant.from_value())
        ImGui::TextColored(grey(0x8a), "Keys, made from %s (kept as From).",
                           std::string(labels::recipe_title(variant.from().kind_text())).c_str());
}

void hint_row(const std::optional<std::size_t>& bot)
{
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(grey(0x8a), "%s",
                       bot ? "Click a key to edit it · the diamond on a track adds a key at the playhead · ←/→ step a "
                             "frame (Shift: ten)"
                           : "Select a bot to edit its timeline.");
}

} // namespace

// Turns the weights into percentages in the order of the variants, so the tabs can read them by
// the same index. One variant without a weight, one with 3 and one with -2 count 1, 3 and 0, which
// gives 25, 75 and 0 %.
std::vector<double> variant_shares(std::span<const base::json::Value> variants)
{
    std::vector<double> weights;
    double total = 0;
    for (const base::json::Value& variant : variants) {
        // A variant without a numeric weight counts 1, as in the run; a negative one counts nothing.
        const double w = arena::VariantRef(variant).share_weight();
        weights.push_back(w);
        total += w;
    }
    for (double& w : weights)
        w = total > 0 ? 100 * w / total : 0;
    return weights;
}

void frame_playback(TimelineInputs& in, std::chrono::steady_clock::time_point last_frame,
                    std::chrono::steady_clock::time_point now)
{
    if (!in.timeline.playing)
        return;
    // A default time point means there was no frame before this one. Without the check the step
    // would be the whole time since the clock's epoch, and the playhead would leap.
    const double dt = last_frame == std::chrono::steady_clock::time_point{}
                          ? 0
                          : std::chrono::duration<double>(now - last_frame).count();
    advance_playback(in.timeline, dt, botview::longest_motion(in.motions()));
    // The bots' places depend on the playhead, so the view has to be drawn again even without any
    // input.
    in.view_dirty = true;
}

// Draws from top to bottom, and the order is the layout: each row takes its height from the
// window, and the tracks get what remains. The selected key's line appears even if its bot is not
// the selected one, because it depends on the key selection alone.
void show_timeline_area(TimelineInputs& in)
{
    const std::optional<std::size_t> bot = selected_bot(in);
    const double fps = selected_fps(in.motions(), in.document.selection);
    const double end = botview::longest_motion(in.motions());
    transport_bar(in, bot, end, fps);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine(at, ImVec2(at.x + ImGui::GetContentRegionAvail().x, at.y),
                                        gui::palette::separator.u32());
    // The line above is painted by the draw list and takes no space, so this item moves the cursor
    // past it.
    ImGui::Dummy(ImVec2(0, 1));
    const auto bots = arena::bots_of(in.document.arena);
    if (bot) {
        const base::json::Value object = bots[*bot];
        header_row(in, *bot, object);
        variant_tabs(in, *bot, object);
        recipe_notice(in, *bot, object);
    }
    if (in.timeline.selected_key.none())
        hint_row(bot);
    else
        selected_key_line(in);
    if (bots.empty()) {
        const ImVec2 free = ImGui::GetContentRegionAvail();
        const char* text = "Place a bot (B) to give it a timeline.";
        const ImVec2 size = ImGui::CalcTextSize(text);
        // Half of the free space goes before the text in both directions: in 800 pixels, a text of
        // 240 starts 280 further right.
        ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + (free.x - size.x) / 2,
                                   ImGui::GetCursorPosY() + (free.y - size.y) / 2));
        ImGui::TextColored(grey(0x8a), "%s", text);
        return;
    }
    const std::vector<Row> rows = row_list(in);
    const ImVec2 free = ImGui::GetContentRegionAvail();
    // A height of 0 or less has a different meaning for `BeginChild`, namely to fill or leave
    // space at the bottom, so a used-up window still asks for 1 pixel.
    if (ImGui::BeginChild("tl_rows", ImVec2(0, std::max(free.y, 1.0f)), false)) {
        // Counts 22 pixels per row and 22 more: five rows need 132. In a child 200 high the tracks
        // get 200, and with more rows than fit the child scrolls.
        const float height = std::max(22.0f * rows.size() + 22, ImGui::GetContentRegionAvail().y);
        track_rows(in, ImGui::GetContentRegionAvail().x, height, rows);
    }
    // Outside the `if` because ImGui expects it even when the child reports that it is clipped.
    ImGui::EndChild();
}

// Returns the area left above the panel for the view, or the whole area if the timeline is closed.
dock::Rect timeline_panel(TimelineInputs& in, dock::Rect area)
{
    if (!in.settings.timeline_open)
        return area;
    // A reference into the settings: the clamping below and the drag at the end change the stored
    // height itself.
    float& height = in.settings.timeline_height;
    // A window too short for the strip still leaves the view a little of itself.
    height = std::min(std::clamp(height, 140.0f, 700.0f), std::max(140.0f, (area.max_y - area.min_y) - 80));
    const dock::Rect panel{area.min_x, area.max_y - height, area.max_x, area.max_y};
    ImGui::SetNextWindowPos(ImVec2(panel.min_x, panel.min_y));
    ImGui::SetNextWindowSize(ImVec2(panel.width(), height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 2));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::palette::window_fill.vec4());
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse;
    // `End` follows in any case, since ImGui needs it even if `Begin` returns false. The pops
    // after it match the one colour and two style values pushed above.
    if (ImGui::Begin("timeline", nullptr, flags))
        show_timeline_area(in);
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    // The top edge resizes the panel; the height is saved when the drag ends.
    ImGui::SetNextWindowPos(ImVec2(panel.min_x, panel.min_y - 3));
    // The grip is a window of its own, 6 pixels high and centred on the edge, so it can be caught
    // from 3 pixels above or below. Its zero padding lets the invisible button cover it fully.
    ImGui::SetNextWindowSize(ImVec2(panel.width(), 6));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    if (ImGui::Begin("timeline_edge", nullptr, flags | ImGuiWindowFlags_NoBackground)) {
        ImGui::InvisibleButton("grip", ImVec2(panel.width(), 6));
        if (ImGui::IsItemHovered() || ImGui::IsItemActive())
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
        // Screen y grows downwards, so dragging up by 10 gives a delta of -10 and adds 10 to the
        // height. The panel is already drawn by now; the new height is clamped and used in the
        // next frame.
        if (ImGui::IsItemActive())
            height -= ImGui::GetIO().MouseDelta.y;
        // True once, when the mouse lets go, so the settings aren't written for each step of the
        // drag.
        if (ImGui::IsItemDeactivated())
            in.actions.save_settings();
    }
    ImGui::End();
    ImGui::PopStyleVar();
    // Uses the edge as it was drawn in this frame, not the height just dragged, so view and panel
    // meet without a gap or an overlap.
    return {area.min_x, area.min_y, area.max_x, panel.min_y};
}

} // namespace editor::timeline_ui
