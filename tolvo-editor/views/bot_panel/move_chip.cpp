/*
 * Places a small row of controls over the world view at the end of the selected bot's move and
 * carries out what was clicked. bot_chips calls move_chip, which finds the shown variant, projects
 * its anchor to the screen and works out the chance, start range and seed. move_chip_content draws
 * these and only fills a MoveChipPicks; apply_move_chip then does the editing and playback.
 * Keeping the two apart means the document doesn't change while the chip is being drawn.
 */
#include "tolvo-editor/views/bot_panel/move_chip.h"

#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/views/variants/roll.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::bot_panel {

namespace {

ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

// A label at a text size of its own, in the line's middle.
void text_sized(float size, ImVec4 colour, const std::string& text)
{
    // GetFontSize already includes the window's scale, so that scale is multiplied back in to
    // cancel it. With a 16 base font, size 12 gives 12 / 16 * 1 = 0.75, and the same 0.75 if the
    // window was at 0.5 (12 / 8 * 0.5).
    ImGui::SetWindowFontScale(size / ImGui::GetFontSize() * ImGui::GetCurrentWindowRead()->FontWindowScale);
    ImGui::AlignTextToFramePadding();
    // Passed through "%s" because the text can hold a percent sign of its own, as the chance does.
    ImGui::TextColored(colour, "%s", gui::shown_text(text).c_str());
    ImGui::SetWindowFontScale(1);
}

// The eight kinds as buttons in wrapping rows, then Mix; the current kind is drawn selected.
void recipe_kind_row(const base::json::Value& object, MoveChipPicks& picks)
{
    const auto& kinds = arena::recipe_kind_names;
    // Null for a variant without a recipe kind; no button is then drawn selected.
    const std::string* current = arena::VariantRef(object).recipe().kind();
    // An empty item that holds the popup at least 260 wide, enough for two buttons of 118 and the
    // gap of 6 between them (242).
    ImGui::Dummy(ImVec2(260, 0));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i % 2 == 1)
            ImGui::SameLine();
        if (ImGui::Selectable(std::string(labels::recipe_title(kinds[i])).c_str(), current && *current == kinds[i], 0,
                              ImVec2(118, 24)))
            picks.kind = std::string(kinds[i]);
    }
    // A Selectable closes its popup when clicked but a Button doesn't, hence the explicit close.
    if (ImGui::Button("Mix", ImVec2(118, 24))) {
        picks.mix = true;
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Wide swing 65 · Jiggle 25 · Jump peek 10");
}

// Where the chip stands: the end of the shown variant's move, raised by 80.
std::optional<std::array<float, 3>> chip_anchor(const botview::Motions& motions, std::size_t bot,
                                                const base::json::Value& variant)
{
    // The recipe's target is preferred, being stored in the variant itself. Without one the last
    // frame of the shown track serves, and with no frames there is no anchor and so no chip.
    if (const auto to = arena::VariantRef(variant).recipe().to())
        return std::array<float, 3>{static_cast<float>(to->x), static_cast<float>(to->y), static_cast<float>(to->z + 80)};
    const auto track = botview::shown_track(motions, bot);
    if (!track || track->frames.empty())
        return std::nullopt;
    const auto& last = track->frames.back();
    return std::array<float, 3>{last.x, last.y, last.z + 80};
}

void move_chip(ChipInputs& in, const dock::Rect& view)
{
    if (in.document.selection.kind != ObjectKind::Bot)
        return;
    const std::size_t bot = in.document.selection.index;
    const auto bots = arena::bots_of(in.document.arena);
    const botview::Motions motions{in.document.arena, in.bot_view, in.map_state, in.world};
    const auto shown = botview::shown_variant(motions, bot);
    // Has to pass before `bots` is indexed: the selection's index may lie past the end, and a bot
    // may have no variant to show.
    if (bot >= bots.size() || !shown)
        return;
    const base::json::Value object = bots[bot];
    const base::json::Value variant = arena::BotRef(object).variants()[*shown];
    const auto anchor = chip_anchor(motions, bot, variant);
    const auto at = anchor ? in.camera.world_to_screen({(*anchor)[0], (*anchor)[1], (*anchor)[2]}) : std::nullopt;
    if (!at)
        return;
    // The projected point is relative to the view, so the view's corner is added; the offsets then
    // move the chip left and up. A view at (300, 50) and a point at (500, 400) give (710, 416).
    // Only this corner is tested against the view.
    const float x = view.min_x + at->first - 90;
    const float y = view.min_y + at->second - 34;
    if (!view.contains(x, y))
        return;
    // A negative weight counts as 0. Weight 1 of a total of 4 shows 25 %; the tiny lower bound on
    // the total keeps a bot whose weights are all 0 from dividing by zero, and it shows 0 %.
    const double weight = std::max(arena::VariantRef(variant).weight_or_one(), 0.0);
    const double chance = weight / std::max(total_weight(object), 1e-9) * 100;
    // With no range on the bot or the arena, the same 0.6 and 2.0 apply that arena_wait falls back
    // to.
    const auto start = wait_range(object, in.document.arena).value_or(std::pair{0.6, 2.0});
    // The preview belongs to one bot at a time, so its seed is shown only on that bot's chip.
    const std::optional<std::uint64_t> seed =
        in.bot_view.roll_preview.on && in.bot_view.roll_preview.bot == bot ? std::optional(in.bot_view.roll_preview.seed) : std::nullopt;
    MoveChipPicks picks;
    overlays::framed_area({"move_chip", x, y}, overlays::style_of("move_chip"), [&] {
        move_chip_content(labels::variant_label(variant), variant, chance, start, seed, picks);
    });
    variants::VariantEditing editing{in.document, in.bot_view, in.timeline};
    // A refusal is text for the user, not an error; the other picks of the frame have been carried
    // out by then.
    if (const auto refused = apply_move_chip(editing, bot, picks))
        in.actions.toast(std::string(*refused), 4, ToastKind::Info);
}

} // namespace

// Differs from arena_wait only in the fallback: a missing end means no wait here, but the usual
// 0.6 or 2.0 for the arena.
std::pair<double, double> start_range(std::span<const base::json::Value> start) { return arena::wait_of(start, {0, 0}); }

std::pair<double, double> arena_wait(std::span<const base::json::Value> wait) { return arena::wait_of(wait, {0.6, 2.0}); }

std::optional<std::pair<double, double>> wait_range(const base::json::Value& bot, const base::json::Value& arena)
{
    return arena::bot_wait(bot, arena);
}

// Rounds each end to one decimal, so 1.96 reads "2.0".
std::string start_text(std::pair<double, double> range)
{
    return fmt::format("start: {:.1f} – {:.1f} s", range.first, range.second);
}

void move_chip_content(const std::string& label, const base::json::Value& variant, double chance,
                       std::pair<double, double> start, std::optional<std::uint64_t> seed, MoveChipPicks& picks)
{
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 4));
    if (ImGui::SmallButton((label + "  ...").c_str()))
        ImGui::OpenPopup("move_kinds");
    // Called every frame and false until OpenPopup has run with the same name; EndPopup belongs
    // only to a true result. The popup is a window of its own, so the SameLine after it still
    // continues from the button.
    if (ImGui::BeginPopup("move_kinds")) {
        recipe_kind_row(variant, picks);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    text_sized(12, grey(0xb4), fmt::format("{:.0f} %", chance));
    ImGui::SameLine();
    if (ImGui::SmallButton("Roll"))
        picks.play = PlayChoice::Roll;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Play a random variant, with randomness");
    ImGui::SameLine();
    if (icons::icon_button(35, "Play this bot", 20).clicked)
        picks.play = PlayChoice::Play;
    ImGui::SameLine();
    text_sized(10.5f, grey(0x8a), start_text(start));
    if (seed) {
        ImGui::SameLine();
        text_sized(10.5f, grey(0xb4), fmt::format("seed {}", *seed));
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("The run seed this preview rolled: the variant and its numbers, as the game draws them "
                              "for this bot");
    }
    ImGui::PopStyleVar();
}

std::optional<std::string_view> apply_move_chip(variants::VariantEditing& editing, std::size_t bot,
                                                const MoveChipPicks& picks)
{
    std::optional<std::string_view> refused;
    // Does nothing, and gives no message, when the bot has no shown variant.
    if (picks.kind)
        if (const auto shown = variants::shown_variant(editing.document, editing.bot_view, bot))
            refused = variants::set_recipe_kind(editing, bot, *shown, *picks.kind);
    if (picks.mix)
        refused = variants::mix_variants(editing, bot);
    // Playback comes after the edits, so it starts from the changed variant. Play drops any roll
    // preview and restarts the timeline at 0; Roll leaves all of that to roll_bot, and None leaves
    // the timeline as it is.
    if (picks.play == PlayChoice::Play) {
        editing.bot_view.roll_preview = {};
        editing.timeline.playhead = 0;
        editing.timeline.playing = true;
        editing.document.redraw = true;
    } else if (picks.play == PlayChoice::Roll) {
        variants::roll_bot(editing, bot);
    }
    return refused;
}

void bot_chips(ChipInputs& in, const dock::Rect& view)
{
    move_chip(in, view);
}

} // namespace editor::bot_panel
