#include "tolvo-editor/views/world/pick_mode.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <set>
#include <utility>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;

Value* bot_at(Value& arena, std::size_t index)
{
    auto* bots = arena::array_at_path_mut(arena, "Bots");
    return bots && index < bots->size() ? &(*bots)[index] : nullptr;
}

const Value* bot_at(const Value& arena, std::size_t index)
{
    const auto bots = json::array_at_path(arena, "Bots");
    return index < bots.size() ? &bots[index] : nullptr;
}

void set_release(Value& bot, std::optional<Value> release)
{
    if (release) {
        arena::set_field_in_order(bot, "Release", std::move(*release), arena::bot_members());
    } else if (auto* object = bot.get_if<base::json::Object>()) {
        object->erase("Release");
    }
}

// The bots that a wake-up zone or point releases, picked one click at a time; a second click on a bot puts its old
// rule back.
void come_out_bots(view::WorldInputs& in, const std::string& id, const WorldHit& hit)
{
    if (hit.kind != ObjectKind::Bot) {
        in.pointer.picking_wake_bots.reset();
        show_toast(in, "Done picking bots.", 4, ToastKind::Info);
        return;
    }
    const auto found = arena::find_by_id(in.document.arena, id);
    std::string_view trigger, word;
    if (found && found->collection == "Zones") {
        trigger = "ZoneEntered";
        word = "Zone";
    } else if (found && found->collection == "Points") {
        trigger = "PointSeen";
        word = "Point";
    } else {
        in.pointer.picking_wake_bots.reset();
        return;
    }
    if (!bot_at(std::as_const(in.document.arena), hit.index))
        return;
    auto edit = begin_edit(in.document, "Pick bots that come out");
    Value* bot = bot_at(edit.arena(), hit.index);
    const std::string bot_id(json::id_of(*bot));
    const Value* current = json::field(*bot, "Release");
    const bool picked = current && json::str_field(*current, "When") == trigger && json::str_field(*current, word) == id;
    auto& saved = in.view.saved_releases;
    const auto entry = std::find_if(saved.begin(), saved.end(), [&](const auto& s) { return s.first == bot_id; });
    if (picked) {
        if (entry != saved.end()) {
            std::optional<Value> old = std::move(entry->second);
            saved.erase(entry);
            set_release(*bot, std::move(old));
        } else {
            const templates::TemplateRef from =
                in.templates ? in.templates->find_template(json::str_field(in.document.arena, "Template")) : nullptr;
            const Value* rule = from && from->bot ? json::field(*from->bot, "Release") : nullptr;
            set_release(*bot, rule ? std::optional<Value>(*rule) : std::nullopt);
        }
    } else {
        std::erase_if(saved, [&](const auto& s) { return s.first == bot_id; });
        saved.emplace_back(bot_id, current ? std::optional<Value>(*current) : std::nullopt);
        set_release(*bot, release_rule(current, trigger, word, id));
    }
}

std::size_t layouts_in_use(const Value& arena)
{
    std::set<std::int64_t> layouts;
    for (const Value* bot : objects_of_kind(arena, ObjectKind::Bot))
        layouts.insert(arena::layout_of(*bot));
    return layouts.size();
}

void bot_target(view::WorldInputs& in, const BotTargetPick& pick, const WorldHit& hit)
{
    const ObjectKind wanted = pick.word == "Zone" ? ObjectKind::Zone : pick.word == "Point" ? ObjectKind::Point
                                                                                             : ObjectKind::Bot;
    const bool fits = hit.kind == wanted && (wanted != ObjectKind::Bot || hit.index != pick.bot);
    if (!fits) {
        std::string text;
        if (!outline::layer_visible(in, wanted))
            text = std::string("The ") + (wanted == ObjectKind::Zone ? "Zones" : wanted == ObjectKind::Point ? "Points" : "Bots") +
                   " layer is hidden: show it with its eye in the Outline, then pick again.";
        else if (wanted == ObjectKind::Zone)
            text = "That's not a zone: pick again (target button).";
        else if (wanted == ObjectKind::Point)
            text = "That's not a point: pick again (target button), or place one with the Point tool (P).";
        else if (layouts_in_use(in.document.arena) >= 2)
            text = "That's not another bot of this layout: bots of other layouts can't be picked (the Layout tabs "
                   "switch), or pick from the list.";
        else
            text = "That's not another bot: pick again (target button).";
        show_toast(in, std::move(text), 4, ToastKind::Info);
        return;
    }
    const std::string id = id_at(in.document.arena, hit.kind, hit.index);
    auto edit = begin_edit(in.document, "Set release target");
    if (Value* bot = bot_at(edit.arena(), pick.bot))
        arena::set_release_member(*bot, pick.word, id);
    select(in.document, pick.bot, ObjectKind::Bot);
}

void place_planter(view::WorldInputs& in, const WorldHit& hit)
{
    const auto* root = in.document.arena.get_if<base::json::Object>();
    const Value* bomb = root ? root->find("Bomb") : nullptr;
    if (!bomb || !bomb->get_if<base::json::Object>()) {
        show_toast(in, "The bomb is gone.", 4, ToastKind::Info);
        return;
    }
    if (!hit.floor) {
        show_toast(in, "Click the floor where the bomb lies (inside the bomb site).", 4, ToastKind::Info);
        return;
    }
    auto edit = begin_edit(in.document, "Move bomb");
    Value& placed = *edit.arena().get_if<base::json::Object>()->find("Bomb");
    arena::set_field(placed, "At", arena::xyz_value({(*hit.floor)[0], (*hit.floor)[1], (*hit.floor)[2]}));
}

} // namespace

void start_pick(ViewState& view, PickMode mode) { view.pick_mode = std::move(mode); }

bool end_pick(ViewState& view, bool& scene_dirty)
{
    if (!view.pick_mode)
        return false;
    view.pick_mode.reset();
    scene_dirty = true;
    return true;
}

bool picking(const views::Pointer& pointer, const ViewState* view)
{
    return pointer.picking_wake_bots || (view && view->pick_mode);
}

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

Value release_rule(const Value* old, std::string_view trigger, std::string_view word, std::string_view id)
{
    Value rule = base::json::Object{};
    arena::set_field(rule, "When", Value(std::string(trigger)));
    arena::set_field(rule, std::string(word), Value(std::string(id)));
    if (const Value* delay = old ? json::field(*old, "Delay") : nullptr)
        arena::set_field(rule, "Delay", *delay);
    return rule;
}

} // namespace editor::view
