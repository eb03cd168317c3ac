/*
 * Matches happenings against event triggers and puts a happening into one line of text. A trigger
 * field that is not set accepts anything, while a set one needs the happening to carry a matching
 * value, so each check can only rule a match out. The two text functions share one prefix and
 * differ in how they print the amount.
 */
#include "sim/events/occurrence.h"

#include "sim/compile/results.h"
#include "sim/compile/weapon_names.h"
#include "sim/pacing/rules.h"

namespace {

bool same_id(const std::optional<std::string>& wanted, const std::optional<std::string>& had)
{
    return !wanted || (had && *had == *wanted);
}

bool same_flag(const std::optional<bool>& wanted, const std::optional<bool>& had)
{
    return !wanted || (had && *had == *wanted);
}

} // namespace

bool sim::events::trigger_matches(const Occurrence& o, const arena::EventWhen& t)
{
    using arena::EventKind;
    if (t.event != o.kind)
        return false;
    // A trigger that sets s can match just Timer and Every events; its value is not compared here.
    if (o.kind != EventKind::Timer && o.kind != EventKind::Every && t.s)
        return false;
    if (!same_id(t.zone, o.zone) || !same_id(t.wall, o.wall) || !same_id(t.point, o.point) || !same_id(t.bot, o.bot)
        || !same_id(t.zeduva, o.zeduva) || !same_id(t.counter, o.counter) || !same_id(t.variant, o.variant))
        return false;
    if (t.layout && (!o.layout || *o.layout != *t.layout))
        return false;
    if (t.value && (!o.value || !(*o.value == *t.value)))
        return false;
    if (!same_flag(t.headshot, o.headshot) || !same_flag(t.by_player, o.by_player))
        return false;
    if (t.weapon && (!o.weapon || !sim::compile::same_weapon(*o.weapon, *t.weapon)))
        return false;
    // A set target also limits the kind: an event of another kind fails even if it carries the
    // same target.
    if (t.target) {
        bool target_kind = o.kind == EventKind::TargetHit || o.kind == EventKind::TargetMissed;
        if (!target_kind || !o.target || *o.target != *t.target)
            return false;
    }
    return true;
}

namespace {

// The kind's name, the first id present and the layout's letter: what a label and a description share.
std::string named(const sim::events::Occurrence& o)
{
    std::string out(arena::EnumNames<arena::EventKind>::variants[static_cast<std::size_t>(o.kind)].name);
    // The order of this list decides the name: an event with both a zone and a bot is named by its
    // zone.
    for (const auto* id : { &o.zone, &o.wall, &o.point, &o.bot, &o.zeduva, &o.counter, &o.target }) {
        if (*id) {
            out += ' ';
            out += **id;
            break;
        }
    }
    if (o.layout) {
        // Layout 0 reads "A", 25 reads "Z" and 26 reads "L26"; a negative number is shown as "A".
        std::int32_t n = *o.layout < 0 ? 0 : *o.layout;
        out += ' ';
        if (n <= 25)
            out += static_cast<char>('A' + n);
        else
            out += "L" + std::to_string(n);
    }
    return out;
}

} // namespace

std::string sim::events::occurrence_label(const Occurrence& o)
{
    std::string out = named(o);
    if (o.number) {
        out += ' ';
        out += sim::compile::fixed(*o.number, 0);
    }
    return out;
}

std::string sim::events::describe_event(const Occurrence& o)
{
    std::string out = named(o);
    if (o.number) {
        out += ' ';
        out += sim::pacing::shortest(*o.number);
    }
    return out;
}
