/*
 * Checks each row of an arena's events: what it waits for, its conditions and its actions.
 * check_event_rows builds one RowChecks, whose constructor gathers lookup tables from the world
 * parts, bots, zeduvas and target sets, and then calls check for each row in order. check sets
 * label_ first, since the messages start with it, then runs the trigger checks and check_action,
 * which leaves the rules of a known kind to ActionRules. The tables hold views and pointers into
 * the arena, so it must stay alive and unchanged while the rows are checked.
 */
#include "arena-format/validate/event_rows.h"

#include "arena-format/events/parse_action.h"
#include "arena-format/events/stat_ref.h"
#include "arena-format/targets/target_set.h"
#include "arena-format/text/code_points.h"
#include "arena-format/validate/shared_checks.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

using namespace arena;
using arena::validate::Findings;
using arena::validate::IdMap;

// In seconds, 0.015625: the smallest S that Every accepts.
constexpr double tick = 1.0 / 64;

// The members of a trigger, in the order the checks list them.
enum class WhenMember {
    Zone,
    Wall,
    Point,
    Bot,
    Zeduva,
    Layout,
    S,
    Counter,
    Value,
    Headshot,
    Weapon,
    Variant,
    ByPlayer,
    Target
};
// Indexed by the value of a WhenMember, so both lists must keep the same order and length:
// Headshot is 9 and must find the tenth name. A member added to one alone would shift or overrun
// the names in messages.
constexpr std::string_view when_member_names[] = { "Zone", "Wall", "Point", "Bot", "Zeduva", "Layout", "S", "Counter",
    "Value", "Headshot", "Weapon", "Variant", "ByPlayer", "Target" };

// Collects the members that are set, in enum order, which is also the order in which check_members
// reports the unused ones. A trigger member that isn't added here goes unnoticed by that check.
std::vector<WhenMember> present_members(const EventWhen& when)
{
    std::vector<WhenMember> present;
    auto add = [&](bool is_present, WhenMember member) {
        if (is_present)
            present.push_back(member);
    };
    add(when.zone.has_value(), WhenMember::Zone);
    add(when.wall.has_value(), WhenMember::Wall);
    add(when.point.has_value(), WhenMember::Point);
    add(when.bot.has_value(), WhenMember::Bot);
    add(when.zeduva.has_value(), WhenMember::Zeduva);
    add(when.layout.has_value(), WhenMember::Layout);
    add(when.s.has_value(), WhenMember::S);
    add(when.counter.has_value(), WhenMember::Counter);
    add(when.value.has_value(), WhenMember::Value);
    add(when.headshot.has_value(), WhenMember::Headshot);
    add(when.weapon.has_value(), WhenMember::Weapon);
    add(when.variant.has_value(), WhenMember::Variant);
    add(when.by_player.has_value(), WhenMember::ByPlayer);
    add(when.target.has_value(), WhenMember::Target);
    return present;
}

// required must be set, used may be set. A required member has to stand in both lists, because
// check_members tests them separately and would otherwise call it unused when it is there.
struct KindMembers {
    std::vector<WhenMember> required;
    std::vector<WhenMember> used;
};

KindMembers members_of(EventKind kind)
{
    using M = WhenMember;
    switch (kind) {
    case EventKind::Timer:
    case EventKind::Every:
        return { { M::S }, { M::S } };
    case EventKind::ZoneEntered:
    case EventKind::ZoneLeft:
        return { { M::Zone }, { M::Zone } };
    case EventKind::WallCrossed:
        return { { M::Wall }, { M::Wall } };
    case EventKind::PointSeen:
        return { { M::Point }, { M::Point } };
    case EventKind::Fired:
    case EventKind::ThrewGrenade:
        return { {}, { M::Weapon } };
    case EventKind::Damaged:
    case EventKind::BotOut:
    case EventKind::BotSpottedPlayer:
    case EventKind::BotHurt:
        return { {}, { M::Bot } };
    case EventKind::BotDied:
        return { {}, { M::Bot, M::Headshot, M::Weapon, M::ByPlayer } };
    case EventKind::VariantEnded:
        return { {}, { M::Bot, M::Variant } };
    case EventKind::GrenadeDetonated:
        return { {}, { M::Zeduva, M::Weapon } };
    case EventKind::CounterReached:
        return { { M::Counter, M::Value }, { M::Counter, M::Value } };
    case EventKind::LayoutCleared:
        return { {}, { M::Layout } };
    case EventKind::TargetHit:
    case EventKind::TargetMissed:
        return { {}, { M::Target } };
    // Kinds not listed above take no members, so whatever is set on them is reported. BombPlanted
    // with a Bot, for instance, is a problem. A new kind that takes members needs its own case.
    default:
        return {};
    }
}

bool contains(const std::vector<WhenMember>& list, WhenMember member)
{
    return std::find(list.begin(), list.end(), member) != list.end();
}

std::string_view name_of(WhenMember member)
{
    return when_member_names[static_cast<std::size_t>(member)];
}

// Looks for code points 0 to 31 and 127 to 159. Tab and line feed are among them, so a text of
// several lines counts too.
bool has_control_character(std::string_view text)
{
    bool found = false;
    text::for_each_code_point(text, [&](char32_t c) { found = found || c < 32 || (c >= 127 && c <= 159); });
    return found;
}

class RowChecks {
public:
    RowChecks(const Arena& arena, const IdMap& ids, Findings& findings)
        : arena_(arena)
        , ids_(ids)
        , findings_(findings)
    {
        if (arena.world) {
            // emplace keeps the entry that is already there, so of several parts with one Id the
            // first decides the kind.
            for (const WorldPart& part : *arena.world)
                world_kinds_.emplace(part.id, part.kind);
        }
        // What the rows look up, gathered once: each row's checks then take a few lookups, however many bots and
        // target sets the arena holds.
        if (arena.bots) {
            for (const Bot& bot : *arena.bots) {
                // A bot without a Layout counts as layout 0, so a trigger with Layout 0 is
                // satisfied by it.
                layouts_.insert(bot.layout.value_or(0));
                // Must be asked before the next line, whose operator[] creates the entry. That
                // entry is made even for a bot without variants, so a later bot with the same Id
                // is never mistaken for the first. Two bots b1 with variants v1 and v2 leave v1 in
                // the first bot's set and both in the other: a trigger on b1 may name only v1,
                // while PlayVariant may name either.
                bool first = first_bot_variants_.find(bot.id) == first_bot_variants_.end();
                auto& first_variants = first_bot_variants_[bot.id];
                auto& variants = bot_variants_[bot.id];
                if (!bot.variants)
                    continue;
                for (const Variant& variant : *bot.variants) {
                    variants.insert(variant.id);
                    if (first)
                        first_variants.insert(variant.id);
                }
            }
        }
        if (arena.zeduvas) {
            for (const Zeduva& zeduva : *arena.zeduvas)
                first_zeduvas_.emplace(zeduva.id, &zeduva);
        }
        if (arena.targets) {
            for (const targets::TargetSet& set : *arena.targets) {
                bool expires = set.lifetime && *set.lifetime > 0;
                // Sets that share an Id are joined with or: Lifetime 0 in one and 3 in another
                // gives true. operator[] starts a new Id at false, and no Id is left out, so
                // check_target_missed can also use this table to see whether a set exists.
                target_expires_[set.id] = target_expires_[set.id] || expires;
                any_target_expires_ = any_target_expires_ || expires;
            }
        }
    }

    // Rows are counted from 0 in the label, so the first row without an Id is "event #0", while
    // actions are counted from 1. Checking goes on after a problem, so one call may report several
    // for the same row.
    void check(const EventRow& row, std::size_t position)
    {
        label_ = row.id ? fmt::format("event {}", *row.id) : fmt::format("event #{}", position);
        check_references(row.when);
        check_target_missed(row.when);
        check_variant(row.when);
        check_members(row.when);
        check_values(row.when);
        check_layout(row.when);
        // Both ends are allowed, and a missing Chance passes.
        if (row.chance && (*row.chance < 0 || *row.chance > 100))
            problem("Chance is 0-100");
        check_conditions(row);
        if (row.actions.empty())
            problem("Do needs at least one action");
        for (std::size_t i = 0; i < row.actions.size(); ++i)
            check_action(row.actions[i], i + 1);
    }

private:
    void problem(std::string_view text) { findings_.problem(fmt::format("{}: {}", label_, text)); }
    void warning(std::string_view text) { findings_.warning(fmt::format("{}: {}", label_, text)); }

    // An absent id is fine here; whether the kind of event needs it is for check_members to say.
    // The kind string does two jobs, as the key for the lookup in ids_ and as the word in the
    // message, so it can't be reworded freely.
    void check_reference(const std::optional<std::string>& id, std::string_view kind)
    {
        if (id && !ids_.is_existing(*id, kind))
            problem(fmt::format("unknown {} '{}'", kind, *id));
    }

    void check_references(const EventWhen& when)
    {
        check_reference(when.zone, "zone");
        check_reference(when.wall, "wall");
        check_reference(when.point, "point");
        check_reference(when.bot, "bot");
        check_reference(when.zeduva, "zeduva");
        check_reference(when.target, "target set");
    }

    // Warns when a TargetMissed row can't fire because no set it listens to has a Lifetime above
    // 0. Without a Target, one such set anywhere is enough to keep it quiet. With t1 lacking a
    // Lifetime and t2 having 3, a row without Target is silent, but one with Target t1 warns.
    void check_target_missed(const EventWhen& when)
    {
        if (when.event != EventKind::TargetMissed || !findings_.collects_warnings() || !arena_.targets)
            return;
        bool matched = !arena_.targets->empty();
        bool expires = any_target_expires_;
        if (when.target) {
            auto found = target_expires_.find(*when.target);
            // An unknown Target leaves matched false: check_references has already reported it,
            // and a second message would add nothing. matched also guards found->second, which
            // must not be read at the end iterator.
            matched = found != target_expires_.end();
            expires = matched && found->second;
        }
        if (matched && !expires)
            warning(fmt::format("TargetMissed never fires: {} has no Lifetime", when.target.value_or("no target set")));
    }

    // A Variant without a Bot is a problem too, since variants is then null.
    void check_variant(const EventWhen& when)
    {
        if (!when.variant)
            return;
        // Only the first bot of the Id counts here.
        const auto* variants = when.bot ? variants_of(first_bot_variants_, *when.bot) : nullptr;
        if (variants == nullptr || !variants->contains(*when.variant))
            problem(fmt::format("Variant '{}' needs Bot and must be one of its variants", *when.variant));
    }

    // Compares what is set with what the kind asks for, one problem for each mismatch.
    // CounterReached with only Counter and Zone gives two: it needs Value, and it doesn't use
    // Zone.
    void check_members(const EventWhen& when)
    {
        KindMembers kind = members_of(when.event);
        std::vector<WhenMember> present = present_members(when);
        std::string_view event = enum_name(when.event);
        for (WhenMember member : kind.required) {
            if (!contains(present, member))
                problem(fmt::format("{} needs {}", event, name_of(member)));
        }
        for (WhenMember member : present) {
            if (!contains(kind.used, member))
                problem(fmt::format("{} doesn't use {} (the row would never match)", event, name_of(member)));
        }
    }

    // Judges the values of members, where check_members looks only at their presence. A missing S
    // on Timer is left to that check, but Every without S and CounterReached without Counter get a
    // problem from both.
    void check_values(const EventWhen& when)
    {
        switch (when.event) {
        case EventKind::Timer:
            if (when.s && *when.s < 0)
                problem("Timer S can't be negative");
            break;
        case EventKind::Every:
            // The negated comparison also catches NaN, which is neither above 0 nor below it. An S
            // of 0.01 passes here and fails the tick test next, while exactly 1/64 passes both.
            if (!when.s || !(*when.s > 0))
                problem("Every needs S > 0");
            else if (*when.s < tick)
                problem("Every S must be at least one tick (1/64 s)");
            break;
        case EventKind::CounterReached:
            if (!when.counter || base::is_blank(*when.counter))
                problem("CounterReached needs a Counter name");
            break;
        default:
            break;
        }
    }

    void check_layout(const EventWhen& when)
    {
        if (!when.layout || !findings_.collects_warnings())
            return;
        // An arena without bots has no layouts at all, not even 0, so any Layout warns then.
        if (!layouts_.contains(*when.layout))
            warning(fmt::format("no bot is in layout {}", *when.layout));
    }

    // A condition's value has to be either a stat or the name of a target counter. Any other is
    // only a warning: the row stays valid, but that condition never holds.
    void check_conditions(const EventRow& row)
    {
        if (!row.if_ || !findings_.collects_warnings())
            return;
        for (const Condition& condition : *row.if_) {
            if (!events::stat(condition) && !targets::counter_name(condition.value))
                warning(fmt::format("unknown condition value '{}' (never holds)", condition.value));
        }
    }

    void check_action(const EventAction& action, std::size_t number)
    {
        const ActionJson& json = action.json;
        std::string number_label = fmt::format("{} action {}", label_, number);
        // Tested before the kind is known, so that an unknown action with a negative After is
        // reported as well.
        if (json.after && *json.after < 0)
            findings_.problem(fmt::format("{}: After can't be negative", number_label));
        // An unknown action ends here: the rules below choose the member to dereference by its
        // kind, and there is none. The message lists the unknown members instead.
        if (!action.kind) {
            std::vector<std::string_view> listed;
            listed = events::unknown_action_members(action);
            findings_.warning(
                fmt::format("{}: unknown action ({}), skipped by the runtime", number_label, fmt::join(listed, ", ")));
            return;
        }
        ActionKind kind = *action.kind;
        // From here on messages name the action by its kind instead of its number: "event e1"
        // followed by the kind's name.
        std::string action_label = fmt::format("{} {}", label_, enum_name(kind));
        if (findings_.collects_warnings()) {
            std::vector<std::string_view> extras = events::action_extra_names(action);
            // Walks argument_names instead of extras, so the warnings follow the order of that
            // list and only arguments in it are reported.
            for (std::string_view argument : events::argument_names) {
                if (std::find(extras.begin(), extras.end(), argument) != extras.end())
                    findings_.warning(fmt::format("{}: {} doesn't use {}", action_label, enum_name(kind), argument));
            }
            for (std::string_view name : events::unknown_action_members(action))
                findings_.warning(fmt::format("{}: unknown field {}", action_label, name));
        }
        // The temporary holds references to action_label and json, which is fine as long as it is
        // used only within this statement.
        ActionRules { *this, action_label, json }.check(kind);
    }

    // The rules of one action's kind, with its label.
    struct ActionRules {
        // Being a nested struct, ActionRules may use the private tables and findings of RowChecks
        // through this reference.
        RowChecks& row;
        const std::string& label;
        const ActionJson& json;

        void problem(std::string_view text) const { row.findings_.problem(fmt::format("{}: {}", label, text)); }
        void warning(std::string_view text) const { row.findings_.warning(fmt::format("{}: {}", label, text)); }
        // kind is the wording and accepted holds the kinds of thing the id may name, since one id
        // can be allowed to name several: SpawnSmoke takes a point or a world part.
        void reference(
            std::string_view id, std::string_view kind, std::initializer_list<std::string_view> accepted) const
        {
            // The qualifier is needed: without it the name would find the member check_reference
            // of RowChecks, which takes other arguments.
            validate::check_reference(row.ids_, label, id, kind, accepted, row.findings_.problems);
        }
        // Gives at most one warning, control characters first. The length is counted in UTF-16
        // units, where a character beyond U+FFFF takes two: 200 plain letters pass, but 101 emoji
        // of that sort count as 202 and warn.
        void text_rule(std::string_view text) const
        {
            if (has_control_character(text))
                warning("the text has control characters (the runtime drops them)");
            else if (text::utf16_length(text) > 200)
                warning("the text is over 200 characters (the runtime cuts it)");
        }
        // S may be left out; if given, 0 is already a problem.
        void positive_seconds() const
        {
            if (json.s && *json.s <= 0)
                problem("S must be > 0");
        }

        // Requires that the member belonging to kind is set: the cases dereference it without a
        // test. There is no default, so compilers that warn about unhandled enumerators can point
        // at a newly added kind.
        void check(ActionKind kind) const
        {
            switch (kind) {
            case ActionKind::Release:
                return reference(*json.release, "bot", { "bot" });
            case ActionKind::Rush:
                return reference(*json.rush, "bot", { "bot" });
            case ActionKind::Despawn:
                return reference(*json.despawn, "bot", { "bot" });
            case ActionKind::PlayVariant:
                return check_play_variant();
            case ActionKind::Throw:
                return check_throw();
            case ActionKind::SpawnSmoke:
                return reference(*json.spawn_smoke, "point or world part", { "point", "world part" });
            case ActionKind::SpawnFire:
                return reference(*json.spawn_fire, "point or world part", { "point", "world part" });
            case ActionKind::Teleport:
                return reference(*json.teleport, "spawn or point", { "spawn", "point" });
            case ActionKind::SetCheckpoint:
                // The value true names no place, so there is no id to look up; only a text is
                // checked as a reference.
                if (!json.set_checkpoint->is_true)
                    reference(json.set_checkpoint->text, "spawn or point", { "spawn", "point" });
                return;
            case ActionKind::Give:
                // A blank name gets its own message, as quoting it back in the other one would
                // show nothing useful.
                if (base::is_blank(*json.give))
                    problem("needs a weapon class");
                else if (!validate::weapon_class(*json.give))
                    problem(fmt::format("'{}' is not a weapon class the runtime gives", *json.give));
                return;
            case ActionKind::SetHealth:
                if (*json.set_health < 1)
                    problem("SetHealth must be at least 1 (use Fail to end the run)");
                return;
            // The two share one list of kinds, which includes event rows, so a row can switch
            // another on or off. Mark further down has a similar list but takes spawns and no
            // events; keep them apart.
            case ActionKind::Enable:
            case ActionKind::Disable:
                return reference(kind == ActionKind::Enable ? *json.enable : *json.disable, "part or event row",
                    { "bot", "zone", "wall", "point", "path", "zeduva", "route", "world part", "prop", "target set",
                        "event" });
            case ActionKind::Door:
                return check_door();
            case ActionKind::BreakVents:
                return check_break_vents();
            case ActionKind::ShowPath:
                return reference(*json.show_path, "path", { "path" });
            case ActionKind::HidePath:
                return reference(*json.hide_path, "path", { "path" });
            case ActionKind::Increment:
                // Only a blank name is refused. The name isn't looked up anywhere, so a misspelled
                // counter passes without a word; the same goes for Set.
                if (base::is_blank(*json.increment))
                    problem("needs a counter name");
                return;
            case ActionKind::Set:
                if (base::is_blank(*json.set))
                    problem("needs a counter name");
                return;
            case ActionKind::Say:
                return text_rule(*json.say);
            case ActionKind::Hud:
                positive_seconds();
                return text_rule(*json.hud);
            case ActionKind::Mark:
                positive_seconds();
                return reference(*json.mark, "part",
                    { "bot", "zone", "wall", "point", "path", "zeduva", "route", "world part", "prop", "target set",
                        "spawn" });
            case ActionKind::Score:
                // Negative scores and 0 pass; only infinities and NaN are refused.
                if (!std::isfinite(*json.score))
                    problem("Score must be a number");
                return;
            // These kinds have no rule of their own here, beyond the After and argument checks
            // that check_action has already made.
            case ActionKind::ClearUtility:
            case ActionKind::Strip:
            case ActionKind::Refill:
            case ActionKind::Win:
            case ActionKind::Fail:
            case ActionKind::Restart:
            case ActionKind::Sound:
                return;
            }
        }

        // Without a Variant only the bot is checked. If the bot is unknown and a Variant is given,
        // both the reference and the variant are reported, as no set is found for that Id.
        void check_play_variant() const
        {
            const std::string& bot_id = *json.play_variant;
            reference(bot_id, "bot", { "bot" });
            if (!json.variant)
                return;
            // Any bot holding the Id will do.
            const auto* variants = variants_of(row.bot_variants_, bot_id);
            if (variants != nullptr && variants->contains(*json.variant))
                return;
            problem(fmt::format("Variant '{}' is not a variant of bot '{}'", *json.variant, bot_id));
        }

        void check_throw() const
        {
            const std::string& zeduva_id = *json.throw_zeduva;
            reference(zeduva_id, "zeduva", { "zeduva" });
            if (json.by)
                reference(*json.by, "bot (By)", { "bot" });
            // The first zeduva of the Id counts.
            auto found = row.first_zeduvas_.find(zeduva_id);
            // An unknown zeduva has been reported by the reference check above, so nothing more is
            // said.
            if (found == row.first_zeduvas_.end())
                return;
            // Both members are needed for a throw, so lacking either one is enough for the
            // problem.
            if (!found->second->release_pos || !found->second->release_velocity)
                problem(fmt::format("zeduva '{}' has no ReleasePos / ReleaseVelocity to throw", zeduva_id));
        }

        // Gives none for an id that names no world part. An empty optional is unequal to any kind,
        // so callers can compare directly and treat a missing part like one of the wrong kind.
        std::optional<WorldKind> world_kind(std::string_view id) const
        {
            auto found = row.world_kinds_.find(id);
            if (found == row.world_kinds_.end())
                return std::nullopt;
            return found->second;
        }

        void check_door() const
        {
            if (world_kind(*json.door) != WorldKind::Door)
                problem(fmt::format("needs an existing Door world part (got '{}')", *json.door));
            // Requires State to be set for a Door action. The state is judged even when the part
            // was wrong, so both problems can appear.
            WorldState state = *json.state;
            if (state != WorldState::Open && state != WorldState::Closed && state != WorldState::Locked)
                problem(fmt::format("a door is Open, Closed or Locked (got {})", enum_name(state)));
        }

        void check_break_vents() const
        {
            const TrueOrText& target = *json.break_vents;
            // The value true stands without a part to look up; a text must name a Vent or a Glass
            // part.
            if (!target.is_true) {
                auto kind = world_kind(target.text);
                if (kind != WorldKind::Vent && kind != WorldKind::Glass)
                    problem(fmt::format("needs an existing Vent or Glass world part, or true (got '{}')", target.text));
            }
            // Given for each BreakVents action, correct or not, because the effect outlasts the
            // run.
            warning("breaking is for good: a broken vent or glass stays broken until the map reloads");
        }
    };

    using VariantIds = std::unordered_set<std::string_view>;
    // Null means that no bot has the Id; a bot without variants gives an empty set instead. Both
    // callers treat the two alike. The pointer leads into the map passed in, which no longer
    // changes after the constructor.
    static const VariantIds* variants_of(
        const std::unordered_map<std::string_view, VariantIds>& bots, std::string_view bot_id)
    {
        auto found = bots.find(bot_id);
        return found == bots.end() ? nullptr : &found->second;
    }

    const Arena& arena_;
    const IdMap& ids_;
    Findings& findings_;
    std::unordered_map<std::string_view, WorldKind> world_kinds_;
    // The variant ids of the first bot of each Id, and of all the bots of each Id.
    std::unordered_map<std::string_view, VariantIds> first_bot_variants_;
    std::unordered_map<std::string_view, VariantIds> bot_variants_;
    // The layouts of the bots, 0 for a bot without one.
    std::unordered_set<std::int32_t> layouts_;
    // Whether some target set of each Id, or of any Id, has a Lifetime above 0.
    std::unordered_map<std::string_view, bool> target_expires_;
    // Answers for a TargetMissed row that names no Target, where target_expires_ has no single Id
    // to look up.
    bool any_target_expires_ = false;
    std::unordered_map<std::string_view, const Zeduva*> first_zeduvas_;
    // Belongs to the row being checked and is replaced at the start of each check, so the checks
    // below it must not be called on their own.
    std::string label_;
};

} // namespace

void arena::validate::check_event_rows(const Arena& arena, const IdMap& ids, Findings& findings)
{
    if (!arena.events)
        return;
    // Built once for all the rows, and only after the test for events, so an arena without any
    // doesn't pay for the tables.
    RowChecks checks(arena, ids, findings);
    for (std::size_t i = 0; i < arena.events->size(); ++i)
        checks.check((*arena.events)[i], i);
}
