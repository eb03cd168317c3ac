/*
 * Holds the preview's state changes and turns a run into the text, colours and positions that get
 * shown, without drawing anything. `start_run` compiles a run into a fresh preview; after that,
 * playing, scrubbing and inputs set a target time, let the simulation step, and record the
 * furthest time reached. The display functions read the stepped state, and those for recent events
 * and fired rows leave out whatever lies after the last stepped tick. Stepping must therefore come
 * before reading. The remaining functions parse typed text and write the run out as dump lines.
 */
#include "tolvo-editor/views/preview/preview.h"

#include "arena-format/enums.h"
#include "base/decimal.h"
#include "base/json/number.h"
#include "base/quoted.h"
#include "base/white_space.h"
#include "sim/events/pending_list.h"
#include "sim/pacing/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdarg>
#include <map>

namespace editor::preview {

namespace {


} // namespace

std::optional<double> read_number(std::string_view text)
{
    return base::parse_decimal_number(base::trim_white_space(text));
}

namespace {

// A position or yaw as the dump writes it: the shortest form of the float, always with a fractional part, in
// exponent form when very large or very small.
std::string float_debug(float value)
{
    const float magnitude = std::fabs(value);
    // Zero is kept out of the small-number test, so it is written plainly as well. 0.00005 takes
    // the exponent form, 0.5 the plain one, and values that are not finite go to the plain call.
    if (std::isfinite(value) && (magnitude >= 1e16f || (magnitude != 0 && magnitude < 1e-4f))) {
        std::string text = base::json::shortest_f32_text(value, false);
        // Drops the plus sign of the exponent, so `1e+16` becomes `1e16`; a negative exponent
        // stays as it is.
        if (const auto plus = text.find("e+"); plus != std::string::npos)
            text.erase(plus + 1, 1);
        return text;
    }
    return base::json::shortest_f32_text(value, true);
}

std::string vec_debug(const std::array<float, 3>& p)
{
    return "Vec3(" + float_debug(p[0]) + ", " + float_debug(p[1]) + ", " + float_debug(p[2]) + ")";
}

std::string_view activity_name(std::uint8_t phase)
{
    static constexpr std::array<std::string_view, 9> names = {"Hidden",   "Waiting",  "Throwing", "Moving", "Holding",
                                                              "Reacting", "Fighting", "Lost",     "Dead"};
    // Numbers past the end of the table read as "Dead" instead of indexing outside it.
    return phase < names.size() ? names[phase] : "Dead";
}

std::string_view bot_event_name(EntryKind kind)
{
    static constexpr std::array<std::string_view, 6> bot_event_words = {"Out",      "Moving", "Spotted",
                                                                        "Replayed", "Dead",   "Ended"};
    // The index is not checked here: it relies on `timeline_entries` capping the kind at 5, the
    // last index of this table.
    return bot_event_words[static_cast<std::size_t>(kind)];
}

std::string rounded(double value) { return printed("%.0f", value); }

double plan_seconds(const sim::timeline::Recording& plan)
{
    // The empty case must leave first, because `size() - 1` would wrap around, and a rate of zero
    // would divide by zero. Frames bound intervals, so 65 frames at a rate of 64 last 1.00 s.
    if (plan.frames.empty() || plan.rate <= 0)
        return 0;
    return static_cast<double>(plan.frames.size() - 1) / plan.rate;
}

std::string optional_position(const sim::timeline::RecordedFrame* frame)
{
    return frame ? "Some(" + vec_debug({frame->x, frame->y, frame->z}) + ")" : "None";
}

} // namespace

std::string view_plan_line(std::size_t bot, const sim::timeline::Recording& plan)
{
    std::string points;
    // Samples every 32nd frame to keep the line short. With 65 frames it takes 0, 32 and 64; with
    // 70 the same three, so the last frame appears only when its index is a multiple of 32.
    for (std::size_t i = 0; i < plan.frames.size(); i += 32) {
        const auto& f = plan.frames[i];
        points += (points.empty() ? "" : " ") + rounded(f.x) + "," + rounded(f.y) + "," + rounded(f.z);
    }
    return printed("preview:  view plan bot %zu: %.2f s: %s", bot, plan_seconds(plan), points.c_str());
}

std::vector<std::string> plan_lines(const sim::run::Run& run)
{
    // Keyed by arena index and play number, which sorts the lines by bot and then by play,
    // whatever order the run keeps its bots in. The pointers refer into the run and are used only
    // within this call.
    std::map<std::pair<std::size_t, std::uint64_t>, const sim::timeline::Recording*> plans;
    for (const auto& bot : run.state.pacing.bots) {
        if (!bot.play)
            continue;
        // A bot without motion, or whose motion has no result yet, is entered with a null plan and
        // is listed as holding. Bots with no play are left out altogether.
        const sim::run::TrackResult* result = bot.motion ? bot.motion->result() : nullptr;
        plans[{bot.arena_index, bot.play->number}] = result ? &result->recording : nullptr;
    }
    std::vector<std::string> out;
    for (const auto& [key, plan] : plans) {
        if (!plan) {
            out.push_back(printed("preview:  plan bot %zu #%llu: holds (no plan)", key.first,
                                  static_cast<unsigned long long>(key.second)));
            continue;
        }
        // A plan without frames is still listed, with 0.00 s and "None" at both ends.
        const auto* first = plan->frames.empty() ? nullptr : &plan->frames.front();
        const auto* last = plan->frames.empty() ? nullptr : &plan->frames.back();
        out.push_back(printed("preview:  plan bot %zu #%llu: %.2f s, %s -> %s", key.first,
                              static_cast<unsigned long long>(key.second), plan_seconds(*plan),
                              optional_position(first).c_str(), optional_position(last).c_str()));
    }
    return out;
}

// Formats in two passes, first to learn the length and then to write. The arguments are variadic,
// so strings have to be handed over as C strings and integers must match their conversion, which
// is why callers cast to `unsigned long long` for `%llu`.
std::string printed(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the argument list it is given, so it runs on a copy and leaves
    // the original for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // The extra byte is the terminator, which lands on the string's own closing null. An empty
    // result or a formatting error gives an empty string.
    if (size > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

// `std::round` takes halves away from zero before printing, so 1000.5 reads 1001; the format alone
// could round such a tie to the even 1000.
std::string elo_text(double elo) { return printed("%.0f", std::round(elo)); }

base::Result<Preview, std::string> start_run(const base::json::Value& document, std::uint64_t seed, bool map_collision,
                                             std::uint8_t difficulty, double elo,
                                             std::chrono::steady_clock::time_point now)
{
    // Numbers above 5 are taken as 5 before the cast, so no value outside the six difficulties
    // reaches the compiler of the run.
    const auto choice = static_cast<sim::run::DifficultyChoice>(std::min<std::uint8_t>(difficulty, 5));
    auto run = sim::run::compile_run(document, seed, choice, elo, map_collision);
    if (!run)
        return base::unexpected(run.error());
    Preview preview;
    preview.run = std::move(*run);
    preview.elo_text = elo_text(elo);
    preview.seed_text = std::to_string(seed);
    // Sets the clock's starting point, so the first `advance_frame` counts only the time since
    // this moment.
    preview.last_frame = now;
    return preview;
}

double last_stepped_time(const sim::run::Run& run)
{
    // `tick` is the number of the next tick, at 64 per second: at 65 the last one done was 64,
    // which is 1.0 s. At 0 nothing was stepped, and subtracting one must be avoided.
    return run.state.tick > 0 ? static_cast<double>(run.state.tick - 1) / 64.0 : 0.0;
}

bool run_ended(const sim::run::Run& run) { return run.state.world.end.has_value(); }

// The small slack lets an event on the last stepped tick count even when its time differs by
// floating-point rounding.
bool up_to_now(const sim::run::Run& run, double time) { return time <= last_stepped_time(run) + 1e-9; }

void advance_frame(Preview& preview, std::chrono::steady_clock::time_point now)
{
    const double elapsed = std::chrono::duration<double>(now - preview.last_frame).count();
    // Updated even while paused; otherwise resuming would add the length of the pause as one big
    // step.
    preview.last_frame = now;
    if (!preview.playing)
        return;
    // The elapsed time is limited before the speed is applied, so after a stall the run goes on
    // from nearby instead of jumping, and a clock difference below zero counts as none.
    const double step = std::clamp(elapsed, 0.0, longest_frame_seconds) * preview.speed;
    auto& run = preview.run;
    run.target_time = std::min(run.target_time + step, longest_seconds);
    sim::run::step_run(run);
    preview.furthest = std::max(preview.furthest, run.target_time);
    // True once the tick of the target time has been stepped: a target of 1.0 s needs tick 64
    // done, so `tick` must be at least 65. Until then playback stays on even if the run has ended
    // or reached its limit, so that later frames can step the rest.
    const bool at_last_tick = std::floor(run.target_time * 64) + 1 <= static_cast<double>(run.state.tick);
    if ((run_ended(run) || run.target_time >= longest_seconds) && at_last_tick)
        preview.playing = false;
}

// Pauses and steps the run to the given time. Going back leaves `furthest` alone, so the timeline
// keeps its length while scrubbing, and a NaN never gets into it.
void move_playhead(Preview& preview, double seconds)
{
    preview.playing = false;
    preview.run.target_time = seconds;
    sim::run::step_run(preview.run);
    if (!std::isnan(seconds))
        preview.furthest = std::max(preview.furthest, seconds);
}

void record_input(Preview& preview, sim::run::RunInput input)
{
    // Steps first, so that the input is added to a run that has been brought up to the playhead
    // and not to an older state.
    sim::run::step_run(preview.run);
    sim::run::push_input(preview.run, std::move(input));
    preview.furthest = std::max(preview.furthest, preview.run.target_time);
}

std::string_view entry_label(EntryKind kind)
{
    static constexpr std::array<std::string_view, 6> labels = {"comes out", "moves", "sees you", "plays again", "dies", ""};
    // The last label is empty because ended entries are filtered out before labels are shown. The
    // index relies on the cap in `timeline_entries`.
    return labels[static_cast<std::size_t>(kind)];
}

std::array<std::uint8_t, 3> entry_colour(EntryKind kind)
{
    static constexpr std::array<std::array<std::uint8_t, 3>, 6> colours = {{
        {55, 142, 240}, {232, 163, 61}, {236, 91, 98}, {47, 179, 107}, {180, 180, 180}, {94, 94, 94}}};
    return colours[static_cast<std::size_t>(kind)];
}

std::vector<TimelineEntry> timeline_entries(const sim::run::Run& run)
{
    std::vector<TimelineEntry> out;
    for (const auto& entry : run.state.pacing.log)
        out.push_back({entry.id, entry.time, static_cast<EntryKind>(std::min<std::uint8_t>(entry.kind, 5))});
    return out;
}

std::vector<ResultMark> result_marks(const sim::run::Run& run)
{
    static constexpr std::array<std::string_view, 3> names = {"Cleared", "Failed", "Restarted"};
    std::vector<ResultMark> out;
    for (const auto& outcome : run.state.pacing.attempt.outcomes)
        out.push_back({outcome.time, std::string(names[static_cast<std::size_t>(outcome.kind)]) + ": " + outcome.reason});
    return out;
}

std::optional<Banner> outcome_banner(const sim::run::Run& run)
{
    const auto& end = run.state.world.end;
    if (!end)
        return std::nullopt;
    // An end without a reason shows its cause instead. The banner for a restart uses neither.
    const std::string& why = end->reason.empty() ? end->cause : end->reason;
    switch (end->kind) {
    case sim::pacing::OutcomeKind::Cleared:
        return Banner{"Cleared \u00b7 " + why, {47, 179, 107}};
    case sim::pacing::OutcomeKind::Failed:
        return Banner{"Failed \u00b7 " + why, {236, 91, 98}};
    default:
        return Banner{"Restarted by an event \u00b7 a new run would start", {232, 163, 61}};
    }
}

std::vector<RecentEntry> recent_entries(const sim::run::Run& run)
{
    std::vector<RecentEntry> out;
    for (const auto& entry : timeline_entries(run))
        if (entry.kind != EntryKind::Ended && up_to_now(run, entry.time))
            out.push_back({entry.bot + " " + std::string(entry_label(entry.kind)), entry.time, entry_colour(entry.kind)});
    for (const auto& mark : result_marks(run))
        if (up_to_now(run, mark.time))
            out.push_back({mark.text, mark.time, {236, 91, 98}});
    // Bot entries and results were appended as two separate groups, so they are merged by time
    // here. The sort is stable, which keeps a bot's entry ahead of a result at the same time.
    // `strong_order` ranks NaN as well, where a plain `<` would break the ordering the sort
    // requires.
    std::stable_sort(out.begin(), out.end(), [](const RecentEntry& a, const RecentEntry& b) {
        return std::strong_order(a.time, b.time) < 0;
    });
    return out;
}

std::vector<std::string> recent_texts(const std::vector<RecentEntry>& entries)
{
    std::vector<std::string> out;
    // Keeps the newest six in order: 9 entries start at index 3. The panel works out the colours
    // from the fact that this is exactly the tail of the list.
    const std::size_t first = entries.size() > 6 ? entries.size() - 6 : 0;
    for (std::size_t i = first; i < entries.size(); ++i)
        out.push_back(printed("%.2f %s", entries[i].time, entries[i].label.c_str()));
    return out;
}

std::vector<std::string> all_notes(const sim::run::Run& run)
{
    // Copies the run's own notes first and then appends those of each bot, in list order.
    std::vector<std::string> out = run.state.pacing.notes;
    for (const auto& bot : run.state.pacing.bots)
        out.insert(out.end(), bot.notes.begin(), bot.notes.end());
    return out;
}

std::vector<std::string> event_state_parts(const sim::run::Run& run)
{
    const auto& world = run.state.world;
    // A value that is no finite number reads as the run's trace writes it ("inf", "-inf", "NaN").
    const auto number = [](double value) {
        return std::isfinite(value) ? base::json::shortest_float_text(value, false) : sim::pacing::shortest(value);
    };
    std::vector<std::string> parts;
    // Every counter is listed, even at zero, and health is always there, whereas the event score
    // and the pending count appear only when there is something to tell.
    for (const auto& [name, value] : world.counters)
        parts.push_back(name + " " + number(value));
    if (world.event_score != 0)
        parts.push_back("event score " + number(world.event_score));
    parts.push_back("health " + number(world.player_health));
    if (const auto pending = sim::events::pending_action_list(world); !pending.empty())
        parts.push_back(std::to_string(pending.size()) + " pending");
    return parts;
}

std::string event_state_tooltip(const sim::run::Run& run)
{
    const auto& world = run.state.world;
    std::string text = "Weapons: ";
    for (std::size_t i = 0; i < world.player_weapons.size(); ++i)
        text += (i ? ", " : "") + world.player_weapons[i];
    for (const auto& action : sim::events::pending_action_list(world))
        text += printed("\n%.2f %s: %s (pending)", action.due, action.label.c_str(), action.kind.c_str());
    return text;
}

std::vector<std::string> fired_rows(const sim::run::Run& run)
{
    std::vector<std::string> out;
    // Only trace lines of the Fired level count as rows, and only up to the last stepped tick.
    for (const auto& line : run.state.world.trace.entries())
        if (line.level == sim::run::TraceLevel::Fired && up_to_now(run, line.time))
            out.push_back(printed("%.2f %s", line.time, line.text.c_str()));
    return out;
}

double timeline_length(const Preview& preview)
{
    // Leaves 2 s of room after the furthest point and is never below 10: a furthest time of 3
    // gives 10, and 15 gives 17. The strip divides by this length, so the lower bound also keeps
    // it from being zero.
    return std::max(std::max(preview.furthest, last_stepped_time(preview.run)) + 2.0, 10.0);
}

// One mark per second up to a minute and one per ten seconds beyond, so a 90 s strip has 10 marks
// instead of 91.
double mark_step(double length) { return length <= 60 ? 1.0 : 10.0; }

float row_height(float height, std::size_t bots)
{
    // Shares the height, less 8, among the bots within 3 to 8 pixels. At 34 high, 4 bots get 6.5
    // each, while 10 bots would get 2.6 and are raised to 3. No bots count as one, which avoids
    // dividing by zero.
    return std::clamp((height - 8) / static_cast<float>(std::max<std::size_t>(bots, 1)), 3.0f, 8.0f);
}

double scrub_time(double length, float pointer_x, float left, float width)
{
    // Takes off the strip's margin of 6 at each end, so `width` must be more than 12. With left
    // 100, width 212 and length 20, a pointer at 156 is 50 of 200 along, which gives 5 s; a
    // pointer beyond the ends gives 0 or the full length.
    return length * std::clamp(static_cast<double>(pointer_x - left - 6) / (width - 12), 0.0, 1.0);
}

std::string_view difficulty_name(std::uint8_t difficulty)
{
    static constexpr std::array<std::string_view, 6> names = {"Easy", "Normal", "Hard", "Expert", "Nightmare", "Smart"};
    return names[std::min<std::uint8_t>(difficulty, 5)];
}

std::string difficulty_text(const sim::run::Run& run)
{
    // For a fixed preset the effective one is named alone. Smart shows its Elo together with the
    // preset that Elo currently leads to.
    const std::uint8_t effective = sim::run::effective_preset(run.choice, run.elo);
    if (run.choice != sim::run::DifficultyChoice::Smart)
        return std::string(difficulty_name(effective));
    return printed("Smart %.0f (~%s)", run.elo, std::string(difficulty_name(effective)).c_str());
}

Status status_of(const sim::run::Run& run)
{
    using sim::pacing::Phase;
    Status status;
    const auto present = [](const sim::pacing::BotState& bot) { return bot.in_world; };
    for (const auto& bot : run.state.pacing.bots) {
        const auto phase = static_cast<std::uint8_t>(bot.phase);
        // Counts bots that are in the world and whose phase number is not 0, 2 or 8.
        if (present(bot) && phase != 0 && phase != 2 && phase != 8)
            ++status.out;
        const bool standing = present(bot) && bot.phase != Phase::Out;
        // A bot is left while it is still to be released, or after release for as long as it is in
        // the world and its phase is not `Out`. A removed bot never counts, even if it was not
        // released.
        if (!bot.removed && (!bot.released || standing))
            ++status.left;
    }
    const auto& at_once = run.arena.pacing ? run.arena.pacing->at_once : std::optional<std::int32_t>{};
    // Without pacing, or with no value set in it, the limit is 1. A negative value becomes 0
    // before the unsigned cast, which would otherwise turn it into a huge number.
    status.at_once = at_once ? static_cast<std::uint32_t>(std::max(*at_once, 0)) : 1;
    status.map_collision = run.bots_see_player;
    status.line = printed("%u out of %u at once · %u left · %llu kills · layout %d · %s", status.out, status.at_once,
                          status.left, static_cast<unsigned long long>(run.state.pacing.kills),
                          run.state.pacing.plan.layout, difficulty_text(run).c_str());
    return status;
}

std::string speed_text(double speed) { return base::json::shortest_float_text(speed, false) + "×"; }

std::optional<std::uint64_t> read_seed(std::string_view text)
{
    text = base::trim_white_space(text);
    // One leading plus is allowed, so "+42" reads as 42. The check after it turns away "-42",
    // "++42" and "+-42", as well as text with nothing left.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    return base::json::unsigned_digits(text);
}

std::optional<sim::events::Occurrence> parse_trigger(std::string_view text)
{
    using arena::EventKind;
    // Splits at the first colon, so later colons stay in the value. Without a colon the whole text
    // is the name and the value is empty.
    const auto colon = text.find(':');
    const std::string_view name = base::trim_white_space(text.substr(0, colon));
    const std::string value(colon == std::string_view::npos ? std::string_view{} : base::trim_white_space(text.substr(colon + 1)));
    const auto& variants = arena::EnumNames<EventKind>::variants;
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [&](const auto& variant) { return variant.name == name; });
    if (found == variants.end())
        return std::nullopt;
    sim::events::Occurrence event;
    // The position in the name table is the enum value, so the table has to keep the enum's order.
    event.kind = static_cast<EventKind>(found - variants.begin());
    switch (event.kind) {
    case EventKind::ZoneEntered:
    case EventKind::ZoneLeft: event.zone = value; break;
    case EventKind::WallCrossed: event.wall = value; break;
    case EventKind::PointSeen: event.point = value; break;
    case EventKind::BotHurt:
    case EventKind::BotDied: event.bot = value; break;
    case EventKind::Fired:
    case EventKind::ThrewGrenade:
        // An empty value leaves the optional weapon unset instead of setting it to an empty name;
        // `zeduva` below is treated the same way. Zone, wall, point and bot take the value even
        // when it is empty.
        if (!value.empty())
            event.weapon = value;
        break;
    case EventKind::GrenadeDetonated:
        if (!value.empty())
            event.zeduva = value;
        break;
    // Text that is no number leaves `number` unset, and the occurrence is still given.
    case EventKind::Damaged: event.number = read_number(value); break;
    // The other kinds carry no value, so text after the colon is ignored.
    default: break;
    }
    return event;
}

// Writes the run in a fixed order: a header, the bots' timeline entries, the run's log, the plans,
// and one line for each view. The entries are not cut at the last stepped tick, unlike in the
// panel.
std::vector<std::string> dump_lines(const Preview& preview, const std::vector<std::string>& view_plans)
{
    const auto& run = preview.run;
    std::vector<std::string> out;
    std::string spawn = "None";
    if (run.spawn_pose)
        spawn = "Some((" + vec_debug({run.spawn_pose->x, run.spawn_pose->y, run.spawn_pose->z}) + ", " +
                float_debug(run.spawn_pose->yaw) + "))";
    std::string order = "[";
    for (const auto& bot : run.state.pacing.bots)
        order += (order.size() > 1 ? ", " : "") + base::quoted(bot.id, base::QuotedControls::kept);
    order += "]";
    out.push_back(printed("preview: seed %llu t %.3f layout %d spawn %s order %s",
                          static_cast<unsigned long long>(run.seed), last_stepped_time(run),
                          run.state.pacing.plan.layout, spawn.c_str(), order.c_str()));
    for (const auto& entry : timeline_entries(run))
        out.push_back(printed("preview:  %.3f %s %s", entry.time, entry.bot.c_str(),
                              std::string(bot_event_name(entry.kind)).c_str()));
    for (const auto& line : run.state.log)
        out.push_back(printed("preview:  %.3f %s", line.time, line.text.c_str()));
    // The caller's view plans go in as they are given, ahead of the plan lines worked out from the
    // run.
    out.insert(out.end(), view_plans.begin(), view_plans.end());
    for (auto& line : plan_lines(run))
        out.push_back(std::move(line));
    for (const auto& view : run.views) {
        const std::string variant = view.variant ? "Some(" + std::to_string(*view.variant) + ")" : "None";
        out.push_back("preview:  " + view.name + " " + std::string(activity_name(view.phase)) + " at " +
                      rounded(view.position[0]) + "," + rounded(view.position[1]) + "," + rounded(view.position[2]) +
                      " yaw " + rounded(view.aim_yaw) + " variant " + variant + " sees " +
                      (view.sees_player ? "true" : "false"));
    }
    return out;
}

} // namespace editor::preview
