/*
 * Draws the Properties tab's page for an arena with nothing selected, from the example banner down
 * to the buttons of the settings and events windows. The texts and the folding rule come from
 * functions that draw nothing (win_summary, section_summary, origin_line, steps_folded), and the
 * drawing code calls them anew each frame. Clicks are noted in local variables while a box or card
 * is drawn and acted on once it is finished. What they change is window state, the guide's ticks,
 * or whatever the tab's actions and panel do.
 */
#include "tolvo-editor/views/ui/arena_overview.h"

#include "tolvo-editor/document/guide_steps.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/event.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/solution.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/step_links.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <fmt/format.h>

namespace editor::ui {

namespace {

using base::json::Value;
using ::arena::enum_name;

// Prints the fewest digits that read back as the same double, so 2.5 shows as "2.5" and not
// "2.500000".
std::string shortest(double value) { return fmt::format("{}", value); }

// Replaces each occurrence from left to right. `from` must not be empty, since an empty text is
// found at every position and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Takes the colour as 0xRRGGBB: 0x35506e becomes red 53, green 80, blue 110, opaque unless `alpha`
// says otherwise.
ImU32 rgb(std::uint32_t c, int alpha = 255) { return IM_COL32((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff, alpha); }
ImVec4 rgb4(std::uint32_t c) { return ImGui::ColorConvertU32ToFloat4(rgb(c)); }

// A frame around `body` drawn behind it: stroke, fill, radius 4, margins 8 by 6, the full width.
template <typename Body>
void framed_box(std::uint32_t stroke, std::uint32_t fill, Body&& body)
{
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The frame's height is known only after the body is laid out, yet it has to lie behind it.
    // The body therefore draws into channel 1, the frame is added to channel 0 afterwards, and the
    // merge puts channel 0 first. ImGui does not nest such splits, so the body must not split this
    // draw list itself, for example with another framed_box.
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(start.x + 8, start.y + 6));
    ImGui::BeginGroup();
    // The cursor already stands 8 to the right of the frame's edge, so with a width of 300 the
    // text wraps at 292 and leaves the same 8 on the right.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 16);
    body(width - 16);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    // The group's rectangle spans everything the body drew as items, and its lower edge plus the
    // margin is the frame's.
    const float bottom = ImGui::GetItemRectMax().y + 6;
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(start, ImVec2(start.x + width, bottom), rgb(fill), 4);
    painter->AddRect(start, ImVec2(start.x + width, bottom), rgb(stroke), 4);
    painter->ChannelsMerge();
    // Shapes on the draw list take no room in the layout. This item of no height claims the full
    // width and the bottom margin, so that what follows starts under the frame.
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
}

// Evaluates the template's steps against the arena as it is now, decides whether the box is
// folded, draws it, and then carries out at most one tick and one hint.
void next_steps_box(ui::PropertiesTab& tab, const templates::ArenaTemplate& from)
{
    const auto items = guide::evaluate_steps(
        from.steps, guide::GuideContext {tab.document.arena, static_cast<std::uint32_t>(from.min_bots), tab.checks.problems,
                                         tab.checks.guide_ticks});
    if (items.empty())
        return;
    const std::size_t done = static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.done; }));
    // This also holds when every step is done, which is why steps_folded looks at the done count
    // first.
    const bool only_manual = std::all_of(items.begin(), items.end(), [](const auto& i) { return i.done || i.manual; });
    const std::string id(arena::ArenaSettingsRef(tab.document.arena).id());
    const bool made_here = std::find(tab.outline.new_arena_ids.begin(), tab.outline.new_arena_ids.end(), id) != tab.outline.new_arena_ids.end();
    const bool folded = steps_folded(tab.windows.checklist_fold, items.size(), done, only_manual, made_here);
    // The rows only fill these in. Acting on them after the box is drawn keeps every row of this
    // frame on the same state.
    std::optional<std::pair<std::string, bool>> tick;
    std::optional<std::pair<std::string, guide::HintAction>> perform;
    framed_box(0x35506e, 0x24303d, [&](float width) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // A click stores the opposite of what is shown, not of the stored value: a box unfolded by
        // the automatic rule (2) goes to 0, one folded by it goes to 1. `folded` was worked out
        // before, so the box itself changes in the next frame.
        if (ImGui::InvisibleButton("steps_header", ImVec2(width, 18)))
            tab.windows.checklist_fold = folded ? 1 : 0;
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(folded ? "Show the steps" : "Fold them away");
        ImDrawList* painter = ImGui::GetWindowDrawList();
        icons::paint_icon(*painter, ImVec2(at.x + 1, at.y + 4), ImVec2(at.x + 11, at.y + 14), folded ? 13 : 14,
                          rgb(0x8a8a8a));
        painter->AddText(gui::fonts().small, 10, ImVec2(at.x + 16, at.y + 3), rgb(0xb4b4b4), "NEXT STEPS");
        const std::string count = fmt::format("{} / {}", done, items.size());
        const float count_width = gui::fonts().note->CalcTextSizeA(11, FLT_MAX, 0, count.c_str()).x;
        painter->AddText(gui::fonts().note, 11, ImVec2(at.x + width - count_width, at.y + 2),
                         rgb(done == items.size() ? 0x2fb36b : 0xb4b4b4), count.c_str());
        // Text painted straight onto the draw list doesn't reach ImGui's log, so the heading is
        // logged by hand.
        ImGui::LogText("NEXT STEPS %s\n", count.c_str());
        if (folded)
            return;
        for (const guide::GuideItem& item : items) {
            // The step's key keeps the ids of controls in different rows apart.
            ImGui::PushID(item.key.c_str());
            next_step_row(item, tick);
            if (!item.detail.empty()) {
                ImGui::SameLine();
                ImGui::TextColored(rgb4(0x8a8a8a), "%s", gui::shown_text(item.detail).c_str());
            }
            // The links follow the step's text on its row, or stand under it when the box is too narrow.
            if (const float links = next_steps::step_links_width(item); links > 0) {
                ImGui::SameLine();
                // The room is measured after SameLine, so it counts from the end of the step's
                // text and not from the left edge.
                if (ImGui::GetContentRegionAvail().x < links)
                    ImGui::NewLine();
            }
            next_steps::step_links({item, std::nullopt, perform});
            ImGui::PopID();
        }
    });
    // Ticks are filed under the arena's id, so the same step of another arena keeps its own.
    if (tick)
        guide::set_ticked(tab.checks.guide_ticks, id, tick->first, tick->second);
    if (perform)
        tab.actions.run_hint(perform->first, perform->second);
}

// Returns the section whose card was clicked in this frame, or nothing. The caller opens the
// window, so this function changes no state.
std::optional<std::size_t> section_cards(const Value& arena)
{
    std::optional<std::size_t> chosen;
    // The six are the sections section_summary has a case for; "Locks" and "Advanced" get no card.
    for (std::size_t section = 0; section < 6; ++section) {
        ImGui::PushID(static_cast<int>(section));
        const std::string summary = section_summary(arena, section);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        // ImGui asserts on an invisible button without width, hence the least width of 1.
        if (ImGui::InvisibleButton("card", ImVec2(std::max(1.0f, width), 24)))
            chosen = section;
        ImDrawList* painter = ImGui::GetWindowDrawList();
        if (ImGui::IsItemHovered()) {
            painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 24), gui::palette::hovered_card.u32(), 4);
            ImGui::SetTooltip("%s\nClick to change it (Arena settings)", summary.c_str());
        }
        const std::string_view name = arena_settings_sections[section];
        painter->AddText(gui::fonts().body, 12, ImVec2(at.x + 4, at.y + 5), rgb(0xb4b4b4), name.data(),
                         name.data() + name.size());
        // The clip rectangle keeps a long summary off the arrow: in a card 300 wide the text may
        // run from 92 to 284, and the icon starts at 287.
        const ImVec4 clip(at.x + 92, at.y, at.x + width - 16, at.y + 24);
        painter->AddText(gui::fonts().body, 12, ImVec2(at.x + 92, at.y + 5), rgb(0xe3e3e3), summary.c_str(), nullptr, 0,
                         &clip);
        icons::paint_icon(*painter, ImVec2(at.x + width - 13, at.y + 7), ImVec2(at.x + width - 3, at.y + 17), 13,
                          rgb(0x8a8a8a));
        // The name is a view with its own length, so it is logged with an explicit count; the
        // painted text would not be logged otherwise.
        ImGui::LogText("%.*s %s\n", static_cast<int>(name.size()), name.data(), summary.c_str());
        ImGui::PopID();
    }
    return chosen;
}

} // namespace

// A rule without a count, or a kind without a unit, keeps its phrase as written. An unknown kind
// has no unit either, so it ends as "Win: ?" whatever its count.
std::string win_summary(const Value& arena)
{
    const std::string when = writers::win_kind_of(arena);
    // A kind the win menu doesn't offer has no phrase.
    std::string phrase = "?";
    std::string_view unit;
    for (const writers::WinKind& kind : writers::WIN_KINDS)
        if (kind.name == when) {
            phrase = std::string(kind.text);
            unit = kind.unit;
        }
    // The number with its unit takes the place of "…"; the phrase's own " bots" goes, so that the count reads as
    // kills. "(kills count)" stays as written.
    if (const auto n = writers::win_count_of(arena); n && !unit.empty()) {
        replace_all(phrase, "…", fmt::format("{} {}", shortest(*n), unit));
        replace_all(phrase, " bots", "");
    }
    return "Win: " + phrase;
}

// The case numbers follow the order of arena_settings_sections, so a section moved there has to
// move here too.
std::string section_summary(const Value& arena, std::size_t section)
{
    const arena::ArenaSettingsRef settings(arena);
    switch (section) {
    case 0: {
        std::string out(labels::ranked_title(settings.ranking().ranked()));
        std::string tags;
        // Two tags "aim" and "peek" are added as " · aim, peek"; without tags the title stands
        // alone, with no separator.
        for (const std::string& tag : settings.tags())
            tags += (tags.empty() ? "" : ", ") + tag;
        if (!tags.empty())
            out += " · " + tags;
        return out;
    }
    case 1: {
        using ::arena::Team;
        const arena::PlayerRef player = settings.player();
        const std::optional<std::string_view> team = player.team_text();
        std::string out;
        // A missing team and Any read the same. A team that is set but is none of Any, T and CT
        // adds no text, rather than passing for "Either".
        if (!player.has_team() || (team && *team == enum_name(Team::Any)))
            out = "Either";
        else if (team && (*team == enum_name(Team::T) || *team == enum_name(Team::CT)))
            out = *team;
        if (const std::optional<std::string_view> weapon = player.primary_text())
            out += " · " + render::weapon_display_name(*weapon);
        return out;
    }
    case 2:
        return win_summary(arena);
    case 3: {
        const arena::PacingRef pacing = settings.pacing();
        std::string out = shortest(pacing.at_once()) + " at once";
        // A limit of 0 or less is left out of the summary.
        if (const double most = pacing.max_alive(); most > 0)
            out += " · " + shortest(most) + " alive at most";
        if (pacing.respawn() == enum_name(::arena::Respawn::Endless))
            out += " · bots come back";
        return out;
    }
    case 4: {
        const std::optional<std::string_view> difficulty = settings.ranking().difficulty();
        // No stored difficulty means that the choice is left to the player, and the card says so
        // instead of showing a blank.
        std::string out = difficulty ? std::string(*difficulty) : "the player chooses";
        if (!settings.skill().can_shoot())
            out += " · bots don't shoot";
        if (const std::optional<std::string_view> weapon = settings.skill().weapon_text())
            out += " · bots: " + render::weapon_display_name(*weapon);
        return out;
    }
    case 5: {
        const std::size_t count = arena::solutions_of(arena).size();
        return count == 0 ? "none recorded" : fmt::format("{} recorded", count);
    }
    default:
        return {};
    }
}

// Only one state is shown, the first that holds of example, draft and not saved. An example that
// is also a draft reads " · example", and an arena that is remote and neither of the two gets no
// suffix.
std::string origin_line(std::string_view template_text, std::string_view map_title, bool example, bool draft,
                        bool remote)
{
    const char* suffix = example ? " · example" : draft ? " · draft" : !remote ? " · not saved" : "";
    return fmt::format("{} · {}{}", template_text, map_title, suffix);
}

// Any value of `fold` other than 0 and 1 follows the steps. With 3 of 5 steps done and the other
// two manual, the box is open for an arena made in this run and folded for others; were one of the
// two not manual, it would be open for both.
bool steps_folded(std::uint8_t fold, std::size_t steps, std::size_t done, bool only_manual_left, bool made_here)
{
    if (fold == 0)
        return true;
    if (fold == 1)
        return false;
    // Has to come before the manual check: with everything done only_manual_left is true as well,
    // and a new arena's box would stay open.
    if (done == steps)
        return true;
    if (!only_manual_left)
        return false;
    return !made_here;
}

// Draws from top to bottom and keeps the chosen section in `chosen`, from a card or from the
// button, until the end.
void arena_overview(ui::PropertiesTab& tab)
{
    const Value& arena = tab.document.arena;
    if (tab.outline.open_example) {
        bool duplicate = false;
        framed_box(0x6b5a2a, 0x3a3220, [&](float) {
            ImGui::PushFont(gui::fonts().body);
            ImGui::TextUnformatted("Example arena");
            ImGui::PopFont();
            hint("A finished example to look at: read-only, never saved. Duplicate it to make your own copy.");
            duplicate = primary_button("Duplicate to edit");
        });
        ImGui::Dummy(ImVec2(0, 4));
        if (duplicate) {
            const auto keys = templates::example_keys();
            // The example's index is checked against the list of keys; past its end the panel is
            // still called, but without a key.
            const std::optional<std::string> key =
                *tab.outline.open_example < keys.size() ? std::optional<std::string>(keys[*tab.outline.open_example]) : std::nullopt;
            tab.panel.duplicate_example(key);
        }
    }
    const arena::ArenaSettingsRef settings(arena);
    const std::string name(settings.name());
    ImGui::PushFont(gui::fonts().heading);
    gui::text(name.empty() ? "Untitled" : name);
    ImGui::PopFont();
    // The blank template stands in when the tab has no templates. A template with the key "blank"
    // is shown as "Arena" rather than by its title.
    const templates::TemplateRef from = tab.templates ? tab.templates->template_of(arena) : templates::blank_template();
    const std::string template_text = from->key == "blank" ? "Arena" : from->title;
    std::string map(settings.map());
    // An arena that names no map is described with the tab's map name.
    if (map.empty())
        map = std::string(tab.map_name);
    // No origin at all reads as "not saved", an origin marked new as "draft", unless an example is
    // open.
    const backend::ArenaOrigin* origin = tab.origin;
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(rgb4(0x8a8a8a), "%s",
                       gui::shown_text(origin_line(template_text, map_display_name(map),
                                                   tab.outline.open_example.has_value(), origin && origin->is_new,
                                                   origin != nullptr))
                           .c_str());
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    if (!from->steps.empty()) {
        next_steps_box(tab, *from);
        ImGui::Dummy(ImVec2(0, 4));
    }
    object_problems(tab, std::nullopt);
    std::optional<std::size_t> chosen = section_cards(arena);
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushFont(gui::fonts().button);
    // The button goes to the section the window state holds, if that is an index into the eight
    // names; a value such as 255 leads to section 0.
    if (ImGui::Button("Arena settings…", ImVec2(0, 24)))
        chosen = tab.windows.arena_settings_section < arena_settings_sections.size() ? tab.windows.arena_settings_section : 0;
    ImGui::SameLine();
    const std::size_t events = arena::event_row_count(arena);
    const std::string events_text = events ? fmt::format("Events ({})…", events) : std::string("Events…");
    if (ImGui::Button(events_text.c_str(), ImVec2(0, 24)))
        tab.windows.events_open = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("When something happens, if conditions hold, do actions");
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    hint("Select a part in the view or the Outline to edit it here. New parts come from the tools on the left.");
    // Both the cards and the button end here. The index is below 8, so the narrowing loses
    // nothing.
    if (chosen)
        tab.windows.arena_settings_section = static_cast<std::uint8_t>(*chosen);
}

} // namespace editor::ui
