/*
 * Draws the bot and track rows straight into the window's draw list and turns clicks, drags and
 * the wheel into selection, view and key changes. The row list is built first and handed to the
 * drawing call, which paints the names column, then the tracks area in layers, then handles the
 * pointer. The key under the pointer is found while the diamonds are painted, so the click code
 * must stay after that loop. Timelines are edited as copies and committed, while the selected key,
 * the drag and the playhead stay in the shared timeline view between frames.
 */
#include "tolvo-editor/views/timeline_ui/track_rows.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"
#include "tolvo-editor/views/timeline_ui/transport.h"
#include "sim/compile/bot_attributes.h"
#include "cs2-render/pose/weapons.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/list_rules.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace editor::timeline_ui {

namespace {

using sim::timeline::Track;

constexpr float names_width = 190;
// Height of a row and also of the ruler strip above them, so row r starts 22 + 22 * r below the
// top: row 2 at 66.
constexpr float row_height = 22;

constexpr ImU32 accent = gui::palette::track_accent.u32();
constexpr ImU32 picked = gui::palette::track_picked.u32();
constexpr ImU32 dark = gui::palette::track_fill.u32();
constexpr ImU32 separator = gui::palette::separator.u32();
constexpr ImU32 label_grey = gui::palette::track_label.u32();
constexpr ImU32 name_white = gui::palette::track_name.u32();

// The index is the track number compared throughout the code below, so the order is fixed: 3 is
// Walk, 5 is On sight, 9 is Weapon.
constexpr std::array<std::string_view, 12> labels_of_tracks = {
    "Position", "Look yaw", "Look pitch", "Walk", "Crouch", "On sight",
    "In the air", "Alive", "Health", "Weapon", "Shots", "Grenades"};

// The tracks whose keys hold a plain bool: walk, crouch, air and alive. It must agree with key_on,
// which picks the key list to read.
bool on_off(std::uint8_t track) { return track == 3 || track == 4 || track == 6 || track == 7; }

ImU32 on_bar_colour(std::uint8_t track)
{
    switch (track) {
    case 3:
        return gui::palette::track_on_3.u32();
    case 4:
        return gui::palette::track_on_4.u32();
    case 6:
        return gui::palette::track_on_6.u32();
    default:
        return gui::palette::track_on_other.u32();
    }
}

// Gait colours with every channel at three quarters.
ImU32 gait_colour(sim::timeline::SpanGait gait)
{
    switch (gait) {
    case sim::timeline::SpanGait::Walk:
        return gui::palette::gait_walk.u32();
    case sim::timeline::SpanGait::Crouch:
        return gui::palette::gait_crouch.u32();
    case sim::timeline::SpanGait::Run:
        break;
    }
    // Run leaves the switch to arrive here, so a value outside the enum also gets a colour instead
    // of running off the end of the function.
    return gui::palette::gait_run.u32();
}

ImU32 mode_colour(::arena::OnSightMode mode)
{
    switch (mode) {
    case ::arena::OnSightMode::Shoot:
        return gui::palette::sight_shoot.u32();
    case ::arena::OnSightMode::Ignore:
        return gui::palette::sight_ignore.u32();
    case ::arena::OnSightMode::Rush:
        return gui::palette::sight_rush.u32();
    case ::arena::OnSightMode::Fight:
        break;
    }
    return gui::palette::sight_fight.u32();
}

void diamond(ImDrawList& painter, ImVec2 c, float r, std::optional<ImU32> fill, ImU32 outline)
{
    // Top, right, bottom, left: clockwise on a screen whose y grows downwards, the winding ImGui
    // expects for filled shapes.
    const ImVec2 points[4] = {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
    if (fill)
        painter.AddConvexPolyFilled(points, 4, *fill);
    painter.AddPolyline(points, 4, outline, ImDrawFlags_Closed, 1.5f);
}

void text_at(ImDrawList& painter, float size, ImVec2 left_centre, ImU32 colour, std::string_view text)
{
    ImFont* font = ImGui::GetFont();
    const std::string shown = gui::shown_text(text);
    painter.AddText(font, size, ImVec2(left_centre.x, left_centre.y - size / 2), colour, shown.data(),
                    shown.data() + shown.size());
}

double latest_key(const botview::Timeline& timeline)
{
    double latest = 0;
    for (std::uint8_t k = 0; k < 12; ++k)
        for (double t : sim::timeline::key_times(timeline, k))
            latest = std::max(latest, t);
    return latest;
}

// Valid for the on/off tracks only: a number other than 3, 4 or 6 reads the alive keys. An index
// past the end counts as off.
bool key_on(const botview::Timeline& timeline, std::uint8_t track, std::size_t index)
{
    const std::vector<::arena::BoolKey>* keys = track == 3   ? &timeline.walk
                                              : track == 4 ? &timeline.crouch
                                              : track == 6 ? &timeline.air
                                                           : &timeline.alive;
    return index < keys->size() && (*keys)[index].v;
}

// No bot means deselect. The selection's list of bots is emptied in both cases, so a pick made
// here leaves a single bot or none.
void select_bot(TimelineInputs& in, std::optional<std::size_t> bot)
{
    if (bot)
        select(in.document, *bot, ObjectKind::Bot);
    else
        select(in.document, 0, ObjectKind::None);
    in.document.selection.bots.clear();
}

bool bot_selected(const TimelineInputs& in, std::size_t bot)
{
    return in.document.selection.kind == ObjectKind::Bot && in.document.selection.index == bot;
}

struct Hit {
    std::size_t bot = 0;
    std::size_t key = 0;
    std::uint8_t track = 0;
};

} // namespace

std::string_view track_label(std::uint8_t track) { return track < 12 ? labels_of_tracks[track] : ""; }

std::vector<Row> row_list(const TimelineInputs& in)
{
    std::vector<Row> rows;
    const std::size_t count = arena::bots_of(in.document.arena).size();
    for (std::size_t b = 0; b < count; ++b) {
        rows.push_back(Row{false, 0, b});
        if (!bot_selected(in, b))
            continue;
        // A bot without a timeline is treated as having a new one, so its rows still appear and
        // offer their key buttons.
        const botview::Timeline timeline =
            botview::editable_timeline(in.motions(), b).value_or(sim::timeline::new_timeline());
        static constexpr std::uint8_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        for (std::uint8_t k : sim::timeline::shown_rows(kinds, timeline, timeline.timed)) {
            const bool demo = k == 6 || k == 7 || k == 8 || k == 10;
            if (demo && !in.settings.show_demo_tracks)
                continue;
            rows.push_back(Row{true, k, b});
        }
    }
    return rows;
}

void track_rows(TimelineInputs& in, float width, float height, const std::vector<Row>& rows)
{
    TimelineView& view = in.timeline;
    const double fps = selected_fps(in.motions(), in.document.selection);
    const double longest = botview::longest_motion(in.motions());
    const auto bots = arena::bots_of(in.document.arena);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float x0 = origin.x;
    const float y0 = origin.y;
    view.rows_x = x0;
    view.rows_y = y0;
    const float x1 = x0 + width;
    const float y1 = y0 + height;
    const float left = x0 + names_width + 1;
    // Time 0 sits 8 points inside the area, so its diamond is not cut off at the edge. With
    // view_start 0 and zoom 100, t = 2 lands at left + 208.
    const auto x_of = [&](double t) { return static_cast<float>(left + 8 + (t - view.view_start) * view.zoom); };
    // The inverse of x_of; change both together, or clicks and drags land beside what is drawn.
    const auto time_of = [&](float x) { return (x - left - 8) / view.zoom + view.view_start; };
    painter.PushClipRect(ImVec2(x0, y0), ImVec2(x1, y1), true);

    // Names column.
    painter.AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + names_width, y1), dark);
    text_at(painter, 10, ImVec2(x0 + 8, y0 + 11), gui::palette::muted_text.u32(), "BOTS");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const float top = y0 + row_height + row_height * r;
        const float bottom = top + row_height;
        const float cy = (top + bottom) / 2;
        ImGui::PushID(static_cast<int>(r));
        // The name cell's button comes after the key button it holds: the toolkit gives the pointer to the first
        // item under it, so the key button would never see a click under a cell submitted first.
        const auto name_cell = [&] {
            ImGui::SetCursorScreenPos(ImVec2(x0, top));
            return ImGui::InvisibleButton("tlname", ImVec2(names_width, row_height));
        };
        if (!row.track_row) {
            const bool name_clicked = name_cell();
            const bool selected = bot_selected(in, row.bot);
            painter.AddRectFilled(ImVec2(x0, top), ImVec2(x0 + names_width, bottom),
                                  selected ? gui::palette::track_row_selected.u32() : gui::palette::track_row_fill.u32());
            icons::paint_icon(painter, ImVec2(x0 + 6.5f, cy - 5.5f), ImVec2(x0 + 17.5f, cy + 5.5f), selected ? 14 : 13,
                              label_grey);
            const std::string name =
                row.bot < bots.size() ? labels::describe_object(ObjectKind::Bot, bots[row.bot], row.bot) : "";
            text_at(painter, 12, ImVec2(x0 + 22, cy), name_white, name);
            if (name_clicked) {
                // A click on the header of the selected bot deselects it; its tracks go once the
                // row list is built again.
                select_bot(in, selected ? std::nullopt : std::optional<std::size_t>(row.bot));
                view.selected_key = {};
            }
        } else {
            const bool key_track = !view.selected_key.none() && view.selected_key.track == row.track &&
                                   view.selected_key.bot == row.bot;
            painter.AddRectFilled(ImVec2(x0, top), ImVec2(x0 + names_width, bottom),
                                  key_track ? gui::palette::track_key_row.u32() : dark);
            text_at(painter, 12, ImVec2(x0 + 22, cy), label_grey, track_label(row.track));
            const auto timeline = botview::editable_timeline(in.motions(), row.bot);
            const auto found = timeline ? sim::timeline::key_at(*timeline, row.track, view.playhead) : std::nullopt;
            const float cx = x0 + 176;
            ImGui::SetCursorScreenPos(ImVec2(cx - 8, cy - 8));
            const bool key_clicked = ImGui::InvisibleButton("tlkey", ImVec2(16, 16));
            const bool hovered = ImGui::IsItemHovered();
            if (hovered)
                ImGui::SetTooltip("%s", on_off(row.track) ? "Add a key here that switches it on / off"
                                        : row.track == 5  ? "Add a key here, or switch the one here to the next state"
                                        : found           ? "Remove the key at the playhead"
                                                          : "Add a key at the playhead with the value the bot has there");
            diamond(painter, ImVec2(cx, cy), 5, found ? std::optional<ImU32>(accent) : std::nullopt,
                    hovered ? name_white : accent);
            name_cell();
            if (key_clicked) {
                // A click on an on/off track or On sight does not remove the key but goes to
                // key_at_playhead. When `found` is set `timeline` is too, so the copy may
                // dereference it.
                const bool removes = found && !on_off(row.track) && row.track != 5;
                if (removes) {
                    botview::Timeline copy = *timeline;
                    sim::timeline::remove_key(copy, row.track, *found);
                    view.selected_key = {};
                    botview::commit_timeline(in.edit(), row.bot, std::move(copy));
                } else if (const auto j = botview::key_at_playhead(in.edit(), row.bot, row.track,
                                                                   view.playhead, in.timeline.playhead)) {
                    view.selected_key = {row.bot, *j, row.track};
                }
            }
        }
        painter.AddLine(ImVec2(x0, bottom), ImVec2(x0 + names_width, bottom), separator);
        ImGui::PopID();
    }
    painter.AddLine(ImVec2(x0 + names_width, y0), ImVec2(x0 + names_width, y1), separator);

    // Tracks area.
    ImGui::SetCursorScreenPos(ImVec2(left, y0));
    // ImGui asserts on an invisible button of zero size, which a very narrow or flat panel would
    // otherwise ask for.
    ImGui::InvisibleButton("tltracks", ImVec2(std::max(x1 - left, 1.0f), std::max(height, 1.0f)));
    const bool area_hovered = ImGui::IsItemHovered();
    const bool area_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const bool area_active = ImGui::IsItemActive();
    const bool drag_started = area_clicked;
    const bool double_clicked = area_hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    painter.AddRectFilled(ImVec2(left, y0), ImVec2(x1, y1), gui::palette::track_area_fill.u32());
    const ImGuiIO& io = ImGui::GetIO();
    if (area_hovered) {
        // Ctrl and wheel zoom about the pointer, two notches giving 1.15 * 1.15 = 1.32; a sideways
        // wheel, or Shift and wheel, pans 20 points a notch. A plain wheel is not used here.
        if (io.KeyCtrl && io.MouseWheel != 0)
            zoom_about(view, std::pow(1.15f, io.MouseWheel), io.MousePos.x, left);
        else if (io.MouseWheelH != 0)
            pan_by(view, io.MouseWheelH * 20);
        else if (io.KeyShift && io.MouseWheel != 0)
            pan_by(view, io.MouseWheel * 20);
    }
    const float end_x = x_of(longest);
    if (x1 > end_x)
        painter.AddRectFilled(ImVec2(std::max(end_x, left), y0 + row_height), ImVec2(x1, y1), gui::palette::track_past_end.u32());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float top = y0 + row_height + row_height * r;
        const float cy = top + row_height / 2;
        const ImU32 band = rows[r].track_row              ? gui::palette::track_band.u32()
                           : bot_selected(in, rows[r].bot) ? gui::palette::track_band_selected.u32()
                                                            : gui::palette::track_band_plain.u32();
        painter.AddRectFilled(ImVec2(left, cy - 4), ImVec2(x1, cy + 4), band, 2);
        painter.AddLine(ImVec2(left, top + row_height), ImVec2(x1, top + row_height), separator);
    }

    // Ruler.
    painter.AddRectFilled(ImVec2(left, y0), ImVec2(x1, y0 + row_height), gui::palette::track_header_fill.u32());
    // At zoom 100 and 30 fps a frame is 3.33 points wide, so ticks come every 5 frames (16.7
    // points) and labels every second.
    const int step = tick_step(view.zoom / fps);
    const double label = label_step(view.zoom);
    // Starts at the last tick at or before the view start and ends when a tick passes the right
    // edge, which relies on a positive zoom and step. With view_start 1.1, 30 fps and step 5, 33 /
    // 5 = 6.6 gives n = 6, t = 1; at zoom 100 that is 2 points left of the area and is skipped.
    for (long long n = static_cast<long long>(std::floor(view.view_start * fps / step));; ++n) {
        const double t = static_cast<double>(n) * step / fps;
        const float x = x_of(t);
        if (x > x1)
            break;
        if (x < left)
            continue;
        // The tolerance absorbs rounding in n * step / fps. With labels every second, t = 1 gets
        // one and t = 5 / 30 does not.
        const bool labelled = std::abs(std::round(t / label) * label - t) < 1e-6;
        const float h = labelled ? 9 : 4;
        painter.AddLine(ImVec2(x, y0 + row_height - h), ImVec2(x, y0 + row_height),
                        labelled ? label_grey : gui::palette::track_label_off.u32());
        if (labelled) {
            painter.AddLine(ImVec2(x, y0 + row_height), ImVec2(x, y1), gui::palette::track_second_line.u32());
            const std::string text = ruler_label(t, fps);
            painter.AddText(ImGui::GetFont(), 10, ImVec2(x + 3, y0 + 2), label_grey, text.c_str());
        }
    }

    // Keys and the bars over them.
    const std::optional<ImVec2> pointer =
        area_active || area_hovered ? std::optional<ImVec2>(io.MousePos) : std::nullopt;
    // Filled while the diamonds are painted; where several overlap the last one wins, which is
    // also the one drawn on top.
    std::optional<Hit> hit;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const float cy = y0 + row_height + row_height * r + row_height / 2;
        // Read again instead of kept from the names column, since a key button there may have just
        // committed a change.
        const auto timeline = botview::editable_timeline(in.motions(), row.bot);
        if (!timeline)
            continue;
        const float radius = row.track_row ? 6 : 4.5f;
        for (std::uint8_t k = 0; k < 12; ++k) {
            if (row.track_row && k != row.track)
                continue;
            const auto times = sim::timeline::key_times(*timeline, k);
            for (std::size_t i = 0; i < times.size(); ++i) {
                const float x = x_of(times[i]);
                if (x < left - 6 || x > x1 + 6)
                    continue;
                const KeyRef ref{row.bot, i, k};
                const bool selected = view.selected_key == ref;
                // The selected colour goes before all others. On a track row, an on/off key that
                // switches off is filled dark, which tells it from one that switches on.
                const ImU32 fill = selected            ? picked
                                   : !row.track_row    ? gui::palette::track_bot_key.u32()
                                   : on_off(k)         ? (key_on(*timeline, k, i) ? accent : dark)
                                                       : accent;
                diamond(painter, ImVec2(x, cy), radius, fill, selected ? picked : accent);
                // Only keys on track rows can be hit; the diamonds on a bot's header are a
                // summary. The target reaches 7 points sideways and 11, half a row, up and down.
                if (row.track_row && pointer && std::abs(pointer->x - x) <= 7 && std::abs(pointer->y - cy) <= 11)
                    hit = Hit{row.bot, i, k};
            }
        }
        if (!row.track_row)
            continue;
        // A state set by the last key lasts through the hold: with the latest key of any track at
        // 3 s and a hold of 2, it ends at 5. A negative hold counts as 0.
        const double end = latest_key(*timeline) + std::max(timeline->hold, 0.0);
        const auto bar = [&](double from, double to, ImU32 colour) {
            const float a = std::max(x_of(from), left);
            const float b = std::min(x_of(to), x1);
            if (b > a)
                painter.AddRectFilled(ImVec2(a, cy - 2), ImVec2(b, cy + 2), colour, 1);
        };
        const auto times = sim::timeline::key_times(*timeline, row.track);
        if (on_off(row.track)) {
            // Only keys that switch on start a bar, and the next key ends it: on at 1, off at 2,
            // on at 4 with the end at 5 gives 1 to 2 and 4 to 5.
            for (std::size_t i = 0; i < times.size(); ++i)
                if (key_on(*timeline, row.track, i))
                    bar(times[i], i + 1 < times.size() ? times[i + 1] : end, on_bar_colour(row.track));
        } else if (row.track == 0 && row.bot < bots.size()) {
            // Gaits are worked out from the bot's own position as well as its keys, so a bot
            // without a position gets no bars.
            if (const auto pos = arena::BotRef(bots[row.bot]).position())
                for (const auto& span : sim::timeline::gait_spans(
                         *timeline, {static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z)}))
                    bar(span.from, span.to, gait_colour(span.gait));
        } else if (row.track == 5) {
            const auto start_mode =
                row.bot < bots.size() ? sim::compile::bot_on_sight(bots[row.bot]) : ::arena::OnSightMode::Fight;
            const double sight_end = std::max(end, longest);
            const auto& keys = timeline->on_sight;
            // Before the first key the bot's own setting holds. With keys at 1.5 and 3 and the end
            // at 5, the bars cover 0 to 1.5, 1.5 to 3 and 3 to 5.
            bar(0, keys.empty() ? sight_end : keys.front().t, mode_colour(start_mode));
            for (std::size_t i = 0; i < keys.size(); ++i)
                bar(keys[i].t, i + 1 < keys.size() ? keys[i + 1].t : sight_end, mode_colour(keys[i].v));
        } else if (row.track == 8 || row.track == 9) {
            for (std::size_t i = 0; i < times.size(); ++i) {
                const float x = x_of(times[i]);
                const float next = i + 1 < times.size() ? x_of(times[i + 1]) : x1;
                // The text needs 34 points up to the next key, or up to the right edge for the
                // last key; with less it is left out.
                if (next - x < 34 || x > x1 || next < left)
                    continue;
                const std::string text = row.track == 8 ? fmt::format("{:.0f}", timeline->health[i].v)
                                                        : render::weapon_display_name(timeline->weapon[i].v);
                text_at(painter, 10, ImVec2(std::max(x, left) + 8, cy), label_grey, text);
            }
        }
    }

    // Clicks, drags and double clicks.
    if (drag_started) {
        if (hit) {
            view.selected_key = {hit->bot, hit->key, hit->track};
            view.playing = false;
            if (!bot_selected(in, hit->bot))
                select_bot(in, hit->bot);
            const auto timeline = botview::editable_timeline(in.motions(), hit->bot);
            // Position keys can be dragged only on a timed timeline; on others a press just
            // selects them.
            if (timeline && (hit->track != 0 || timeline->timed)) {
                const auto times = sim::timeline::key_times(*timeline, hit->track);
                const double t = hit->key < times.size() ? times[hit->key] : 0;
                view.key_drag = {hit->bot, hit->key, hit->track};
                // How far from the key's time the pointer took hold. Pressing at 2.04 s on a key
                // at 2 stores 0.04, so moving to 3.04 asks for 3.
                view.grab = pointer ? time_of(pointer->x) - t : 0;
            }
        } else if (pointer) {
            // A press on the ruler keeps the selected key; one on empty space below it drops the
            // selection.
            if (pointer->y > y0 + row_height)
                view.selected_key = {};
            // Snaps to whole frames and not before 0: at 30 fps, 1.26 s is frame 37.8, which
            // becomes 38 / 30 = 1.267.
            view.playhead = std::max(std::round(time_of(pointer->x) * fps), 0.0) / fps;
            view.playing = false;
        }
    } else if (area_active && pointer && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0)) {
        // The drag threshold of 0 lets this run from the frame after the press, before the pointer
        // has moved; the grab offset keeps the key from jumping to the pointer then.
        if (!view.key_drag.none()) {
            if (auto copy = botview::editable_timeline(in.motions(), view.key_drag.bot)) {
                const std::uint8_t track = view.key_drag.track;
                // The dragged key may pass its neighbours or land on one's frame: follow it by the place the move
                // gives, never by its time, which it may share.
                const std::size_t j =
                    sim::timeline::move_key(*copy, track, view.key_drag.key, time_of(pointer->x) - view.grab);
                view.key_drag.key = j;
                view.selected_key = {view.key_drag.bot, j, track};
                // The playhead follows the time the key really got, not the one asked for. The
                // times must be read before the copy is moved away on commit.
                const auto times = sim::timeline::key_times(*copy, track);
                if (j < times.size())
                    view.playhead = times[j];
                botview::commit_timeline(in.edit(), view.key_drag.bot, std::move(*copy));
            }
        } else {
            view.playhead = std::max(std::round(time_of(pointer->x) * fps), 0.0) / fps;
        }
    }
    // Releasing the button ends the key drag; otherwise a later drag from empty space would go on
    // moving the old key.
    if (!area_active)
        view.key_drag = {};
    // The same press has already gone through the click branch, which moved the playhead and
    // dropped the selected key; the new key is selected after that, so its selection stays.
    if (double_clicked && !hit && pointer) {
        // The row under the pointer: 50 points down gives (50 - 22) / 22 = 1.27, row 1. Inside the
        // ruler the result is negative and is refused, as are bot headers.
        const double row = std::floor((pointer->y - y0 - row_height) / row_height);
        if (row >= 0 && row < static_cast<double>(rows.size()) && rows[static_cast<std::size_t>(row)].track_row) {
            const Row& target = rows[static_cast<std::size_t>(row)];
            const double t = std::round(time_of(pointer->x) * fps) / fps;
            if (const auto j = botview::key_at_playhead(in.edit(), target.bot, target.track, t,
                                                        in.timeline.playhead))
                view.selected_key = {target.bot, *j, target.track};
        }
    }

    // Playhead.
    const float px = x_of(view.playhead);
    if (px >= left && px <= x1) {
        painter.AddLine(ImVec2(px, y0), ImVec2(px, y1), IM_COL32_WHITE, 1.5f);
        painter.AddTriangleFilled(ImVec2(px - 6, y0), ImVec2(px + 6, y0), ImVec2(px, y0 + 8), IM_COL32_WHITE);
    }
    painter.PopClipRect();
    if (view.playing || area_clicked || area_active)
        in.view_dirty = true;
    // Leaves the cursor under the area; the empty item makes ImGui count the full height into the
    // window's contents after the manual cursor moves.
    ImGui::SetCursorScreenPos(ImVec2(x0, y1));
    ImGui::Dummy(ImVec2(0, 0));
}

} // namespace editor::timeline_ui
