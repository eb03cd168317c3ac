/*
 * Draws the Movement part of the bot panel and carries out what the user asks of a bot's variants.
 * show_variants draws the copy menu, a row for each variant, the add buttons and the randomness
 * rows; the menus and rows fill optionals, which are acted on after drawing, so the list isn't
 * changed while it is being walked. apply_variant_action maps each kind of request to an edit, a
 * change of the view or a call to the game. Randomness writes its own changes, and copying
 * movement replaces whole bots within one edit. The weight helpers turn the weights into the
 * percentages shown beside the sliders.
 */
#include "tolvo-editor/views/bot_panel/variants_section.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/movement_copy.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/ui/info_rows.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/variants/mirror.h"
#include "tolvo-editor/views/variants/operations.h"
#include "base/white_space.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace editor::bot_panel {

namespace {

ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

double weight_of(const Value& variant) { return arena::VariantRef(variant).weight_or_one(); }

// Under the default rounding mode a half goes to the even neighbour: 12.5 gives 12 and 13.5 gives
// 14.
long long nearest_even(double v) { return static_cast<long long>(std::nearbyint(v)); }

// The name being edited lives in the toolkit's memory under the panel's id (the variant's index, and whether the
// field had the keyboard) and its text in the App's window memory, so it belongs to the bot index and is never saved.
struct RenameKeys {
    ImGuiID index;
    ImGuiID focused;
    std::string text;
};

// GetID mixes the label with the current id stack, so this has to run at the panel's level.
// show_variants calls it once before the rows; inside a row's PushID the same labels would give
// other ids.
RenameKeys rename_keys(std::size_t bot)
{
    return {ImGui::GetID("rename_index"), ImGui::GetID("rename_focused"), fmt::format("rename_variant{}", bot)};
}

void start_rename(PanelInputs& panel, std::size_t bot, std::size_t index, const std::string& label, const RenameKeys& keys)
{
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    storage.SetInt(keys.index, static_cast<int>(index) + 1);
    storage.SetBool(keys.focused, false);
    panel.memory[keys.text] = label;
    (void)bot;
}

// The items that act on the arena or the view just fill `action`. show_variants applies it after
// the rows and the randomness are drawn.
void variant_menu(PanelInputs& panel, std::size_t bot, std::size_t i, const std::string& label, const RenameKeys& keys,
                  std::optional<VariantAction>& action)
{
    if (ImGui::MenuItem("Play"))
        action = PlayVariant{i};
    if (ImGui::MenuItem("Edit keys"))
        action = EditKeys{i};
    // IsItemHovered asks about the last item drawn, so a tooltip has to follow its own menu item
    // directly.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Opens the timeline on it");
    const bool record = panel.can_record;
    if (ImGui::MenuItem("Record in game", nullptr, false, record))
        action = RecordVariant{i};
    // A disabled item normally reports no hover; the flag makes it do so, so that the tooltip can
    // say why recording is off.
    if (!record && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Connect your game server first: a new take replaces this variant");
    if (ImGui::MenuItem("Check in game"))
        action = CheckVariant{i, false};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Your game server plays this variant with the real bot driver and sends back the path it "
                          "took (drawn over the plan; Problems flags > 8 u apart)");
    // The index still goes along with a check of the whole bot, because check() shows that variant
    // in the view in both cases.
    if (ImGui::MenuItem("Check this bot in game"))
        action = CheckVariant{i, true};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Every variant of this bot, one after another");
    if (ImGui::MenuItem("Mirror (X)"))
        action = MirrorVariant{i};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Swing the other way");
    if (ImGui::MenuItem("Duplicate"))
        action = DuplicateVariant{i};
    if (ImGui::MenuItem("Rename"))
        start_rename(panel, bot, i, label, keys);
    if (ImGui::MenuItem("Delete"))
        action = DeleteVariant{i};
}

void variant_row(PanelInputs& panel, std::size_t bot, std::size_t i, const Value& variant, bool shown, double total,
                 const RenameKeys& keys, std::optional<VariantAction>& action)
{
    // The index gives each row its own id scope, so "##weight", "##rename" and "variant_menu" can
    // repeat in every row without clashing.
    ImGui::PushID(static_cast<int>(i));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    const std::string label = labels::variant_label(variant);
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // The stored number is the index plus one, because 0 is what comes back when nothing is
    // stored: 3 means the variant at index 2.
    if (storage.GetInt(keys.index, 0) == static_cast<int>(i) + 1) {
        // The field edits the kept text itself: a name of any length comes back whole, never cut inside a letter.
        std::string& text = panel.memory[keys.text];
        // A keyboard focus request takes effect a frame later, so the field isn't active yet when
        // it first appears. The flag is set once the field has been seen active, and only after
        // that does losing the focus count as the end of the edit.
        const bool had_focus = storage.GetBool(keys.focused, false);
        if (!had_focus)
            ImGui::SetKeyboardFocusHere();
        widgets::name_field("##rename", text, 110);
        const bool active = ImGui::IsItemActive();
        if (had_focus && !active) {
            // `text` refers to the entry erased below, so the action is made first and nothing may
            // use `text` after the erase.
            action = RenameVariant{i, text};
            storage.SetInt(keys.index, 0);
            panel.memory.erase(keys.text);
        } else if (active) {
            storage.SetBool(keys.focused, true);
        }
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, shown ? grey(0xe3) : grey(0xb4));
        if (ImGui::Selectable(gui::shown_text(label).c_str(), shown, 0, ImVec2(110, 18)))
            action = ShowVariant{i};
        ImGui::PopStyleColor();
    }
    ImGui::SameLine();
    const double w = weight_of(variant);
    // The slider works in whole numbers from 0 to 100, so 12.6 sits at 12. The stored weight keeps
    // its fraction until the slider is moved.
    int weight = static_cast<int>(std::clamp(w, 0.0, 100.0));
    ImGui::SetNextItemWidth(std::max(40.0f, ImGui::GetContentRegionAvail().x - 80));
    // Without AlwaysClamp a number typed into the slider could go beyond its ends.
    if (ImGui::SliderInt("##weight", &weight, 0, 100, "", ImGuiSliderFlags_AlwaysClamp))
        action = SetWeight{i, static_cast<double>(weight)};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Weight: how often this variant is picked");
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    // A negative weight counts as 0, as it does in total_weight, and a total of 0 shows 0 %
    // instead of dividing by it. Weights of 1, 1 and 2 give 25 %, 25 % and 50 %.
    ImGui::TextColored(grey(0xb4), "%s", share_text(total > 0 ? 100 * std::max(w, 0.0) / total : 0).c_str());
    ImGui::PopFont();
    ImGui::SameLine();
    // OpenPopup and BeginPopup have to run under the same id stack to mean the same popup; here
    // both are inside this row's scope.
    if (ui::small_button("..."))
        ImGui::OpenPopup("variant_menu");
    if (ImGui::BeginPopup("variant_menu")) {
        variant_menu(panel, bot, i, label, keys, action);
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

// The preset combo, the value rows of custom randomness, and the note of an offset that does not fit.
void show_randomness(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    // "Custom" chosen by hand, in the toolkit's memory under the panel's id: 0 not chosen, 1 custom, 2 a preset.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID custom_key = ImGui::GetID("custom_randomness");
    const auto preset = variants::randomness_preset(snapshot);
    const int stored = storage.GetInt(custom_key, 0);
    // A choice made by hand goes first; without one, the rows count as custom when the values
    // match no preset.
    const bool custom = stored != 0 ? stored == 1 : !preset;
    std::optional<std::pair<std::string_view, double>> edit;
    ui::row("Randomness", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        // The face follows the values and not the choice: "Custom" picked while they still equal
        // Medium opens the rows below but leaves "Medium" on the box.
        const std::string face(preset ? *preset : "Custom");
        if (ImGui::BeginCombo("##randomness", face.c_str())) {
            for (std::string_view name : {"Low", "Medium", "High", "Custom"}) {
                const bool selected = preset ? *preset == name : name == "Custom";
                if (!ImGui::Selectable(std::string(name).c_str(), selected))
                    continue;
                // Choosing Custom changes no value in the arena. It just keeps the rows open, even
                // when an edit happens to land on a preset's numbers.
                if (name == "Custom") {
                    storage.SetInt(custom_key, 1);
                } else {
                    storage.SetInt(custom_key, 2);
                    variants::apply_randomness_preset(panel.document, bot, name);
                }
            }
            ImGui::EndCombo();
        }
    });
    const arena::RandomnessRef values = arena::BotRef(snapshot).randomness();
    // The second test keeps the rows visible after a preset was chosen if the values have since
    // stopped matching one, for example through an undo.
    if (custom || !preset) {
        struct ValueRow {
            std::string_view label;
            arena::Spread spread;
            const char* tooltip;
            std::string_view what;
            std::string_view unit;
        };
        // The first three are fractions and the last is a distance. A waits spread of 0.2 lets a 1
        // second wait last from 0.8 to 1.2 seconds, and a reach spread of 0.1 on a last leg of 200
        // units stops at most 20 units short.
        constexpr std::array<ValueRow, 4> spread_rows = {{
            {"Waits ±", arena::Spread::Waits, "Stretches every wait by up to ± this fraction", "the waits spread", ""},
            {"Speed ±", arena::Spread::Speed, "Scales move speed by up to ± this fraction", "the speed spread", ""},
            {"Reach −", arena::Spread::Reach, "Stops short of the end by up to this fraction of the last leg",
             "the reach spread", ""},
            {"Offset", arena::Spread::Offset,
             "Moves the whole variant by up to this many units (the editor keeps it out of walls)", "the offset", "u"},
        }};
        for (const ValueRow& row : spread_rows)
            ui::row(row.label, [&] {
                // The field's id is the member's name, as it always was.
                const std::string_view member = arena::spread_member(row.spread);
                // No spread or offset is below nothing; none has an end of its own above.
                if (auto v = ui::number_field(std::string(member).c_str(), "", values.spread(row.spread), 80, row.tooltip,
                                              {row.what, row.unit}, {.least = 0}))
                    edit = std::pair{member, *v};
            });
    }
    // Written after the loop, so a single changed field makes a single edit named "Set
    // randomness".
    if (edit) {
        auto write = begin_edit(panel.document, "Set randomness");
        variants::set_randomness(write, bot, edit->first, edit->second);
    }
    if (const std::string note = offset_note(snapshot); !note.empty())
        ui::hint(note);
}

// How many bots besides bot `bot` the arena holds.
std::size_t other_bot_count(const PanelInputs& panel, std::size_t bot)
{
    const std::size_t bots = arena::bots_of(panel.document.arena).size();
    // An index past the end leaves nobody out: of five bots, index 2 gives 4 and index 9 gives 5.
    return bot < bots ? bots - 1 : bots;
}

// The other bots as (index, label): the non-empty Name, else "Bot " and the index plus one. Built only while the
// menu that lists them is open: in an arena of thousands of bots, the names cost more than the rest of the panel.
std::vector<std::pair<std::size_t, std::string>> other_bots(PanelInputs& panel, std::size_t bot)
{
    std::vector<std::pair<std::size_t, std::string>> out;
    const auto bots = arena::bots_of(panel.document.arena);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (i == bot)
            continue;
        const std::string_view name = arena::BotRef(bots[i]).name();
        out.emplace_back(i, name.empty() ? fmt::format("Bot {}", i + 1) : std::string(name));
    }
    // A running count of the labels built, kept on the panel; the menu itself doesn't read it
    // here.
    panel.copy_names_built += out.size();
    return out;
}

void copy_movement_menu(const std::vector<std::pair<std::size_t, std::string>>& others,
                        std::optional<std::vector<std::size_t>>& targets)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(grey(0x8a), "Replaces their variants, moved and turned to each bot's spot and facing");
    ImGui::PopFont();
    // With a single other bot this entry would do the same as that bot's own, so it needs at least
    // two.
    if (others.size() >= 2 && ImGui::MenuItem("Every other bot")) {
        targets.emplace();
        // Collects positions in the arena, not in this list: with bot 1 of four left out, the
        // entries carry 0, 2 and 3.
        for (const auto& [index, label] : others)
            targets->push_back(index);
    }
    for (const auto& [index, label] : others) {
        ImGui::PushID(static_cast<int>(index));
        if (ImGui::MenuItem(gui::shown_text(label).c_str()))
            targets = std::vector<std::size_t>{index};
        ImGui::PopID();
    }
}

// Selects the variant in the view and then asks for the check in game. `index` may be past the
// end, in which case the label is the one of an empty variant and the variant's id is empty.
void check(PanelInputs& panel, std::size_t bot, const Value& snapshot, std::size_t index, bool whole)
{
    const arena::BotRef shown(snapshot);
    const auto variants = shown.variants();
    const std::string id(shown.id());
    const std::string name(shown.name());
    // A variant that is gone is labelled as one with neither a name nor a motion.
    const std::string label =
        index < variants.size() ? labels::variant_label(variants[index]) : labels::variant_label(Value());
    const std::string variant_id = index < variants.size() ? std::string(arena::VariantRef(variants[index]).id()) : "";
    variants::show_variant(panel.editing, bot, index);
    // The bot's id alone asks for all its variants, and the id with a dot and a variant's id asks
    // for one: "b2" against "b2.v1". The second argument is the name to show for it.
    panel.panel_actions.check_in_game({whole ? id : id + "." + variant_id}, whole ? name : name + " · " + label);
}

} // namespace

// Counts a negative weight as 0, so 65, -5 and 35 add up to 100. A bot without variants gives 0,
// which variant_row guards against when it divides.
double total_weight(const Value& bot)
{
    double total = 0;
    for (const Value& variant : arena::BotRef(bot).variants())
        total += std::max(weight_of(variant), 0.0);
    return total;
}

// Shares are rounded one by one, so they need not add up to 100: three equal weights show 33 %
// each.
std::string share_text(double share) { return fmt::format("{} %", nearest_even(share)); }

std::string offset_note(const Value& bot)
{
    const arena::RandomnessRef values = arena::BotRef(bot).randomness();
    const double offset = values.spread(arena::Spread::Offset);
    const auto fits = values.offset_max();
    // Gives no note when there is no offset, when no largest fitting offset is known, or when the
    // offset fits. The small margin keeps a difference from rounding alone from raising it. With
    // 40 asked and 24 fitting, the note says that the game uses 24.
    if (!(offset > 0) || !fits || !(offset > *fits + 0.000001))
        return {};
    return fmt::format("Offset: {} u asked, {} u fits without a wall in the way; the game uses {} u.",
                       nearest_even(offset), nearest_even(*fits), nearest_even(*fits));
}

bool can_record(const std::optional<std::vector<std::string>>& capabilities)
{
    // No capabilities at all and a list without "record" both mean that recording is unavailable.
    if (!capabilities)
        return false;
    const auto& features = *capabilities;
    return std::find(features.begin(), features.end(), "record") != features.end();
}

void copy_movement_to(PanelInputs& panel, std::size_t bot, std::span<const std::size_t> targets)
{
    const auto bots = arena::bots_of(panel.document.arena);
    if (bot >= bots.size())
        return;
    // The source bot and the event rows are copied before the edit begins, because the loop
    // replaces bots in the document that `bots` and `event_span` look into.
    const Value source = bots[bot];
    const auto event_span = arena::event_row_values(panel.document.arena);
    const std::vector<Value> events(event_span.begin(), event_span.end());
    std::vector<std::string> gone;
    std::size_t copied = 0;
    std::size_t moved = 0;
    // One edit covers the whole loop, so copying to many bots is a single "Copy movement" step.
    auto edit = begin_edit(panel.document, "Copy movement");
    for (std::size_t t : targets) {
        // Read again on each pass, since the pass before has replaced a bot in the document.
        const auto now = arena::bots_of(panel.document.arena);
        // The source is never its own target, and an index that is no longer there is skipped
        // without stopping the rest.
        if (t == bot || t >= now.size())
            continue;
        const Value target = now[t];
        const auto aim = variants::swing_points(panel.document, t, std::nullopt).aim;
        arena::MovementCopy copy = arena::copy_movement(source, target, aim, events);
        const std::string_view name = arena::BotRef(target).name();
        const std::string label = name.empty() ? fmt::format("Bot {}", t + 1) : std::string(name);
        for (const std::string& g : copy.gone_names)
            gone.push_back(label + "'s " + g);
        // The target's variants are being replaced, so what was saved for it goes too. Otherwise
        // restore_end_after_sidestep, which reads saved_ends after a delete, could find an end
        // from before the copy.
        panel.bot_view.saved_ends.erase(std::string(arena::BotRef(target).id()));
        *writers::bot(edit, t) = std::move(copy.bot);
        moved += copy.moved;
        ++copied;
    }
    // Reached with 0 when every target was skipped; then no message is shown.
    if (copied == 0)
        return;
    std::string message = copied == 1 ? "Movement copied to 1 bot." : fmt::format("Movement copied to {} bots.", copied);
    if (moved > 0)
        message += " Keys and recordings were moved and turned as they are: check them in the view (walls, timing).";
    if (!gone.empty())
        message += " Event rows name variants that are gone: " + fmt::format("{}", fmt::join(gone, ", ")) + " (Events).";
    // A message with something to look into stays 6 seconds as information; a plain success stays
    // 3.
    const bool noted = moved > 0 || !gone.empty();
    panel.actions.toast(std::move(message), noted ? 6 : 3, noted ? ToastKind::Info : ToastKind::Success);
}

void apply_variant_action(PanelInputs& panel, std::size_t bot, const Value& snapshot, const VariantAction& action)
{
    // std::visit needs a call operator for each alternative of VariantAction, so a new kind of
    // action doesn't compile until it has one here.
    struct Apply {
        PanelInputs& panel;
        std::size_t bot;
        const Value& snapshot;

        void operator()(const ShowVariant& a) const { variants::show_variant(panel.editing, bot, a.index); }
        void operator()(const SetWeight& a) const
        {
            auto edit = begin_edit(panel.document, "Set variant weight");
            // The writer gives null for a variant it can't find, and then no weight is written.
            if (Value* v = writers::variant(edit, bot, a.index))
                arena::set_variant_weight(*v, a.weight);
        }
        void operator()(const PlayVariant& a) const
        {
            variants::show_variant(panel.editing, bot, a.index);
            // Resets the roll preview and starts from time 0, so the variant plays from its
            // beginning.
            panel.bot_view.roll_preview = {};
            panel.timeline.playhead = 0;
            panel.timeline.playing = true;
            panel.document.redraw = true;
        }
        void operator()(const EditKeys& a) const
        {
            variants::show_variant(panel.editing, bot, a.index);
            // The settings are saved only when the timeline was closed, so asking again while it
            // is open writes nothing.
            if (!panel.settings.timeline_open) {
                panel.settings.timeline_open = true;
                panel.actions.save_settings();
            }
        }
        void operator()(const RecordVariant& a) const
        {
            const auto variants = arena::BotRef(snapshot).variants();
            // The recording goes by the variant's id, not its index, and the id is looked up in
            // the snapshot the row was drawn from.
            panel.panel_actions.record_variant(
                bot, std::string(a.index < variants.size() ? arena::VariantRef(variants[a.index]).id() : ""));
        }
        void operator()(const CheckVariant& a) const { check(panel, bot, snapshot, a.index, a.whole_bot); }
        void operator()(const MirrorVariant& a) const { variants::mirror_variant(panel.document, bot, a.index); }
        void operator()(const DuplicateVariant& a) const
        {
            // Reads the document as it is now instead of the snapshot, so both indexes are checked
            // again before the copy is made.
            const auto bots = arena::bots_of(panel.document.arena);
            if (bot >= bots.size())
                return;
            const auto variants = arena::BotRef(bots[bot]).variants();
            if (a.index >= variants.size())
                return;
            variants::append_variant(panel.editing, bot, arena::variant_copy(variants[a.index]));
        }
        void operator()(const RenameVariant& a) const
        {
            auto edit = begin_edit(panel.document, "Rename variant");
            // White space around the typed name is dropped, so "  Wide " is stored as "Wide".
            if (Value* v = writers::variant(edit, bot, a.index))
                arena::set_variant_name(*v, base::trim_white_space(a.text));
        }
        void operator()(const DeleteVariant& a) const
        {
            auto edit = begin_edit(panel.document, "Delete variant");
            // The variant is looked up just to make sure it exists; the removal itself works on
            // the bot that holds it.
            if (Value* object = writers::variant(edit, bot, a.index) ? writers::bot(edit, bot) : nullptr)
                arena::remove_bot_variant(*object, a.index);
            // Uses the same edit as the removal, so that any end it restores belongs to the same
            // step.
            variants::restore_end_after_sidestep(edit, panel.bot_view.saved_ends, bot);
            // The selected key may have belonged to the removed variant, and the variants after it
            // have moved down by one index.
            panel.timeline.selected_key = {};
        }
    };
    std::visit(Apply{panel, bot, snapshot}, action);
}

void show_variants(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    ui::section_heading("Movement");
    const auto variants = arena::BotRef(snapshot).variants();
    const auto shown = variants::shown_variant(panel.document, panel.bot_view, bot);
    const double total = total_weight(snapshot);
    std::optional<VariantAction> action;
    std::optional<std::string> add;
    std::optional<std::vector<std::size_t>> targets;
    bool mix = false;
    // Offered when there is both something to copy and another bot to copy it to.
    if (!variants.empty() && other_bot_count(panel, bot) > 0) {
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, grey(0xb4));
        if (ImGui::SmallButton("Copy movement to…"))
            ImGui::OpenPopup("copy_movement");
        // Colour and font are restored before the popup begins, so they affect the button alone.
        ImGui::PopStyleColor();
        ImGui::PopFont();
        if (ImGui::BeginPopup("copy_movement")) {
            copy_movement_menu(other_bots(panel, bot), targets);
            ImGui::EndPopup();
        }
    }
    if (variants.empty())
        variants::holds_spot_row();
    const RenameKeys keys = rename_keys(bot);
    // `shown` is optional, and an empty one equals no index, so no row is highlighted when no
    // variant is shown.
    for (std::size_t i = 0; i < variants.size(); ++i)
        variant_row(panel, bot, i, variants[i], shown == i, total, keys, action);
    if (ui::small_button("+ Add variant"))
        ImGui::OpenPopup("add_variant");
    if (ImGui::BeginPopup("add_variant")) {
        menus::add_variant_menu(add);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (ui::small_button("Mix"))
        mix = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Wide swing 65 · Jiggle 25 · Jump peek 10, from the same swing");
    if (panel.can_record) {
        // Passing no variant id asks for a take that isn't tied to an existing variant, unlike
        // "Record in game" in a row's menu.
        if (ui::small_button("Record a variant in game"))
            panel.panel_actions.record_variant(bot, std::nullopt);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("On your game server: get in game, F starts, F stops; the take comes back here");
    }
    // The preview belongs to one bot, so the hint stays away when the panel shows another.
    if (panel.bot_view.roll_preview.on && panel.bot_view.roll_preview.bot == bot)
        ui::hint(fmt::format("Previewing a roll: run seed {} (variant, waits, counts, offset, speed and reach as the "
                             "game draws them).",
                             panel.bot_view.roll_preview.seed));
    show_randomness(panel, bot, snapshot);
    // From here on the requests gathered above are carried out, with no row left to draw from the
    // old list.
    if (action)
        apply_variant_action(panel, bot, snapshot, *action);
    if (targets)
        copy_movement_to(panel, bot, *targets);
    std::optional<std::string_view> refused;
    if (add)
        refused = variants::add_variant(panel.editing, bot, *add);
    if (mix)
        refused = variants::mix_variants(panel.editing, bot);
    // Adding and mixing return a text when they refuse, and it is shown as the reason.
    if (refused)
        panel.actions.toast(std::string(*refused), 4, ToastKind::Info);
}

} // namespace editor::bot_panel
