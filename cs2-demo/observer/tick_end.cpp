// The observer's tick end: players sampled from their controllers and pawns, teams, pauses, overtimes, bot takeovers,
// disconnects, and the round-related state of the game rules.
#include "cs2-demo/observer/observer.h"

#include "platform/free_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace cs2_demo {

using namespace parser::literals;

namespace {

std::uint32_t clamp_u32(std::optional<double> value)
{
    if (!value || std::isnan(*value) || *value <= 0)
        return 0;
    return *value >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(*value);
}

std::uint8_t clamp_u8(std::optional<double> value)
{
    if (!value || std::isnan(*value) || *value <= 0)
        return 0;
    return *value >= 255.0 ? 255 : static_cast<std::uint8_t>(*value);
}

std::int32_t clamp_i32(std::optional<double> value)
{
    if (!value || std::isnan(*value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(*value, -2147483648.0, 2147483647.0));
}

const std::string& text_of(const parser::Value* v)
{
    static const std::string none;
    return v && v->kind == parser::Value::Kind::text ? v->text.str() : none;
}

const std::string& text_prop(const parser::Entity& entity, const parser::PropertyName& name)
{
    return text_of(entity.get(name));
}

// The position of a pawn whose values are not the kinds every pawn sends, or not all at hand: apart from the
// sampling, whose registers it would crowd.
[[gnu::noinline]] bool general_position(
    const parser::Value* const cells[3], const parser::Value* const offsets[3], Vec3& out)
{
    return position_of(cells, offsets, out);
}

// Whether a look is of a kind that holds its pitch and yaw as floats.
[[gnu::always_inline]] inline bool look_kind(const parser::Value* v)
{
    return v->kind == parser::Value::Kind::vec3 || v->kind == parser::Value::Kind::vec2;
}

// Whether the look direction of such a kind lies within the ranges angles() gives, its yaw (the second float) and
// pitch (the first) as sent. The bounds are floats exactly, so the floats compare with them as their doubles do.
[[gnu::always_inline]] inline bool look_in_ranges(const parser::Value* v)
{
    const float sent_pitch = v->floats[0];
    const float sent_yaw = v->floats[1];
    return sent_yaw >= -180.0f && sent_yaw < 180.0f && sent_pitch >= -89.0f && sent_pitch <= 89.0f;
}

// The same by the floats' bits, for every sample on a route: a float's magnitude orders as its bits without the sign
// do, and a NaN's lie above infinity's, so that each bound is one compare of whole numbers (with -180 itself the one
// magnitude of 180 within), where the floats' compares each wait on a move into the vector registers.
[[gnu::always_inline]] inline bool look_bits_in_ranges(const parser::Value* v)
{
    const auto pitch = std::bit_cast<std::uint32_t>(v->floats[0]);
    const auto yaw = std::bit_cast<std::uint32_t>(v->floats[1]);
    constexpr std::uint32_t magnitude = 0x7FFFFFFF;
    const bool pitch_in = (pitch & magnitude) <= std::bit_cast<std::uint32_t>(89.0f);
    const bool yaw_in
        = (yaw & magnitude) < std::bit_cast<std::uint32_t>(180.0f) || yaw == std::bit_cast<std::uint32_t>(-180.0f);
    return pitch_in & yaw_in;
}

// Both at once.
[[gnu::always_inline]] inline bool plain_look(const parser::Value* v)
{
    return look_kind(v) && look_in_ranges(v);
}

// The look direction as the demo stores it (the pawn's eye angles), yaw in [-180, 180) and pitch in [-89, 89].
[[gnu::always_inline]] inline std::pair<float, float> angles(const parser::Value* v)
{
    // Most looks lie within the ranges already and come out as they were sent: the steps below leave them so (a
    // float plus 360 and minus 360 again is the float itself in double precision).
    if (v && plain_look(v))
        return {v->floats[1], v->floats[0]};
    if (!v || (v->kind != parser::Value::Kind::vec3 && v->kind != parser::Value::Kind::vec2))
        return {0.0f, 0.0f};
    const float sent_pitch = v->floats[0];
    const float sent_yaw = v->floats[1];
    double pitch = sent_pitch;
    double yaw = sent_yaw;
    // Below a full turn either way the remainder is the angle itself.
    if (!(std::fabs(yaw) < 360.0))
        yaw = std::fmod(yaw, 360.0);
    if (yaw < 0)
        yaw += 360.0;
    if (yaw >= 180.0)
        yaw -= 360.0;
    if (!(std::fabs(pitch) < 360.0))
        pitch = std::fmod(pitch, 360.0);
    if (pitch > 180.0)
        pitch -= 360.0;
    else if (pitch < -180.0)
        pitch += 360.0;
    pitch = std::clamp(pitch, -89.0, 89.0);
    if (std::isnan(yaw))
        yaw = 0;
    if (std::isnan(pitch))
        pitch = 0;
    auto y = static_cast<float>(yaw);
    if (y >= 180.0f)
        y = -180.0f;
    return {y, static_cast<float>(pitch)};
}

// The arrays' own comparison calls memcmp, for every sample. Read as the first four counts and the last, each one
// load: copied whole into a wider word, the five bytes are stored apart and read back at once, which stalls.
bool same_grenades(const GrenadeCounts& a, const GrenadeCounts& b)
{
    static_assert(sizeof(GrenadeCounts) == 5);
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, a.data(), 4);
    std::memcpy(&y, b.data(), 4);
    return x == y && a[4] == b[4];
}

} // namespace

std::optional<std::string> weapon_name(std::uint32_t index)
{
    struct Entry {
        std::uint32_t index;
        const char* name;
    };
    static constexpr Entry table[] = {{1, "weapon_deagle"}, {2, "weapon_elite"}, {3, "weapon_fiveseven"},
        {4, "weapon_glock"}, {7, "weapon_ak47"}, {8, "weapon_aug"}, {9, "weapon_awp"}, {10, "weapon_famas"},
        {11, "weapon_g3sg1"}, {13, "weapon_galilar"}, {14, "weapon_m249"}, {16, "weapon_m4a1"}, {17, "weapon_mac10"},
        {19, "weapon_p90"}, {23, "weapon_mp5sd"}, {24, "weapon_ump45"}, {25, "weapon_xm1014"}, {26, "weapon_bizon"},
        {27, "weapon_mag7"}, {28, "weapon_negev"}, {29, "weapon_sawedoff"}, {30, "weapon_tec9"}, {31, "weapon_taser"},
        {32, "weapon_hkp2000"}, {33, "weapon_mp7"}, {34, "weapon_mp9"}, {35, "weapon_nova"}, {36, "weapon_p250"},
        {38, "weapon_scar20"}, {39, "weapon_sg556"}, {40, "weapon_ssg08"}, {43, "weapon_flashbang"},
        {44, "weapon_hegrenade"}, {45, "weapon_smokegrenade"}, {46, "weapon_molotov"}, {47, "weapon_decoy"},
        {48, "weapon_incgrenade"}, {49, "weapon_c4"}, {60, "weapon_m4a1_silencer"}, {61, "weapon_usp_silencer"},
        {63, "weapon_cz75a"}, {64, "weapon_revolver"}};
    for (const auto& e : table)
        if (e.index == index)
            return std::string(e.name);
    if (index == 41 || index == 42 || index == 59 || index == 74 || index == 80 || (index >= 500 && index <= 599))
        return std::string("weapon_knife");
    return std::nullopt;
}

std::uint16_t DemoObserver::intern_weapon(const std::string& name)
{
    if (demo.weapons.empty())
        demo.weapons.emplace_back();
    if (name.empty())
        return 0;
    auto found = weapon_index_.find(name);
    if (found != weapon_index_.end())
        return found->second;
    if (demo.weapons.size() > 0xFFFF)
        return 0;
    auto index = static_cast<std::uint16_t>(demo.weapons.size());
    demo.weapons.push_back(name);
    weapon_index_.emplace(name, index);
    return index;
}

std::uint32_t DemoObserver::identify(const std::string& name, std::uint64_t steam_id)
{
    if (steam_id != 0) {
        auto found = by_steam_id_.find(steam_id);
        if (found != by_steam_id_.end()) {
            auto& player = demo.players[found->second];
            if (!name.empty() && player.name != name)
                player.name = name;
            return found->second;
        }
    } else {
        auto found = by_name_.find(name);
        if (found != by_name_.end())
            return found->second;
    }
    auto index = static_cast<std::uint32_t>(demo.players.size());
    DemoPlayer player;
    player.name = name;
    player.steam_id = steam_id;
    // Beyond a few dozen players (a damaged file that names many) they grow as they need. The room is made for the
    // poses at their longest, and only what the poses fill of it takes memory, a page at a time: where they end is
    // known only at the end, and a huge page asked for beyond it would be taken whole.
    if (demo.players.size() < 64)
        player.samples.reserve(expected_ticks_);
    demo.players.push_back(std::move(player));
    sample_counts_.emplace_back();
    ++route_epoch_;
    if (steam_id != 0)
        by_steam_id_[steam_id] = index;
    else
        by_name_[name] = index;
    return index;
}

void DemoObserver::ask_pages_ahead(PlayerSamples& samples, SampleCounts& counts, std::uint32_t tick) const
{
    // A pose's bytes vary with how the player moves: the rate over the poses so far, less a fifth, over the ticks
    // still to come (counted from tick 0, so never more than there are) is what the column will surely reach. The
    // first look waits for half of the small pages the room begins with, so that the rate has a minute of play
    // behind it and the first huge page is still whole ahead. A huge page is asked for, one ahead of the poses at a
    // time, where the column surely fills a quarter of it: a page of small pages costs a fault each, many times what
    // the same bytes cost in a huge page, so a column's last huge page is worth some room unfilled. A player who
    // leaves early holds at most the one being filled, and a column that ends early in a huge page keeps its last
    // pages small.
    constexpr std::size_t huge_page = PoseAllocator<std::uint8_t>::huge_page;
    constexpr std::size_t first_look = PoseAllocator<std::uint8_t>::lead / 2;
    const std::size_t written = samples.pose_bytes_coded();
    const std::size_t poses = samples.size();
    counts.pages_ahead_at = written < first_look ? first_look : written + huge_page / 2;
    if (poses == 0 || written < first_look || tick >= expected_ticks_ || samples.pose_room_bytes() < huge_page)
        return;
    const std::size_t ticks_left = expected_ticks_ - tick;
    const std::size_t room_left = samples.pose_room_bytes() - written;
    const double rate = static_cast<double>(written) / static_cast<double>(poses) * 0.8;
    const double sure = std::min(rate * static_cast<double>(ticks_left), static_cast<double>(room_left));
    // The whole huge pages inside the range are asked for: one that ends no further than three quarters of a page
    // past where the column surely reaches.
    const std::size_t ahead = std::min({static_cast<std::size_t>(sure) + huge_page / 4 * 3, room_left, 2 * huge_page});
    platform::prefer_huge_pages(static_cast<std::uint8_t*>(samples.pose_room()) + written, ahead);
}

std::uint16_t DemoObserver::look_up_weapon(std::uint32_t item)
{
    // A name once interned keeps its entry, so each item's is looked up once.
    if (item >= low_items) {
        auto found = item_weapons_.find(item);
        if (found != item_weapons_.end())
            return found->second;
    }
    auto name = weapon_name(item);
    auto index = name ? intern_weapon(*name) : std::uint16_t(0);
    if (item < low_items) {
        if (low_item_weapons_.size() <= item)
            low_item_weapons_.resize(low_items, 0);
        low_item_weapons_[item] = index + 1u;
    } else {
        item_weapons_.emplace(item, index);
    }
    return index;
}

const std::array<const parser::PropertyName*, DemoObserver::controller_props>& DemoObserver::controller_names()
{
    static const std::array<const parser::PropertyName*, controller_props> names {&"m_iTeamNum"_prop,
        &"m_steamID"_prop, &"m_iszPlayerName"_prop, &"m_iConnected"_prop, &"m_bControllingBot"_prop, &"m_hPawn"_prop,
        &"m_hPlayerPawn"_prop, &"m_pInGameMoneyServices.m_iAccount"_prop};
    return names;
}

const std::array<const parser::PropertyName*, DemoObserver::pawn_props>& DemoObserver::pawn_names()
{
    static const std::array<const parser::PropertyName*, pawn_props> names {
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellX"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellY"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellZ"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecX"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecY"_prop,
        &"CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecZ"_prop, &"m_angEyeAngles"_prop, &"m_iHealth"_prop,
        &"m_lifeState"_prop, &"m_fFlags"_prop, &"m_pWeaponServices.m_hActiveWeapon"_prop, &"m_ArmorValue"_prop,
        &"m_pItemServices.m_bHasHelmet"_prop, &"m_pItemServices.m_bHasDefuser"_prop,
        &"m_unCurrentEquipmentValue"_prop, &"m_entitySpottedState.m_bSpotted"_prop,
        &"m_pMovementServices.m_flDuckAmount"_prop, &"m_bIsWalking"_prop, &"m_bIsScoped"_prop};
    return names;
}

const std::array<const parser::PropertyName*, DemoObserver::rules_props>& DemoObserver::rules_names()
{
    static const std::array<const parser::PropertyName*, rules_props> names {
        &"m_pGameRules.m_totalRoundsPlayed"_prop, &"m_pGameRules.m_eRoundWinReason"_prop,
        &"m_pGameRules.m_iRoundTime"_prop, &"m_pGameRules.m_bWarmupPeriod"_prop,
        &"m_pGameRules.m_bTechnicalTimeOut"_prop, &"m_pGameRules.m_bTerroristTimeOutActive"_prop,
        &"m_pGameRules.m_bCTTimeOutActive"_prop, &"m_pGameRules.m_bGamePaused"_prop,
        &"m_pGameRules.m_bMatchWaitingForResume"_prop, &"m_pGameRules.m_nOvertimePlaying"_prop};
    return names;
}

DemoObserver::ControllerRead& DemoObserver::read_controller(const parser::Entity& controller)
{
    auto index = controller.index();
    if (controller_reads_.size() <= index) {
        controller_reads_.resize(index + 1);
        ++route_epoch_;
    }
    auto& read = controller_reads_[index];
    controller_plan_.use(controller);
    auto c = [&](ControllerProp prop) { return controller_plan_.get(controller, prop); };
    read.entity = &controller;
    read.version = controller.version();
    read.team = clamp_u8(value_f64(c(c_team)));
    read.steam_id = value_u64(c(c_steam_id)).value_or(0);
    read.name = &text_of(c(c_name));
    read.disconnected = value_flag(c(c_connected));
    read.controlling_bot = value_flag(c(c_controlling_bot));
    read.pawn = value_u64(c(c_pawn)).value_or(0);
    const auto player_pawn = value_u64(c(c_player_pawn)).value_or(0);
    read.player_pawn_index = handle_index(player_pawn);
    read.player_pawn_serial = handle_serial(player_pawn);
    read.money = clamp_u32(value_f64(c(c_money)));
    read.identified = false;
    return read;
}

std::uint32_t DemoObserver::controller_player(std::uint32_t index, ControllerRead& read, bool& by_id)
{
    const auto steam_id = read.steam_id;
    const auto& name = *read.name;
    std::uint32_t player = 0;
    // A Steam id keeps its player for the whole read: the controller's last one is found without the map.
    by_id = steam_id != 0 && index < controller_ids_.size() && controller_ids_[index].first == steam_id;
    if (by_id) {
        player = controller_ids_[index].second;
    } else {
        player = identify(name, steam_id);
        player_named(player, 0);
        if (steam_id != 0) {
            if (controller_ids_.size() <= index)
                controller_ids_.resize(index + 1);
            controller_ids_[index] = {steam_id, player};
        }
    }
    read.identified = true;
    read.player = player;
    return player;
}

DemoObserver::TeamRead& DemoObserver::read_team_values(const parser::Entity& team)
{
    auto index = team.index();
    if (team_reads_.size() <= index)
        team_reads_.resize(index + 1);
    auto& read = team_reads_[index];
    read.entity = &team;
    read.version = team.version();
    read.number = clamp_u8(prop_f64(team, "m_iTeamNum"_prop));
    read.score = clamp_i32(prop_f64(team, "m_iScore"_prop));
    read.name = &text_prop(team, "m_szClanTeamname"_prop);
    read.same_name_at = 0;
    return read;
}

std::optional<std::uint32_t> DemoObserver::read_weapon(const parser::Entity& weapon)
{
    auto index = weapon.index();
    if (weapon_reads_.size() <= index)
        weapon_reads_.resize(index + 1);
    auto& read = weapon_reads_[index];
    read.entity = &weapon;
    read.version = weapon.version();
    read.item.reset();
    if (auto item = prop_f64(weapon, "m_AttributeManager.m_Item.m_iItemDefinitionIndex"_prop))
        read.item = clamp_u32(item);
    return read.item;
}

[[gnu::always_inline]] inline bool DemoObserver::table_position(const parser::Value* const* values, Vec3& position)
{
    return sent_position(values, values + 3, position);
}

[[gnu::always_inline]] inline void DemoObserver::sample_found(std::uint32_t t, Entities entities, std::uint32_t player,
    std::uint8_t team, SampleCounts& counts, PlayerSamples& samples, PawnRead& slow, std::uint32_t pawn_index,
    const ControllerRead& read, Vec3 position, const parser::Value* eye_angles, const parser::Value* flags_value,
    std::uint32_t carrier)
{
    const auto [yaw, pitch] = angles(eye_angles);
    const bool alive = slow.alive;
    // The flags as 32 unsigned bits, the kind every pawn sends, are their own clamped number.
    bool has_flags = true;
    bool on_ground = false;
    if (flags_value && flags_value->kind == parser::Value::Kind::u32) {
        on_ground = (flags_value->unsigned_integer & 1) != 0;
    } else {
        auto flags = value_f64(flags_value);
        has_flags = flags.has_value();
        on_ground = (clamp_u32(flags) & 1) != 0;
    }
    const bool airborne = has_flags && !on_ground && alive;
    std::uint16_t weapon = 0;
    if (const auto* held = entity_at(entities, slow.active_weapon)) {
        if (held == slow.weapon_entity && held->version() == slow.weapon_version) {
            weapon = slow.weapon;
        } else {
            if (auto item = weapon_item(*held))
                weapon = weapon_of_item(*item);
            slow.weapon_entity = held;
            slow.weapon_version = held->version();
            slow.weapon = weapon;
        }
    } else {
        // No weapon held is kept as one, of no entity: a route then finds it as it finds the last weapon.
        slow.weapon_entity = nullptr;
        slow.weapon = 0;
    }
    slow.weapon_key = slow.run_key | std::uint64_t(weapon) << 32;

    // The sample goes to its player at once, from the values in hand.
    if (counts.any) {
        if (airborne && !counts.last_airborne && position.z > counts.last_z && counts.last_alive)
            take_off(player, t);
        // Another controller of the same player sampled it this tick already.
        if (counts.last_tick == t)
            return;
    }
    samples.push_back(t, {position, yaw, pitch},
        slow.weapon_key | std::uint64_t(PlayerSamples::team_flags(team, airborne, false, false, false)) << 56);
    if (samples.pose_bytes_coded() >= counts.pages_ahead_at)
        ask_pages_ahead(samples, counts, t);
    counts.any = true;
    counts.last_airborne = airborne;
    counts.last_alive = alive;
    counts.last_tick = t;
    counts.last_z = position.z;
    // The state as it stands: what the pawn says is its own only while the player lives. Made of the same reads as
    // the last one compared, it is the player's last state still (a read's version is never 0, and a comparison
    // leaves the player a state at least).
    const bool has_bomb = alive && carrier == pawn_index;
    if (counts.state_controller == read.version && counts.state_pawn == slow.number && counts.state_bomb == has_bomb) {
        counts.last_health = slow.health;
        return;
    }
    compare_state(player, read, slow, has_bomb, t);
}

[[gnu::always_inline]] inline bool DemoObserver::sample_on_route(
    std::uint32_t t, Entities entities, Route& route, std::uint32_t carrier)
{
    // The entities are those of the route while its epoch lasts: one made or deleted at the index of a route's
    // controller or pawn ends every route. The same controller at the same version: the same read, team, player
    // and notes as when the route was made.
    if (route.epoch != route_epoch_)
        return false;
    const auto* controller = route.controller;
    if (controller->version() != route.controller_version)
        return false;
    // The same pawn, as it was or one update on: its class, serial and index are those checked.
    const auto* pawn = route.pawn;
    const std::uint64_t version = pawn->version();
    const std::uint64_t before = pawn->version_before();
    const std::uint64_t route_version = route.pawn_version;
    if (before != route_version) {
        if (version != route_version)
            return false;
    }
    // The plans' slots as they were looked up (an epoch since has none of them changed), unless the class numbered
    // slots since where they lacked one; the table where it was, which reached their highest then and grows only.
    if ((route.numbered >= 0 && pawn->class_info().slots.size() != route.numbered)
        || pawn->slot_table() != route.table)
        return false;
    // The kinds of the pose's values as the route last found them, while the pawn's stamp of kinds is the one it
    // had then: the pawn is at most one update on since, and an update that kept the stamp was read by the ops of
    // the stamp, which change no value's kind. Else they are looked at, and kept for the next tick where all are
    // the kinds every pawn sends.
    bool plain_kinds = true;
    if (const std::uint64_t kinds = pawn->kinds_stamp(); kinds != route.kinds) [[unlikely]] {
        const auto found = route_kinds(route, kinds);
        if (found == RouteKinds::other_position)
            return false;
        plain_kinds = found == RouteKinds::plain;
    }
    // Read after the kinds' look, which holds none of them across it: the values' places held across both ways
    // would crowd the registers, to be stored on the stack and read back on every sample.
    const auto* look = route.pose[6];
    const auto* flags_value = route.pose[7];
    // Worked out first, the position's long chain of arithmetic runs beside the checks below.
    Vec3 position;
    sent_position_of_kinds(route.pose.data(), route.pose.data() + 3, position);
    // Every check passed: from here on the sample is made as the whole road makes it.
    route.pawn_version = version;
    // The slow read as it was, the look within its ranges, the flags of the kind every pawn sends, the weapon as
    // last found, and the player not sampled this tick yet: the sample is then made here, with no call on the way
    // but the push's to start a run, a block or more room. Otherwise as the whole road makes it, apart. (The road
    // that made the route sampled its player, so the player has a sample before.)
    auto& slow = *route.slow;
    const auto& counts = *route.counts;
    const parser::Entity* held = nullptr;
    // The slow read is at the version of the route's last sample, or at the pawn's own where another road read it
    // since: it holds where the pawn is that version still, or one update on that wrote none of its slots. (Held at
    // the pawn's own version after such an update, it is looked at again apart.) The weapon held, or none, is the
    // one last found, whose key the slow read keeps.
    const bool slow_holds = version == route_version || (pawn->written() & slow_bits_) == 0;
    if (!slow_holds || !plain_kinds || !look_bits_in_ranges(look)
        || (held = entity_at(entities, slow.active_weapon)) != slow.weapon_entity
        || (held && held->version() != slow.weapon_version) || counts.last_tick == t) [[unlikely]] {
        sample_route_apart(t, entities, route, position, carrier);
        return true;
    }
    slow.version = version;
    const bool alive = slow.alive;
    const bool airborne = (flags_value->unsigned_integer & 1) == 0 && alive;
    auto& samples = *route.samples;
    const float z = position.z;
    samples.push_back(t, {position, look->floats[1], look->floats[0]},
        slow.weapon_key | route.team_key
            | std::uint64_t(PlayerSamples::team_flags(0, airborne, false, false, false)) << 56);
    // The counts, the slow read and the controller's read taken again from the route: held across the push's calls
    // to start a run, a block or more room, their places would crowd its registers.
    auto& now = *route.counts;
    const bool take_off_now = airborne && !now.last_airborne && z > now.last_z && now.last_alive;
    now.last_airborne = airborne;
    now.last_alive = alive;
    now.last_tick = t;
    now.last_z = z;
    now.last_health = route.slow->health;
    if (samples.pose_bytes_coded() >= now.pages_ahead_at) [[unlikely]]
        ask_pages_ahead(samples, now, t);
    if (take_off_now) [[unlikely]]
        take_off(route.player, t);
    // The state as it stands, as sample_found compares it. The controller's read is at the version the route keeps:
    // it was read at that version when the route was made, and only the controller's own road reads it again, on a
    // version the route does not hold at.
    const bool has_bomb = route.slow->alive && carrier == route.pawn_index;
    if (now.state_controller != route.controller_version || now.state_pawn != route.slow->number
        || now.state_bomb != has_bomb) [[unlikely]]
        compare_state(route.player, *route.read, *route.slow, has_bomb, t);
    return true;
}

DemoObserver::RouteKinds DemoObserver::route_kinds(Route& route, std::uint64_t kinds)
{
    if (!sent_position_kinds(route.pose.data(), route.pose.data() + 3))
        return RouteKinds::other_position;
    const bool plain_kinds = look_kind(route.pose[6]) && route.pose[7]->kind == parser::Value::Kind::u32;
    route.kinds = plain_kinds && kinds != 0 ? kinds : Route::kinds_unknown;
    return plain_kinds ? RouteKinds::plain : RouteKinds::other_look_or_flags;
}

void DemoObserver::sample_route_apart(
    std::uint32_t t, Entities entities, Route& route, Vec3 position, std::uint32_t carrier)
{
    // The slow read is the pawn's own (its index is in the table, which grows no more for it), made by the plans of
    // the epoch: read again, it is read into the same place.
    if (!still_holds(*route.slow, *route.pawn))
        read_pawn(*route.pawn);
    sample_found(t, entities, route.player, route.team, *route.counts, *route.samples, *route.slow, route.pawn_index,
        *route.read, position, route.pose[6], route.pose[7], carrier);
}

inline void DemoObserver::sample_routes(const parser::Context& context, std::uint32_t carrier)
{
    const auto entities = entities_of(context);
    for (auto* route = routes_.data(), *end = route + routes_.size(); route != end; ++route) {
        if (!sample_on_route(context.tick, entities, *route, carrier)) [[unlikely]]
            sample_controller(context, *route, carrier);
    }
}

void DemoObserver::sample_controller(const parser::Context& context, Route& route, std::uint32_t carrier)
{
    // The route's controller, in the order of the routes.
    const std::uint32_t index = controllers_[static_cast<std::size_t>(&route - routes_.data())];
    // A route that failed is none, whatever this road finds, and notes only what this road finds.
    route.epoch = 0;
    route.controller_noted = 0;
    route.pawn_noted = 0;
    const auto* controller = context.entity(index);
    if (!controller || !is_controller_(*controller))
        return;
    auto& read = controller_read(*controller);
    auto team = read.team;
    if (team != 2 && team != 3)
        return;
    // Found by the controller's Steam id, the player is found so on every tick the read stays, and its name is
    // compared again only when the controller changed or another read named the player since; a bot's, by its
    // name, is the same player while its name stays.
    bool by_id = read.steam_id != 0;
    const std::uint32_t player = read.identified ? read.player : controller_player(index, read, by_id);
    auto& counts = sample_counts_[player];
    if (by_id) {
        if (counts.named_by != read.version) {
            player_named(player, read.version);
            const auto& name = *read.name;
            auto& known = demo.players[player];
            if (!name.empty() && known.name != name)
                known.name = name;
        }
    }
    route.index = index;
    route.player = player;
    route.controller_noted = tick_round_;
    if (read.disconnected)
        away_now_.push_back(player);
    if (read.controlling_bot) {
        if (const auto* bot_pawn = entity_by_handle(context, read.pawn))
            bot_notes_.emplace_back(player, bot_pawn->index());
    }
    const auto* pawn = context.entity(read.player_pawn_index);
    if (!pawn || !is_pawn_(*pawn) || pawn->serial() != read.player_pawn_serial)
        return;
    route.pawn_index = pawn->index();
    route.pawn_noted = tick_round_;
    // Both plans, whatever the pawn's life: what the pawn said is kept by the slots of both. They are only ever used
    // here, on the same pawn, and look their slots up anew together.
    if (pawn_plan_.use(*pawn)) {
        grenade_plan_.use(*pawn);
        pawn_plans_changed();
    }
    // Each read below takes a value of no kind as one not there. A pawn whose table reaches the highest of their
    // slots has them all, and they are read without a bound's check each; the values of the kinds every pawn sends
    // are read straight from the table, and the rest gathered for the general reading apart.
    const parser::Value* eye_angles = nullptr;
    const parser::Value* flags_value = nullptr;
    Vec3 position;
    std::array<const parser::Value*, 8> pose {};
    bool placed = false;
    if (pose_top_ < pawn->slot_count()) {
        // By their places in pose_props. None of them is null here.
        const auto* table = reinterpret_cast<const unsigned char*>(pawn->slot_table());
        for (std::size_t i = 0; i < pose.size(); ++i)
            pose[i] = reinterpret_cast<const parser::Value*>(table + pose_offsets_[i]);
        eye_angles = pose[6];
        flags_value = pose[7];
        placed = table_position(pose.data(), position);
    }
    if (!placed) {
        // Within the table these are the values above; beyond it, none.
        const auto v = [&](std::size_t i) { return pawn_plan_.get_any(*pawn, pose_props[i]); };
        const parser::Value* const cells[3] = {v(0), v(1), v(2)};
        const parser::Value* const offsets[3] = {v(3), v(4), v(5)};
        eye_angles = v(6);
        flags_value = v(7);
        if (!general_position(cells, offsets, position))
            return;
    }
    auto& slow = pawn_read(*pawn);
    auto& samples = demo.players[player].samples;
    // The next tick takes the route where it would find what this one found, and pass every check this one passed,
    // by the same few compares.
    // A player found by the Steam id is named again once another read named it, as player_named has it: a route is
    // made only where its read named the player last.
    if (placed && !read.disconnected && !read.controlling_bot
        && (read.steam_id == 0 || counts.named_by == read.version)) {
        route.epoch = route_epoch_;
        route.index = index;
        route.controller = controller;
        route.controller_version = controller->version();
        route.pawn = pawn;
        route.pawn_version = pawn->version();
        route.read = &read;
        route.slow = &slow;
        route.counts = &counts;
        route.samples = &samples;
        route.numbered = pawn_plans_whole_ ? -1 : pawn->class_info().slots.size();
        route.pawn_index = pawn->index();
        route.table = pawn->slot_table();
        route.pose = pose;
        route.kinds = Route::kinds_unknown;
        route.controller_noted = Route::noted_while_held;
        route.pawn_noted = Route::noted_while_held;
        route.player = player;
        route.team = team;
        route.team_key = std::uint64_t(PlayerSamples::team_flags(team, false, false, false, false)) << 56;
        route.by_id = read.steam_id != 0;
        mark_routed(index);
        mark_routed(pawn->index());
    }
    sample_found(context.tick, entities_of(context), player, team, counts, samples, slow, pawn->index(), read,
        position, eye_angles, flags_value, carrier);
}

void DemoObserver::player_named(std::uint32_t player, std::uint64_t by)
{
    sample_counts_[player].named_by = by;
    // The routes of a read that no longer named the player last end here, where each of their samples would ask.
    for (auto& route : routes_)
        if (route.by_id && route.player == player && route.controller_version != by)
            route.epoch = 0;
}

void DemoObserver::take_off(std::uint32_t player, std::uint32_t t)
{
    auto found = last_takeoff_.find(player);
    std::uint32_t previous = found == last_takeoff_.end() ? 0 : found->second;
    if (static_cast<std::uint64_t>(t) > static_cast<std::uint64_t>(previous) + 8) {
        last_takeoff_[player] = t;
        auto& jumps = demo.players[player].jumps;
        if (jumps.empty() || static_cast<std::int64_t>(jumps.back()) < static_cast<std::int64_t>(t) - 8)
            jumps.push_back(t);
    }
}

void DemoObserver::compare_state(
    std::uint32_t player, const ControllerRead& read, const PawnRead& slow, bool has_bomb, std::uint32_t t)
{
    auto& known = demo.players[player];
    auto& counts = sample_counts_[player];
    const bool alive = slow.alive;
    counts.state_controller = read.version;
    counts.state_pawn = slow.number;
    counts.state_bomb = has_bomb;
    const GrenadeCounts none {};
    const auto& grenades = alive ? slow.grenades : none;
    const std::uint8_t armor = alive ? slow.armor : 0;
    const bool helmet = alive && slow.helmet;
    const bool defuser = alive && slow.defuser;
    const std::uint32_t equipment_value = alive ? slow.equipment_value : 0;
    const bool spotted = alive && slow.spotted;
    bool changed = known.states.empty();
    if (!changed) {
        const auto& l = known.states.back();
        changed = l.money != read.money || l.equipment_value != equipment_value || l.armor != armor
            || !same_grenades(l.grenades, grenades) || l.helmet != helmet || l.defuser != defuser
            || l.has_bomb != has_bomb || l.spotted != spotted;
    }
    if (changed) {
        auto& state = known.states.emplace_back();
        state.tick = t;
        state.money = read.money;
        state.equipment_value = equipment_value;
        state.armor = armor;
        state.grenades = grenades;
        state.helmet = helmet;
        state.defuser = defuser;
        state.has_bomb = has_bomb;
        state.spotted = spotted;
    }
    counts.last_health = slow.health;
}

void DemoObserver::pawn_plans_changed()
{
    ++pawn_plans_;
    ++route_epoch_;
    static constexpr PawnProp slow_props[] = {p_health, p_life_state, p_active_weapon, p_armor, p_helmet, p_defuser,
        p_equipment, p_spotted, p_duck, p_walking, p_scoped};
    slow_bits_ = 0;
    for (auto prop : slow_props)
        slow_bits_ |= pawn_plan_.written_bit(prop);
    for (std::size_t i = 0; i < 5; ++i)
        slow_bits_ |= grenade_plan_.written_bit(i);
    pawn_plans_whole_ = true;
    for (std::size_t i = 0; i < pawn_props; ++i)
        pawn_plans_whole_ = pawn_plans_whole_ && pawn_plan_.slot(i) != parser::SlotLayout::none;
    for (std::size_t i = 0; i < 5; ++i)
        pawn_plans_whole_ = pawn_plans_whole_ && grenade_plan_.slot(i) != parser::SlotLayout::none;
    // A slot the class has none for is a huge number here, which no table reaches: the offsets are read only where
    // a table reaches the highest.
    pose_top_ = 0;
    static_assert(std::size(pose_props) == std::tuple_size_v<decltype(pose_offsets_)>);
    for (std::size_t i = 0; i < pose_offsets_.size(); ++i) {
        const auto slot = static_cast<std::size_t>(pawn_plan_.slot(pose_props[i]));
        pose_top_ = std::max(pose_top_, slot);
        pose_offsets_[i] = slot * sizeof(parser::Value);
    }
}

DemoObserver::PawnRead& DemoObserver::read_pawn(const parser::Entity& pawn)
{
    auto index = pawn.index();
    if (pawn_reads_.size() <= index) {
        pawn_reads_.resize(index + 1);
        ++route_epoch_;
    }
    auto& read = pawn_reads_[index];
    read = PawnRead {};
    read.version = pawn.version();
    read.plans = pawn_plans_;
    read.number = ++pawn_reads_made_;
    auto v = [&](PawnProp prop) { return pawn_plan_.get(pawn, prop); };
    read.health = clamp_u8(value_f64(v(p_health)));
    auto life_state = value_f64(v(p_life_state));
    read.alive = read.health != 0 && life_state && *life_state == 0;
    read.active_weapon = handle_index(value_u64(v(p_active_weapon)).value_or(0));
    if (read.alive) {
        for (std::size_t i = 0; i < 5; ++i) {
            const auto* ammo = grenade_plan_.get(pawn, i);
            double count = 0;
            if (ammo && ammo->kind == parser::Value::Kind::u32)
                count = static_cast<double>(ammo->unsigned_integer);
            else if (ammo && (ammo->kind == parser::Value::Kind::i32 || ammo->kind == parser::Value::Kind::i64))
                count = static_cast<double>(ammo->integer);
            read.grenades[i] = clamp_u8(count);
        }
        read.armor = clamp_u8(value_f64(v(p_armor)));
        read.helmet = value_flag(v(p_helmet));
        read.defuser = value_flag(v(p_defuser));
        read.equipment_value = clamp_u32(value_f64(v(p_equipment)));
        read.spotted = value_flag(v(p_spotted));
    }
    auto duck = value_f64(v(p_duck)).value_or(0.0);
    read.duck_amount = std::isnan(duck) ? 0.0f : static_cast<float>(std::clamp(duck, 0.0, 1.0));
    read.run_flags
        = PlayerSamples::team_flags(0, false, value_flag(v(p_walking)), read.alive, value_flag(v(p_scoped)));
    read.run_key = PlayerSamples::run_key(read.duck_amount, 0, read.health, read.run_flags);
    read.weapon_key = read.run_key;
    return read;
}

// The read's two hottest loops, this and the parser's repeated updates, each start a page of their own: at the
// library's usual alignment a read took some 3 ms more or less with how far into a page other code, changed
// nowhere near them, happened to push them.
[[gnu::aligned(4096)]] void DemoObserver::on_tick_end(const parser::Context& context)
{
    auto t = context.tick;
    if (last_tick_ == t)
        return;
    last_tick_ = t;
    if (demo.first_tick == 0)
        demo.first_tick = t;
    demo.last_tick = t;
    ++tick_round_;

    // The carrier's pawn index, or one no pawn has.
    std::uint32_t carrier = no_entity;
    if (carried_bomb_) {
        const auto* bomb = context.entity(*carried_bomb_);
        if (bomb && is_bomb_(*bomb)) {
            // Its owner's handle as read at the bomb's version: the bomb changes hands a few times a round.
            if (bomb != owner_read_by_ || bomb->version() != owner_read_version_) {
                owner_read_by_ = bomb;
                owner_read_version_ = bomb->version();
                owner_handle_ = prop_u64(*bomb, "m_hOwnerEntity"_prop).value_or(0);
            }
            if (const auto* owner = entity_by_handle(context, owner_handle_))
                carrier = owner->index();
        }
    }

    auto& bot_notes = bot_notes_;
    auto& away_now = away_now_;
    bot_notes.clear();
    away_now.clear();
    // Each controller by its route where it holds, else by the whole road, which makes it again. Neither changes
    // the controllers, the routes' places or the entities: their tables are taken once, into registers, where a
    // store through any pointer would have them loaded again.
    if (routes_.size() != controllers_.size())
        routes_.resize(controllers_.size());
    sample_routes(context, carrier);
    if (demo.weapons.empty())
        demo.weapons.emplace_back();

    // Bot takeovers: a controller steering a pawn that belongs to another player this tick. On most ticks none
    // steers one and none is open: nothing below would change.
    if (!bot_notes.empty() || !open_takeovers_.empty())
        takeovers(t);

    // Disconnects, by player in the order of their numbers; on most ticks nobody is away, and nobody was.
    if (!away_now.empty() || !open_disconnects_.empty())
        disconnects(t);

    // Teams.
    auto t_score = last_t_score_;
    auto ct_score = last_ct_score_;
    // Looked at again only after a team was made, deleted or updated, or a look that changed a side's name: a look
    // at the same teams that changed no name gives the scores of the last, which score_step kept.
    if (teams_changed_) {
        teams_changed_ = false;
        look_at_teams(context, t, t_score, ct_score);
    }

    // Game rules.
    if (rules_) {
        const auto* rules = context.entity(*rules_);
        if (rules && is_rules_(*rules)) {
            const bool slots_changed = rules_plan_.use(*rules);
            // The rules' values are read again only after an update changed the rules or another entity took
            // their place; else they are the ones read last. Pauses and overtimes follow from those values alone,
            // and the same values leave them as they are.
            const bool changed = slots_changed || rules != paused_by_ || rules->version() != paused_version_;
            // On most ticks the values are those of the last look and the round took what the tick decides
            // already: round_part would change nothing.
            if (changed || round_part_due(t))
                round_part(*rules, changed, t);
            if (changed) {
                pauses_and_overtime(*rules, t);
                paused_by_ = rules;
                paused_version_ = rules->version();
            }
        }
    }

    // Pending bomb-event positions.
    for (auto at : pending_bomb_events_) {
        auto& event = demo.bomb_events[at];
        if (!event.player)
            continue;
        const auto& samples = demo.players[*event.player].samples;
        if (!samples.empty() && samples.back().tick == t)
            event.position = samples.back().position;
    }
    pending_bomb_events_.clear();

    // On most ticks the scores are the last: only the open round takes them.
    if (t_score != last_t_score_ || ct_score != last_ct_score_) {
        score_step(t_score, ct_score, t);
    } else if (round_.open) {
        round_.round.t_score = t_score;
        round_.round.ct_score = ct_score;
    }
}

void DemoObserver::look_at_teams(
    const parser::Context& context, std::uint32_t t, std::int32_t& t_score, std::int32_t& ct_score)
{
    for (auto index : teams_) {
        const auto* team = context.entity(index);
        if (!team || !is_team_(*team))
            continue;
        auto& read = team_read(*team);
        auto number = read.number;
        if (number != 2 && number != 3)
            continue;
        (number == 2 ? t_score : ct_score) = read.score;
        // A read whose name was its side's when neither side's name has changed since is its side's still.
        if (read.same_name_at == team_names_set_)
            continue;
        const auto& name = *read.name;
        auto& current = number == 2 ? t_name_ : ct_name_;
        if (name == current) {
            read.same_name_at = team_names_set_;
            continue;
        }
        current = name;
        ++team_names_set_;
        teams_changed_ = true;
        if (!demo.team_names.empty() && demo.team_names.back().tick == t) {
            demo.team_names.back().t_name = t_name_;
            demo.team_names.back().ct_name = ct_name_;
        } else {
            demo.team_names.push_back({t, t_name_, ct_name_});
        }
    }
}

void DemoObserver::takeovers(std::uint32_t t)
{
    auto& active = active_takeovers_;
    active.clear();
    for (auto [player, pawn] : bot_notes_) {
        auto found = pawn_player_now(pawn);
        if (found && *found != player)
            active.emplace_back(player, *found);
    }
    std::erase_if(open_takeovers_, [&](const Takeover& open) {
        bool still = std::find(active.begin(), active.end(), std::pair(open.controller, open.bot)) != active.end();
        if (!still)
            closed_takeovers_.push_back({open.controller, open.bot, open.start, t});
        return !still;
    });
    for (const auto& pair : active) {
        bool known = std::any_of(open_takeovers_.begin(), open_takeovers_.end(),
            [&](const Takeover& open) { return open.controller == pair.first && open.bot == pair.second; });
        if (!known)
            open_takeovers_.push_back({pair.first, pair.second, t});
    }
}

void DemoObserver::disconnects(std::uint32_t t)
{
    auto& away_now = away_now_;
    if (away_now.size() > 1) {
        std::sort(away_now.begin(), away_now.end());
        away_now.erase(std::unique(away_now.begin(), away_now.end()), away_now.end());
    }
    std::erase_if(open_disconnects_, [&](const std::pair<std::uint32_t, std::uint32_t>& open) {
        if (std::binary_search(away_now.begin(), away_now.end(), open.first)) // still away
            return false;
        closed_disconnects_.push_back({open.first, Disconnect {open.second, t}});
        return true;
    });
    for (auto p : away_now) {
        bool open = std::any_of(open_disconnects_.begin(), open_disconnects_.end(),
            [&](const std::pair<std::uint32_t, std::uint32_t>& d) { return d.first == p; });
        if (!open)
            open_disconnects_.emplace_back(p, t);
    }
}

void DemoObserver::round_part(const parser::Entity& rules, bool changed, std::uint32_t t)
{
    if (!changed && last_rounds_played_ && last_win_reason_ && last_round_time_ && last_warmup_) {
        // The values of the last look, which leave the rounds played, the win reason and the values as they are:
        // what is left is what the tick itself decides, as below.
        if (round_.open && round_.round.freeze_end_tick == t)
            round_.warmup = *last_warmup_;
        if (round_.open && round_.round.freeze_end_tick != 0 && round_.round.round_time == 0)
            round_.round.round_time = static_cast<float>(std::max(*last_round_time_, 0));
        return;
    }
    const std::int32_t played = clamp_i32(value_f64(rules_plan_.get(rules, r_rounds_played)));
    const std::int32_t reason = clamp_i32(value_f64(rules_plan_.get(rules, r_win_reason)));
    const std::int32_t round_time = clamp_i32(value_f64(rules_plan_.get(rules, r_round_time)));
    const bool warmup = value_flag(rules_plan_.get(rules, r_warmup));
    if (last_rounds_played_ && played < *last_rounds_played_) {
        demo.rounds.clear();
        bool before_freeze_end = round_.open && round_.round.freeze_end_tick == 0;
        if (round_.open && !before_freeze_end)
            round_.open = false;
        round_.warmup = false;
        demo.match_start_tick = before_freeze_end ? round_.round.start_tick : t;
    }
    if (round_.open && round_.round.freeze_end_tick == t)
        round_.warmup = warmup;
    if (round_.open && round_.round.freeze_end_tick != 0) {
        if (reason != last_win_reason_.value_or(0) && round_.round.end_reason == RoundEndReason::undetermined) {
            RoundEndReason mapped = RoundEndReason::undetermined;
            if (reason == 1)
                mapped = RoundEndReason::bomb_exploded;
            else if (reason == 7)
                mapped = RoundEndReason::bomb_defused;
            else if (reason == 8 || reason == 9)
                mapped = RoundEndReason::elimination;
            else if (reason == 12 || reason == 13)
                mapped = RoundEndReason::time_ran_out;
            else if (reason == 17 || reason == 18)
                mapped = RoundEndReason::surrender;
            else if (reason > 0)
                mapped = RoundEndReason::other;
            round_.round.end_reason = mapped;
        }
        if (round_.round.round_time == 0)
            round_.round.round_time = static_cast<float>(std::max(round_time, 0));
    }
    last_rounds_played_ = played;
    last_win_reason_ = reason;
    last_round_time_ = round_time;
    last_warmup_ = warmup;
}

void DemoObserver::score_step(std::int32_t t_score, std::int32_t ct_score, std::uint32_t t)
{
    bool differs = t_score != last_t_score_ || ct_score != last_ct_score_;
    bool rose = t_score > last_t_score_ || ct_score > last_ct_score_;
    if (differs && round_.open && round_.round.freeze_end_tick != 0 && rose) {
        if (round_.round.end_tick == 0)
            round_.round.end_tick = t;
        if (!round_.decided) {
            round_.round.winner = t_score > last_t_score_ ? 2 : 3;
            round_.decided = true;
        }
    }
    last_t_score_ = t_score;
    last_ct_score_ = ct_score;
    if (round_.open) {
        round_.round.t_score = t_score;
        round_.round.ct_score = ct_score;
    }
}

void DemoObserver::pauses_and_overtime(const parser::Entity& rules, std::uint32_t t)
{
    std::optional<OpenPause> condition;
    if (value_flag(rules_plan_.get(rules, r_technical_timeout)))
        condition = OpenPause {PauseKind::technical_timeout, 0, t};
    else if (value_flag(rules_plan_.get(rules, r_t_timeout)))
        condition = OpenPause {PauseKind::team_timeout, 2, t};
    else if (value_flag(rules_plan_.get(rules, r_ct_timeout)))
        condition = OpenPause {PauseKind::team_timeout, 3, t};
    else if (value_flag(rules_plan_.get(rules, r_paused))
        || value_flag(rules_plan_.get(rules, r_waiting_for_resume)))
        condition = OpenPause {PauseKind::pause, 0, t};
    auto matches = [&](const OpenPause& open) {
        if (!condition || open.kind != condition->kind)
            return false;
        return open.kind != PauseKind::team_timeout || open.team == condition->team;
    };
    std::erase_if(open_pauses_, [&](const OpenPause& open) {
        if (matches(open))
            return false;
        closed_pauses_.push_back({open.start, t, open.kind, open.team});
        return true;
    });
    if (condition && std::none_of(open_pauses_.begin(), open_pauses_.end(), matches))
        open_pauses_.push_back(*condition);
    if (auto overtime = value_f64(rules_plan_.get(rules, r_overtime))) {
        auto number = clamp_i32(overtime);
        if (number > 0 && (demo.overtimes.empty() || demo.overtimes.back().number != number))
            demo.overtimes.push_back({t, number});
    }
}

} // namespace cs2_demo
