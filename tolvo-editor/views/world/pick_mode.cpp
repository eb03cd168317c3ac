/*
 * Handles clicks in the view that answer a question instead of selecting. Two states say that a
 * pick is on: picking_wake_bots in the pointer, which lasts over many clicks, and pick_mode in the
 * ViewState, which one click uses up unless a panel's answer asks to go on. answer_pick gathers
 * what lies under the click into a WorldHit and hands it to the handler for the current pick, with
 * bot picking going first. The handlers check the hit before they begin an edit, so a click that
 * does not fit changes nothing in the document.
 */
#include "tolvo-editor/views/world/pick_mode.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <utility>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;

Value* bot_at(Value& arena, std::size_t index) { return arena::bot_at_mut(arena, index); }

const Value* bot_at(const Value& arena, std::size_t index)
{
    const auto bots = arena::bots_of(arena);
    return index < bots.size() ? &bots[index] : nullptr;
}

// The bots that a wake-up zone or point releases, picked one click at a time; a second click on a bot puts its old
// rule back.
void come_out_bots(view::WorldInputs& in, const std::string& id, const WorldHit& hit)
{
    if (hit.kind != ObjectKind::Bot) {
        // id is passed by reference out of picking_wake_bots, so it must not be read after this
        // reset.
        in.pointer.picking_wake_bots.reset();
        show_toast(in, "Done picking bots.", 4, ToastKind::Info);
        return;
    }
    // Looked up again at each click, as the object may have gone since the last one. Its kind
    // decides both the trigger and which member of the release holds the id; an id that leads to
    // neither a zone nor a point ends the picking.
    const auto found = arena::find_by_id(in.document.arena, id);
    const ObjectKind kind = found ? kind_of_collection(found->collection) : ObjectKind::None;
    std::string_view trigger;
    arena::ReleaseTarget target = arena::ReleaseTarget::Zone;
    if (kind == ObjectKind::Zone) {
        trigger = ::arena::enum_name(::arena::ReleaseWhen::ZoneEntered);
    } else if (kind == ObjectKind::Point) {
        trigger = ::arena::enum_name(::arena::ReleaseWhen::PointSeen);
        target = arena::ReleaseTarget::Point;
    } else {
        in.pointer.picking_wake_bots.reset();
        return;
    }
    if (!bot_at(std::as_const(in.document.arena), hit.index))
        return;
    auto edit = begin_edit(in.document, "Pick bots that come out");
    Value* bot = bot_at(edit.arena(), hit.index);
    const std::string bot_id(arena::BotRef(*bot).id());
    const Value* current = arena::BotRef(*bot).release().value();
    const arena::ReleaseRef release(current);
    // All three must match, so a bot that waits for another zone, or for this one with another
    // trigger, counts as not picked and is switched over.
    const bool picked = release.present() && release.when() == trigger && release.target(target) == id;
    auto& saved = in.view.saved_releases;
    const auto entry = std::find_if(saved.begin(), saved.end(), [&](const auto& s) { return s.first == bot_id; });
    if (picked) {
        // Example: a bot with rule R is clicked, which saves R and sets the wake-up rule; the next
        // click restores R and drops the entry, so a third click starts over. The old rule is
        // moved out before the erase destroys its entry.
        if (entry != saved.end()) {
            std::optional<Value> old = std::move(entry->second);
            saved.erase(entry);
            arena::set_bot_release(*bot, std::move(old));
        } else {
            // The bot already had this wake-up rule without a saved one to go back to. It gets the
            // release of the arena template's bot, or none when the template has no such rule.
            const templates::TemplateRef from = arena_template(in);
            const Value* rule = from && from->bot ? arena::BotRef(*from->bot).release().value() : nullptr;
            arena::set_bot_release(*bot, rule ? std::optional<Value>(*rule) : std::nullopt);
        }
    } else {
        // Keeps one entry for each bot, holding the rule it had just before this pick. An empty
        // optional records that it had no release. The copy must be made before set_bot_release,
        // as current points into the bot that is about to change.
        std::erase_if(saved, [&](const auto& s) { return s.first == bot_id; });
        saved.emplace_back(bot_id, current ? std::optional<Value>(*current) : std::nullopt);
        arena::set_bot_release(*bot, arena::wake_release(current, trigger, target, id));
    }
}

void bot_target(view::WorldInputs& in, const BotTargetPick& pick, const WorldHit& hit)
{
    const auto target = arena::release_target_named(pick.word);
    const ObjectKind wanted = target == arena::ReleaseTarget::Zone    ? ObjectKind::Zone
                              : target == arena::ReleaseTarget::Point ? ObjectKind::Point
                                                                      : ObjectKind::Bot;
    // A bot cannot be its own release target, so a click on the bot that the pick was started for
    // does not fit.
    const bool fits = hit.kind == wanted && (wanted != ObjectKind::Bot || hit.index != pick.bot);
    if (!fits) {
        std::string text;
        // A hidden layer is reported first, since picking again would not help before the layer is
        // shown. answer_pick has already cleared the pick, which is why the messages ask for a new
        // one.
        if (!outline::layer_visible(in, wanted))
            text = "The " + std::string(kind_info(wanted)->label) +
                   " layer is hidden: show it with its eye in the Outline, then pick again.";
        else if (wanted == ObjectKind::Zone)
            text = "That's not a zone: pick again (target button).";
        else if (wanted == ObjectKind::Point)
            text = "That's not a point: pick again (target button), or place one with the Point tool (P).";
        // Layout 0 always counts: its tab is there even when every bot stands in another layout.
        else if (layouts_with(in.document, 0).size() >= 2)
            text = "That's not another bot of this layout: bots of other layouts can't be picked (the Layout tabs "
                   "switch), or pick from the list.";
        else
            text = "That's not another bot: pick again (target button).";
        show_toast(in, std::move(text), 4, ToastKind::Info);
        return;
    }
    const std::string id = id_at(in.document.arena, hit.kind, hit.index);
    auto edit = begin_edit(in.document, "Set release target");
    // The bot is addressed by the index stored when the pick began; when that index no longer
    // leads to a bot, no target is written.
    if (Value* bot = bot_at(edit.arena(), pick.bot))
        arena::set_release_member(*bot, pick.word, id);
    select(in.document, pick.bot, ObjectKind::Bot);
}

// Only the floor point matters here: an object under the pointer is ignored, and a click without a
// floor point ends the pick with a hint and leaves the bomb where it is.
void place_planter(view::WorldInputs& in, const WorldHit& hit)
{
    if (!arena::bomb_of(in.document.arena)) {
        show_toast(in, "The bomb is gone.", 4, ToastKind::Info);
        return;
    }
    if (!hit.floor) {
        show_toast(in, "Click the floor where the bomb lies (inside the bomb site).", 4, ToastKind::Info);
        return;
    }
    auto edit = begin_edit(in.document, "Move bomb");
    arena::place_bomb(edit.arena(), {(*hit.floor)[0], (*hit.floor)[1], (*hit.floor)[2]});
}

} // namespace

void start_pick(ViewState& view, PickMode mode) { view.pick_mode = std::move(mode); }

// Returns whether a pick was pending, and marks the scene dirty only then. Bot picking is not
// touched: it has its own state in the pointer.
bool end_pick(ViewState& view, bool& scene_dirty)
{
    if (!view.pick_mode)
        return false;
    view.pick_mode.reset();
    scene_dirty = true;
    return true;
}

// view may be null; then only the bot picking counts.
bool picking(const views::Pointer& pointer, const ViewState* view)
{
    return pointer.picking_wake_bots || (view && view->pick_mode);
}

// Returns true whenever a pick was on, even if the click did not fit, so the caller can tell that
// the click was used up. The hit keeps its default kind when no object lies under the pointer.
bool answer_pick(view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y)
{
    if (!picking(in.pointer, &in.view))
        return false;
    WorldHit hit;
    hit.floor = floor_point(in, origin, direction);
    hit.surface = surface_point(in, origin, direction);
    if (auto object = object_under_pointer(in, origin, direction, x, y)) {
        hit.kind = object->kind;
        hit.index = object->index;
    }
    if (in.pointer.picking_wake_bots) {
        come_out_bots(in, *in.pointer.picking_wake_bots, hit);
        return true;
    }
    ViewState& view = in.view;
    // The mode is moved out and cleared before the handler runs, so a pick_mode found set
    // afterwards can only be one that the answer itself started.
    PickMode mode = std::move(*view.pick_mode);
    view.pick_mode.reset();
    if (auto* bot = std::get_if<BotTargetPick>(&mode)) {
        bot_target(in, *bot, hit);
    } else if (std::holds_alternative<BombPlanterPick>(mode)) {
        place_planter(in, hit);
    } else if (auto* panel = std::get_if<PanelPick>(&mode)) {
        // The answer may start another pick; picking goes on with this one only when none was started.
        if (panel->answer && panel->answer(in, hit) && !view.pick_mode)
            view.pick_mode = std::move(mode);
    }
    return true;
}

} // namespace editor::view
