/*
 * Takes the bots of a run from placement through release to being out, and brings in others as
 * places come free. new_pacing_state builds the rows in plan order, on_run_start enters and
 * releases the first ones, and step does nothing until that has happened. A release writes to the
 * bot's own log; draining it fills the shared log and fires keys that can release further bots.
 * Fired keys are remembered, so a bot that enters late still reacts to them. Rows are only
 * appended here, which keeps the positions in in_turn and release_rows valid.
 */
#include "sim/pacing/pacing_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::pacing {
namespace {

constexpr double tolerance = 1e-9;

double after_kill_of(const arena::Pacing& pacing) { return pacing.after_kill.value_or(0.8); }

// Zero or a negative number means no cap. This also keeps a negative value away from the unsigned
// cast in enter_first_bots.
bool max_alive_set(const arena::Pacing& pacing) { return pacing.max_alive && *pacing.max_alive > 0; }

// Serves planned and joined bots alike. A missing layout becomes layout 0, and variant_ids keeps
// the order of the bot's variants, so one index fits both lists.
BotState make_bot(const arena::Bot& bot, std::size_t index, const arena::Pacing& pacing, const SkillProfile& skill,
                  std::uint64_t seed)
{
    BotState state;
    state.bot = bot;
    state.pacing = pacing;
    state.id = bot.id;
    state.layout = bot.layout.value_or(0);
    if (bot.variants)
        for (const auto& variant : *bot.variants)
            state.variant_ids.push_back(variant.id);
    state.skill = skill;
    state.arena_index = index;
    state.seed = seed;
    return state;
}

// Several bots with the same kind of release leave a single note.
void note_once(std::vector<std::string>& notes, const std::string& text)
{
    if (std::find(notes.begin(), notes.end(), text) == notes.end())
        notes.push_back(text);
}

double trigger_delay(const BotState& bot)
{
    arena::Release r = release_of(bot);
    double delay = r.delay.value_or(0.0);
    if (r.when == arena::ReleaseWhen::BotDied)
        delay += after_kill_of(bot.pacing);
    return delay;
}

void erase_row(std::vector<std::size_t>& queue, std::size_t row) { std::erase(queue, row); }

std::optional<std::size_t> row_of(const PacingState& pacing, const std::string& id)
{
    for (std::size_t i = 0; i < pacing.bots.size(); ++i)
        if (pacing.bots[i].id == id)
            return i;
    return std::nullopt;
}

// Under MaxAlive a freed place goes to the first bot of the release order that never entered.
void fill_free_place(PacingState& pacing, double t)
{
    for (std::size_t row = 0; row < pacing.bots.size(); ++row) {
        const BotState& bot = pacing.bots[row];
        // A bot can be removed before it ever entered, so both flags are needed. Returning after
        // the first match fills one place per call.
        if (!bot.entered && !bot.removed) {
            enter(pacing, row, t, 0);
            return;
        }
    }
}

} // namespace

SkillProfile resolve_skill(const DifficultyRow& row, std::uint8_t preset, const std::optional<arena::Skill>& arena_skill,
                           const std::optional<arena::Skill>& bot_skill)
{
    // The choice is made field by field: the bot's value, then the arena's, then the fallback. A
    // bot that sets only its aim speed still takes its reaction from the arena.
    auto pick = [&](auto member, auto fallback) {
        if (bot_skill && (*bot_skill).*member)
            return *((*bot_skill).*member);
        if (arena_skill && (*arena_skill).*member)
            return *((*arena_skill).*member);
        return fallback;
    };
    double reaction = pick(&arena::Skill::reaction, 0.0);
    double aim_speed = pick(&arena::Skill::aim_speed, 1.0);
    SkillProfile skill;
    // The reaction setting is an offset on the row's two times, not a replacement; a row time of
    // 0.3 with -0.5 ends at 0.
    skill.reaction = {std::max(reaction + static_cast<double>(row.reaction_fresh), 0.0),
                      std::max(reaction + static_cast<double>(row.reaction_quick), 0.0)};
    // A negative or NaN aim speed cannot turn the aim backwards: the bot does not turn at all.
    double rate = static_cast<double>(row.turn_rate) * aim_speed;
    // NaN needs its own test because std::max(NaN, 0.0) returns NaN.
    skill.turn_rate = std::isnan(rate) ? 0.0 : std::max(rate, 0.0);
    skill.crouch_chance = pick(&arena::Skill::crouch_on_spot, 0.0);
    skill.preset = preset;
    skill.can_shoot = pick(&arena::Skill::can_shoot, true);
    skill.can_use_utility = pick(&arena::Skill::can_utility, true);
    return skill;
}

// Blends two neighbouring difficulty rows linearly, with Elo 600 to 2400 spread over positions 0
// to 4. Elo 825 gives p 0.5, halfway between rows 0 and 1, and preset 1, since the preset is
// rounded, not blended.
SkillProfile skill_at_elo(double elo, const std::optional<arena::Skill>& arena_skill,
                          const std::optional<arena::Skill>& bot_skill)
{
    double e = static_cast<double>(static_cast<float>(elo));
    double p = std::isnan(e) ? 0.0 : (std::clamp(e, 600.0, 2400.0) - 600.0) / 1800.0 * 4.0;
    // The cap at 3 keeps base + 1 within rows 0 to 4: Elo 2400 gives p 4, base 3 and f 1, which is
    // row 4 in full.
    std::size_t base = static_cast<std::size_t>(std::min(std::floor(p), 3.0));
    double f = p - static_cast<double>(base);
    auto preset = static_cast<std::uint8_t>(std::min(std::round(p), 4.0));
    const DifficultyRow& a = difficulty_rows[base];
    const DifficultyRow& b = difficulty_rows[base + 1];
    auto lerp = [f](float x, float y) {
        return static_cast<float>(static_cast<double>(x) + (static_cast<double>(y) - static_cast<double>(x)) * f);
    };
    DifficultyRow row{lerp(a.reaction_fresh, b.reaction_fresh), lerp(a.reaction_quick, b.reaction_quick),
                      lerp(a.turn_rate, b.turn_rate)};
    return resolve_skill(row, preset, arena_skill, bot_skill);
}

SkillProfile bot_skill(const SkillContext& context, const arena::Bot& bot)
{
    // A choice past the last row selects the Elo path, so the bound check also decides the mode.
    if (context.choice >= difficulty_rows.size())
        return skill_at_elo(context.elo, context.skill, bot.skill);
    return resolve_skill(difficulty_rows[context.choice], context.choice, context.skill, bot.skill);
}

PacingState new_pacing_state(const arena::Arena& arena, std::uint64_t seed, const SkillContext& skill)
{
    PacingState pacing;
    static const std::vector<arena::Bot> no_bots;
    const auto& bots = arena.bots ? *arena.bots : no_bots;
    std::size_t spawns = arena.player && arena.player->spawns ? arena.player->spawns->size() : 0;
    pacing.plan = plan_run(bots, arena.pacing, spawns, seed);
    if (arena.pacing)
        pacing.pacing = *arena.pacing;
    pacing.respawn = pacing.pacing.respawn.value_or(arena::Respawn::Never);
    pacing.seed = seed;
    SkillContext context = skill;
    // The arena's skill is used only when the caller brought none. The two are not merged by field
    // here, unlike the bot's and the context's skill in resolve_skill.
    if (!context.skill)
        context.skill = arena.skill;
    pacing.skill_context = context;
    // Rows follow the plan's order, so a row number is not an arena index; make_bot keeps the
    // latter in arena_index.
    for (std::size_t index : pacing.plan.order)
        pacing.bots.push_back(make_bot(bots[index], index, pacing.pacing, bot_skill(context, bots[index]), seed));
    for (std::size_t row = 0; row < pacing.bots.size(); ++row) {
        arena::ReleaseWhen when = release_of(pacing.bots[row]).when;
        if (when == arena::ReleaseWhen::InTurn)
            pacing.in_turn.push_back(row);
        if (when == arena::ReleaseWhen::PointSeen)
            note_once(pacing.notes,
                      "PointSeen releases: the stand-in doesn't look around, use See point on the preview bar");
        if (when == arena::ReleaseWhen::Event)
            note_once(pacing.notes, "Event releases need events (v2): nothing fires them yet");
    }
    pacing.attempt.rules = new_rules_state(arena.rules);
    pacing.zones = new_zone_wall_state(arena);
    return pacing;
}

// Places the first bots without releasing them. The guard makes a second call do nothing once bots
// were placed, so on_run_start can call it either way.
void enter_first_bots(PacingState& pacing, double t)
{
    if (!pacing.entered.empty())
        return;
    // With eight bots and max_alive 3, rows 0 to 2 enter and the rest wait for a free place.
    std::size_t limit = pacing.bots.size();
    if (max_alive_set(pacing.pacing))
        limit = std::min(limit, static_cast<std::size_t>(*pacing.pacing.max_alive));
    for (std::size_t row = 0; row < limit; ++row) {
        BotState& bot = pacing.bots[row];
        bot.entered = true;
        enter_world(bot, t, 0);
        pacing.entered.push_back(bot.id);
    }
}

void on_run_start(PacingState& pacing, double t)
{
    enter_first_bots(pacing, t);
    pacing.started = true;
    // Recorded for bots that enter later: enter finds the key and releases those with a Start
    // release.
    pacing.fired_keys.insert("start");
    if (pacing.pacing.together.value_or(false)) {
        // The loop goes over the rows and not over in_turn, because each in-turn release erases
        // its row from that queue.
        for (std::size_t row = 0; row < pacing.bots.size(); ++row) {
            const BotState& bot = pacing.bots[row];
            if (bot.in_world && bot.phase != Phase::Out && release_of(bot).when == arena::ReleaseWhen::InTurn)
                release(pacing, row, t, pacing.plan.shared_wait, true);
        }
    }
    for (std::size_t row = 0; row < pacing.bots.size(); ++row) {
        const BotState& bot = pacing.bots[row];
        arena::Release r = release_of(bot);
        // A bot already released through a chain keeps its release time, since release_state
        // accepts only hidden bots.
        if (bot.in_world && bot.phase != Phase::Out && r.when == arena::ReleaseWhen::Start)
            release(pacing, row, t, r.delay.value_or(0.0), false);
    }
}

// False means that the id is already taken. True means that the bot has a row, not that it is in
// the world.
bool add_bot(PacingState& pacing, const arena::Bot& bot, std::size_t index, const SkillProfile& skill, double t)
{
    if (find_bot(pacing, bot.id))
        return false;
    pacing.bots.push_back(make_bot(bot, index, pacing.pacing, skill, pacing.seed));
    std::size_t row = pacing.bots.size() - 1;
    arena::Release r = release_of(pacing.bots[row]);
    if (r.when == arena::ReleaseWhen::InTurn)
        pacing.in_turn.push_back(row);
    // With all places taken the bot stays unentered, and fill_free_place or release_now can bring
    // it in later.
    if (max_alive_set(pacing.pacing)) {
        auto alive = std::count_if(pacing.bots.begin(), pacing.bots.end(), in_world_alive);
        if (alive >= *pacing.pacing.max_alive)
            return true;
    }
    // Taken only after push_back, which may move the rows and leave older references dangling.
    BotState& added = pacing.bots[row];
    added.entered = true;
    enter_world(added, t, 0);
    // The trigger may have fired before the bot joined. InTurn bots are left to release_in_turn.
    if (r.when != arena::ReleaseWhen::InTurn && pacing.started) {
        auto key = release_key(r);
        if (key && pacing.fired_keys.contains(*key))
            release(pacing, row, t, trigger_delay(added), false);
    }
    return true;
}

arena::Release release_of(const BotState& bot)
{
    return bot.bot.release ? *bot.bot.release : arena::Release{};
}

// The prefixes keep triggers apart that share a name, such as "died:a" and "hurt:a". The texts
// must match the keys fired by kill, hurt and run_work, or the release won't happen. InTurn and
// Event have no key.
std::optional<std::string> release_key(const arena::Release& release)
{
    auto name = [](const std::optional<std::string>& text) { return text ? *text : std::string(); };
    switch (release.when) {
    case arena::ReleaseWhen::Start:
        return "start";
    case arena::ReleaseWhen::ZoneEntered:
        return "zone:" + name(release.zone);
    case arena::ReleaseWhen::PointSeen:
        return "point:" + name(release.point);
    case arena::ReleaseWhen::BotDied:
        return "died:" + name(release.bot);
    case arena::ReleaseWhen::BotHurt:
        return "hurt:" + name(release.bot);
    case arena::ReleaseWhen::BotOut:
        return "out:" + name(release.bot);
    case arena::ReleaseWhen::InTurn:
    case arena::ReleaseWhen::Event:
        break;
    }
    return std::nullopt;
}

// The pointer goes stale when add_bot grows the vector.
BotState* find_bot(PacingState& pacing, const std::string& id)
{
    auto found = std::find_if(pacing.bots.begin(), pacing.bots.end(), [&](const BotState& b) { return b.id == id; });
    return found == pacing.bots.end() ? nullptr : &*found;
}

const BotState* find_bot(const PacingState& pacing, const std::string& id)
{
    return find_bot(const_cast<PacingState&>(pacing), id);
}

// A bot that has not entered yet counts, because it is still to come; a removed one doesn't,
// whether it entered or not.
bool still_counts(const BotState& bot)
{
    return !bot.removed && (!bot.entered || (bot.in_world && bot.phase != Phase::Out));
}

bool all_down(const PacingState& pacing)
{
    if (pacing.respawn == arena::Respawn::Endless)
        return false;
    // Without bots this is true, whereas check_all_dead raises nothing in that case.
    return std::none_of(pacing.bots.begin(), pacing.bots.end(), still_counts);
}

bool in_world_alive(const BotState& bot) { return bot.in_world && bot.phase != Phase::Out; }

// A released bot still waiting out its delay is included, so release_in_turn counts it against its
// limit.
bool out_of_hiding(const BotState& bot)
{
    return bot.in_world && bot.phase != Phase::Hidden && bot.phase != Phase::Before && bot.phase != Phase::Out;
}

namespace {

// A release fires "out:" followed by the bot's Id, which may release the next bot, and so on along a chain as long
// as the document makes it. The work waits on an explicit stack instead of the call stack; frames are taken in the
// order nested calls would take them, so the releases and the log come out the same.
struct Firing {
    std::string key;
    double t = 0;
    std::size_t next = 0; // position in the key's rows
};

// Owns the entries and copies the id and index, so nested releases can write to bot logs without
// disturbing the one being drained.
struct Draining {
    std::vector<BotLogEntry> entries;
    std::string id;
    std::size_t arena_index = 0;
    std::size_t next = 0;
};

using Work = std::variant<Firing, Draining>;

Draining take_log(PacingState& pacing, std::size_t row)
{
    BotState& bot = pacing.bots[row];
    Draining drain { std::move(bot.log), bot.id, bot.arena_index, 0 };
    // A moved-from vector has no guaranteed content; clearing it ensures that no entry is drained
    // twice.
    bot.log.clear();
    return drain;
}

Firing start_firing(PacingState& pacing, std::string key, double t)
{
    // Recorded even if no bot waits for the key now, because a later entrant checks the set.
    pacing.fired_keys.insert(key);
    return Firing { std::move(key), t, 0 };
}

// The state change of a release; the caller drains the log that it leaves.
void release_state(PacingState& pacing, std::size_t row, double t, double delay, bool in_turn)
{
    BotState& bot = pacing.bots[row];
    // Only a hidden bot can be released. This ends circular chains too: if a and b each wait for
    // the other to come out, the second firing finds nobody hidden.
    if (!bot.in_world || bot.phase != Phase::Hidden)
        return;
    if (in_turn)
        erase_row(pacing.in_turn, row);
    bot.released = true;
    bot.released_in_turn = in_turn;
    // std::max would let a NaN delay through into the release time.
    if (std::isnan(delay))
        delay = 0;
    // Only the delay is held at zero or above: t 5, delay -2 and extra_delay 0.3 give 5.3.
    bot.release_time = t + std::max(delay, 0.0) + (bot.play ? bot.play->extra_delay : 0.0);
    bot.phase = Phase::Released;
    bot.phase_start = t;
    // Draining this entry is what fires the bot's "out:" key.
    bot.log.push_back({t, 0, bot.variant, {}, 0});
}

// The rows whose release `key` fires, in row order; none when no bot waits for it.
const std::vector<std::size_t>* rows_released_by(PacingState& pacing, const std::string& key)
{
    // The index grows on demand: each call adds the rows appended since the last one. A row's
    // release must therefore not change once it is indexed. If there are fewer bots than indexed
    // rows, the index is rebuilt.
    PacingState::ReleaseRows& index = pacing.release_rows;
    if (index.indexed > pacing.bots.size())
        index = {};
    for (; index.indexed < pacing.bots.size(); ++index.indexed)
        if (auto bot_key = release_key(release_of(pacing.bots[index.indexed])))
            index.by_key[*bot_key].push_back(index.indexed);
    auto found = index.by_key.find(key);
    return found == index.by_key.end() ? nullptr : &found->second;
}

// Works depth first. If b and c wait for a to come out and d waits for b, releasing a logs a, b,
// d, c.
void run_work(PacingState& pacing, std::vector<Work> work)
{
    while (!work.empty()) {
        if (auto* firing = std::get_if<Firing>(&work.back())) {
            std::optional<std::size_t> found;
            if (const std::vector<std::size_t>* rows = rows_released_by(pacing, firing->key))
                for (; firing->next < rows->size(); ++firing->next) {
                    const BotState& bot = pacing.bots[(*rows)[firing->next]];
                    if (bot.in_world && bot.phase == Phase::Hidden) {
                        // The position moves past the row before the nested work starts, so this
                        // firing resumes with the next one.
                        found = (*rows)[firing->next++];
                        break;
                    }
                }
            if (!found) {
                work.pop_back();
                continue;
            }
            double t = firing->t;
            release_state(pacing, *found, t, trigger_delay(pacing.bots[*found]), false);
            // Adding a frame may reallocate the stack, so firing must not be used after this line.
            work.emplace_back(take_log(pacing, *found));
            continue;
        }
        auto& drain = std::get<Draining>(work.back());
        if (drain.next == drain.entries.size()) {
            work.pop_back();
            continue;
        }
        // The entry is moved out and the position advanced before a new frame can be pushed, which
        // may leave drain dangling.
        BotLogEntry entry = std::move(drain.entries[drain.next++]);
        entry.id = drain.id;
        entry.arena_index = drain.arena_index;
        // Counted after the id is filled in, and together with the append below, so the total
        // stays in step with the log.
        pacing.log_bytes += bot_log_entry_bytes(entry);
        pacing.log.push_back(entry);
        // A bot released on another's release comes out with it, not when the other one comes out.
        if (entry.kind == 0)
            work.emplace_back(start_firing(pacing, "out:" + drain.id, entry.time));
    }
}

} // namespace

void release(PacingState& pacing, std::size_t row, double t, double delay, bool in_turn)
{
    release_state(pacing, row, t, delay, in_turn);
    drain_log(pacing, row);
}

void drain_log(PacingState& pacing, std::size_t row)
{
    std::vector<Work> work;
    work.emplace_back(take_log(pacing, row));
    run_work(pacing, std::move(work));
}

void fire_key(PacingState& pacing, const std::string& key, double t)
{
    std::vector<Work> work;
    work.emplace_back(start_firing(pacing, key, t));
    run_work(pacing, std::move(work));
}

std::vector<std::size_t> release_in_turn(PacingState& pacing, double t)
{
    std::vector<std::size_t> released;
    // One bot at a time unless at_once is set. An at_once of 0 or less stops in-turn releases
    // altogether.
    std::int64_t limit = 1;
    if (pacing.pacing.at_once)
        limit = std::max<std::int64_t>(*pacing.pacing.at_once, 0);
    while (true) {
        // Counted anew in every round, because a release can bring out others through its chain.
        auto out = std::count_if(pacing.bots.begin(), pacing.bots.end(), out_of_hiding);
        if (out >= limit)
            break;
        // The tolerance absorbs rounding in the tick times: after a kill at 10 with a wait of 0.8,
        // t 10.7999999999 already passes.
        if (pacing.last_kill && t < *pacing.last_kill + after_kill_of(pacing.pacing) - tolerance)
            break;
        // Rows that are not in the world yet are passed over but keep their place in the queue.
        auto next = std::find_if(pacing.in_turn.begin(), pacing.in_turn.end(), [&](std::size_t row) {
            return pacing.bots[row].in_world && pacing.bots[row].phase == Phase::Hidden;
        });
        if (next == pacing.in_turn.end())
            break;
        // Copied first, because the release erases from in_turn and invalidates the iterator.
        std::size_t row = *next;
        const BotState& bot = pacing.bots[row];
        release(pacing, row, t, bot.play ? bot.play->start_wait : 0.0, true);
        released.push_back(row);
    }
    return released;
}

void step(PacingState& pacing, double t, double dt, const ViewFn& view, const MotionFactory& motions)
{
    if (!pacing.started)
        return;
    release_in_turn(pacing, t);
    for (std::size_t row = 0; row < pacing.bots.size(); ++row) {
        BotState& bot = pacing.bots[row];
        if (!bot.in_world || bot.phase == Phase::Out)
            continue;
        View seen = view ? view(bot) : View{};
        bot_tick(bot, t, dt, seen, motions);
        // Drained right after its own tick, so a bot in a later row that it releases is ticked in
        // this same step, an earlier one in the next.
        drain_log(pacing, row);
    }
    // A bot released now with no wait comes out in this same tick.
    for (std::size_t row : release_in_turn(pacing, t)) {
        View seen = view ? view(pacing.bots[row]) : View{};
        // The step is 0 because the bot has already been given this tick's dt in the loop above.
        bot_tick(pacing.bots[row], t, 0, seen, motions);
        drain_log(pacing, row);
    }
}

void kill(PacingState& pacing, const std::string& id, double t)
{
    auto found = row_of(pacing, id);
    if (!found)
        return;
    std::size_t row = *found;
    // A second kill of the same bot ends here, so it neither counts again nor restarts the
    // after-kill wait.
    if (!pacing.bots[row].in_world || pacing.bots[row].phase == Phase::Out)
        return;
    die(pacing.bots[row], t);
    drain_log(pacing, row);
    pacing.last_kill = t;
    ++pacing.kills;
    // Fired before anyone takes the free place; a newcomer waiting for this death finds the key
    // among the fired ones when it enters.
    fire_key(pacing, "died:" + id, t);
    if (pacing.respawn == arena::Respawn::Endless) {
        std::vector<std::size_t> candidates;
        for (std::size_t r = 0; r < pacing.bots.size(); ++r) {
            const BotState& bot = pacing.bots[r];
            if (!bot.removed && (!bot.in_world || bot.phase == Phase::Out))
                candidates.push_back(r);
        }
        // Arena order makes the draw independent of the plan's row order.
        std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
            return pacing.bots[a].arena_index < pacing.bots[b].arena_index;
        });
        // The bot just killed comes back only if there is no other candidate.
        if (candidates.size() >= 2)
            std::erase(candidates, row);
        if (candidates.empty())
            return;
        // The stream depends on the seed and the number of respawns so far, so the draw doesn't
        // depend on other random use.
        Stream stream(keyed_stream(pacing.seed, "respawn", pacing.respawn_count));
        ++pacing.respawn_count;
        std::int64_t k = stream.between(0, static_cast<double>(candidates.size() - 1));
        std::size_t chosen = candidates[static_cast<std::size_t>(std::max<std::int64_t>(k, 0))];
        BotState& back = pacing.bots[chosen];
        // The first entry is play 0. A bot that was in play 3 returns with play 4, and one that
        // entered without a play gets 1.
        std::uint64_t play = back.entered ? (back.play ? back.play->number + 1 : 1) : 0;
        if (release_of(back).when == arena::ReleaseWhen::InTurn) {
            // Erasing first keeps the row from being queued twice if it never left the queue; it
            // then waits behind the others.
            erase_row(pacing.in_turn, chosen);
            pacing.in_turn.push_back(chosen);
        }
        enter(pacing, chosen, t, play);
    } else if (max_alive_set(pacing.pacing)) {
        fill_free_place(pacing, t);
    }
}

void hurt(PacingState& pacing, const std::string& id, double t)
{
    if (auto found = row_of(pacing, id)) {
        BotState& bot = pacing.bots[*found];
        // Damage wakes a hidden bot unless the arena turns this off. The release's own delay is
        // skipped and just the play's extra delay applies.
        if (pacing.pacing.wake_on_damage.value_or(true) && bot.in_world && bot.phase == Phase::Hidden) {
            bot.released = true;
            bot.released_in_turn = false;
            bot.release_time = t + (bot.play ? bot.play->extra_delay : 0.0);
            bot.phase = Phase::Released;
            bot.phase_start = t;
            bot.log.push_back({t, 0, bot.variant, {}, 0});
            drain_log(pacing, *found);
        }
    }
    // Outside the lookup, so the key is fired and remembered even if the id has no row.
    fire_key(pacing, "hurt:" + id, t);
}

void enter(PacingState& pacing, std::size_t row, double t, std::uint64_t play)
{
    BotState& bot = pacing.bots[row];
    bot.entered = true;
    enter_world(bot, t, play);
    // Before the start a bot is only placed; on_run_start does the releasing.
    if (!pacing.started)
        return;
    arena::Release r = release_of(bot);
    if (r.when != arena::ReleaseWhen::InTurn) {
        auto key = release_key(r);
        // The delay runs from the moment of entry, not from when the key was fired.
        if (key && pacing.fired_keys.contains(*key))
            release(pacing, row, t, trigger_delay(bot), false);
    } else if (pacing.pacing.together.value_or(false)) {
        // With together set, a late bot doesn't queue and uses its own start_wait, not the plan's
        // shared one.
        release(pacing, row, t, bot.play ? bot.play->start_wait : 0.0, true);
    }
}

bool remove(PacingState& pacing, const std::string& id, double t)
{
    auto found = row_of(pacing, id);
    if (!found || pacing.bots[*found].removed)
        return false;
    BotState& bot = pacing.bots[*found];
    // Read before the phase is overwritten below, since both the result and the free place depend
    // on it.
    bool was_alive = bot.entered && in_world_alive(bot);
    bool result = !bot.entered || was_alive;
    // Set even when the result is false, so a bot that is already out can't be chosen for a
    // respawn. Removal is no kill: it fires no key and leaves kills and last_kill alone.
    bot.removed = true;
    bot.motion.reset();
    bot.throw_now.reset();
    bot.seen_last_tick = false;
    bot.phase = Phase::Out;
    bot.phase_start = t;
    erase_row(pacing.in_turn, *found);
    // Only a bot that was alive frees a place. With Endless, bots come back through kill alone.
    if (was_alive && max_alive_set(pacing.pacing) && pacing.respawn != arena::Respawn::Endless)
        fill_free_place(pacing, t);
    return result;
}

// Brings the bot in if need be, without checking max_alive. It returns false for a bot that is
// removed, out or no longer hidden.
bool release_now(PacingState& pacing, const std::string& id, double t, std::optional<std::size_t> variant,
                 std::optional<double> delay)
{
    auto found = row_of(pacing, id);
    if (!found)
        return false;
    std::size_t row = *found;
    BotState& bot = pacing.bots[row];
    if (bot.removed)
        return false;
    if (!bot.entered) {
        bot.entered = true;
        // Calls enter_world and not enter, which could release the bot through a fired key before
        // the variant and delay given here apply.
        enter_world(bot, t, 0);
    } else if (!bot.in_world || bot.phase == Phase::Out) {
        return false;
    }
    if (bot.phase != Phase::Hidden)
        return false;
    // Must come before the release, because choose_variant acts only on a hidden bot and the
    // release reads the play's extra delay.
    if (variant)
        choose_variant(pacing, row, t, *variant);
    double wait = delay ? *delay : release_of(bot).delay.value_or(0.0);
    // A release with in_turn false doesn't touch the queue, so the row is taken out here.
    erase_row(pacing.in_turn, row);
    release(pacing, row, t, wait, false);
    return true;
}

void choose_variant(PacingState& pacing, std::size_t row, double t, std::size_t variant)
{
    BotState& bot = pacing.bots[row];
    if (!bot.in_world || bot.phase != Phase::Hidden)
        return;
    // The play number stays the same: the bot is still in the same play, just with another
    // variant.
    new_play(bot, bot.play ? bot.play->number : 0, true, variant);
    // The hidden bot takes over the new play's offset and pose at once, so it already waits as the
    // variant asks.
    bot.spot_offset = bot.play->offset;
    auto [crouched, walking] = leading_pose(bot);
    bot.crouched = crouched;
    bot.walking = walking;
    bot.phase_start = t;
}

bool switch_variant(PacingState& pacing, std::size_t row, double t, std::optional<std::size_t> variant,
                    const MotionFactory& motions)
{
    BotState& bot = pacing.bots[row];
    // For bots out of hiding only; a hidden one gets its variant through choose_variant.
    if (!out_of_hiding(bot))
        return false;
    // Unlike choose_variant this starts a new play, so play 2 goes on as play 3. The 0 is just a
    // filler when no variant is given.
    new_play(bot, bot.play ? bot.play->number + 1 : 1, variant.has_value(), variant.value_or(0));
    start_variant(bot, t, true, motions);
    bot.log.push_back({t, 3, bot.variant, {}, 0});
    drain_log(pacing, row);
    return true;
}

} // namespace sim::pacing
