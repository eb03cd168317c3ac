/*
 * Produces a demo as bytes: a 16-byte preface, then frames that each hold a command, a tick, a
 * size and a body. Users and baselines are collected first and go into the signon, which is
 * written once, at the first call that needs it. Entity changes, events and messages are queued
 * until tick() puts them into one packet and empties the queues. One schema drives both the field
 * layout announced to readers and the paths and values written later, so the two must change
 * together. finish() closes the stream and hands the buffer over.
 */
#include "tools/demo_writer/demo_writer.h"

#include "tools/demo_writer/bits.h"

#include <snappy.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <queue>
#include <stdexcept>

namespace demo_writer {

namespace {

// How a field's value is written.
enum class Kind {
    boolean,
    unsigned32,
    signed32,
    unsigned64,
    fixed64, // 64 bits as they are, as the game sends steam ids
    float32,
    simtime, // a time in seconds sent as the tick it falls on
    quantized8,
    vector,
    qangle,
    text,
    table,
};

// The names are borrowed pointers, so whatever they point to must outlive the definition. In the
// schema they are string literals.
struct FieldDef {
    const char* name;
    const char* type;
    Kind kind;
    const char* table = nullptr; // serializer of a table field
    // Prefix under which the field is addressed: full_name() joins it to `name` with a dot, and a
    // Prop must spell out the joined form.
    const char* send_node = nullptr;
    std::uint32_t array = 0; // fixed array length
    const char* encoder = nullptr;
    const char* var_serializer = nullptr;
};

struct SerializerDef {
    const char* name;
    std::vector<FieldDef> fields;
};

// The body component takes index 0, so the fields passed in start at index 1.
std::vector<FieldDef> body_and(std::vector<FieldDef> more)
{
    std::vector<FieldDef> fields {{"CBodyComponent", "CBodyComponent", Kind::table, "CBodyComponentBaseAnimGraph"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// What every entity with a model networks of its owner: the collision attribute names the owning entity's handle,
// and it is what other readers take a projectile's thrower from.
FieldDef owner_id()
{
    return {"m_nOwnerId", "uint32", Kind::unsigned32, nullptr, "m_Collision.m_collisionAttribute"};
}

// The fields the game networks for every thrown grenade (its grenade, grenade projectile and entity bases), then the
// kind's own.
std::vector<FieldDef> projectile(std::vector<FieldDef> own = {})
{
    // With the body component this makes eleven shared fields, so a kind's own fields begin at
    // index 11 in every projectile class.
    auto fields = body_and({{"m_iTeamNum", "uint8", Kind::unsigned32},
        {"m_hOwnerEntity", "CHandle< CBaseEntity >", Kind::unsigned32}, owner_id(), {"m_bIsLive", "bool", Kind::boolean},
        {"m_hThrower", "CHandle< CCSPlayerPawn >", Kind::unsigned32}, {"m_vInitialPosition", "Vector", Kind::vector},
        {"m_vInitialVelocity", "Vector", Kind::vector}, {"m_nBounces", "int32", Kind::signed32},
        {"m_nExplodeEffectTickBegin", "int32", Kind::signed32}, {"m_vecExplodeEffectOrigin", "Vector", Kind::vector}});
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// The serializers; the first thirteen are the networked classes, in class-id order.
const std::vector<SerializerDef>& schema()
{
    // A field's position in its list is its number in field paths, and send_tables() announces
    // fields in the same order, so inserting one renumbers those after it on both sides. The list
    // is built once and not changed, which keeps the FieldDef pointers held by resolve()'s cache
    // valid.
    static const std::vector<SerializerDef> defs = {
        {"CCSPlayerController",
            {{"m_iTeamNum", "uint8", Kind::unsigned32},
                {"m_steamID", "uint64", Kind::fixed64, nullptr, nullptr, 0, "fixed64"},
                {"m_iszPlayerName", "char[128]", Kind::text}, {"m_iConnected", "PlayerConnectedState", Kind::unsigned32},
                {"m_bControllingBot", "bool", Kind::boolean}, {"m_hPawn", "CHandle< CBasePlayerPawn >", Kind::unsigned32},
                {"m_hPlayerPawn", "CHandle< CCSPlayerPawn >", Kind::unsigned32},
                {"m_pInGameMoneyServices", "CCSPlayerController_InGameMoneyServices*", Kind::table,
                    "CCSPlayerController_InGameMoneyServices"},
                {"m_bPawnIsAlive", "bool", Kind::boolean}}},
        {"CCSPlayerPawn",
            body_and({{"m_flSimulationTime", "float32", Kind::simtime, nullptr, nullptr, 0, nullptr,
                          "simulationTimeSerializer"},
                {"m_iTeamNum", "uint8", Kind::unsigned32}, {"m_iHealth", "int32", Kind::signed32},
                {"m_lifeState", "uint8", Kind::unsigned32}, {"m_fFlags", "uint32", Kind::unsigned32},
                {"m_ArmorValue", "int32", Kind::signed32},
                {"m_pWeaponServices", "CCSPlayer_WeaponServices*", Kind::table, "CCSPlayer_WeaponServices"},
                {"m_pItemServices", "CCSPlayer_ItemServices*", Kind::table, "CCSPlayer_ItemServices"},
                {"m_pMovementServices", "CCSPlayer_MovementServices*", Kind::table, "CCSPlayer_MovementServices"},
                {"m_unCurrentEquipmentValue", "uint16", Kind::unsigned32},
                {"m_bSpotted", "bool", Kind::boolean, nullptr, "m_entitySpottedState"},
                {"m_bIsWalking", "bool", Kind::boolean}, {"m_bIsScoped", "bool", Kind::boolean},
                {"m_angEyeAngles", "QAngle", Kind::qangle, nullptr, nullptr, 0, "qangle_precise"}})},
        {"CCSTeam",
            {{"m_iTeamNum", "uint8", Kind::unsigned32}, {"m_iScore", "int32", Kind::signed32},
                {"m_szClanTeamname", "char[129]", Kind::text}}},
        {"CCSGameRulesProxy", {{"m_pGameRules", "CCSGameRules*", Kind::table, "CCSGameRules"}}},
        {"CC4",
            body_and({{"m_hOwnerEntity", "CHandle< CBaseEntity >", Kind::unsigned32},
                {"m_iItemDefinitionIndex", "uint16", Kind::unsigned32, nullptr, "m_AttributeManager.m_Item"}})},
        {"CPlantedC4",
            body_and({{"m_flTimerLength", "float32", Kind::float32}, {"m_bHasExploded", "bool", Kind::boolean},
                {"m_bBombDefused", "bool", Kind::boolean}})},
        {"CSmokeGrenadeProjectile",
            projectile({{"m_nSmokeEffectTickBegin", "int32", Kind::signed32}, {"m_bDidSmokeEffect", "bool", Kind::boolean},
                {"m_vSmokeDetonationPos", "Vector", Kind::vector}})},
        {"CFlashbangProjectile", projectile()},
        {"CHEGrenadeProjectile", projectile()},
        {"CMolotovProjectile", projectile({{"m_bIsIncGrenade", "bool", Kind::boolean}})},
        {"CDecoyProjectile", projectile({{"m_nDecoyShotTick", "int32", Kind::signed32}})},
        {"CInferno",
            body_and({{"m_iTeamNum", "uint8", Kind::unsigned32},
                {"m_hOwnerEntity", "CHandle< CBaseEntity >", Kind::unsigned32}, owner_id(),
                {"m_firePositions", "Vector[64]", Kind::vector, nullptr, nullptr, 64},
                {"m_bFireIsBurning", "bool[64]", Kind::boolean, nullptr, nullptr, 64},
                {"m_fireCount", "int32", Kind::signed32}, {"m_nInfernoType", "int32", Kind::signed32},
                {"m_nFireEffectTickBegin", "int32", Kind::signed32}, {"m_nFireLifetime", "float32", Kind::float32}})},
        {"CWeaponCSBase",
            body_and({{"m_hOwnerEntity", "CHandle< CBaseEntity >", Kind::unsigned32},
                {"m_iItemDefinitionIndex", "uint16", Kind::unsigned32, nullptr, "m_AttributeManager.m_Item"}})},
        {"CBodyComponentBaseAnimGraph",
            {{"m_cellX", "uint16", Kind::unsigned32, nullptr, "m_skeletonInstance.m_vecOrigin"},
                {"m_cellY", "uint16", Kind::unsigned32, nullptr, "m_skeletonInstance.m_vecOrigin"},
                {"m_cellZ", "uint16", Kind::unsigned32, nullptr, "m_skeletonInstance.m_vecOrigin"},
                {"m_vecX", "CNetworkedQuantizedFloat", Kind::float32, nullptr, "m_skeletonInstance.m_vecOrigin"},
                {"m_vecY", "CNetworkedQuantizedFloat", Kind::float32, nullptr, "m_skeletonInstance.m_vecOrigin"},
                {"m_vecZ", "CNetworkedQuantizedFloat", Kind::float32, nullptr, "m_skeletonInstance.m_vecOrigin"}}},
        {"CCSPlayer_WeaponServices",
            {{"m_hActiveWeapon", "CHandle< CBasePlayerWeapon >", Kind::unsigned32},
                {"m_iAmmo", "uint16[32]", Kind::unsigned32, nullptr, nullptr, 32}}},
        {"CCSPlayer_ItemServices", {{"m_bHasHelmet", "bool", Kind::boolean}, {"m_bHasDefuser", "bool", Kind::boolean}}},
        {"CCSPlayer_MovementServices", {{"m_flDuckAmount", "float32", Kind::quantized8}}},
        {"CCSPlayerController_InGameMoneyServices", {{"m_iAccount", "int32", Kind::signed32}}},
        {"CCSGameRules",
            {{"m_totalRoundsPlayed", "int32", Kind::signed32}, {"m_eRoundWinReason", "int32", Kind::signed32},
                {"m_iRoundTime", "int32", Kind::signed32}, {"m_bWarmupPeriod", "bool", Kind::boolean},
                {"m_bTechnicalTimeOut", "bool", Kind::boolean}, {"m_bTerroristTimeOutActive", "bool", Kind::boolean},
                {"m_bCTTimeOutActive", "bool", Kind::boolean}, {"m_bGamePaused", "bool", Kind::boolean},
                {"m_bMatchWaitingForResume", "bool", Kind::boolean}, {"m_nOvertimePlaying", "int32", Kind::signed32},
                {"m_bFreezePeriod", "bool", Kind::boolean}}},
    };
    return defs;
}

// Must equal the number of networked classes at the head of schema(). Class ids, the width of a
// class id in entity messages and the split in send_tables() rest on it.
constexpr std::uint32_t class_count = 13;

const SerializerDef& serializer(std::string_view name)
{
    for (const auto& def : schema())
        if (name == def.name)
            return def;
    throw std::invalid_argument("demo writer: no serializer " + std::string(name));
}

// Looks at the networked classes alone: "CCSGameRules" is found by serializer() but throws here,
// since it exists only as a table inside another class.
std::uint32_t class_id(std::string_view name)
{
    for (std::uint32_t i = 0; i < class_count; ++i)
        if (name == schema()[i].name)
            return i;
    throw std::invalid_argument("demo writer: no class " + std::string(name));
}

std::string full_name(const FieldDef& f)
{
    return f.send_node ? std::string(f.send_node) + "." + f.name : std::string(f.name);
}

// A property name turned into field numbers, one for each level and one more for an array element,
// with the definition that says how to encode its value.
struct Resolved {
    std::vector<std::int32_t> path;
    const FieldDef* field;
};

Resolved resolve_uncached(std::string_view class_name, const Prop& prop);

// Long demos name the same few properties millions of times.
Resolved resolve(std::string_view class_name, const Prop& prop)
{
    // The key leaves out the value, which does not affect the path. The cache belongs to one
    // thread, so it needs no lock. A name that fails to resolve throws before it is stored.
    thread_local std::map<std::string, Resolved, std::less<>> cache;
    auto key = std::string(class_name) + "|" + prop.name + "|" + (prop.element ? std::to_string(*prop.element) : "");
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    auto resolved = resolve_uncached(class_name, prop);
    cache.emplace(std::move(key), resolved);
    return resolved;
}

// Walks from the class into its nested serializers, taking one field off the front of the name
// each turn. For CCSPlayerPawn, "CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecY" first
// matches field 0, then field 4 of the body component, which gives the path {0, 4}.
Resolved resolve_uncached(std::string_view class_name, const Prop& prop)
{
    const SerializerDef* s = &serializer(class_name);
    std::string_view rest = prop.name;
    Resolved out;
    while (true) {
        const FieldDef* best = nullptr;
        std::int32_t best_index = 0;
        for (std::size_t i = 0; i < s->fields.size(); ++i) {
            auto name = full_name(s->fields[i]);
            // A match must end at a dot or at the end of the name, so a field is not taken for a
            // longer one that merely begins the same. Full names contain dots themselves, so
            // several may fit, and the longest wins.
            if (rest.size() >= name.size() && rest.substr(0, name.size()) == name
                && (rest.size() == name.size() || rest[name.size()] == '.')
                && (!best || name.size() > full_name(*best).size())) {
                best = &s->fields[i];
                best_index = static_cast<std::int32_t>(i);
            }
        }
        if (!best)
            throw std::invalid_argument("demo writer: " + std::string(class_name) + " has no " + prop.name);
        out.path.push_back(best_index);
        auto length = full_name(*best).size();
        if (rest.size() == length) {
            out.field = best;
            // An element adds a level to the path: m_iAmmo is field 1 of the weapon services,
            // which are field 7 of the pawn, so its element 3 has the path {7, 1, 3}.
            if (best->array) {
                if (!prop.element)
                    throw std::invalid_argument("demo writer: " + prop.name + " needs an element");
                out.path.push_back(static_cast<std::int32_t>(*prop.element));
            }
            return out;
        }
        // Drops the matched name and the dot after it, then goes on in the table's own serializer.
        rest.remove_prefix(length + 1);
        s = &serializer(best->table);
    }
}

// Lets callers give whole numbers, flags or floats for an integer field. A float loses its
// fraction, so 2.9 becomes 2, and a text or a vector throws.
std::int64_t as_int(const Value& v)
{
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto f = std::get_if<float>(&v))
        return static_cast<std::int64_t>(*f);
    throw std::invalid_argument("demo writer: a number was expected");
}

float as_float(const Value& v)
{
    if (auto f = std::get_if<float>(&v))
        return *f;
    return static_cast<float>(as_int(v));
}

// Writes the value alone, with no type or length, so a reader depends on the announced type to
// know where it ends. With look_as_floats an angle is written as three plain floats, and
// send_tables() must then announce it as a Vector without an encoder.
void write_value(BitWriter& w, const FieldDef& f, const Value& v, bool look_as_floats)
{
    switch (look_as_floats && f.kind == Kind::qangle ? Kind::vector : f.kind) {
    case Kind::boolean:
        w.bit(as_int(v) != 0);
        break;
    case Kind::unsigned32:
        // The cut to 32 bits turns a handle given as -1 into 0xFFFFFFFF, which takes five bytes.
        w.varuint(static_cast<std::uint32_t>(as_int(v)));
        break;
    case Kind::signed32:
        w.varint(static_cast<std::int32_t>(as_int(v)));
        break;
    case Kind::unsigned64:
        w.varuint(static_cast<std::uint64_t>(as_int(v)));
        break;
    case Kind::fixed64: {
        auto value = static_cast<std::uint64_t>(as_int(v));
        w.bits(value & 0xFFFFFFFF, 32);
        w.bits(value >> 32, 32);
        break;
    }
    case Kind::simtime:
        // Seconds become ticks at 64 a second, rounded to the nearest: 1.5 gives 96. Negative
        // times are raised to zero first, as the result is unsigned.
        w.varuint(static_cast<std::uint32_t>(std::lround(std::max(as_float(v), 0.0f) * 64.0f)));
        break;
    case Kind::float32:
        w.float32(as_float(v));
        break;
    case Kind::quantized8:
        // Maps 0 to 1 onto 0 to 255, so 0.5 becomes 128. The clamp keeps the result within eight
        // bits, and the range is the one send_tables() states for this kind.
        w.bits(static_cast<std::uint32_t>(std::lround(std::clamp(as_float(v), 0.0f, 1.0f) * 255.0f)), 8);
        break;
    case Kind::vector: {
        auto vec = std::get<Vec3>(v);
        w.float32(vec.x);
        w.float32(vec.y);
        w.float32(vec.z);
        break;
    }
    case Kind::qangle: {
        // Three presence bits, then each angle present in 20 bits over [-180, 180).
        auto vec = std::get<Vec3>(v);
        float c[3] = {vec.x, vec.y, vec.z};
        // The presence bits of the three angles come before the first angle, hence the two loops.
        // An angle of exactly zero costs one bit and no value.
        for (float x : c)
            w.bit(x != 0);
        for (float x : c) {
            if (x == 0)
                continue;
            // fmod keeps the sign of its input, so angles below -180 need another turn: -200 gives
            // -20, then 340.
            auto turned = std::fmod(static_cast<double>(x) + 180.0, 360.0);
            if (turned < 0)
                turned += 360.0;
            // An angle of 90 becomes 270 after the shift, and so 786432 steps. The mask matters
            // just below 180, where rounding can reach 2^20: that wraps to 0, the same direction
            // as -180.
            auto steps = static_cast<std::uint32_t>(std::llround(turned * (1 << 20) / 360.0)) & 0xFFFFF;
            w.bits(steps, 20);
        }
        break;
    }
    case Kind::text:
        w.text(std::get<std::string>(v));
        break;
    // Naming a table itself, not a field inside it, sends one bit that tells whether it is
    // present.
    case Kind::table:
        w.bit(as_int(v) != 0);
        break;
    }
}

// The operations of field paths, with the engine's usage weights that shape their code.
constexpr std::array<std::uint32_t, 40> op_weights {36271, 10334, 1375, 646, 4128, 35, 3, 521, 2942, 560, 471, 10530,
    251, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 310, 2, 0, 1837, 149, 300, 634, 0, 0, 1, 76, 271, 99, 25474};
// The numbers are positions in op_weights. The operations plus_one to plus_one + 3 advance the
// last index by 1 to 4, which step() reaches by adding to plus_one.
enum Op : unsigned {
    plus_one = 0,
    plus_n = 4,
    push_n_and_non_topological = 26,
    pop_n_and_non_topological = 35,
    finish_op = 39,
};

// The lowest of `bits` is the first one in the stream, matching the order in which BitWriter
// writes.
struct Code {
    std::uint32_t bits = 0;
    unsigned length = 0;
};

// Builds a Huffman code by joining the two lightest nodes until one is left. A reader builds the
// same tree from the same weights, so the weights, the treatment of zeros and the breaking of ties
// must all stay as they are; one difference can change many codes. The heaviest operation,
// plus_one, gets the single bit 0, and finish_op gets 1 then 0.
const std::array<Code, 40>& op_codes()
{
    static const std::array<Code, 40> codes = [] {
        struct Node {
            std::uint64_t weight;
            unsigned id;
        };
        struct Later {
            bool operator()(const Node& a, const Node& b) const
            {
                // The queue hands out the element that this order puts last: the lightest node
                // and, among equal weights, the one with the highest id.
                return a.weight != b.weight ? a.weight > b.weight : a.id < b.id;
            }
        };
        std::priority_queue<Node, std::vector<Node>, Later> heap;
        std::vector<std::array<unsigned, 2>> inner;
        for (unsigned i = 0; i < 40; ++i)
            heap.push({std::max<std::uint32_t>(op_weights[i], 1), i});
        // Joined nodes are numbered from 40 upward in the order they are made, so the children of
        // node `id` are found at inner[id - 40]. A zero weight counts as one, which gives unused
        // operations a code too.
        unsigned next = 40;
        while (heap.size() > 1) {
            auto a = heap.top();
            heap.pop();
            auto b = heap.top();
            heap.pop();
            inner.push_back({a.id, b.id});
            heap.push({a.weight + b.weight, next++});
        }
        std::array<Code, 40> out {};
        std::vector<std::pair<unsigned, Code>> stack {{heap.top().id, Code {}}};
        while (!stack.empty()) {
            auto [id, code] = stack.back();
            stack.pop_back();
            if (id < 40) {
                out[id] = code;
                continue;
            }
            // The node taken from the queue first is side 0. Each level adds its bit above the
            // earlier ones, so the choice at the root is the first bit written.
            for (unsigned side = 0; side < 2; ++side)
                stack.push_back({inner[id - 40][side], Code {code.bits | (side << code.length), code.length + 1}});
        }
        return out;
    }();
    return codes;
}

void op(BitWriter& w, unsigned which)
{
    auto code = op_codes()[which];
    w.bits(code.bits, code.length);
}

// Steps the path from `from` to `to` (which sorts after it) with one operation: every operation but the last names
// a field.
void step(BitWriter& w, const std::vector<std::int32_t>& from, const std::vector<std::int32_t>& to)
{
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    // Only the last index differs. Because `to` sorts after `from`, the difference is at least 1:
    // from {3} to {4} is plus_one, while from {3} to {10} is plus_n with 7 - 5 = 2.
    if (from.size() == to.size() && common + 1 == to.size()) {
        auto delta = static_cast<std::uint32_t>(to.back() - from.back());
        if (delta >= 1 && delta <= 4) {
            op(w, plus_one + delta - 1);
        } else {
            op(w, plus_n);
            w.ubitvar_fp(delta - 5);
        }
        return;
    }
    if (to.size() >= from.size()) {
        // Move any index that differs, then push the rest.
        op(w, push_n_and_non_topological);
        // Differences are written less one in this operation, because a reader adds the one back.
        // From {0, 5} to {7, 1, 3} the indexes move by 7 and -4, written as 6 and -5, and then one
        // index, 3, is pushed. Paths of equal length that differ earlier also come here and push
        // nothing.
        for (std::size_t i = 0; i < from.size(); ++i) {
            auto delta = to[i] - from[i];
            w.bit(delta != 0);
            if (delta != 0)
                w.varint(delta - 1);
        }
        w.ubitvar(static_cast<std::uint32_t>(to.size() - from.size()));
        for (auto i = from.size(); i < to.size(); ++i)
            w.ubitvar_fp(static_cast<std::uint32_t>(to[i]));
        return;
    }
    op(w, pop_n_and_non_topological);
    w.ubitvar_fp(static_cast<std::uint32_t>(from.size() - to.size()));
    // Unlike the push above, this operation takes the differences as they are. From {7, 1, 3} to
    // {8} it pops 2 and then moves the first index by 1.
    for (std::size_t i = 0; i < to.size(); ++i) {
        auto delta = to[i] - from[i];
        w.bit(delta != 0);
        if (delta != 0)
            w.varint(delta);
    }
}

// Makes one complete Protocol Buffers field that can be appended to a finished message. The key is
// a single byte, so the field number must be below 16.
std::string fixed64(std::uint32_t number, std::uint64_t value)
{
    std::string out;
    auto key = (static_cast<std::uint64_t>(number) << 3) | 1;
    out.push_back(static_cast<char>(key));
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

std::string snappy_compress(const std::string& data)
{
    std::string out;
    snappy::Compress(data.data(), data.size(), &out);
    return out;
}

// The same seven-bit form as in BitWriter, for numbers that stand outside a bit stream and start
// at a whole byte.
void put_frame_varint(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    do {
        auto byte = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        out.push_back(static_cast<std::uint8_t>(byte | (value ? 0x80 : 0)));
    } while (value);
}

// An event's position in events() is its id, and the order of its keys is the order in which
// event() writes the values.
struct EventDef {
    const char* name;
    // name, type (1 text, 2 float, 3 long, 4 short, 5 byte, 6 bool, 8 entity handle, 9 player slot)
    std::vector<std::pair<const char*, int>> keys;
};

const std::vector<EventDef>& events()
{
    static const std::vector<EventDef> defs = [] {
        auto player = [](const char* key, const char* pawn) {
            // The game types a player's slot 9 and the handle of its pawn 8.
            return std::vector<std::pair<const char*, int>> {{key, 9}, {pawn, 8}};
        };
        // Takes both lists by value, so `user` and `grenade` can be reused in several definitions
        // without being changed.
        auto with = [](std::vector<std::pair<const char*, int>> a, std::vector<std::pair<const char*, int>> b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        auto user = player("userid", "userid_pawn");
        auto grenade = with(user, {{"entityid", 4}, {"x", 2}, {"y", 2}, {"z", 2}});
        return std::vector<EventDef> {
            {"round_start", {{"timelimit", 3}, {"fraglimit", 3}, {"objective", 1}}},
            {"round_prestart", {}},
            {"round_freeze_end", {}},
            {"round_end", {{"winner", 5}, {"reason", 5}, {"message", 1}}},
            {"begin_new_match", {}},
            {"weapon_fire", with(user, {{"weapon", 1}, {"silenced", 6}})},
            {"player_jump", user},
            {"player_hurt",
                with(with(user, player("attacker", "attacker_pawn")),
                    {{"health", 5}, {"armor", 5}, {"weapon", 1}, {"dmg_health", 4}, {"dmg_armor", 5}, {"hitgroup", 5}})},
            {"player_death",
                with(with(with(user, player("attacker", "attacker_pawn")), player("assister", "assister_pawn")),
                    {{"assistedflash", 6}, {"weapon", 1}, {"headshot", 6}, {"penetrated", 4}, {"noscope", 6},
                        {"thrusmoke", 6}, {"attackerblind", 6}})},
            {"player_blind", with(with(user, player("attacker", "attacker_pawn")), {{"entityid", 4}, {"blind_duration", 2}})},
            {"bomb_pickup", user},
            {"bomb_dropped", with(user, {{"entindex", 3}})},
            {"bomb_beginplant", with(user, {{"site", 4}})},
            {"bomb_planted", with(user, {{"site", 4}})},
            {"bomb_begindefuse", with(user, {{"haskit", 6}})},
            {"bomb_defused", with(user, {{"site", 4}})},
            {"bomb_exploded", with(user, {{"site", 4}})},
            {"flashbang_detonate", grenade},
            {"hegrenade_detonate", grenade},
            {"smokegrenade_detonate", grenade},
            {"smokegrenade_expired", grenade},
            {"decoy_started", grenade},
            {"decoy_detonate", grenade},
            {"molotov_detonate", with(user, {{"x", 2}, {"y", 2}, {"z", 2}})},
            {"inferno_startburn", {{"entityid", 4}, {"x", 2}, {"y", 2}, {"z", 2}}},
            {"inferno_expire", {{"entityid", 4}, {"x", 2}, {"y", 2}, {"z", 2}}},
        };
    }();
    return defs;
}

// The send tables' payload: every field gets an entry of its own. The serializers of `extra` follow the demo's own.
std::string send_tables(const std::vector<SerializerDef>& extra, bool look_as_floats)
{
    // Names are stored once and referred to by index. The list is only ever appended to, so an
    // index given out early stays right.
    std::vector<std::string> symbols;
    auto symbol = [&](const std::string& text) {
        auto found = std::find(symbols.begin(), symbols.end(), text);
        if (found != symbols.end())
            return static_cast<std::uint64_t>(found - symbols.begin());
        symbols.push_back(text);
        return static_cast<std::uint64_t>(symbols.size() - 1);
    };
    ProtoWriter serializers;
    std::vector<std::string> field_messages;
    // A serializer comes after the serializers its fields use, as the game writes them.
    std::vector<const SerializerDef*> ordered;
    // The nested serializers stand behind the networked classes in schema(), so they are put first
    // here. None of them has a table field, so their order among themselves does not matter.
    for (std::size_t i = class_count; i < schema().size(); ++i)
        ordered.push_back(&schema()[i]);
    for (std::size_t i = 0; i < class_count; ++i)
        ordered.push_back(&schema()[i]);
    for (const auto& def : extra)
        ordered.push_back(&def);
    for (const auto* defp : ordered) {
        const auto& def = *defp;
        ProtoWriter s;
        s.varint(1, symbol(def.name)).varint(2, 0);
        for (const auto& f : def.fields) {
            ProtoWriter field;
            // Has to agree with the choice in write_value(): when angles go out as plain floats,
            // the type says so and the encoder is left out.
            const bool plain_look = look_as_floats && f.kind == Kind::qangle;
            field.varint(1, symbol(plain_look ? "Vector" : f.type)).varint(2, symbol(f.name));
            // Bit count, lowest value, highest value and no flags; write_value() uses the same
            // eight bits over 0 to 1.
            if (f.kind == Kind::quantized8)
                field.varint(3, 8).fixed32(4, 0.0f).fixed32(5, 1.0f).varint(6, 0);
            // The 0 here is the version of the nested serializer and must equal the version 0 that
            // its own entry is given above.
            if (f.table)
                field.varint(7, symbol(f.table)).varint(8, 0);
            if (f.send_node)
                field.varint(9, symbol(f.send_node));
            if (f.encoder && !plain_look)
                field.varint(10, symbol(f.encoder));
            if (f.var_serializer)
                field.varint(12, symbol(f.var_serializer));
            // A serializer refers to its fields by their index in one common list, so the index is
            // taken before the message is appended. The order of these references is what gives
            // fields their numbers in paths.
            s.varint(3, field_messages.size());
            field_messages.push_back(field.str());
        }
        serializers.bytes(1, s.str());
    }
    // The symbols can be written only after the loop, since the fields keep adding names until
    // then.
    for (const auto& text : symbols)
        serializers.bytes(2, text);
    for (const auto& field : field_messages)
        serializers.bytes(3, field);
    std::string data;
    {
        std::vector<std::uint8_t> length;
        // The message carries its own length in front, inside the bytes field that holds it, so
        // the size appears twice in the payload.
        put_frame_varint(length, static_cast<std::uint32_t>(serializers.str().size()));
        data.assign(length.begin(), length.end());
        data += serializers.str();
    }
    return ProtoWriter().bytes(1, data).str();
}

// Messages follow one another in one bit stream, not byte-aligned.
void message(BitWriter& w, std::uint32_t type, const std::string& body)
{
    // The body's size is counted in bytes even though it may begin in the middle of one, which
    // raw() takes care of.
    w.ubitvar(type);
    w.varuint(body.size());
    w.raw(body);
}

// The smallest width whose range exceeds the class count: 13 classes need 4 bits, and 16 would
// need 5. The signon states the same count, so a reader can arrive at the same width.
unsigned class_bits()
{
    unsigned bits = 0;
    while ((1u << bits) <= class_count)
        ++bits;
    return bits;
}

} // namespace

DemoWriter::DemoWriter(Options options) : options_(std::move(options))
{
    static constexpr char magic[8] = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0};
    out_.assign(magic, magic + 8);
    // The eight bytes after the magic begin as zero. finish() may later put the offset of the file
    // info into the first four, and without it they stay zero.
    out_.resize(16, 0);
    ProtoWriter header;
    header.bytes(1, "PBDEMS2");
    // A number that is not set is left out of the header altogether, which differs from writing a
    // zero.
    if (options_.protocol)
        header.sint32(2, *options_.protocol);
    header.bytes(3, options_.server);
    header.bytes(4, "SourceTV Demo");
    header.bytes(5, options_.map);
    header.bytes(6, "csgo");
    if (options_.build)
        header.sint32(13, *options_.build);
    header.bytes(14, "cs2");
    frame(1, 0, header.str(), false);
}

void DemoWriter::frame(std::uint32_t command, std::uint32_t tick, const std::string& payload, bool compress)
{
    // The size states the body as stored, after compression, and 64 added to the command marks a
    // compressed body: command 7 is then written as 71.
    auto body = compress ? snappy_compress(payload) : payload;
    put_frame_varint(out_, command | (compress ? 64u : 0u));
    put_frame_varint(out_, tick);
    put_frame_varint(out_, static_cast<std::uint32_t>(body.size()));
    out_.insert(out_.end(), body.begin(), body.end());
}

void DemoWriter::user(std::uint32_t slot, std::string name, std::uint64_t steam_id)
{
    ProtoWriter info;
    info.bytes(1, name);
    info.varint(3, slot);
    // xuid and steamid are fixed64 fields.
    info.varint(5, steam_id == 0 ? 1 : 0);
    // A repeated call for a slot replaces its entry. Fields 2 and 4 may follow field 5, because
    // the order of fields in such a message is free. Entries reach the demo through the signon, so
    // they have to be given before it is written.
    users_[slot] = info.str() + fixed64(2, steam_id) + fixed64(4, steam_id);
}

void DemoWriter::baseline(std::string_view class_name, std::vector<Prop> props)
{
    // The values are encoded at once and kept under the class id, and the signon copies them out
    // later. An unknown class or property therefore throws here.
    auto id = class_id(class_name);
    baselines_[id] = fields(id, props);
}

void DemoWriter::baseline_again(std::string_view class_name, std::vector<Prop> props)
{
    auto id = class_id(class_name);
    auto at = baselines_.find(id);
    if (at == baselines_.end())
        throw std::logic_error("baseline_again: the class has no baseline");
    at->second = fields(id, props);
    // The entry's index in the table, which the signon wrote in the order of the class ids.
    auto index = static_cast<std::uint32_t>(std::distance(baselines_.begin(), at));
    BitWriter entry;
    // Entries are numbered from the one before, starting at -1. An explicit index is written less
    // that position and less 2, so index 3 is written as 2 and index 1 as 0.
    if (index == 0) {
        entry.bit(true); // the next index
    } else {
        entry.bit(false);
        entry.varuint(index - 1);
    }
    entry.bit(true); // a key
    entry.bit(false); // not from the history
    entry.text(std::to_string(id));
    entry.bit(true); // a value
    entry.bit(false); // not packed
    entry.ubitvar(static_cast<std::uint32_t>(at->second.size()));
    entry.raw(at->second);
    ProtoWriter update;
    update.varint(1, 0).varint(2, 1).bytes(3, entry.str()); // the baseline table is the first one made
    // Queued as a leading message, so the new baseline comes ahead of the entity changes of the
    // same tick.
    lead_message(45, update.str());
}

std::string DemoWriter::fields(std::uint32_t class_id, const std::vector<Prop>& props) const
{
    // Holds pointers into `props`, so the values are not copied; the list must not outlive the
    // call.
    std::vector<std::pair<Resolved, const Value*>> list;
    for (const auto& prop : props)
        list.push_back({resolve(schema()[class_id].name, prop), &prop.value});
    // Paths must ascend, since step() cannot express every move backwards. The stable sort keeps
    // repeated properties in the order they were given.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first.path < b.first.path; });
    BitWriter w;
    // Starts one before the first field, so a first path of {0} is reached with a plain plus_one.
    std::vector<std::int32_t> at {-1};
    for (const auto& [resolved, value] : list) {
        if (resolved.path == at)
            continue;
        step(w, at, resolved.path);
        at = resolved.path;
    }
    op(w, finish_op);
    std::vector<std::int32_t> last;
    for (const auto& [resolved, value] : list) {
        // Must skip exactly what the loop over the paths skipped, as values are matched to paths
        // by order alone. The first value given for a path is the one kept here, whereas
        // entity_messages() keeps the last.
        if (resolved.path == last)
            continue;
        last = resolved.path;
        write_value(w, *resolved.field, *value, options_.look_as_floats);
    }
    return w.str();
}

void DemoWriter::signon()
{
    // Set at the start, and the callers test it, so the signon goes out once even if classes are
    // sent again later.
    signon_written_ = true;
    BitWriter packet;
    ProtoWriter server;
    server.varint(1, 14100).varint(10, 10).varint(11, class_count).fixed32(13, options_.tick_interval);
    server.bytes(14, "csgo").bytes(15, options_.map).bytes(17, options_.server);
    message(packet, 40, server.str());

    // The game's baseline table says that each value may be packed (flag 1) and packs the values that shrink, and
    // the table's data as a whole.
    BitWriter entries;
    for (const auto& [id, bits] : baselines_) {
        entries.bit(true); // the next index
        entries.bit(true); // a key
        entries.bit(false); // not from the history
        entries.text(std::to_string(id));
        entries.bit(true); // a value
        auto packed = snappy_compress(bits);
        // The packed form is kept only if it is strictly smaller, and the bit below tells a reader
        // which of the two follows. A short baseline usually stays as it is.
        bool smaller = packed.size() < bits.size();
        entries.bit(smaller);
        const auto& value = smaller ? packed : bits;
        entries.ubitvar(static_cast<std::uint32_t>(value.size()));
        entries.raw(value);
    }
    ProtoWriter table;
    table.bytes(1, "instancebaseline").varint(2, baselines_.size()).varint(3, 0).varint(4, 0).varint(5, 0).varint(6, 1);
    // The entries are packed once more as a whole. Field 8 gives their size before packing.
    table.bytes(7, snappy_compress(entries.str())).varint(8, entries.str().size()).varint(9, 1).varint(10, 1);
    message(packet, 44, table.str());

    BitWriter users;
    std::int64_t last_slot = -1;
    for (const auto& [slot, info] : users_) {
        // Slots are written as gaps from the previous one. After slot 1, slot 2 is a single bit,
        // while slot 5 has a gap of 4 and is written as 2. The map's ascending order keeps the
        // gaps positive.
        auto gap = static_cast<std::int64_t>(slot) - last_slot;
        if (gap == 1) {
            users.bit(true);
        } else {
            users.bit(false);
            users.varuint(static_cast<std::uint64_t>(gap - 2));
        }
        last_slot = slot;
        users.bit(true);
        users.bit(false);
        users.text(std::to_string(slot));
        users.bit(true);
        // This table is announced without the packing flag, so no packed bit stands between the
        // value's bit and its length, unlike in the baselines above.
        users.ubitvar(static_cast<std::uint32_t>(info.size()));
        users.raw(info);
    }
    ProtoWriter user_table;
    user_table.bytes(1, "userinfo").varint(2, users_.size()).varint(3, 0).varint(4, 0).varint(5, 0).varint(6, 0);
    user_table.bytes(7, snappy_compress(users.str())).varint(8, users.str().size()).varint(9, 1).varint(10, 1);
    message(packet, 44, user_table.str());

    ProtoWriter list;
    std::int32_t id = 0;
    // Ids are counted in list order, which is how event() finds the id it writes.
    for (const auto& def : events()) {
        ProtoWriter descriptor;
        descriptor.varint(1, static_cast<std::uint64_t>(id++)).bytes(2, def.name);
        for (const auto& [name, type] : def.keys) {
            ProtoWriter key;
            key.varint(1, static_cast<std::uint64_t>(type)).bytes(2, name);
            descriptor.bytes(3, key.str());
        }
        list.bytes(1, descriptor.str());
    }
    message(packet, 205, list.str());
    frame(8, 0xFFFFFFFF, ProtoWriter().bytes(3, packet.str()).str(), false);

    frame(4, 0xFFFFFFFF, send_tables({}, options_.look_as_floats), options_.compress);

    frame(5, 0xFFFFFFFF, class_list(0), false);
    frame(3, 0xFFFFFFFF, "", false);
}

std::string DemoWriter::class_list(std::uint32_t count, std::string_view extra) const
{
    ProtoWriter classes;
    // At least the real classes are listed. Further ids get made-up names, so a count of 15 adds
    // "C13" and "C14", and `extra`, when given, takes one more place at the end.
    const auto listed = std::max(count, class_count) + (extra.empty() ? 0 : 1);
    for (std::uint32_t i = 0; i < listed; ++i) {
        ProtoWriter c;
        const std::string name = i < class_count ? std::string(schema()[i].name)
            : i + 1 == listed && !extra.empty() ? std::string(extra)
                                                 : "C" + std::to_string(i);
        c.varint(1, i).bytes(2, name).bytes(3, name);
        classes.bytes(1, c.str());
    }
    return classes.str();
}

std::uint32_t DemoWriter::vector_class_again(std::string_view class_name, std::string_view field,
                                             std::string_view texts)
{
    if (!signon_written_)
        signon();
    // The names live in the writer for as long as the payload is built from them.
    const std::string name(class_name);
    // FieldDef keeps bare pointers and a string_view need not end in a zero byte, so both field
    // names are copied into strings as well.
    const std::string field_name(field);
    const std::string texts_name(texts);
    const std::vector<SerializerDef> extra {{name.c_str(),
        {{field_name.c_str(), "CUtlVector< bool >", Kind::boolean},
            {texts_name.c_str(), "CUtlVector< CUtlString >", Kind::text}}}};
    frame(4, last_tick_, send_tables(extra, options_.look_as_floats), options_.compress);
    frame(5, last_tick_, class_list(0, class_name), false);
    // The class list was asked for no padding, so the added class comes right after the real ones
    // and its id equals their count.
    return class_count;
}

// Gives callers outside this file the bare code of an operation, so they can compose field paths
// by hand. The values of PathOp are used directly as positions in the weight table.
void path_op(BitWriter& w, PathOp which)
{
    op(w, static_cast<unsigned>(which));
}

void DemoWriter::classes_again(std::uint32_t count)
{
    if (!signon_written_)
        signon();
    frame(5, last_tick_, class_list(count), false);
}

void DemoWriter::raw_message(std::uint32_t type, std::string body)
{
    // tick() writes these after the entity changes and the events, whereas messages queued by
    // lead_message() come before both.
    messages_.emplace_back(type, std::move(body));
}

void DemoWriter::lead_message(std::uint32_t type, std::string body)
{
    lead_messages_.emplace_back(type, std::move(body));
}

void DemoWriter::create(std::uint32_t index, std::string_view class_name, std::uint32_t serial, std::vector<Prop> props)
{
    // An unknown class throws at this call, but the properties are resolved only in tick(), so a
    // wrong property name shows up there.
    ops_.push_back({Op::Kind::create, index, class_id(class_name), serial, std::move(props)});
}

void DemoWriter::update(std::uint32_t index, std::vector<Prop> props)
{
    ops_.push_back({Op::Kind::update, index, 0, 0, std::move(props)});
}

void DemoWriter::update_as(std::uint32_t index, std::string_view class_name, std::vector<Prop> props)
{
    // The trailing flag makes tick() encode the fields with the class named here instead of the
    // one the entity was created with, and the entity need not exist at all.
    ops_.push_back({Op::Kind::update, index, class_id(class_name), 0, std::move(props), true});
}

void DemoWriter::remove(std::uint32_t index, std::vector<Prop> damaged_fields)
{
    // Normally the list is empty and nothing follows the removal. When it is not, the fields are
    // written after it, encoded with the entity's class.
    ops_.push_back({Op::Kind::remove, index, 0, 0, std::move(damaged_fields)});
}

void DemoWriter::leave(std::uint32_t index, std::vector<Prop> damaged_fields)
{
    if (!options_.visibility_bits)
        throw std::invalid_argument("demo writer: an entity leaves the view in messages without visibility bits");
    ops_.push_back({Op::Kind::leave, index, 0, 0, std::move(damaged_fields)});
}

void DemoWriter::event(std::string_view name, std::vector<Key> keys)
{
    const auto& defs = events();
    auto def = std::find_if(defs.begin(), defs.end(), [&](const EventDef& d) { return name == d.name; });
    if (def == defs.end())
        throw std::invalid_argument("demo writer: no event " + std::string(name));
    ProtoWriter m;
    m.varint(2, static_cast<std::uint64_t>(def - defs.begin()));
    // Walks the definition's keys, not the caller's, so the message has each key in the announced
    // order. Keys the caller left out get a default, and names the event does not define are
    // ignored.
    for (const auto& [key_name, type] : def->keys) {
        // A copy for the lambda: clang before 16 cannot capture a structured binding.
        const char* wanted = key_name;
        auto given = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.name == wanted; });
        std::string_view named = key_name;
        // The game names nobody by the slot 65535 and the handle -1.
        std::int64_t nobody = 0;
        if (named == "userid" || named == "attacker" || named == "assister")
            nobody = 65535;
        else if (named.ends_with("_pawn"))
            nobody = -1;
        ProtoWriter key;
        key.varint(1, static_cast<std::uint64_t>(type));
        // The type decides which field of the key message carries the value. Types 8 and 9 share
        // the fields of 3 and 4, and the type number written above keeps them apart.
        switch (type) {
        case 1:
            key.bytes(2, given == keys.end() ? std::string() : std::get<std::string>(given->value));
            break;
        case 2:
            key.fixed32(3, given == keys.end() ? 0.0f : as_float(given->value));
            break;
        case 3:
        case 8: // a handle, sent as a long
            key.sint32(4, static_cast<std::int32_t>(given == keys.end() ? nobody : as_int(given->value)));
            break;
        case 4:
        case 9: // a player's slot, sent as a short
            key.sint32(5, static_cast<std::int32_t>(given == keys.end() ? nobody : as_int(given->value)));
            break;
        case 5:
            key.sint32(6, given == keys.end() ? 0 : static_cast<std::int32_t>(as_int(given->value)));
            break;
        case 6:
            key.varint(7, given == keys.end() ? 0 : (as_int(given->value) != 0));
            break;
        default:
            break;
        }
        m.bytes(3, key.str());
    }
    events_.push_back(m.str());
}

void DemoWriter::entity_messages(BitWriter& out, std::vector<Op>& ops)
{
    std::size_t at = 0;
    while (at < ops.size()) {
        // One message holds each entity once; a second change of the same entity starts the next message.
        std::map<std::uint32_t, Op> batch;
        while (at < ops.size()) {
            auto& o = ops[at];
            auto found = batch.find(o.index);
            if (found != batch.end()) {
                // A later update joins the waiting create or update of the same entity. Anything
                // else ends the batch, and the operations behind it wait too, which preserves
                // their order. Create, update and remove of entity 5 thus become one message with
                // the create and its merged properties, and a second one with the removal.
                if (o.kind != Op::Kind::update || found->second.kind == Op::Kind::remove
                    || found->second.kind == Op::Kind::leave)
                    break;
                for (auto& p : o.props)
                    found->second.props.push_back(std::move(p));
                ++at;
                continue;
            }
            batch.emplace(o.index, std::move(o));
            ++at;
        }
        BitWriter w;
        std::int64_t last = -1;
        for (auto& [index, o] : batch) {
            // Indexes are sent as the number of entities skipped: 4, 5 and 9 become 4, 0 and 3.
            // The map's ascending order keeps the difference from going negative.
            w.ubitvar(static_cast<std::uint32_t>(static_cast<std::int64_t>(index) - last - 1));
            last = index;
            switch (o.kind) {
            case Op::Kind::remove:
                w.bits(3, 2);
                break;
            case Op::Kind::create:
                w.bits(2, 2);
                w.bits(o.class_id, class_bits());
                w.bits(o.serial, 17);
                w.varuint(0);
                // Recorded before the fields are encoded, because the lookup below needs it for
                // this same entity, as do updates in later ticks.
                classes_of_[index] = o.class_id;
                break;
            case Op::Kind::update:
                w.bits(0, 2);
                // Odd and even entities get different visibility values, 2 and 0, and the fields
                // follow either way. The value 1 is what marks a leaving entity below.
                if (options_.visibility_bits)
                    w.bits((index & 1) != 0 ? 2 : 0, 2);
                break;
            case Op::Kind::leave:
                w.bits(0, 2);
                w.bits(1, 2);
                break;
            }
            // Creates and updates write a field list even when it is empty, which is then just the
            // finishing operation. Removals and departures write one only when damaged fields were
            // asked for.
            if ((o.kind != Op::Kind::remove && o.kind != Op::Kind::leave) || !o.props.empty()) {
                auto found = classes_of_.find(index);
                if (!o.as_class && found == classes_of_.end())
                    throw std::invalid_argument("demo writer: update of an entity that does not exist");
                const std::uint32_t class_id = o.as_class ? o.class_id : found->second;
                // Re-encode the fields straight into this stream.
                std::vector<std::pair<Resolved, const Value*>> list;
                for (const auto& prop : o.props)
                    list.push_back({resolve(schema()[class_id].name, prop), &prop.value});
                std::stable_sort(list.begin(), list.end(),
                    [](const auto& a, const auto& b) { return a.first.path < b.first.path; });
                // The last value given for a path wins.
                std::vector<std::pair<Resolved, const Value*>> unique;
                // Equal paths are neighbours after the sort, still in the order given, so
                // replacing the last entry lets the newest value win. Merged updates depend on
                // this.
                for (auto& item : list) {
                    if (!unique.empty() && unique.back().first.path == item.first.path)
                        unique.back() = item;
                    else
                        unique.push_back(item);
                }
                std::vector<std::int32_t> path {-1};
                for (const auto& [resolved, value] : unique) {
                    step(w, path, resolved.path);
                    path = resolved.path;
                }
                op(w, finish_op);
                for (const auto& [resolved, value] : unique)
                    write_value(w, *resolved.field, *value, options_.look_as_floats);
            }
            // Forgotten only after the fields, since damaged fields of a removal still need the
            // entity's class.
            if (o.kind == Op::Kind::remove)
                classes_of_.erase(index);
        }
        auto data = w.str();
        // Cuts the requested number of bytes off the end, at most the whole data. The request is
        // then cleared, so it affects one message and not the others of the same tick.
        data.resize(data.size() - std::min(data.size(), cut_entity_bytes_));
        cut_entity_bytes_ = 0;
        ProtoWriter m;
        m.varint(1, 16384).varint(2, batch.size()).varint(3, 1).bytes(7, data);
        if (options_.visibility_bits)
            m.varint(16, 1);
        message(out, 55, m.str());
    }
}

void DemoWriter::tick(std::uint32_t tick)
{
    if (!signon_written_)
        signon();
    BitWriter packet;
    message(packet, 4, ProtoWriter().varint(1, tick).str());
    // The game stamps every change of a pawn with its simulation time.
    auto pawn = class_id("CCSPlayerPawn");
    for (auto& o : ops_) {
        // A create or an update under a named class carries its class itself, while a plain update
        // is looked up among known entities. A pawn created in this same tick is not known yet; an
        // update merged into its create is covered by the create's own stamp.
        bool is_pawn = o.kind == Op::Kind::create || o.as_class ? o.class_id == pawn
                                                   : o.kind == Op::Kind::update && classes_of_.contains(o.index)
                && classes_of_.at(o.index) == pawn;
        // Appended last, so it overrides a simulation time the caller gave, because
        // entity_messages() keeps the last value of a path.
        if (is_pawn)
            o.props.push_back({"m_flSimulationTime", static_cast<float>(tick) * options_.tick_interval});
    }
    for (const auto& [type, body] : lead_messages_)
        message(packet, type, body);
    entity_messages(packet, ops_);
    for (const auto& e : events_)
        message(packet, 207, e);
    for (const auto& [type, body] : messages_)
        message(packet, type, body);
    // The operations have been moved from by now, so the queue has to be emptied before the next
    // tick adds to it.
    ops_.clear();
    events_.clear();
    messages_.clear();
    lead_messages_.clear();
    frame(7, tick, ProtoWriter().bytes(3, packet.str()).str(), options_.compress);
    // Frames written between ticks or at the end carry this tick.
    last_tick_ = tick;
}

std::vector<std::uint8_t> DemoWriter::finish()
{
    if (!signon_written_)
        signon();
    frame(0, last_tick_, "", false);
    if (options_.file_info) {
        // Taken before the info frame is appended, so it is the position where that frame will
        // begin. The end frame must already be in the buffer.
        auto offset = static_cast<std::uint32_t>(out_.size());
        std::memcpy(out_.data() + 8, &offset, 4);
        ProtoWriter info;
        // Without given values, the length follows from the last tick at 64 a second: tick 6400
        // gives 100 seconds.
        info.fixed32(1, options_.playback_time.value_or(static_cast<float>(last_tick_) / 64.0f));
        info.varint(2, static_cast<std::uint64_t>(options_.playback_ticks.value_or(static_cast<std::int32_t>(last_tick_))));
        info.varint(3, last_tick_);
        frame(2, last_tick_, info.str(), false);
    }
    // The buffer is moved out, so the writer is spent after this call and must not be used to
    // write more.
    return std::move(out_);
}

} // namespace demo_writer
