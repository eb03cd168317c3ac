#pragma once
// A bot's "Engage", what it does when it sees the player, loses them and reaches the end of a variant, and its named
// edits. Each rule reads as its first choice (Fight, Hold, Hold) when it is not written.
#include "base/json/value.h"

#include <cstdint>
#include <string_view>

namespace editor::arena {

using base::json::Value;

enum class EngageRule : std::uint8_t { OnSight, OnLost, AtEnd };

// The member a rule is written under.
std::string_view engage_rule_member(EngageRule rule);

class EngageRef {
public:
    // None: the bot has no Engage.
    explicit EngageRef(const Value* engage) : engage_(engage) {}

    const Value* value() const { return engage_; }
    // The rule as written; none when missing or not text.
    const std::string* rule(EngageRule rule) const;
    // The rule as written, else `fallback`.
    std::string_view rule_or(EngageRule rule, std::string_view fallback) const;
    // The AtEnd as stored, of any kind; null when missing.
    const Value* at_end_value() const;
    // Whether the bot plays a variant again each time one ends (AtEnd "Loop").
    bool loops() const;

private:
    const Value* engage_;
};

// Sets a rule in the Engage's member order; a missing Engage is made at its place among the bot's members.
void set_engage_rule(Value& bot, EngageRule rule, std::string_view value);
// AtEnd given its stored form (none removes it); an Engage left empty goes.
void set_engage_at_end(Value& bot, const Value* at_end);
// The on-sight rule (also the OnSight keys at the start of every variant's timeline, which say the same).
void set_on_sight(Value& bot, std::string_view mode);

} // namespace editor::arena
