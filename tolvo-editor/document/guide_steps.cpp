/*
 * Judges each step key of a guided arena against the document, its problems and the hand-made
 * ticks, and builds the item to show for it. evaluate_steps passes the keys one by one to
 * evaluate, which picks a branch by the key's text and fills in title, detail and done. The arena
 * is only read, and nothing is kept between calls, so the items are as fresh as the context they
 * were made from. Most branches leave their button to the shared end of evaluate, while the
 * "seen", "play" and "preview" branches settle their own action and return early.
 */
#include "tolvo-editor/document/guide_steps.h"

#include "tolvo-editor/document/labels.h"
#include "arena-format/json/access.h"

#include <algorithm>

namespace editor::guide {

namespace {

using base::json::Value;
using ::arena::json::array_at_path;
using ::arena::json::array_field;
using ::arena::json::field;
using ::arena::json::str_field;

// The plural is a bare "s", so `word` must be a noun that takes one: 1 gives "1 bot", 0 gives "0
// bots" and 3 gives "3 bots".
std::string count(std::size_t n, std::string_view word)
{
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string counted(std::size_t n, std::string_view word)
{
    return n > 0 ? count(n, word) : std::string();
}

// Either sign is enough: a "Frames" member, or a "Timeline" whose "Timed" is the boolean true. A
// "Timed" of any other type, such as the text "true", does not count.
bool is_recorded_variant(const Value& variant)
{
    if (field(variant, "Frames"))
        return true;
    const Value* timeline = field(variant, "Timeline");
    const Value* timed = timeline ? field(*timeline, "Timed") : nullptr;
    return timed && timed->is<bool>() && *timed->get_if<bool>();
}

void seen_step(const GuideContext& context, GuideItem& item)
{
    // These point into context.problems, which must outlive the call; the first entry supplies the
    // name and the button.
    std::vector<const validate::ProblemEntry*> unseen;
    for (const auto& problem : context.problems)
        if (problem.code == "holder_blind" || problem.code == "never_seen")
            unseen.push_back(&problem);
    auto bots = array_field(context.arena, "Bots");
    // An arena without bots or without a player spawn has nobody to see or be seen, so a lack of
    // problems alone does not finish the step.
    if (unseen.empty()) {
        item.done = !bots.empty() && !array_at_path(context.arena, "Player.Spawns").empty();
        return;
    }
    std::string name;
    // The raw id stands as the name until a bot with that id is found, so a problem about an id
    // that no bot holds still shows something.
    if (const auto& id = unseen.front()->object_id) {
        name = *id;
        for (std::size_t i = 0; i < bots.size(); ++i)
            if (::arena::json::id_of(bots[i]) == *id) {
                name = labels::describe_object(ObjectKind::Bot, bots[i], i);
                break;
            }
        item.action = GuideButton { "Show", SelectObject { *id } };
    }
    // Only the first is named: with three entries the detail reads "<name> and 2 more are never
    // seen".
    item.detail = unseen.size() == 1 ? name + " is never seen"
                                     : name + " and " + std::to_string(unseen.size() - 1) + " more are never seen";
}

GuideItem evaluate(const std::string& key, const GuideContext& context)
{
    const Value& arena = context.arena;
    GuideItem item;
    item.key = key;
    // Held apart from item.action until the end, where it is handed over only if the step is still
    // open.
    std::optional<GuideButton> button;
    if (key == "bots") {
        // A template minimum of 0 is taken as 1, as otherwise an arena without bots would count as
        // done.
        const std::uint32_t m = std::max<std::uint32_t>(context.min_bots, 1);
        item.title = m < 2 ? "Add bots" : "Add bots (" + std::to_string(m) + " or more)";
        const std::size_t n = array_field(arena, "Bots").size();
        item.done = n >= m;
        item.detail = counted(n, "bot");
        button = GuideButton { "Add", UseTool { "Bot" } };
    } else if (key == "seen") {
        item.title = "Make every bot visible to the player";
        seen_step(context, item);
        return item;
    } else if (key == "path") {
        item.title = "Draw the path";
        // The longest path decides, not the sum: paths of 1 and 4 points give "4 points" and done,
        // while two paths of 1 point each give "1 point" and leave the step open.
        std::size_t most = 0;
        for (const Value& path : array_field(arena, "Paths"))
            most = std::max(most, array_field(path, "Points").size());
        item.done = most > 1;
        item.detail = counted(most, "point");
        button = GuideButton { "Draw", UseTool { "Path" } };
    } else if (key == "demo") {
        item.title = "Import a demo round";
        for (const Value& bot : array_field(arena, "Bots"))
            for (const Value& variant : ::arena::json::variants_of(bot))
                item.done = item.done || is_recorded_variant(variant);
        button = GuideButton { "Import demo", ImportDemo {} };
    } else if (key == "play" || key == "preview") {
        const bool play = key == "play";
        item.title = play ? "Play it in game" : "Watch it from the player's eyes";
        item.manual = true;
        // The tick is looked up by the arena's "Id" and the step key together. The button is set
        // whether or not the step is ticked, so the run can be repeated.
        item.done = is_ticked(context.ticks, str_field(arena, "Id"), key);
        item.action = play ? GuideButton { "Play in game", PlayInGame {} } : GuideButton { "Preview", PreviewRun {} };
        return item;
    } else if (key == "route") {
        item.title = "Record a route";
        std::size_t n = 0;
        for (const Value& route : array_field(arena, "Routes"))
            if (const Value* recording = field(route, "Recording"))
                n += array_field(*recording, "Frames").size() > 1;
        item.done = n > 0;
        item.detail = counted(n, "route");
        button = GuideButton { "Record in game", OpenRecordPanel {} };
    } else if (key == "spawn") {
        const Value* player = field(arena, "Player");
        const bool random = player && str_field(*player, "SpawnPick") == "Random";
        const std::size_t n = array_at_path(arena, "Player.Spawns").size();
        item.title = random ? "Place the player spawns" : "Place the player spawn";
        item.done = n > 0;
        if (random && n > 0)
            item.detail = count(n, "spawn") + " (one is picked per run)";
        button = GuideButton { "Place", UseTool { "Spawn" } };
    } else if (key == "zeduva") {
        item.title = "Record a zeduva";
        std::size_t n = 0;
        // A zeduva whose "Target" is missing or null is left out of both the count and the done
        // mark.
        for (const Value& zeduva : array_field(arena, "Zeduvas"))
            if (const Value* target = field(zeduva, "Target"); target && !target->is_null())
                ++n;
        item.done = n > 0;
        item.detail = counted(n, "zeduva");
        button = GuideButton { "Record in game", OpenRecordPanel {} };
        // Added to the item directly, so unlike the main button it stays once the step is done.
        item.more_actions.push_back({ "From a training map", NewArena {} });
    } else if (key == "checkpoint") {
        item.title = "Add the checkpoints";
        std::size_t n = 0;
        for (const Value& zone : array_field(arena, "Zones"))
            n += str_field(zone, "Role") == "Checkpoint";
        item.done = n > 0;
        item.detail = counted(n, "checkpoint");
        button = GuideButton { "Draw", UseTool { "Checkpoint" } };
    } else {
        item.title = key;
        return item;
    }
    // A finished step loses its main button but keeps its detail.
    if (!item.done)
        item.action = std::move(button);
    return item;
}

} // namespace

std::vector<GuideItem> evaluate_steps(std::span<const std::string> steps, const GuideContext& context)
{
    std::vector<GuideItem> items;
    for (const std::string& key : steps)
        items.push_back(evaluate(key, context));
    return items;
}

} // namespace editor::guide
