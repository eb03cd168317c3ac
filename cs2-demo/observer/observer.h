#pragma once
// The working state of one read: the Demo being filled and the bookkeeping behind it, fed by the parser's entity
// events, game events and tick ends.
#include "cs2-demo/parser/parser.h"

#include "replay/demo/demo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cs2_demo {

// Property reads: numbers of any kind as double, unsigned values (a signed 32-bit value as its bit pattern).
// Inline: the observer reads some thirty of them for every player on every tick.
inline std::optional<double> value_f64(const parser::Value* v)
{
    if (!v)
        return std::nullopt;
    // The kinds of a position's cells and offsets, first: a sample reads six of them. A value of 32 bits converts
    // in one step, where one of 64 unsigned bits takes several.
    if (v->kind == parser::Value::Kind::u32)
        return static_cast<double>(static_cast<std::uint32_t>(v->unsigned_integer));
    if (v->kind == parser::Value::Kind::f32)
        return v->floats[0];
    switch (v->kind) {
    case parser::Value::Kind::boolean:
        return v->boolean ? 1.0 : 0.0;
    case parser::Value::Kind::i32:
    case parser::Value::Kind::i64:
        return static_cast<double>(v->integer);
    case parser::Value::Kind::u32:
        return static_cast<double>(static_cast<std::uint32_t>(v->unsigned_integer));
    case parser::Value::Kind::u64:
        return static_cast<double>(v->unsigned_integer);
    case parser::Value::Kind::f32:
        return v->floats[0];
    default:
        return std::nullopt;
    }
}

inline std::optional<std::uint64_t> value_u64(const parser::Value* v)
{
    if (!v)
        return std::nullopt;
    switch (v->kind) {
    case parser::Value::Kind::u32:
    case parser::Value::Kind::u64:
        return v->unsigned_integer;
    case parser::Value::Kind::i32:
        // Handles keep their bits.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v->integer));
    case parser::Value::Kind::i64:
        return static_cast<std::uint64_t>(v->integer);
    default:
        return std::nullopt;
    }
}

inline bool value_flag(const parser::Value* v)
{
    auto value = value_f64(v);
    return value && (*value != 0 || std::isnan(*value));
}

inline std::optional<double> prop_f64(const parser::Entity& entity, const parser::PropertyName& name)
{
    return value_f64(entity.get(name));
}

inline std::optional<std::uint64_t> prop_u64(const parser::Entity& entity, const parser::PropertyName& name)
{
    return value_u64(entity.get(name));
}

inline bool prop_flag(const parser::Entity& entity, const parser::PropertyName& name)
{
    return value_flag(entity.get(name));
}

// Whether the cells are of 32 unsigned bits and the offsets of one float, the kinds every pawn sends. None may be
// null.
[[gnu::always_inline]] inline bool sent_position_kinds(
    const parser::Value* const cells[3], const parser::Value* const offsets[3])
{
    using Kind = parser::Value::Kind;
    return cells[0]->kind == Kind::u32 && cells[1]->kind == Kind::u32 && cells[2]->kind == Kind::u32
        && offsets[0]->kind == Kind::f32 && offsets[1]->kind == Kind::f32 && offsets[2]->kind == Kind::f32;
}

// The position from cells and offsets of those kinds into `out`, each axis straight into its place. In one straight
// line: through the general reads the compiler parks each cell's number on the stack and reads it back at once.
[[gnu::always_inline]] inline void sent_position_of_kinds(
    const parser::Value* const cells[3], const parser::Value* const offsets[3], Vec3& out)
{
    // A cell's corner, cell * 512 - 16384, is a whole number of fewer than 53 bits, which the double of the general
    // reading holds exactly: worked out in whole numbers it is the same double, reached by two quick steps where a
    // multiply and a subtraction in double lay on the sample's longest chain.
    const auto corner = [](const parser::Value* v) {
        return static_cast<double>(
            (static_cast<std::int64_t>(static_cast<std::uint32_t>(v->unsigned_integer)) - 32) * 512);
    };
    const auto offset = [](const parser::Value* v) { return static_cast<double>(v->floats[0]); };
    out.x = static_cast<float>(corner(cells[0]) + offset(offsets[0]));
    out.y = static_cast<float>(corner(cells[1]) + offset(offsets[1]));
    out.z = static_cast<float>(corner(cells[2]) + offset(offsets[2]));
}

// The position from cells of 32 unsigned bits and offsets of one float, the kinds every pawn sends, into `out`:
// false, with `out` as it was, where a value is of another kind. None may be null.
[[gnu::always_inline]] inline bool sent_position(
    const parser::Value* const cells[3], const parser::Value* const offsets[3], Vec3& out)
{
    if (!sent_position_kinds(cells, offsets))
        return false;
    sent_position_of_kinds(cells, offsets, out);
    return true;
}

// The position from the cell and offset properties of the origin into `out`: false without the cells. Written in
// place, not returned, and each axis straight into its place: a vector built on the stack and read back whole (or
// two axes read back as one word) waits for the stores of its parts, a stall on every sample.
[[gnu::always_inline]] inline bool position_of(
    const parser::Value* const cells[3], const parser::Value* const offsets[3], Vec3& out)
{
    // The kinds every pawn sends first.
    if (cells[0] && cells[1] && cells[2] && offsets[0] && offsets[1] && offsets[2]
        && sent_position(cells, offsets, out))
        return true;
    auto x = value_f64(cells[0]);
    auto y = value_f64(cells[1]);
    auto z = value_f64(cells[2]);
    if (!x || !y || !z)
        return false;
    out.x = static_cast<float>(*x * 512.0 - 16384.0 + value_f64(offsets[0]).value_or(0.0));
    out.y = static_cast<float>(*y * 512.0 - 16384.0 + value_f64(offsets[1]).value_or(0.0));
    out.z = static_cast<float>(*z * 512.0 - 16384.0 + value_f64(offsets[2]).value_or(0.0));
    return true;
}
std::optional<Vec3> entity_position(const parser::Entity& entity);
std::optional<std::string> weapon_name(std::uint32_t item_definition_index);

// Whether an entity is of the class named `name`, remembering the last class found so: an entity of that class
// costs a pointer compare instead of the name's. Classes sent again are new objects with the same names.
class ClassCheck {
public:
    explicit ClassCheck(std::string_view name) : name_(name) {}

    bool operator()(const parser::Entity& entity)
    {
        const auto* cls = &entity.class_info();
        if (cls == last_)
            return true;
        if (cls->name != name_)
            return false;
        last_ = cls;
        return true;
    }

private:
    std::string_view name_;
    const parser::ClassInfo* last_ = nullptr;
};

class DemoObserver final : public parser::Visitor {
public:
    DemoObserver();

    void on_entity(const parser::Context& context, parser::EntityEvent event, const parser::Entity& entity) override;
    void on_game_event(const parser::Context& context, const parser::GameEvent& event) override;
    void on_tick_end(const parser::Context& context) override;

    // The most ticks the demo can have: each player's samples are laid out for them at once, so that they are
    // never copied to a larger buffer while the read goes on (pages not yet written take no memory).
    void expect_ticks(std::size_t ticks) { expected_ticks_ = ticks; }

    // Closes what is open at the end of the demo and hands the Demo over (steps done after the run).
    Demo finish(float tick_rate);

    Demo demo;

private:
    enum class SlotKind : std::uint8_t { none, grenade, fire, carried_bomb, planted_bomb, controller, team, rules };
    struct Slot {
        SlotKind kind = SlotKind::none;
        std::uint32_t grenade = 0;
    };
    struct OpenRound {
        bool open = false;
        bool decided = false;
        DemoRound round;
        bool warmup = false;
    };
    struct Plant {
        std::size_t event = 0;
        Vec3 position;
        PlayerRef planter;
    };
    struct OpenPause {
        PauseKind kind;
        std::uint8_t team;
        std::uint32_t start;
    };

    // Entities.
    void entity_created(const parser::Context& context, const parser::Entity& entity);
    void entity_updated(const parser::Context& context, const parser::Entity& entity);
    // Gives the entity at `index` its slot, and has the parser tell of its updates where entity_updated reads them.
    void set_slot(std::uint32_t index, Slot slot);
    void entity_deleted(const parser::Context& context, const parser::Entity& entity);
    void unregister(std::uint32_t index);
    void grenade_created(const parser::Context& context, const parser::Entity& entity, GrenadeKind kind);
    void update_fire_positions(std::uint32_t grenade, const parser::Entity& fire);
    std::optional<std::uint32_t> nearest_fire_grenade(std::uint32_t tick, Vec3 position) const;
    // Inline: each player's pawn and weapon are found by their handles on every tick.
    const parser::Entity* entity_by_handle(const parser::Context& context, std::uint64_t handle) const
    {
        auto index = static_cast<std::uint32_t>(handle & 0x3FFF);
        if (handle == 0 || index == 0x3FFF)
            return nullptr;
        return context.entity(index);
    }
    // The index a handle names, or one past any table's end for a handle of none: the handles a read keeps are
    // taken apart once, when read, and the entity is then one bounded look-up on every tick.
    static constexpr std::uint32_t no_entity = 0xFFFFFFFF;
    static std::uint32_t handle_index(std::uint64_t handle)
    {
        auto index = static_cast<std::uint32_t>(handle & 0x3FFF);
        return handle == 0 || index == 0x3FFF ? no_entity : index;
    }
    static std::uint32_t handle_serial(std::uint64_t handle)
    {
        return static_cast<std::uint32_t>((handle >> 14) & 0x1FFFF);
    }
    void push_trajectory_point(DemoGrenade& grenade, std::uint32_t tick, Vec3 position);

    // What a tick reads of one controller.
    struct ControllerRead {
        const parser::Entity* entity = nullptr;
        std::uint64_t version = 0;
        std::uint8_t team = 0;
        std::uint64_t steam_id = 0;
        const std::string* name = nullptr; // the controller's own text, which lives as long as its version
        bool disconnected = false;
        bool controlling_bot = false;
        std::uint64_t pawn = 0; // the handle of the pawn it steers
        // Its player's own pawn, as handle_index and handle_serial take its handle apart.
        std::uint32_t player_pawn_index = no_entity;
        std::uint32_t player_pawn_serial = 0;
        std::uint32_t money = 0;
        // The player it stands for, once a tick has found it: a controller's Steam id, or a bot's name, keeps its
        // player for the whole read.
        bool identified = false;
        std::uint32_t player = 0;
    };

    // Tick end.
    // A controller changes far less often than its player is sampled: what it says is read again only after an
    // update changed it, or when another entity took its place. Inline: asked for every player on every tick.
    ControllerRead& controller_read(const parser::Entity& controller)
    {
        auto index = controller.index();
        if (index < controller_reads_.size()) {
            auto& read = controller_reads_[index];
            if (read.entity == &controller && read.version == controller.version())
                return read;
        }
        return read_controller(controller);
    }
    ControllerRead& read_controller(const parser::Entity& controller);
    // The player of a controller's read, found the first time a tick asks; `by_id` says whether the controller's
    // Steam id had found it before (its name is then compared with the player's).
    std::uint32_t controller_player(std::uint32_t index, ControllerRead& read, bool& by_id);
    // The version of the controller read that named `player` last (0 for a read that found her anew), which ends
    // the routes of every other read found by the Steam id that stands for her.
    void player_named(std::uint32_t player, std::uint64_t by);
    // What a tick reads of a team: its number, score and clan name change a few times in a match, and are read
    // again only after an update changed the team or another entity took its place. Inline: asked for every team on
    // every tick.
    struct TeamRead {
        const parser::Entity* entity = nullptr;
        std::uint64_t version = 0;
        std::uint8_t number = 0;
        std::int32_t score = 0;
        const std::string* name = nullptr; // the team's own text, which lives as long as its version
        // team_names_set_ when the name was last found to be its side's, 0 for never.
        std::uint64_t same_name_at = 0;
    };
    TeamRead& team_read(const parser::Entity& team)
    {
        auto index = team.index();
        if (index < team_reads_.size()) {
            auto& read = team_reads_[index];
            if (read.entity == &team && read.version == team.version())
                return read;
        }
        return read_team_values(team);
    }
    TeamRead& read_team_values(const parser::Entity& team);
    // The item definition of a weapon, read again only after an update changed the weapon or another entity took
    // its place: each player's active weapon is asked for on every tick, and its class's tables lie far apart.
    struct WeaponRead {
        const parser::Entity* entity = nullptr;
        std::uint64_t version = 0;
        std::optional<std::uint32_t> item;
    };
    std::optional<std::uint32_t> weapon_item(const parser::Entity& weapon)
    {
        auto index = weapon.index();
        if (index < weapon_reads_.size()) {
            const auto& read = weapon_reads_[index];
            if (read.entity == &weapon && read.version == weapon.version())
                return read.item;
        }
        return read_weapon(weapon);
    }
    std::optional<std::uint32_t> read_weapon(const parser::Entity& weapon);
    // What a sample takes of its pawn beyond the position, look and flags: values that change far less
    // often, read again only when an update wrote one of their slots (or the pawn changed more than once, or
    // another entity took its place, or the plans looked their slots up anew). Inline: asked for every sample.
    struct PawnRead {
        std::uint64_t version = 0; // the pawn's when read, 0 for none
        std::uint64_t plans = 0; // pawn_plans_ when read
        std::uint8_t health = 0;
        bool alive = false;
        std::uint32_t active_weapon = no_entity; // the index its handle names
        // The state's, read only while alive (zero otherwise, as the state has them then).
        GrenadeCounts grenades {};
        std::uint8_t armor = 0;
        bool helmet = false;
        bool defuser = false;
        bool spotted = false;
        std::uint32_t equipment_value = 0;
        float duck_amount = 0;
        // Walking, alive and scoped as a run's flags hold them (PlayerSamples::team_flags with no team and not
        // airborne): a sample adds its team and whether it is airborne.
        std::uint8_t run_flags = 0;
        // The duck amount, health and run flags as PlayerSamples::run_key puts them (no weapon): a sample adds its
        // weapon and its own flags.
        std::uint64_t run_key = 0;
        // A number no other read of a pawn had: the state a sample takes from this read is the same while it stays.
        std::uint64_t number = 0;
        // The entry in Demo::weapons of the active weapon as last found, while that weapon stays as it was then
        // (no entity, and entry 0, where none was held).
        const parser::Entity* weapon_entity = nullptr;
        std::uint64_t weapon_version = 0;
        std::uint16_t weapon = 0;
        // run_key with that entry: a sample adds its team and whether it is airborne.
        std::uint64_t weapon_key = 0;
    };
    PawnRead& pawn_read(const parser::Entity& pawn)
    {
        auto index = pawn.index();
        if (index < pawn_reads_.size()) {
            auto& read = pawn_reads_[index];
            if (read.version != 0 && read.plans == pawn_plans_ && still_holds(read, pawn))
                return read;
        }
        return read_pawn(pawn);
    }
    // Whether `read`, made of `pawn` by the plans of now, holds at the pawn's version: the same, or the one after an
    // update that wrote none of the slots it was made of. It then takes that version.
    [[gnu::always_inline]] bool still_holds(PawnRead& read, const parser::Entity& pawn) const
    {
        const auto version = pawn.version();
        if (read.version != version && (read.version != pawn.version_before() || (pawn.written() & slow_bits_) != 0))
            return false;
        read.version = version;
        return true;
    }
    PawnRead& read_pawn(const parser::Entity& pawn);
    // The slots of the pawn plans changed: what was read by the earlier ones is read again.
    void pawn_plans_changed();
    struct SampleCounts;
    struct Route;
    // Samples the player of the controller whose route is `route` (in routes_, by the order of controllers_) and
    // keeps the sample, its state and its jump at once: the whole road, which makes the controller's route again
    // where the next tick may take it. Apart from the route's road, whose registers it would crowd. `carrier` is the
    // bomb carrier's pawn index, no_entity for none. Its bot notes and players away go straight into the tick's
    // lists: their places passed in were held in a register through the loop of the routes, which the push wants.
    [[gnu::noinline]] void sample_controller(const parser::Context& context, Route& route, std::uint32_t carrier);
    // Every controller of controllers_ by its route where it holds, else by the whole road. Inline: on every tick.
    [[gnu::always_inline]] void sample_routes(const parser::Context& context, std::uint32_t carrier);
    // The run's entities by index, as parser::EntityTable::at finds them.
    using Entities = std::span<const std::unique_ptr<parser::Entity>>;
    static Entities entities_of(const parser::Context& context) { return context.entities->entities_; }
    static const parser::Entity* entity_at(Entities entities, std::uint32_t index)
    {
        return index < entities.size() ? entities[index].get() : nullptr;
    }
    // The same by the controller's route, or false, with nothing done, where the route no longer holds.
    bool sample_on_route(
        std::uint32_t tick, Entities entities, Route& route, std::uint32_t carrier);
    // Whether the route's pose values are the kinds every pawn sends, where the pawn's stamp of kinds is not the one
    // the route found them at: the position's, and the look's and flags' too (`kinds` then kept in the route).
    // Apart, as its registers would crowd the route's; returned, not written through a reference, which would keep
    // the answer on the stack.
    enum class RouteKinds : std::uint8_t { plain, other_look_or_flags, other_position };
    [[gnu::noinline]] static RouteKinds route_kinds(Route& route, std::uint64_t kinds);
    // The sample of a route that holds, made as the whole road makes it from the route's values: for what the
    // route's own making leaves to it (a slow read made again, a look beyond its ranges, flags of another kind, a
    // weapon changed, a player's first sample or second of a tick). Apart, as its registers would crowd the route's.
    [[gnu::noinline]] void sample_route_apart(
        std::uint32_t tick, Entities entities, Route& route, Vec3 position, std::uint32_t carrier);
    // The position from the values of a sample's position in the order of pose_props: false where they are not the
    // kinds every pawn sends.
    static bool table_position(const parser::Value* const* values, Vec3& position);
    // What both roads do once the pawn's pose and slow read are in hand: the sample kept, with its jump, its counts
    // and its state.
    void sample_found(std::uint32_t tick, Entities entities, std::uint32_t player, std::uint8_t team,
        SampleCounts& counts, PlayerSamples& samples, PawnRead& slow, std::uint32_t pawn_index,
        const ControllerRead& read, Vec3 position, const parser::Value* eye_angles,
        const parser::Value* flags_value, std::uint32_t carrier);
    // Apart from the sampling, whose registers they would crowd: a take-off of a player who left the ground rising,
    // and the comparison of a state made of other reads than the last one compared.
    [[gnu::noinline]] void take_off(std::uint32_t player, std::uint32_t tick);
    [[gnu::noinline]] void compare_state(
        std::uint32_t player, const ControllerRead& read, const PawnRead& slow, bool has_bomb, std::uint32_t tick);
    std::uint32_t identify(const std::string& name, std::uint64_t steam_id);
    // The tick's bot takeovers and disconnects, from its bot notes and the players away.
    void takeovers(std::uint32_t tick);
    void disconnects(std::uint32_t tick);
    // `changed` where the rules may say other values than when last looked at; else the last values are theirs.
    void round_part(const parser::Entity& rules, bool changed, std::uint32_t tick);
    // Whether round_part has anything to do with the values of the last look: none read yet, or an open round
    // whose freeze ends this tick, or that has no round time yet where the last look gave one.
    bool round_part_due(std::uint32_t tick) const
    {
        return !last_warmup_
            || (round_.open
                && (round_.round.freeze_end_tick == tick
                    || (round_.round.freeze_end_tick != 0 && round_.round.round_time == 0
                        && last_round_time_.value_or(0) > 0)));
    }
    // The scores and names of the teams, each team's into its side's.
    void look_at_teams(
        const parser::Context& context, std::uint32_t tick, std::int32_t& t_score, std::int32_t& ct_score);
    void score_step(std::int32_t t_score, std::int32_t ct_score, std::uint32_t tick);
    void pauses_and_overtime(const parser::Entity& rules, std::uint32_t tick);

    // Game events.
    PlayerRef event_player(const parser::GameEvent& event, std::string_view key) const;
    void round_begin(std::uint32_t tick);
    void close_round(std::uint32_t tick, bool keep);
    void bomb_event(const parser::GameEvent& event, BombEventKind kind, std::uint32_t tick);
    void bomb_explosion(std::uint32_t tick);
    void grenade_event(const parser::GameEvent& event, std::uint32_t tick);
    Vec3 last_position(PlayerRef player) const;

    std::uint16_t intern_weapon(const std::string& name);
    // The entry in Demo::weapons of an item definition. Inline: asked for every sample; an item number below
    // `low_items` already looked up is one load away.
    static constexpr std::uint32_t low_items = 1024;
    std::uint16_t weapon_of_item(std::uint32_t item)
    {
        if (item < low_item_weapons_.size() && low_item_weapons_[item] != 0)
            return static_cast<std::uint16_t>(low_item_weapons_[item] - 1);
        return look_up_weapon(item);
    }
    std::uint16_t look_up_weapon(std::uint32_t item);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> controllers_; // sorted
    std::vector<std::uint32_t> teams_;
    // Whether the teams may say other scores or names than at the last look: a team made, deleted or updated since,
    // or the last look changed a side's name.
    bool teams_changed_ = true;
    // The carried bomb's owner handle, as read of that bomb entity at that version.
    const parser::Entity* owner_read_by_ = nullptr;
    std::uint64_t owner_read_version_ = 0;
    std::uint64_t owner_handle_ = 0;
    std::optional<std::uint32_t> rules_;
    std::optional<std::uint32_t> carried_bomb_;
    std::unordered_map<std::uint32_t, float> fire_lifetimes_;

    std::optional<std::uint32_t> last_tick_;
    std::unordered_map<std::uint64_t, std::uint32_t> by_steam_id_;
    std::unordered_map<std::string, std::uint32_t> by_name_;
    // The player the controller or pawn at `entity` stood for in the last tick, as the last route of the tick to
    // note it says.
    std::optional<std::uint32_t> controller_player_now(std::uint32_t entity) const
    {
        for (auto route = routes_.rbegin(); route != routes_.rend(); ++route)
            if (route->noted_now(route->controller_noted, tick_round_) && route->index == entity)
                return route->player;
        return std::nullopt;
    }
    std::optional<std::uint32_t> pawn_player_now(std::uint32_t entity) const
    {
        for (auto route = routes_.rbegin(); route != routes_.rend(); ++route)
            if (route->noted_now(route->pawn_noted, tick_round_) && route->pawn_index == entity)
                return route->player;
        return std::nullopt;
    }
    // The number of the tick ends so far: a route notes its controller and pawn with it.
    std::uint64_t tick_round_ = 0;
    std::unordered_map<std::string, std::uint16_t> weapon_index_;
    // Item definitions already interned: their entry in Demo::weapons, 0 for none.
    std::unordered_map<std::uint32_t, std::uint16_t> item_weapons_;
    // The same for the item numbers the game uses (below 1024), by number: entry + 1, 0 for not yet looked up.
    std::vector<std::uint32_t> low_item_weapons_;
    std::unordered_map<std::uint32_t, std::uint32_t> last_takeoff_;
    // By player, what the next tick asks of the last sample kept: the samples' back() would put a whole record
    // together from their columns for it, on every sample. What the end of the read asks of all the samples (their
    // side, whether any was alive) it counts over their runs.
    struct SampleCounts {
        bool any = false;
        bool last_airborne = false;
        bool last_alive = false;
        std::uint32_t last_tick = 0;
        float last_z = 0;
        // What the player's last state was compared with, as the reads it came from: a state of the same reads is
        // the same state.
        std::uint64_t state_controller = 0; // the controller read's version
        std::uint64_t state_pawn = 0; // the pawn read's number
        bool state_bomb = false;
        // The version of the controller read whose name the player was last compared with, 0 for none.
        std::uint64_t named_by = 0;
        // The health the player last had (sampled or hurt), health_not_seen before any.
        std::uint32_t last_health = health_not_seen;
        // The bytes of the player's pose column written by which its pages ahead are looked at again.
        std::size_t pages_ahead_at = 0;
    };
    static constexpr std::uint32_t health_not_seen = 0xFFFFFFFF;
    // One for each of demo.players, made with the player: a sample finds its player's without a look at the size.
    std::vector<SampleCounts> sample_counts_;
    // Asks for huge pages over the part of the player's pose column ahead of its poses that the ticks still to come
    // will surely fill.
    [[gnu::noinline]] void ask_pages_ahead(PlayerSamples& samples, SampleCounts& counts, std::uint32_t tick) const;
    // What the last sample of a controller's player was made of, kept for each controller in the order of
    // controllers_: while no entity was made or deleted at the controller's or the pawn's index, the controller is
    // at the same version and the pawn at the same version or one update on, and nothing a route points into or
    // relies on has changed since (route_epoch_), the next sample needs no look-up by index or name, and no check
    // whose answer cannot have changed.
    struct Route {
        std::uint64_t epoch = 0; // route_epoch_ when made; 0 for none
        std::uint32_t index = 0; // the controller's
        const parser::Entity* controller = nullptr;
        std::uint64_t controller_version = 0;
        const parser::Entity* pawn = nullptr;
        std::uint64_t pawn_version = 0; // when last sampled
        ControllerRead* read = nullptr;
        PawnRead* slow = nullptr;
        SampleCounts* counts = nullptr;
        PlayerSamples* samples = nullptr;
        // The slots the pawn's class had numbered when its plan was used, or -1 where the plans had a slot for every
        // value: a slot once numbered keeps its number, so the plans then find the same slots whatever the class
        // numbers since.
        std::int32_t numbered = 0;
        std::uint32_t pawn_index = 0;
        // The pawn's slot table, and in it the values of a sample's position, look and flags in the order of
        // pose_props: while the table stays where it was, they are where they were.
        const parser::Value* table = nullptr;
        std::array<const parser::Value*, 8> pose {};
        // The pawn's stamp of kinds (parser::Entity::kinds_stamp) when its pose's values were last found to be the
        // kinds every pawn sends, or kinds_unknown: no stamp is that number.
        static constexpr std::uint64_t kinds_unknown = ~std::uint64_t(0);
        std::uint64_t kinds = kinds_unknown;
        std::uint32_t player = 0;
        std::uint8_t team = 0;
        // The team as PlayerSamples::run_key holds it in a run's flags.
        std::uint64_t team_key = 0;
        bool by_id = false; // the player was found by the controller's Steam id
        // The tick_round_ in which the controller at `index`, and the pawn at `pawn_index`, last stood for `player`
        // (set by the controller's whole road, route or none), or noted_while_held where the road made the route:
        // every tick takes each route, and one that holds stood for them on that tick, which the whole road notes
        // anew where it does not. The few look-ups by entity between the ticks go through the routes, where every
        // sample would store its player in tables by entity.
        static constexpr std::uint64_t noted_while_held = ~std::uint64_t(0);
        std::uint64_t controller_noted = 0;
        std::uint64_t pawn_noted = 0;
        static bool noted_now(std::uint64_t noted, std::uint64_t round)
        {
            return noted == round || noted == noted_while_held;
        }
    };
    std::vector<Route> routes_;
    // By entity index, 1 where a route was made naming the entity as its controller or pawn, until that entity is
    // deleted or another is made in its place, which ends every route.
    std::vector<std::uint8_t> routed_;
    void mark_routed(std::uint32_t index)
    {
        if (routed_.size() <= index)
            routed_.resize(index + 1);
        routed_[index] = 1;
    }
    // Moves on whenever what a route points into may have moved (a table grown, a player added), the controllers'
    // order changed, or the pawn plans looked their slots up anew: every route made before is then none.
    std::uint64_t route_epoch_ = 1;
    // By controller entity index: what its controller said when its version was last read.
    std::vector<ControllerRead> controller_reads_;
    // By team entity index: what it said when its version was last read.
    std::vector<TeamRead> team_reads_;
    // By weapon entity index: its item definition when its version was last read.
    std::vector<WeaponRead> weapon_reads_;
    // By pawn entity index: what it said when last read, while the pawn plans are those of `pawn_plans_`.
    std::vector<PawnRead> pawn_reads_;
    std::uint64_t pawn_plans_ = 1;
    // Whether the pawn plans have a slot for every value they read.
    bool pawn_plans_whole_ = false;
    // The last number a pawn read took.
    std::uint64_t pawn_reads_made_ = 0;
    // The bits in Entity::written() of the slots a PawnRead holds.
    std::uint64_t slow_bits_ = 0;
    // The highest slot of a sample's position, look and flags in the pawn plan (as a size, so that none is huge).
    std::size_t pose_top_ = std::numeric_limits<std::size_t>::max();
    // The byte offsets of those slots' values in a pawn's slot table, in the order of PawnProp: a sample that reads
    // them straight from the table adds each to the table's address, where a slot's number would be widened and
    // scaled first.
    std::array<std::size_t, 8> pose_offsets_ {};
    // A tick's working lists, kept from tick to tick for their buffers.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bot_notes_;
    // The players a controller said were disconnected this tick.
    std::vector<std::uint32_t> away_now_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> active_takeovers_;
    std::size_t expected_ticks_ = 0;
    // What a tick asks of each player's controller and pawn, by slot.
    enum ControllerProp : std::size_t {
        c_team,
        c_steam_id,
        c_name,
        c_connected,
        c_controlling_bot,
        c_pawn,
        c_player_pawn,
        c_money,
        controller_props
    };
    enum PawnProp : std::size_t {
        p_cell_x,
        p_cell_y,
        p_cell_z,
        p_vec_x,
        p_vec_y,
        p_vec_z,
        p_eye_angles,
        p_health,
        p_life_state,
        p_flags,
        p_active_weapon,
        p_armor,
        p_helmet,
        p_defuser,
        p_equipment,
        p_spotted,
        p_duck,
        p_walking,
        p_scoped,
        pawn_props
    };
    // A sample's position, look and flags (cells, offsets, eye angles, flags), in the order of pose_offsets_.
    static constexpr PawnProp pose_props[] = {p_cell_x, p_cell_y, p_cell_z, p_vec_x, p_vec_y, p_vec_z, p_eye_angles,
        p_flags};
    // What a tick asks of the game rules, by slot: round_part and pauses_and_overtime, after rules_plan_.use.
    enum RulesProp : std::size_t {
        r_rounds_played,
        r_win_reason,
        r_round_time,
        r_warmup,
        r_technical_timeout,
        r_t_timeout,
        r_ct_timeout,
        r_paused,
        r_waiting_for_resume,
        r_overtime,
        rules_props
    };
    static const std::array<const parser::PropertyName*, rules_props>& rules_names();
    parser::SlotPlan<rules_props, parser::NamedSlots<rules_props>> rules_plan_ {
        parser::NamedSlots<rules_props>(rules_names())};
    static const std::array<const parser::PropertyName*, controller_props>& controller_names();
    static const std::array<const parser::PropertyName*, pawn_props>& pawn_names();
    parser::SlotPlan<controller_props, parser::NamedSlots<controller_props>> controller_plan_ {
        parser::NamedSlots<controller_props>(controller_names())};
    parser::SlotPlan<pawn_props, parser::NamedSlots<pawn_props>> pawn_plan_ {
        parser::NamedSlots<pawn_props>(pawn_names())};
    // The grenades a living player carries, as ammunition by slot: smoke, flashbang, HE, fire, decoy.
    parser::SlotPlan<5, parser::ElementSlots<5>> grenade_plan_;
    ClassCheck is_controller_ {"CCSPlayerController"};
    ClassCheck is_pawn_ {"CCSPlayerPawn"};
    ClassCheck is_bomb_ {"CC4"};
    ClassCheck is_team_ {"CCSTeam"};
    ClassCheck is_rules_ {"CCSGameRulesProxy"};
    // The player each controller entity was last identified as by its Steam id: {id, player}.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> controller_ids_;

    struct Takeover {
        std::uint32_t controller;
        std::uint32_t bot;
        std::uint32_t start;
    };
    std::vector<Takeover> open_takeovers_;
    std::vector<DemoBotTakeover> closed_takeovers_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> open_disconnects_; // player, start
    std::vector<std::pair<std::uint32_t, Disconnect>> closed_disconnects_;
    std::vector<OpenPause> open_pauses_;
    std::vector<DemoPause> closed_pauses_;
    std::int32_t last_t_score_ = 0;
    std::int32_t last_ct_score_ = 0;
    std::string t_name_;
    std::string ct_name_;
    // Moves on whenever t_name_ or ct_name_ is set.
    std::uint64_t team_names_set_ = 1;

    OpenRound round_;
    // The rules entity and its version when their values were last read, and what round_part read of them.
    const parser::Entity* paused_by_ = nullptr;
    std::uint64_t paused_version_ = 0;
    std::optional<std::int32_t> last_rounds_played_;
    std::optional<std::int32_t> last_win_reason_;
    std::optional<std::int32_t> last_round_time_;
    std::optional<bool> last_warmup_;
    std::optional<std::size_t> open_drop_;
    std::optional<Plant> plant_;
    std::optional<std::pair<std::uint32_t, Vec3>> planted_bomb_created_;
    std::vector<std::size_t> pending_bomb_events_;
};

} // namespace cs2_demo
