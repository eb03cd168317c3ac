/*
 * Carries out one action of an event row against the running drill. run_action logs the action,
 * hands a copy of it to apply, then raises what the bots report as a result. apply picks a case by
 * kind and either changes the world or only writes a trace line for what the preview doesn't
 * model. Bots are reached through context.bots, and an action that decides the run goes through
 * apply_outcome with the context's attempt. The depth is handed on unchanged to the calls that
 * raise events, where drain_raised_events uses it to cut off long chains.
 */
#include "sim/events/actions.h"

#include "sim/events/outcome.h"
#include "sim/events/raise.h"
#include "arena-format/events/keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sim::events {
namespace {

using run::TraceLevel;
using Kind = arena::ActionKind;

// Puts a plus before amounts whose text has no sign: 5 reads "+5", while -2.5 keeps its own minus.
// NaN gets the plus whichever way its sign bit is set.
std::string signed_text(double value)
{
    // The text of a negative amount, -0 included, carries its own sign.
    std::string text = pacing::shortest(value);
    return std::signbit(value) && !std::isnan(value) ? text : "+" + text;
}

// Gives a reference, not a copy: to the held string, or to one shared empty string when there is
// none. The optional must therefore outlive the result, which holds for the fields of the action
// copy that run_action keeps while apply runs.
const std::string& text_of(const std::optional<std::string>& value)
{
    static const std::string empty;
    return value ? *value : empty;
}

// Both a missing value and a bare true give nothing, so callers supply their default with
// value_or: a win of true ends up with the reason "Win", a win with text uses that text.
std::optional<std::string> optional_text(const std::optional<arena::TrueOrText>& value)
{
    if (!value || value->is_true)
        return std::nullopt;
    return value->text;
}

// Passes on the events the bots have to report, at the depth of the action that caused them, so a
// chain running through bots counts towards the same limit as one running through rows.
void raise_notices(run::RunWorld& world, TickContext& context, std::uint32_t depth)
{
    for (auto& event : context.bots.bot_notices())
        raise(world, std::move(event), depth);
}

// Packs an outcome raised by an action. The rules' after_fail is copied in whatever the kind, wins
// included; whether the run stops is decided by the caller through ends.
pacing::RunOutcome event_outcome(std::string reason, std::string source, pacing::OutcomeKind kind, bool ends,
                                 const pacing::AttemptState& attempt)
{
    return pacing::RunOutcome{std::move(reason), std::move(source), ends, kind, attempt.rules.after_fail};
}

// A bot already in play is switched where it is; otherwise it is released with the variant.
// Without a variant name the index stays empty, and what that means is left to the bots' side. The
// trace shows the name as written, not the index.
void play_variant(run::RunWorld& world, TickContext& context, const std::string& label, const arena::ActionJson& json)
{
    const std::string& bot = text_of(json.play_variant);
    std::optional<std::size_t> variant;
    if (json.variant)
        variant = context.bots.variant_index(bot, *json.variant);
    std::string variant_text = json.variant ? *json.variant : "a variant";
    std::string message;
    if (context.bots.in_play(bot)) {
        context.bots.switch_variant(bot, context.t, variant);
        message = bot + " plays " + variant_text + " again";
    } else if (context.bots.release_now(bot, context.t, variant, std::nullopt)) {
        message = bot + " comes out playing " + variant_text;
    } else {
        message = "PlayVariant " + bot + ": nothing (dead or not in the run)";
    }
    trace(world, TraceLevel::Changed, label + ": " + message);
}

// Needs action.kind to be set, since it is dereferenced unchecked; run_action filters out unknown
// kinds first. Each case returns by itself, so a new kind needs its own case and return.
void apply(run::RunWorld& world, TickContext& context, const std::string& label, const arena::EventAction& action,
           std::uint32_t depth)
{
    const arena::ActionJson& json = action.json;
    auto note = [&](TraceLevel level, const std::string& message) { trace(world, level, label + ": " + message); };
    switch (*action.kind) {
    case Kind::Release: {
        const std::string& bot = text_of(json.release);
        bool released = context.bots.release_now(bot, context.t, std::nullopt, std::nullopt);
        note(TraceLevel::Changed, released ? bot + " comes out"
                                           : "Release " + bot + ": nothing (dead, out already or not in the run)");
        return;
    }
    case Kind::PlayVariant:
        play_variant(world, context, label, json);
        return;
    // A bot in play is left alone and only noted. One that isn't is released with 0.0 as the last
    // argument, where Release passes nothing, so that it comes out at once.
    case Kind::Rush: {
        const std::string& bot = text_of(json.rush);
        if (context.bots.in_play(bot))
            note(TraceLevel::Note, bot + " rushes (not modelled in the preview: it keeps its plan)");
        else if (context.bots.release_now(bot, context.t, std::nullopt, 0.0))
            note(TraceLevel::Changed, bot + "; comes out at once to rush (the rush itself isn't modelled)");
        else
            note(TraceLevel::Changed, "Rush " + bot + ": nothing");
        return;
    }
    case Kind::Despawn:
        remove_bot(world, context, label, text_of(json.despawn), depth);
        return;
    case Kind::Throw: {
        const std::string& zeduva = text_of(json.throw_zeduva);
        if (!json.by)
            note(TraceLevel::Note, zeduva + ", is thrown by the hidden thrower (leaves in 1.40 s; not drawn)");
        else if (context.bots.alive(*json.by))
            note(TraceLevel::Note, *json.by + " throws " + zeduva + " (leaves in 1.40 s; not drawn in the preview)");
        else
            note(TraceLevel::Note, "Throw " + zeduva + ": nothing thrown (" + *json.by + " isn't alive)");
        return;
    }
    case Kind::SpawnSmoke:
        note(TraceLevel::Note, "a smoke at " + text_of(json.spawn_smoke) + " (~18 s)");
        return;
    case Kind::SpawnFire:
        note(TraceLevel::Note, "a fire at " + text_of(json.spawn_fire) + " (~7 s)");
        return;
    case Kind::ClearUtility:
        note(TraceLevel::Note, "every smoke, fire and grenade in flight is cleared");
        return;
    case Kind::Teleport:
        note(TraceLevel::Note, "the player is moved to " + text_of(json.teleport) + " (the stand-in stays)");
        return;
    case Kind::SetCheckpoint:
        note(TraceLevel::Note, "the checkpoint is " + optional_text(json.set_checkpoint).value_or("where the player stands"));
        return;
    // The list holds a name once, compared by exact text, so giving the same weapon twice leaves
    // one entry. The trace line is written both times.
    case Kind::Give: {
        const std::string& weapon = text_of(json.give);
        auto& weapons = world.player_weapons;
        if (std::find(weapons.begin(), weapons.end(), weapon) == weapons.end())
            weapons.push_back(weapon);
        note(TraceLevel::Changed, "the player gets " + weapon);
        return;
    }
    // Keeps only the exact name "weapon_knife", the one reset_world puts in the list at the start
    // of a drill.
    case Kind::Strip:
        std::erase_if(world.player_weapons, [](const std::string& w) { return w != "weapon_knife"; });
        note(TraceLevel::Changed, "every weapon but the knife is taken");
        return;
    case Kind::Refill:
        note(TraceLevel::Note, "ammo and utility refilled");
        return;
    // Without a value the health becomes 0. Only the number is written here: deaths are counted
    // when a Died event is handled in the event pass, not by health reaching 0.
    case Kind::SetHealth: {
        std::int32_t health = json.set_health.value_or(0);
        world.player_health = static_cast<double>(health);
        note(TraceLevel::Changed, "health " + std::to_string(health));
        return;
    }
    case Kind::Enable:
        switch_by_name(world, context, label, text_of(json.enable), true, depth);
        return;
    case Kind::Disable:
        switch_by_name(world, context, label, text_of(json.disable), false, depth);
        return;
    // The enum value is used as an index into the name table, so the table must keep the enum's
    // order. Without a state the text after the colon stays empty.
    case Kind::Door: {
        std::string state;
        if (json.state)
            state = std::string(arena::EnumNames<arena::WorldState>::variants[static_cast<std::size_t>(*json.state)].name);
        note(TraceLevel::Note, "door " + text_of(json.door) + ": " + state);
        return;
    }
    case Kind::BreakVents:
        note(TraceLevel::Note, "breaks " + optional_text(json.break_vents).value_or("every vent and glass") +
                                   " (until the map reloads)");
        return;
    // Stores an explicit "shown" for the path, which differs from enabling it in switch_by_name:
    // there the entry is erased and the path falls back to having no override.
    case Kind::ShowPath:
        world.path_visibility[text_of(json.show_path)] = true;
        note(TraceLevel::Note, "path " + text_of(json.show_path) + " shown");
        return;
    case Kind::HidePath:
        world.path_visibility[text_of(json.hide_path)] = false;
        note(TraceLevel::Note, "path " + text_of(json.hide_path) + " hidden");
        return;
    case Kind::Win:
        apply_outcome(world, context.attempt, context.t,
                      event_outcome(optional_text(json.win).value_or("Win"), "Event", pacing::OutcomeKind::Cleared,
                                    true, context.attempt));
        return;
    // A fail ends the run only when the rules say to restart after one; otherwise the outcome is
    // applied with ends false and the drill can carry on. Win and Restart always pass true.
    case Kind::Fail:
        apply_outcome(world, context.attempt, context.t,
                      event_outcome(optional_text(json.fail).value_or("Fail"), "Event", pacing::OutcomeKind::Failed,
                                    context.attempt.rules.after_fail == arena::AfterFail::Restart, context.attempt));
        return;
    case Kind::Restart:
        apply_outcome(world, context.attempt, context.t,
                      event_outcome("Restart", "Restart", pacing::OutcomeKind::Restarted, true, context.attempt));
        return;
    // A counter not yet set counts as 0 and a missing amount as 1, so the first plain increment
    // gives 1; a counter at 3 with amount 2 becomes 5. The new value goes through set_counter, as
    // Set does, rather than straight into the map.
    case Kind::Increment: {
        const std::string& name = text_of(json.increment);
        auto found = world.counters.find(name);
        double value = (found == world.counters.end() ? 0.0 : found->second) + json.amount.value_or(1.0);
        run::set_counter(world, label, name, value, depth);
        return;
    }
    case Kind::Set:
        run::set_counter(world, label, text_of(json.set), json.to.value_or(0.0), depth);
        return;
    case Kind::Say:
        trace(world, TraceLevel::Heard, label + ": chat \u201c" + text_of(json.say) + "\u201d");
        return;
    // There is one message slot, so a new text replaces the one showing. It holds an end time, not
    // a length: shown at 10 s without a duration it ends at 13 s, and event_pass removes it in the
    // first pass at or after that.
    case Kind::Hud: {
        double seconds = json.s.value_or(3.0);
        world.message = run::ScreenMessage{text_of(json.hud), context.t + seconds};
        trace(world, TraceLevel::Heard,
              label + ": on screen \u201c" + text_of(json.hud) + "\u201d for " + pacing::shortest(seconds) + " s");
        return;
    }
    case Kind::Sound: {
        std::string sound;
        if (json.sound)
            sound = std::string(arena::EnumNames<arena::EventSound>::variants[static_cast<std::size_t>(*json.sound)].name);
        trace(world, TraceLevel::Heard, label + ": sound " + sound);
        return;
    }
    case Kind::Mark:
        note(TraceLevel::Note, text_of(json.mark) + " highlighted for " + pacing::shortest(json.s.value_or(3.0)) + " s");
        return;
    case Kind::Score: {
        double amount = json.score.value_or(0.0);
        world.event_score += amount;
        note(TraceLevel::Changed, "score " + signed_text(amount) + " (event score " + pacing::shortest(world.event_score) + ")");
        return;
    }
    }
}

} // namespace

// The action is counted before its kind is checked, so unknown ones use up the tick's allowance
// too. It is logged before it is applied, which keeps the fired list in the order actions began.
// Bot events are raised last, once the action's changes are in place.
void run_action(run::RunWorld& world, TickContext& context, std::size_t row, std::size_t action, std::uint32_t depth)
{
    const std::string& label = world.labels.at(row);
    const arena::EventAction& a = world.rows.at(row).actions.at(action);
    ++world.actions_this_tick;
    if (!a.kind) {
        trace(world, TraceLevel::Skipped, label + ": an action this version doesn't know is skipped");
        return;
    }
    note_left_out(world,
                  world.fired.append({label, arena::events::key_value(a).value_or(base::json::Value()),
                                      std::string(arena::events::key(a).value_or("")), world.drill_time()}),
                  "fired actions");
    // The row may be switched or the world's lists may grow while the action runs; work on a copy.
    arena::EventAction copy = a;
    std::string label_copy = label;
    apply(world, context, label_copy, copy, depth);
    raise_notices(world, context, depth);
}

// The name is taken off bots_out even if the bot wasn't in the run. The all-dead events are asked
// for only after a real removal, so removing an absent bot can't raise them.
void remove_bot(run::RunWorld& world, TickContext& context, const std::string& label, const std::string& bot,
                std::uint32_t depth)
{
    bool was_in = context.bots.remove(bot, context.t);
    std::erase(world.bots_out, bot);
    trace(world, TraceLevel::Changed,
          label + ": " + bot + (was_in ? " leaves the run" : " is not in the run: nothing"));
    if (!was_in)
        return;
    for (auto& event : context.bots.all_dead_events())
        raise(world, std::move(event), depth);
}

// The lookup order matters when names are shared: the first match returns, so a row hides a bot of
// the same name, and a bot hides a target set. Only names that are none of these three reach
// switched_off.
void switch_by_name(run::RunWorld& world, TickContext& context, const std::string& label, const std::string& name,
                    bool on, std::uint32_t depth)
{
    std::string state = on ? "on" : "off";
    for (std::size_t i = 0; i < world.rows.size(); ++i) {
        if (world.rows[i].id != name)
            continue;
        std::string suffix;
        if (on) {
            world.enabled[i] = true;
            if (world.spent[i])
                suffix = " (spent: Once rows stay spent)";
        } else {
            // Pending actions remember the generation of their row, and due_actions drops those
            // that no longer match. An action queued at generation 0 is lost once the row is
            // disabled and the number becomes 1; enabling again leaves it at 1, so the action
            // doesn't come back. Disabling a row that is already off changes nothing.
            if (world.enabled[i])
                ++world.generations[i];
            world.enabled[i] = false;
        }
        trace(world, TraceLevel::Changed, label + ": row " + name + " " + state + suffix);
        return;
    }
    const auto& bots = context.arena.bots;
    if (bots) {
        for (std::size_t i = 0; i < bots->size(); ++i) {
            if ((*bots)[i].id != name)
                continue;
            if (!on) {
                remove_bot(world, context, label, name, depth);
                return;
            }
            // Only a bot explicitly set to enabled false can join; a missing flag counts as
            // enabled. For those, join isn't called and the trace says nothing happened.
            bool joined = (*bots)[i].enabled == false && context.bots.join(i, context.t);
            trace(world, TraceLevel::Changed,
                  label + ": " + (joined ? name + " joins the run" : "Enable " + name + ": nothing (enabled already, or not in this run)"));
            return;
        }
    }
    const auto& targets = context.arena.targets;
    if (targets) {
        auto set = std::find_if(targets->begin(), targets->end(), [&](const auto& s) { return s.id == name; });
        if (set != targets->end()) {
            // Switching re-times the set's targets: standing ones wait out the respawn delay, and switching on lets
            // the ones waiting for it come back now.
            if (world.targets)
                world.targets->set_enabled(static_cast<std::size_t>(set - targets->begin()), on,
                                           static_cast<arena::targets::Tick>(std::max<std::int64_t>(world.tick, 0)));
            trace(world, TraceLevel::Changed, label + ": targets " + name + " " + state);
            return;
        }
    }
    // Recorded before the remaining lookups and whether or not they match. built_in_effect reads
    // this set and drops zone, wall and point events with such a name, which is how switching a
    // point off works.
    if (on)
        world.switched_off.erase(name);
    else
        world.switched_off.insert(name);
    if (world.progress && sim::set_enabled(*world.progress, name, on)) {
        trace(world, TraceLevel::Changed, label + ": " + name + " " + state);
        return;
    }
    if (context.bots.switch_zone_or_wall(name, on)) {
        trace(world, TraceLevel::Changed, label + ": " + name + " " + state);
        return;
    }
    // Switching off stores an explicit "hidden"; switching on removes the override instead of
    // forcing the path to show.
    const auto& paths = context.arena.paths;
    if (paths && std::any_of(paths->begin(), paths->end(), [&](const auto& path) { return path.id == name; })) {
        if (on)
            world.path_visibility.erase(name);
        else
            world.path_visibility[name] = false;
        trace(world, TraceLevel::Note, label + ": path " + name + " " + state);
        return;
    }
    trace(world, TraceLevel::Note, label + ": " + name + " " + state);
}

} // namespace sim::events
