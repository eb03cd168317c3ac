// Entity tracking of the observer: the slots of tracked classes, grenades from projectile to effect, fires, the
// carried and the planted bomb.
#include "cs2-demo/observer/observer.h"

#include <algorithm>
#include <cmath>

namespace cs2_demo {

using namespace parser::literals;

using parser::Value;

// The position is split over six networked properties, a cell and an offset for each axis. They
// are gathered in x, y, z order, and position_of decides whether they make a position. When it
// says no, callers get none and must do without: a fire is then not tracked, while a grenade
// starts with an empty trajectory.
std::optional<Vec3> entity_position(const parser::Entity& entity)
{
    static const parser::PropertyName* const cells[3] = {&"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellX"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellY"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellZ"_prop};
    static const parser::PropertyName* const offsets[3] = {
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecX"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecY"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecZ"_prop};
    const parser::Value* cell_values[3];
    const parser::Value* offset_values[3];
    for (int i = 0; i < 3; ++i) {
        cell_values[i] = entity.get(*cells[i]);
        offset_values[i] = entity.get(*offsets[i]);
    }
    Vec3 position;
    if (!position_of(cell_values, offset_values, position))
        return std::nullopt;
    return position;
}

namespace {

struct Tracked {
    std::string_view name;
    int kind; // 0..5 grenade kinds; 10 fire, 11 carried bomb, 12 planted bomb, 13 controller, 14 team, 15 rules
};

// The numbers below 10 are cast straight to GrenadeKind in entity_created, so they must stay equal
// to that enum's values. Those from 10 up are the cases of its switch. No class stands for 4: both
// fire grenades fly as CMolotovProjectile, and grenade_created tells them apart.
constexpr Tracked tracked[] = {
    {"CSmokeGrenadeProjectile", 0},
    {"CFlashbangProjectile", 1},
    {"CHEGrenadeProjectile", 2},
    {"CMolotovProjectile", 3},
    {"CDecoyProjectile", 5},
    {"CInferno", 10},
    {"CC4", 11},
    {"CPlantedC4", 12},
    {"CCSPlayerController", 13},
    {"CCSTeam", 14},
    {"CCSGameRulesProxy", 15},
};

// The name must match a table entry exactly; none means the entity is not tracked and its slot
// stays empty.
std::optional<int> classify(const std::string& name)
{
    for (const auto& t : tracked)
        if (t.name == name)
            return t.kind;
    return std::nullopt;
}

// Compared with the weapon a player holds when grenade_created looks for a thrower. That search
// accepts either fire weapon for a fire grenade, so only the other kinds reach this function from
// there.
const char* grenade_weapon(GrenadeKind kind)
{
    switch (kind) {
    case GrenadeKind::smoke:
        return "weapon_smokegrenade";
    case GrenadeKind::flashbang:
        return "weapon_flashbang";
    case GrenadeKind::he:
        return "weapon_hegrenade";
    case GrenadeKind::molotov:
        return "weapon_molotov";
    case GrenadeKind::incendiary:
        return "weapon_incgrenade";
    case GrenadeKind::decoy:
        return "weapon_decoy";
    }
    return "";
}

bool is_fire(GrenadeKind kind) { return kind == GrenadeKind::molotov || kind == GrenadeKind::incendiary; }

} // namespace

DemoObserver::DemoObserver()
    : grenade_plan_(parser::ElementSlots<5>("m_pWeaponServices.m_iAmmo"_prop, {15, 14, 13, 16, 17}))
{
    // Stands until a planted bomb with a positive m_flTimerLength replaces it.
    demo.bomb_timer = 40.0f;
    choose_updates();
}

// Keeps one point per tick, the first to arrive, and none while the grenade lies still. The last
// point's tick is therefore when the grenade last moved, which nearest_fire_grenade takes for its
// age and entity_deleted for a missing detonation.
void DemoObserver::push_trajectory_point(DemoGrenade& grenade, std::uint32_t tick, Vec3 position)
{
    if (!grenade.trajectory.empty()) {
        const auto& last = grenade.trajectory.back();
        if (last.tick == tick || last.position == position)
            return;
    }
    grenade.trajectory.push_back({tick, position});
}

// Links a new fire to the grenade that made it, as the index into demo.grenades. Candidates are
// fire grenades without an end tick whose last point is under 192 ticks old and under 400 units
// away. With a last point at tick 1000, a fire at 1191 still matches and one at 1192 does not.
std::optional<std::uint32_t> DemoObserver::nearest_fire_grenade(std::uint32_t tick, Vec3 p) const
{
    std::optional<std::uint32_t> best;
    double best_distance = 0;
    for (std::uint32_t i = 0; i < demo.grenades.size(); ++i) {
        const auto& g = demo.grenades[i];
        if (!is_fire(g.kind) || g.end_tick || g.trajectory.empty())
            continue;
        const auto& last = g.trajectory.back();
        // The ticks are unsigned, so a last point later than `tick` would wrap to a huge age; it
        // counts as age 0 instead.
        auto age = last.tick > tick ? 0u : tick - last.tick;
        if (age >= 192)
            continue;
        // Height is left out: only the distance on the ground plane counts.
        auto dx = static_cast<double>(last.position.x) - p.x;
        auto dy = static_cast<double>(last.position.y) - p.y;
        auto distance = std::sqrt(dx * dx + dy * dy);
        if (distance >= 400)
            continue;
        // The comparison is strict, so of two grenades equally far away the one thrown earlier in
        // the list wins.
        if (!best || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// Keeps the largest set of flame positions seen, since a fire's count can fall again. With 5 held,
// a count of 3 changes nothing, and a count of 7 with only 4 readable positions changes nothing
// either.
void DemoObserver::update_fire_positions(std::uint32_t grenade, const parser::Entity& fire)
{
    auto& g = demo.grenades[grenade];
    auto count_value = prop_f64(fire, "m_fireCount"_prop).value_or(0.0);
    // Converting a NaN, negative or too large double to an integer is undefined, so these are
    // caught before the cast.
    auto count = std::isnan(count_value) || count_value <= 0 ? std::size_t(0)
        : count_value >= 4294967295.0                         ? std::size_t(4294967295u)
                                                              : static_cast<std::size_t>(count_value);
    if (count <= g.fire_positions.size())
        return;
    std::vector<Vec3> positions;
    auto length = fire.array_length("m_firePositions"_prop);
    // Elements that are not vectors are skipped without counting, so the loop may read past index
    // `count` to find enough.
    for (std::uint32_t i = 0; i < length && positions.size() < count; ++i) {
        const auto* v = fire.element("m_firePositions"_prop, i);
        if (v && v->kind == Value::Kind::vec3)
            positions.push_back({v->floats[0], v->floats[1], v->floats[2]});
    }
    if (positions.size() > g.fire_positions.size())
        g.fire_positions = std::move(positions);
}

// Takes the entity at `index` out of whatever list or field its slot kind put it in, then empties
// the slot. It is harmless for an index that was never tracked.
void DemoObserver::unregister(std::uint32_t index)
{
    // Every entity made or deleted comes here first: the routes that point to the one that was there end.
    if (index < routed_.size() && routed_[index] != 0) {
        routed_[index] = 0;
        ++route_epoch_;
    }
    if (index >= slots_.size())
        return;
    switch (slots_[index].kind) {
    case SlotKind::carried_bomb:
        // A newer bomb may have taken the field already: if bomb 50 is followed by bomb 60,
        // deleting 50 must leave 60 in place. The rules entity is handled the same way.
        if (carried_bomb_ == index)
            carried_bomb_.reset();
        break;
    case SlotKind::controller:
        std::erase(controllers_, index);
        ++route_epoch_;
        break;
    case SlotKind::team:
        std::erase(teams_, index);
        teams_changed_ = true;
        break;
    case SlotKind::rules:
        if (rules_ == index)
            rules_.reset();
        break;
    default:
        break;
    }
    set_slot(index, {});
}

// The slots grow before the event is handled, because set_slot writes to its index without
// checking it.
void DemoObserver::on_entity(const parser::Context& context, parser::EntityEvent event, const parser::Entity& entity)
{
    // The parser tells of updates only of the entities set_slot follows, whose slots are made already.
    if (slots_.size() <= entity.index())
        slots_.resize(entity.index() + 1);
    switch (event) {
    case parser::EntityEvent::created:
        entity_created(context, entity);
        break;
    case parser::EntityEvent::updated:
        entity_updated(context, entity);
        break;
    case parser::EntityEvent::deleted:
        entity_deleted(context, entity);
        break;
    }
}

void DemoObserver::entity_created(const parser::Context& context, const parser::Entity& entity)
{
    auto i = entity.index();
    auto t = context.tick;
    auto kind = classify(entity.class_name());
    // Done before the untracked classes return, so that a reused index never keeps the slot of the
    // entity it held before.
    unregister(i);
    if (!kind)
        return;
    Slot slot;
    switch (*kind) {
    case 10: {
        auto position = entity_position(entity);
        if (!position)
            return;
        // A fire with no matching grenade gets no slot, so its later updates and its deletion are
        // ignored.
        auto g = nearest_fire_grenade(t, *position);
        if (!g)
            return;
        auto& grenade = demo.grenades[*g];
        // A detonation already known is kept; otherwise the fire's first tick and position supply
        // it.
        if (!grenade.detonation)
            grenade.detonation = Detonation {t, *position};
        auto lifetime = prop_f64(entity, "m_nFireLifetime"_prop);
        if (lifetime && *lifetime > 0)
            fire_lifetimes_[*g] = static_cast<float>(*lifetime);
        update_fire_positions(*g, entity);
        slot = {SlotKind::fire, *g};
        break;
    }
    case 11:
        carried_bomb_ = i;
        slot.kind = SlotKind::carried_bomb;
        break;
    case 12: {
        auto timer = prop_f64(entity, "m_flTimerLength"_prop);
        if (timer && *timer > 0)
            demo.bomb_timer = static_cast<float>(*timer);
        if (auto position = entity_position(entity)) {
            planted_bomb_created_ = {t, *position};
            // With a plant already open, the bomb entity's own position replaces the one held in
            // both the plant and its event.
            if (plant_) {
                plant_->position = *position;
                demo.bomb_events[plant_->event].position = *position;
            }
        }
        slot.kind = SlotKind::planted_bomb;
        break;
    }
    case 13:
        // Inserting at the upper bound keeps the controllers sorted by entity index, whatever
        // order they are created in.
        controllers_.insert(std::upper_bound(controllers_.begin(), controllers_.end(), i), i);
        ++route_epoch_;
        slot.kind = SlotKind::controller;
        break;
    case 14:
        teams_.push_back(i);
        teams_changed_ = true;
        slot.kind = SlotKind::team;
        break;
    case 15:
        rules_ = i;
        slot.kind = SlotKind::rules;
        break;
    default:
        // grenade_created sets the slot itself, since only it knows the new grenade's index; hence
        // the return past set_slot.
        grenade_created(context, entity, static_cast<GrenadeKind>(*kind));
        return;
    }
    set_slot(i, slot);
}

void DemoObserver::grenade_created(const parser::Context& context, const parser::Entity& entity, GrenadeKind kind)
{
    auto t = context.tick;
    auto handle = prop_u64(entity, "m_hThrower"_prop).value_or(0);
    if (kind == GrenadeKind::molotov) {
        // The game networks which fire grenade the projectile is; the thrower's team only guesses it, and guesses
        // wrong for a grenade picked up from the other side. The team decides only when the flag is missing.
        if (auto incendiary = prop_f64(entity, "m_bIsIncGrenade"_prop)) {
            if (*incendiary != 0)
                kind = GrenadeKind::incendiary;
        } else if (auto team = prop_f64(entity, "m_iTeamNum"_prop); team && std::clamp(*team, 0.0, 255.0) == 3.0) {
            kind = GrenadeKind::incendiary;
        }
    }
    DemoGrenade grenade;
    grenade.kind = kind;
    grenade.throw_tick = t;
    if (auto position = entity_position(entity))
        grenade.trajectory.push_back({t, *position});
    if (const auto* thrower = entity_by_handle(context, handle)) {
        if (auto found = pawn_player_now(thrower->index()))
            grenade.thrower = *found;
    }
    // Without a thrower from the handle, the nearest living player holding a matching weapon is
    // taken, up to and including 200 units from the first point, height counted. Of players at 150
    // and 90 units, the one at 90 is chosen.
    if (!grenade.thrower && !grenade.trajectory.empty() && last_tick_ && !demo.players.empty()) {
        auto first = grenade.trajectory.front().position;
        double best_distance = 0;
        for (std::uint32_t p = 0; p < demo.players.size(); ++p) {
            const auto& samples = demo.players[p].samples;
            if (samples.empty())
                continue;
            const auto& s = samples.back();
            // A sample from an older tick would compare a stale position and weapon, so that
            // player is passed over.
            if (!s.alive || s.tick != *last_tick_)
                continue;
            const auto& weapon = demo.weapons[s.weapon];
            bool holds = is_fire(kind) ? (weapon == "weapon_molotov" || weapon == "weapon_incgrenade")
                                       : weapon == grenade_weapon(kind);
            if (!holds)
                continue;
            auto dx = static_cast<double>(s.position.x) - first.x;
            auto dy = static_cast<double>(s.position.y) - first.y;
            auto dz = static_cast<double>(s.position.z) - first.z;
            auto distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (distance > 200)
                continue;
            if (!grenade.thrower || distance < best_distance) {
                grenade.thrower = p;
                best_distance = distance;
            }
        }
    }
    demo.grenades.push_back(std::move(grenade));
    // The slot holds an index, not a pointer, because demo.grenades may move its elements as it
    // grows.
    set_slot(entity.index(), {SlotKind::grenade, static_cast<std::uint32_t>(demo.grenades.size() - 1)});
}

// Slot and subscription change together here; writing slots_ directly would leave the parser
// following the wrong entities.
void DemoObserver::set_slot(std::uint32_t index, Slot slot)
{
    slots_[index] = slot;
    // The kinds whose updates entity_updated reads, the cases of its switch: the others are read at the tick end, or
    // not at all. A kind that entity_updated comes to read must be added here, or its updates are never heard.
    const bool updates_read = slot.kind == SlotKind::grenade || slot.kind == SlotKind::fire
        || slot.kind == SlotKind::carried_bomb || slot.kind == SlotKind::planted_bomb || slot.kind == SlotKind::team;
    follow_updates(index, updates_read);
}

void DemoObserver::entity_updated(const parser::Context& context, const parser::Entity& entity)
{
    auto t = context.tick;
    const auto& slot = slots_[entity.index()];
    switch (slot.kind) {
    case SlotKind::grenade:
        if (auto position = entity_position(entity))
            push_trajectory_point(demo.grenades[slot.grenade], t, *position);
        break;
    case SlotKind::fire:
        update_fire_positions(slot.grenade, entity);
        break;
    case SlotKind::carried_bomb:
        // An owner handle that leads to no entity means nobody carries the bomb. While the drop
        // stays open, each such update with a position overwrites the last one, and the event no
        // longer waits in pending_bomb_events_.
        if (open_drop_ && !entity_by_handle(context, prop_u64(entity, "m_hOwnerEntity"_prop).value_or(0))) {
            if (auto position = entity_position(entity)) {
                demo.bomb_events[*open_drop_].position = *position;
                std::erase(pending_bomb_events_, *open_drop_);
            }
        }
        break;
    case SlotKind::team:
        // The update only marks the teams as changed; no value is read here.
        teams_changed_ = true;
        break;
    case SlotKind::planted_bomb:
        if (auto exploded = prop_f64(entity, "m_bHasExploded"_prop); exploded && *exploded != 0)
            bomb_explosion(t);
        break;
    default:
        break;
    }
}

void DemoObserver::entity_deleted(const parser::Context& context, const parser::Entity& entity)
{
    auto t = context.tick;
    // Copied, not referenced: unregister empties the slot on the next line.
    auto slot = slots_[entity.index()];
    unregister(entity.index());
    if (slot.kind == SlotKind::grenade) {
        auto& g = demo.grenades[slot.grenade];
        // A smoke that came to rest at tick 900 and is deleted at 1500 gets 900 as its detonation.
        // Fire grenades are left out, as theirs comes from the fire entity.
        if (!g.detonation && !is_fire(g.kind) && !g.trajectory.empty())
            g.detonation = Detonation {g.trajectory.back().tick, g.trajectory.back().position};
        // A smoke's end is not set here, and a fire grenade's end comes when its fire is deleted,
        // not its projectile.
        if (!g.end_tick
            && (g.kind == GrenadeKind::flashbang || g.kind == GrenadeKind::he || g.kind == GrenadeKind::decoy))
            g.end_tick = t;
    } else if (slot.kind == SlotKind::fire) {
        auto& g = demo.grenades[slot.grenade];
        if (!g.end_tick)
            g.end_tick = t;
    }
}

} // namespace cs2_demo
