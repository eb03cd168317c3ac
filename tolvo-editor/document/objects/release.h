#pragma once
// A bot's "Release", what lets it come out, as the bot panel, the bulk edits, the view's picks and the outline read
// it, and its named edits. A bot without a Release comes out in turn.
#include "base/json/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace editor::arena {

using base::json::Value;

// The objects a trigger names: the zone entered, the point seen, the other bot.
enum class ReleaseTarget : std::uint8_t { Zone, Point, Bot };

// The member of a Release that holds a target's id, which is also the word a pick of that target goes by.
std::string_view release_target_member(ReleaseTarget target);
// The target whose member this is; none for any other text.
std::optional<ReleaseTarget> release_target_named(std::string_view member);
// The target a trigger names: ZoneEntered a zone, PointSeen a point, BotDied, BotHurt and BotOut a bot; none for the
// others.
std::optional<ReleaseTarget> release_target_of(std::string_view when);

class ReleaseRef {
public:
    // None: the bot has no Release.
    explicit ReleaseRef(const Value* release) : release_(release) {}

    bool present() const { return release_ != nullptr; }
    // The Release as stored; null when missing.
    const Value* value() const { return release_; }
    // "When" as written; empty when missing or not text.
    std::string_view when() const;
    // The trigger in effect: "When", else "InTurn".
    std::string_view trigger() const;
    // The id of the target; empty when missing or not text.
    std::string_view target(ReleaseTarget target) const;
    // The id of the target when it is text at all (an empty text included).
    std::optional<std::string_view> written_target(ReleaseTarget target) const;
    // "Delay" in seconds; 0 when missing or not a number.
    double delay() const;
    // "Delay" as stored, of any kind; null when missing.
    const Value* delay_value() const;

private:
    const Value* release_;
};

// The Release of a bot woken by a zone entered or a point seen: the trigger, the target's id, and the old Release's
// delay when it had one (`old` may be none), in that order.
Value wake_release(const Value* old, std::string_view trigger, ReleaseTarget target, std::string id);

// The bot's trigger: "InTurn" removes the Release, any other leaves it holding only "When".
void set_release_when(Value& bot, std::string_view when);
// The id of the trigger's target, in the Release's member order (a Release is made when missing).
void set_release_target(Value& bot, ReleaseTarget target, std::string id);
// The seconds between the trigger and the bot moving, 0 at least, by the arena number rule.
void set_release_delay(Value& bot, double seconds);
// The whole Release, at its place in the bot's order; none removes it.
void set_bot_release(Value& bot, std::optional<Value> release);

} // namespace editor::arena
