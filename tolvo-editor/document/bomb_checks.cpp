// The bomb scenario held against the rest of the arena: the win, the player's side, the timer, the planter and the
// bombsite; and, without a bomb, the rules and events that wait for one.
#include "tolvo-editor/document/arena_checks.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace editor::validate {

namespace {

using base::json::Value;
using ::arena::json::array_field;
using ::arena::json::field;
using ::arena::json::lookup_path;
using ::arena::json::number_field;
using ::arena::json::str_field;

// The shortest text that reads back as the same value: "10", "45.5".
std::string shortest(double v)
{
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

void add(Problems& problems, ProblemSeverity severity, std::string_view code, std::string message)
{
    problems.push_back(problem_entry(severity, code, std::nullopt, std::move(message)));
}

std::string_view text_at(const Value& arena, std::string_view path)
{
    const Value* value = lookup_path(arena, path);
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

struct Site {
    std::string_view name;
    std::array<double, 2> x, y, z;
};
constexpr std::array<Site, 2> mirage_sites { {
    { "A", { -616, -264 }, { -2328, -1972 }, { -244, -28 } },
    { "B", { -2216, -1880 }, { 72, 440 }, { -223, -15 } },
} };

bool inside(const std::array<double, 2>& range, double v)
{
    return v >= range[0] && v <= range[1];
}

void check_without_bomb(const Value& arena, std::string_view win, Problems& problems)
{
    if (win == "Defused")
        add(problems, ProblemSeverity::Error, "bomb_none_win", "Win “they defuse the bomb” needs a Bomb");
    for (const Value& when : ::arena::json::array_at_path(arena, "Rules.Fail"))
        if (const auto* text = when.get_if<std::string>()) {
            if (*text == "Exploded") {
                add(problems, ProblemSeverity::Error, "bomb_none_fail", "Fail “the bomb explodes” needs a Bomb");
                break;
            }
        }
    static constexpr std::array<std::string_view, 5> bomb_events { "Defused", "Exploded", "BombPlanted",
                                                                   "DefuseStarted", "DefuseAborted" };
    auto events = array_field(arena, "Events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Value* when = field(events[i], "When");
        const std::string_view event = when ? str_field(*when, "Event") : std::string_view();
        if (std::find(bomb_events.begin(), bomb_events.end(), event) == bomb_events.end())
            continue;
        const std::string_view id = str_field(events[i], "Id");
        const std::string name = id.empty() ? "#" + std::to_string(i) : std::string(id);
        add(problems, ProblemSeverity::Warning, "bomb_none_event",
            "event " + name + ": " + std::string(event) + " never fires: the arena has no Bomb");
    }
}

} // namespace

void check_bomb(const Value& arena, Problems& problems)
{
    const std::string_view win = text_at(arena, "Rules.Win.When");
    const Value* bomb = field(arena, "Bomb");
    if (!bomb || !bomb->is<base::json::Object>()) {
        check_without_bomb(arena, win, problems);
        return;
    }
    const Value* planter_value = field(*bomb, "Planter");
    const bool planter_set = planter_value && !planter_value->is_null();
    const std::string_view planter = str_field(*bomb, "Planter");
    const Value* planter_bot = nullptr;
    if (planter_set)
        for (const Value& bot : array_field(arena, "Bots"))
            if (const auto* id = field(bot, "Id"); id && id->is<std::string>() && *id->get_if<std::string>() == planter) {
                planter_bot = &bot;
                break;
            }
    if (planter_set && !planter_bot)
        add(problems, ProblemSeverity::Error, "bomb_planter",
            "Bomb: Planter '" + std::string(planter) + "' is not a bot of the arena (leave it out to spawn the bomb)");
    if (win != "Defused")
        add(problems, ProblemSeverity::Error, "bomb_win",
            "Bomb: the arena's win must be “they defuse the bomb” (Defused)");
    const Value* team = lookup_path(arena, "Player.Team");
    if (!team || !team->is<std::string>() || *team->get_if<std::string>() != "CT")
        add(problems, ProblemSeverity::Error, "bomb_team", "Bomb: the player must be CT (Player.Team: CT)");
    const double timer = number_field(*bomb, "Timer").value_or(40);
    const double plant_at = number_field(*bomb, "PlantAt").value_or(0);
    if (timer < 10 || timer > 90)
        add(problems, ProblemSeverity::Error, "bomb_timer", "Bomb: Timer is 10 … 90 s (mp_c4timer)");
    if (plant_at < 0 || !std::isfinite(plant_at))
        add(problems, ProblemSeverity::Error, "bomb_plant_at", "Bomb: PlantAt can't be negative");
    const auto at = ::arena::json::xyz_field(*bomb, "At");
    if (!at)
        add(problems, ProblemSeverity::Error, "bomb_at", "Bomb: At must be a point");
    if (planter_bot) {
        const Value* enabled = field(*planter_bot, "Enabled");
        const bool disabled = enabled && enabled->is<bool>() && !*enabled->get_if<bool>();
        bool enabled_by_event = false;
        for (const Value& event : array_field(arena, "Events"))
            for (const Value& action : array_field(event, "Do"))
                if (const Value* enable = field(action, "Enable"); enable && enable->is<std::string>()
                    && *enable->get_if<std::string>() == planter)
                    enabled_by_event = true;
        if (disabled && !enabled_by_event)
            add(problems, ProblemSeverity::Warning, "bomb_disabled_planter",
                "Bomb: the planter " + std::string(planter) + " is disabled and no event enables it: nothing is planted");
        if (text_at(*planter_bot, "Release.When") == "Event")
            add(problems, ProblemSeverity::Warning, "bomb_event_planter",
                "Bomb: the planter " + std::string(planter)
                    + " is released by events: it plants at PlantAt whatever releases it");
    }
    if (const Value* after = lookup_path(arena, "Rules.AfterFail"); after && after->is<std::string>()
        && *after->get_if<std::string>() != "Restart")
        add(problems, ProblemSeverity::Warning, "bomb_after_fail",
            "Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says");
    if (const Value* rules = field(arena, "Rules"))
        if (auto limit = number_field(*rules, "TimeLimit"); limit && *limit > 0 && *limit < timer + plant_at)
            add(problems, ProblemSeverity::Warning, "bomb_time_limit",
                "Bomb: the time limit (" + shortest(*limit) + " s) ends the run before the bomb can explode");
    const std::string_view site = str_field(*bomb, "Site");
    if (at && text_at(arena, "Map") == "de_mirage")
        for (const Site& box : mirage_sites)
            if (box.name == site && !(inside(box.x, at->x) && inside(box.y, at->y) && inside(box.z, at->z)))
                add(problems, ProblemSeverity::Warning, "bomb_site",
                    "Bomb: At is outside site " + std::string(site) + " of de_mirage (no damage outside a site"
                        + (planter_set ? "; the planter can't plant there" : "") + ")");
}

} // namespace editor::validate
