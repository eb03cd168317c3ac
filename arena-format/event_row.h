#pragma once
// Event rows: a trigger (`When`), conditions (`If`) and actions (`Do`). An action is read as the object `ActionJson`
// and then parsed into an action of one kind (arena-format/events/parse_action.h).
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct EventWhen {
    EventKind event = EventKind::Start;
    std::optional<std::string> zone;
    std::optional<std::string> wall;
    std::optional<std::string> point;
    std::optional<std::string> bot;
    std::optional<std::string> zeduva;
    std::optional<std::int32_t> layout;
    std::optional<double> s;
    std::optional<std::string> counter;
    std::optional<double> value;
    std::optional<bool> headshot;
    std::optional<std::string> weapon;
    std::optional<std::string> variant;
    std::optional<bool> by_player;
    std::optional<std::string> target;
    KeptMembers extra_members;
    bool operator==(const EventWhen&) const = default;
};

struct Condition {
    // The name of the compared value.
    std::string value;
    CompareOp op = CompareOp::equal;
    double than = 0;
    KeptMembers extra_members;
    bool operator==(const Condition&) const = default;
};

// One action as the document writes it: at most one action key, the arguments that qualify some keys, and After.
struct ActionJson {
    std::optional<std::string> release;
    std::optional<std::string> play_variant;
    std::optional<std::string> variant;
    std::optional<std::string> rush;
    std::optional<std::string> despawn;
    std::optional<std::string> throw_zeduva;
    std::optional<std::string> by;
    std::optional<std::string> spawn_smoke;
    std::optional<std::string> spawn_fire;
    std::optional<bool> clear_utility;
    std::optional<std::string> teleport;
    std::optional<TrueOrText> set_checkpoint;
    std::optional<std::string> give;
    std::optional<bool> strip;
    std::optional<bool> refill;
    std::optional<std::int32_t> set_health;
    std::optional<std::string> enable;
    std::optional<std::string> disable;
    std::optional<std::string> door;
    std::optional<WorldState> state;
    std::optional<TrueOrText> break_vents;
    std::optional<std::string> show_path;
    std::optional<std::string> hide_path;
    std::optional<TrueOrText> win;
    std::optional<TrueOrText> fail;
    std::optional<bool> restart;
    std::optional<std::string> increment;
    std::optional<double> amount;
    std::optional<std::string> set;
    std::optional<double> to;
    std::optional<std::string> say;
    std::optional<std::string> hud;
    std::optional<double> s;
    std::optional<EventSound> sound;
    std::optional<std::string> mark;
    std::optional<double> score;
    std::optional<double> after;
    KeptMembers extra_members;
    bool operator==(const ActionJson&) const = default;
};

// The kinds of an event action, each named by its action key.
enum class ActionKind : std::uint8_t {
    Release,
    PlayVariant,
    Rush,
    Despawn,
    Throw,
    SpawnSmoke,
    SpawnFire,
    ClearUtility,
    Teleport,
    SetCheckpoint,
    Give,
    Strip,
    Refill,
    SetHealth,
    Enable,
    Disable,
    Door,
    BreakVents,
    ShowPath,
    HidePath,
    Win,
    Fail,
    Restart,
    Increment,
    Set,
    Say,
    Hud,
    Sound,
    Mark,
    Score,
};
template <> struct EnumNames<ActionKind> {
    static constexpr std::array<base::json::EnumVariant, 30> variants { { { "Release" }, { "PlayVariant" }, { "Rush" },
        { "Despawn" }, { "Throw" }, { "SpawnSmoke" }, { "SpawnFire" }, { "ClearUtility" }, { "Teleport" },
        { "SetCheckpoint" }, { "Give" }, { "Strip" }, { "Refill" }, { "SetHealth" }, { "Enable" }, { "Disable" },
        { "Door" }, { "BreakVents" }, { "ShowPath" }, { "HidePath" }, { "Win" }, { "Fail" }, { "Restart" },
        { "Increment" }, { "Set" }, { "Say" }, { "Hud" }, { "Sound" }, { "Mark" }, { "Score" } } };
};

// An action as a run plays it: its kind (none when the object carried no action key), in `json` the member of its
// key, the argument its kind takes and After, and in `extra` every other member it was read with: the arguments its
// kind does not take (in the order Variant, By, State, Amount, To, S) as JSON values, then the object's unknown
// members in document order. Made by events::parse_action; written through events::action_to_json.
struct EventAction {
    std::optional<ActionKind> kind;
    ActionJson json;
    KeptMembers extra;
    bool operator==(const EventAction&) const = default;
};

struct EventRow {
    std::optional<std::string> id;
    std::optional<bool> enabled;
    EventWhen when;
    std::optional<std::vector<Condition>> if_;
    // Percent.
    std::optional<double> chance;
    std::optional<bool> once;
    std::vector<EventAction> actions;
    KeptMembers extra_members;
    bool operator==(const EventRow&) const = default;
};

} // namespace arena
