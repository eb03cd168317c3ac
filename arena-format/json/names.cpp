/*
 * Shortens long names, ids and other texts in place, on the typed arena and on its JSON form, and
 * counts the cuts. The lengths are measured by cut_name, which counts UTF-8 characters and returns
 * a view of the front of its input; the callers copy that view into a new string. A name is cut
 * without a mark, an id gets the mark beyond its limit, and another text gets it within its limit.
 * The small helpers return a bool that the list walkers add up as 0 or 1.
 */
#include "arena-format/json/names.h"

#include <array>
#include <optional>
#include <vector>

namespace {

// Cuts `name` in place; true when it was longer.
bool cut(std::string& name)
{
    // The view is always a prefix of the name, so equal byte sizes mean that nothing was cut. It
    // points into the name itself and must be copied before the name is replaced.
    const std::string_view kept = arena::cut_name(name);
    if (kept.size() == name.size())
        return false;
    // A new string: one resized in place would keep the room of the whole name.
    name = std::string(kept);
    return true;
}

// Lets cut_each take items whose name is optional as well as plain; an absent name counts as no
// cut.
bool cut(std::optional<std::string>& name)
{
    return name && cut(*name);
}

template <typename T> std::size_t cut_each(std::optional<std::vector<T>>& list)
{
    std::size_t cuts = 0;
    if (list)
        for (T& item : *list)
            cuts += cut(item.name);
    return cuts;
}

bool cut_id(std::string& id)
{
    // An id of 128 characters stays as it is; one of 200 keeps 128 and gains the mark, 129 in all.
    // That is still over the limit, so a second pass leaves the same text but counts it as cut
    // again.
    const std::string_view kept = arena::cut_name(id, arena::most_id_characters);
    if (kept.size() == id.size())
        return false;
    // Built apart from the id because kept still points into it. The sizes reserved are bytes, not
    // characters.
    std::string cut;
    cut.reserve(kept.size() + arena::id_cut_mark.size());
    cut.append(kept).append(arena::id_cut_mark);
    id = std::move(cut);
    return true;
}

bool cut_id(std::optional<std::string>& id)
{
    return id && cut_id(*id);
}

bool cut_id(arena::TrueOrText& reference)
{
    // When is_true is set, the text names no object and is left alone.
    return !reference.is_true && cut_id(reference.text);
}

bool cut_id(std::optional<arena::TrueOrText>& reference)
{
    return reference && cut_id(*reference);
}

// The members that name another object by its Id (a zone, a bot, a variant, a spawn, a target set...), cut as the Ids
// are, so that a reference to a long Id still meets the Id it names once both are cut.
std::size_t cut_references(arena::Arena& arena)
{
    // Every member that names an object by its Id belongs in these sums. One left out would keep
    // its 200 characters while the Id it names shrinks to 128 and the mark, and the two would no
    // longer match.
    std::size_t cuts = 0;
    if (arena.bots)
        for (arena::Bot& bot : *arena.bots)
            if (bot.release)
                cuts += cut_id(bot.release->zone) + cut_id(bot.release->point) + cut_id(bot.release->bot);
    if (arena.bomb)
        cuts += cut_id(arena.bomb->planter);
    if (arena.targets)
        for (arena::targets::TargetSet& set : *arena.targets)
            cuts += cut_id(set.zone);
    if (arena.rules && arena.rules->win && arena.rules->win->targets)
        for (std::string& id : *arena.rules->win->targets)
            cuts += cut_id(id);
    if (arena.solutions)
        for (arena::Solution& solution : *arena.solutions) {
            cuts += cut_id(solution.spawn);
            for (arena::SolutionKill& kill : solution.kills)
                cuts += cut_id(kill.bot);
        }
    if (arena.events)
        for (arena::EventRow& row : *arena.events) {
            arena::EventWhen& when = row.when;
            cuts += cut_id(when.zone) + cut_id(when.wall) + cut_id(when.point) + cut_id(when.bot)
                + cut_id(when.zeduva) + cut_id(when.variant) + cut_id(when.target);
            for (arena::EventAction& action : row.actions) {
                arena::ActionJson& json = action.json;
                cuts += cut_id(json.release) + cut_id(json.play_variant) + cut_id(json.variant) + cut_id(json.rush)
                    + cut_id(json.despawn) + cut_id(json.throw_zeduva) + cut_id(json.by) + cut_id(json.spawn_smoke)
                    + cut_id(json.spawn_fire) + cut_id(json.teleport) + cut_id(json.set_checkpoint)
                    + cut_id(json.enable) + cut_id(json.disable) + cut_id(json.door) + cut_id(json.break_vents)
                    + cut_id(json.show_path) + cut_id(json.hide_path) + cut_id(json.mark);
            }
        }
    return cuts;
}

template <typename T> std::size_t cut_each_id(std::optional<std::vector<T>>& list)
{
    std::size_t cuts = 0;
    if (list)
        for (T& item : *list)
            cuts += cut_id(item.id);
    return cuts;
}

// The lists of the arena's objects that carry a "Name", as JSON paths from the arena (a bot's variants apart).
constexpr std::array<std::string_view, 13> named_lists { "Bots",  "Zones",   "Walls", "Points", "Paths",
                                                         "Zeduvas", "Routes", "World", "Props",  "Targets",
                                                         "Solutions", "Bomb", "Player" };

bool cut_json_name(base::json::Value& object)
{
    // An object without a "Name", a "Name" that is no string and a value that is no object each
    // count as no cut and are left unchanged.
    auto* members = object.get_if<base::json::Object>();
    base::json::Value* name = members ? members->find("Name") : nullptr;
    auto* text = name ? name->get_if<std::string>() : nullptr;
    return text && cut(*text);
}

std::size_t cut_json_list(base::json::Value* list)
{
    auto* items = list ? list->get_if<base::json::Array>() : nullptr;
    std::size_t cuts = 0;
    if (items)
        for (base::json::Value& item : *items)
            cuts += cut_json_name(item);
    return cuts;
}

} // namespace

std::string_view arena::cut_name(std::string_view name, std::size_t most)
{
    // UTF-8: a character starts at every byte that is not a continuation byte; the cut falls before the first byte
    // of the character past `most`.
    std::size_t characters = 0;
    // With most 2, "é1a" is the bytes C3 A9 31 61: A9 is skipped as a continuation byte, the count
    // reaches 2 after 31, and the cut falls before 61, keeping three bytes.
    for (std::size_t at = 0; at < name.size(); ++at) {
        if ((static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            continue;
        // Tested before counting, so a text of exactly `most` characters runs to the end and is
        // returned whole.
        if (characters == most)
            return name.substr(0, at);
        ++characters;
    }
    return name;
}

std::string_view arena::cut_text_keeping(std::string_view text)
{
    // The first cut only decides whether the text is too long. One of 1024 characters is returned
    // whole, while one of 1025 keeps 1023, which leaves room for the mark; the result then passes
    // a second time unchanged.
    const std::string_view whole = cut_name(text, most_text_characters);
    if (whole.size() == text.size())
        return text;
    return cut_name(whole, most_text_characters - 1);
}

std::string arena::kept_text(std::string_view text)
{
    const std::string_view kept = cut_text_keeping(text);
    // A shorter view is the only sign that something was cut, and so that the mark is due.
    if (kept.size() == text.size())
        return std::string(text);
    std::string cut;
    cut.reserve(kept.size() + id_cut_mark.size());
    cut.append(kept).append(id_cut_mark);
    return cut;
}

bool arena::cut_text(std::string& text)
{
    if (cut_text_keeping(text).size() == text.size())
        return false;
    // A new string: one resized in place would keep the room of the whole text.
    text = kept_text(text);
    return true;
}

std::size_t arena::cut_names(Arena& arena)
{
    std::size_t cuts = cut(arena.name);
    if (arena.player)
        cuts += cut_each(arena.player->spawns);
    cuts += cut_each(arena.bots);
    // Variants sit one level below the bots, out of reach of cut_each on the bot list, so they
    // need a loop of their own.
    if (arena.bots)
        for (Bot& bot : *arena.bots)
            cuts += cut_each(bot.variants);
    cuts += cut_each(arena.zones) + cut_each(arena.walls) + cut_each(arena.points) + cut_each(arena.paths) +
            cut_each(arena.zeduvas) + cut_each(arena.routes) + cut_each(arena.world) + cut_each(arena.props) +
            cut_each(arena.targets) + cut_each(arena.solutions);
    if (arena.bomb)
        cuts += cut(arena.bomb->name);
    return cuts;
}

std::size_t arena::cut_ids(Arena& arena)
{
    // Events are included here although cut_names passes over them.
    std::size_t cuts = 0;
    if (arena.player)
        cuts += cut_each_id(arena.player->spawns);
    cuts += cut_each_id(arena.bots);
    if (arena.bots)
        for (Bot& bot : *arena.bots)
            cuts += cut_each_id(bot.variants);
    cuts += cut_each_id(arena.zones) + cut_each_id(arena.walls) + cut_each_id(arena.points)
        + cut_each_id(arena.paths) + cut_each_id(arena.zeduvas) + cut_each_id(arena.routes) + cut_each_id(arena.world)
        + cut_each_id(arena.props) + cut_each_id(arena.targets) + cut_each_id(arena.events)
        + cut_each_id(arena.solutions);
    // References are counted too: a long bot id named by two solution kills adds three. Both
    // passes use the same cut and neither reads the other's result, so their order does not
    // matter.
    return cuts + cut_references(arena);
}

std::size_t arena::json::cut_names(base::json::Value& arena)
{
    auto* top = arena.get_if<base::json::Object>();
    if (!top)
        return 0;
    std::size_t cuts = cut_json_name(arena);
    // The name decides how a member is walked: "Bomb" is a single object, "Player" keeps its list
    // under "Spawns", and the others are lists themselves. A new entry in named_lists is taken for
    // a list unless it gets a branch here.
    for (std::string_view list : named_lists) {
        base::json::Value* member = top->find(list);
        if (!member)
            continue;
        if (list == "Bomb") {
            cuts += cut_json_name(*member);
        } else if (list == "Player") {
            auto* player = member->get_if<base::json::Object>();
            cuts += cut_json_list(player ? player->find("Spawns") : nullptr);
        } else {
            cuts += cut_json_list(member);
            if (list == "Bots")
                if (auto* bots = member->get_if<base::json::Array>())
                    for (base::json::Value& bot : *bots)
                        if (auto* fields = bot.get_if<base::json::Object>())
                            cuts += cut_json_list(fields->find("Variants"));
        }
    }
    return cuts;
}

std::size_t arena::json::cut_texts(base::json::Value& value)
{
    // A string ends the descent, while arrays and objects recurse once per level of nesting. An Id
    // gets no special treatment here: it is held to the length of a text, not to the shorter one
    // of cut_ids.
    if (auto* text = value.get_if<std::string>())
        return cut_text(*text) ? 1 : 0;
    std::size_t cuts = 0;
    if (auto* items = value.get_if<base::json::Array>()) {
        for (base::json::Value& item : *items)
            cuts += cut_texts(item);
    } else if (auto* members = value.get_if<base::json::Object>()) {
        for (auto& [name, member] : *members)
            cuts += cut_texts(member);
    }
    return cuts;
}
