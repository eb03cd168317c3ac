// The observer's game events: kills, damage, blindings, weapon fire, jumps, the bomb, grenade detonations and ends,
// and the events that cut the match into rounds.
#include "cs2-demo/observer/observer.h"

#include <algorithm>
#include <cmath>

namespace cs2_demo {

namespace {

using Key = parser::GameEventKeyValue;

bool is_integer(const Key* key)
{
    return key && (key->type == 3 || key->type == 4 || key->type == 5 || key->type == 8 || key->type == 9);
}

// Empty for a key that is absent or of another type, so a caller can tell that from a sent 0; most
// callers choose their own default with value_or.
std::optional<std::int64_t> integer(const parser::GameEvent& event, std::string_view name)
{
    const auto* key = event.key(name);
    if (!is_integer(key))
        return std::nullopt;
    return key->integer;
}

std::string text(const parser::GameEvent& event, std::string_view name)
{
    const auto* key = event.key(name);
    return key && key->type == 1 ? key->text : std::string();
}

bool boolean(const parser::GameEvent& event, std::string_view name)
{
    const auto* key = event.key(name);
    return key && key->type == 6 && key->boolean;
}

// Takes whole numbers as well as floats, since a coordinate or duration may come as either;
// anything else reads as 0.
float number(const parser::GameEvent& event, std::string_view name)
{
    const auto* key = event.key(name);
    if (!key)
        return 0;
    if (key->type == 2)
        return key->float_value;
    if (is_integer(key))
        return static_cast<float>(key->integer);
    return 0;
}

// `high` must not exceed 255, or the cast would cut bits off. With a high of 100, 130 gives 100
// and -5 gives 0.
std::uint8_t clamp_byte(std::int64_t value, std::int64_t high) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, high)); }

} // namespace

// Finds the player by the pawn named in the event first, then by the player slot. Both look-ups go
// through the routes of the last sampled tick, so the answer is empty for someone that tick did
// not note.
PlayerRef DemoObserver::event_player(const parser::GameEvent& event, std::string_view key) const
{
    // The low 14 bits of a pawn handle are its entity index. A pawn that stands for nobody falls
    // through to the slot below.
    if (auto pawn = integer(event, std::string(key) + "_pawn")) {
        if (auto found = pawn_player_now(static_cast<std::uint32_t>(*pawn & 0x3FFF)))
            return *found;
    }
    const auto* value = event.key(key);
    if (!value)
        return std::nullopt;
    std::optional<std::int64_t> slot;
    // A type 5 value counts by its low byte alone. For the other integer types a negative value or
    // one from 65535 up names no player.
    if (value->type == 5)
        slot = value->integer & 0xFF;
    else if (is_integer(value) && value->integer >= 0 && value->integer < 65535)
        slot = value->integer;
    if (!slot)
        return std::nullopt;
    // Controllers sit one entity index above their player slot: slot 3 is entity 4.
    return controller_player_now(static_cast<std::uint32_t>(*slot + 1));
}

Vec3 DemoObserver::last_position(PlayerRef player) const
{
    if (!player || demo.players[*player].samples.empty())
        return {};
    return demo.players[*player].samples.back().position;
}

// Does nothing without an open round, so it may be called at any time. An end already set by
// round_end is kept, while the official end is `t`. With `keep` false, or in warmup, the round is
// closed without being stored.
void DemoObserver::close_round(std::uint32_t t, bool keep)
{
    if (!round_.open)
        return;
    auto round = round_.round;
    if (round.end_tick == 0)
        round.end_tick = t;
    round.official_end_tick = t;
    round.winner_decided = round_.decided;
    if (keep && !round_.warmup)
        demo.rounds.push_back(round);
    round_.open = false;
}

// The old round is closed before round_ is reset, which makes its official end the new round's
// start. The plant and the open drop are forgotten too, or a late explosion would be credited to
// the last round's planter.
void DemoObserver::round_begin(std::uint32_t t)
{
    close_round(t, true);
    round_ = {};
    round_.open = true;
    round_.round.start_tick = t;
    open_drop_.reset();
    plant_.reset();
    planted_bomb_created_.reset();
}

void DemoObserver::bomb_event(const parser::GameEvent& event, BombEventKind kind, std::uint32_t t)
{
    auto player = event_player(event, "userid");
    DemoBombEvent record {player, t, last_position(player), kind};
    // A defuse happens at the bomb, so it takes the plant's position when one is known. The other
    // kinds start from the player's last sampled position and are listed as pending, by index
    // because the vector may move as it grows.
    bool at_plant = kind == BombEventKind::defuse_begun || kind == BombEventKind::defused;
    if (at_plant && plant_)
        record.position = plant_->position;
    demo.bomb_events.push_back(record);
    auto index = demo.bomb_events.size() - 1;
    if (!at_plant)
        pending_bomb_events_.push_back(index);
    // Only the latest drop is open: a new one replaces it, and a pickup ends it.
    if (kind == BombEventKind::picked_up)
        open_drop_.reset();
    else if (kind == BombEventKind::dropped)
        open_drop_ = index;
}

// Records at most one explosion for each plant, credited to the planter at the plant's position.
// The search starts just after the plant's own event, so explosions of earlier rounds do not
// count: a plant at index 7 looks from 8 on.
void DemoObserver::bomb_explosion(std::uint32_t t)
{
    if (!plant_)
        return;
    for (auto i = plant_->event + 1; i < demo.bomb_events.size(); ++i)
        if (demo.bomb_events[i].kind == BombEventKind::exploded)
            return;
    demo.bomb_events.push_back({plant_->planter, t, plant_->position, BombEventKind::exploded});
}

void DemoObserver::grenade_event(const parser::GameEvent& event, std::uint32_t t)
{
    const auto& name = event.name();
    auto entity = integer(event, "entityid");
    Vec3 at {number(event, "x"), number(event, "y"), number(event, "z")};
    const Slot* slot = nullptr;
    // The sign is tested before the cast, since a negative id would turn into a huge index.
    if (entity && *entity >= 0 && static_cast<std::uint64_t>(*entity) < slots_.size())
        slot = &slots_[static_cast<std::size_t>(*entity)];
    if (name == "flashbang_detonate" || name == "hegrenade_detonate" || name == "smokegrenade_detonate"
        || name == "decoy_started") {
        if (!slot || slot->kind != SlotKind::grenade)
            return;
        auto& g = demo.grenades[slot->grenade];
        g.detonation = Detonation {t, at};
        // A flashbang or HE is over the moment it goes off. A smoke or decoy lasts on, and its end
        // comes from a later event or, failing that, from finish.
        if (name != "smokegrenade_detonate" && name != "decoy_started")
            g.end_tick = t;
        return;
    }
    if (name == "smokegrenade_expired" || name == "decoy_detonate") {
        if (slot && slot->kind == SlotKind::grenade) {
            demo.grenades[slot->grenade].end_tick = t;
            return;
        }
        // The entity is no longer known as a grenade, so the end is matched by place: the newest
        // grenade that has detonated, has no end yet and lies less than 2 units away on x and on
        // y. A detonation at x 100 matches an event at 101.5 but not one at 102.
        for (auto g = demo.grenades.rbegin(); g != demo.grenades.rend(); ++g) {
            if (!g->detonation || g->end_tick)
                continue;
            if (std::fabs(g->detonation->position.x - at.x) < 2 && std::fabs(g->detonation->position.y - at.y) < 2) {
                g->end_tick = t;
                return;
            }
        }
        return;
    }
    // There is no match by place here: without a known fire entity the end is left for finish to
    // compute.
    if (name == "inferno_expire" && slot && slot->kind == SlotKind::fire)
        demo.grenades[slot->grenade].end_tick = t;
}

void DemoObserver::on_game_event(const parser::Context& context, const parser::GameEvent& event)
{
    auto t = context.tick;
    const auto& name = event.name();
    if (name == "round_end") {
        // Only the first round_end of a round counts; a repeated one changes neither its end nor
        // its winner.
        if (round_.open && round_.round.end_tick == 0) {
            round_.round.end_tick = t;
            auto winner = integer(event, "winner");
            round_.round.winner = static_cast<std::uint8_t>(winner.value_or(0) & 0xFF);
            // Just 2 and 3 decide a round. A missing winner is stored as 0 and leaves it
            // undecided.
            round_.decided = winner && (*winner == 2 || *winner == 3);
        }
    } else if (name == "round_prestart") {
        round_begin(t);
    } else if (name == "round_start") {
        // A round still before its freeze end was opened by round_prestart, so round_start keeps
        // it and its earlier start tick. Otherwise the pair of events would make two rounds.
        if (!(round_.open && round_.round.freeze_end_tick == 0))
            round_begin(t);
    } else if (name == "round_freeze_end") {
        // The freeze ended with no round open, so one is opened here at this tick. The warmup flag
        // is carried over the reset, so that a warmup round is still left out when it closes.
        if (!round_.open) {
            auto warmup = round_.warmup;
            round_ = {};
            round_.open = true;
            round_.warmup = warmup;
            round_.round.start_tick = t;
        }
        round_.round.freeze_end_tick = t;
    } else if (name == "begin_new_match") {
        demo.rounds.clear();
        // A round still in its freeze time becomes the first of the new match and gives it its
        // start tick. One already past the freeze belongs to what came before and is discarded
        // unstored.
        bool before_freeze_end = round_.open && round_.round.freeze_end_tick == 0;
        if (round_.open && !before_freeze_end)
            round_.open = false;
        round_.warmup = false;
        demo.match_start_tick = before_freeze_end ? round_.round.start_tick : t;
    } else if (name == "weapon_fire") {
        auto shooter = event_player(event, "userid");
        if (!shooter)
            return;
        auto weapon = text(event, "weapon");
        // Done before interning, so that every knife and bayonet model shares one entry in the
        // weapon table.
        if ((weapon.size() >= 12 && weapon.starts_with("weapon_knife"))
            || (weapon.size() >= 14 && weapon.starts_with("weapon_bayonet")))
            weapon = "weapon_knife";
        auto index = intern_weapon(weapon);
        demo.players[*shooter].weapon_fires.push_back({t, index});
    } else if (name == "player_jump") {
        if (auto player = event_player(event, "userid"))
            demo.players[*player].jumps.push_back(t);
    } else if (name == "player_hurt") {
        DemoHurt hurt;
        hurt.victim = event_player(event, "userid");
        hurt.attacker = event_player(event, "attacker");
        auto health = integer(event, "health").value_or(0);
        // The reported damage may exceed the health that was left, so the drop from the last known
        // health is preferred: with 27 left and a hit of 110 that leaves 0, the damage is 27. The
        // reported figure stands where no health was seen or it did not fall.
        std::int64_t damage = integer(event, "dmg_health").value_or(0);
        // A victim is a player sampled this tick, whose counts were made with the player.
        if (hurt.victim && sample_counts_[*hurt.victim].last_health != health_not_seen
            && health < static_cast<std::int64_t>(sample_counts_[*hurt.victim].last_health))
            damage = static_cast<std::int64_t>(sample_counts_[*hurt.victim].last_health) - health;
        hurt.damage = clamp_byte(damage, 100);
        // Stored at once, so a second hit before the next sample is measured from here. The upper
        // bound stays one below health_not_seen, which keeps a real health from reading as none.
        if (hurt.victim)
            sample_counts_[*hurt.victim].last_health
                = static_cast<std::uint32_t>(std::clamp<std::int64_t>(health, 0, 0xFFFFFFFE));
        hurt.armor_damage = clamp_byte(integer(event, "dmg_armor").value_or(0), 100);
        hurt.hitgroup = clamp_byte(integer(event, "hitgroup").value_or(0), 255);
        hurt.weapon = text(event, "weapon");
        hurt.tick = t;
        demo.hurts.push_back(std::move(hurt));
    } else if (name == "player_death") {
        DemoKill kill;
        kill.victim = event_player(event, "userid");
        kill.attacker = event_player(event, "attacker");
        kill.assister = event_player(event, "assister");
        kill.weapon = text(event, "weapon");
        kill.tick = t;
        kill.headshot = boolean(event, "headshot");
        kill.assisted_by_flash = boolean(event, "assistedflash");
        kill.through_smoke = boolean(event, "thrusmoke");
        kill.no_scope = boolean(event, "noscope");
        kill.attacker_blind = boolean(event, "attackerblind");
        kill.penetrated = integer(event, "penetrated").value_or(0) >= 1;
        demo.kills.push_back(std::move(kill));
    } else if (name == "player_blind") {
        demo.blinds.push_back(
            {event_player(event, "userid"), event_player(event, "attacker"), t, number(event, "blind_duration")});
    } else if (name == "bomb_pickup") {
        bomb_event(event, BombEventKind::picked_up, t);
    } else if (name == "bomb_dropped") {
        bomb_event(event, BombEventKind::dropped, t);
    } else if (name == "bomb_beginplant") {
        bomb_event(event, BombEventKind::plant_begun, t);
    } else if (name == "bomb_planted") {
        auto planter = event_player(event, "userid");
        auto position = last_position(planter);
        demo.plants.push_back({t, position, planter});
        auto plant_position = position;
        // The bomb entity's own position is better than the planter's if it was made on this tick
        // or the one before: at tick 5000, one made at 4999 counts and 4998 does not. Signed
        // arithmetic keeps t - 1 from wrapping at tick 0.
        if (planted_bomb_created_ && static_cast<std::int64_t>(planted_bomb_created_->first) >= static_cast<std::int64_t>(t) - 1)
            plant_position = planted_bomb_created_->second;
        demo.bomb_events.push_back({planter, t, plant_position, BombEventKind::planted});
        // Takes the index of the event just pushed, so it must follow the push; bomb_explosion
        // searches from there.
        plant_ = Plant {demo.bomb_events.size() - 1, plant_position, planter};
        open_drop_.reset();
    } else if (name == "bomb_begindefuse") {
        bomb_event(event, BombEventKind::defuse_begun, t);
    } else if (name == "bomb_defused") {
        bomb_event(event, BombEventKind::defused, t);
    } else if (name == "bomb_exploded") {
        bomb_explosion(t);
    } else if (name == "flashbang_detonate" || name == "hegrenade_detonate" || name == "smokegrenade_detonate"
        || name == "decoy_started" || name == "smokegrenade_expired" || name == "decoy_detonate"
        || name == "inferno_expire") {
        grenade_event(event, t);
    }
}

} // namespace cs2_demo
