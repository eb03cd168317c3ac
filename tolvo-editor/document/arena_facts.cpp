/*
 * Turns an arena document into the flat ArenaFacts that the validation checks read, and gives zone
 * roles their labels and colours. read_facts runs the read_ helpers in turn, each filling its part
 * of one ArenaFacts; the rules, zeduvas and routes must be read before the ghost count, which
 * depends on them. Small helpers such as label_of, yaw_member and narrow settle the defaults, so a
 * missing or mistyped member doesn't stop the pass. The result owns its strings but points back at
 * the document, which document_of hands out, so the document has to outlive it.
 */
#include "tolvo-editor/document/arena_facts.h"

#include "tolvo-editor/document/labels.h"
#include "arena-format/json/access.h"
#include "sim/recipes/recipes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

namespace editor::zones {

// The label does double duty: zone_label puts the zone's number after it when the zone has no
// name, so a change of wording here also shows in those labels.
RoleStyle role_style(std::string_view role)
{
    if (role.empty() || role == "Fail")
        return { "Fail zone", 0xFF3D5A };
    if (role == "Keep")
        return { "Keep-inside zone", 0x2EF2C0 };
    if (role == "Checkpoint")
        return { "Checkpoint", 0x4D8DFF };
    if (role == "Finish")
        return { "Finish", 0xFFFFFF };
    if (role == "Wake")
        return { "Wake-up zone", 0xFFD23D };
    if (role == "Marker")
        return { "Marker", 0x9AA0A6 };
    return { "Zone", 0x9AA0A6 };
}

} // namespace editor::zones

namespace editor::validate {

namespace {

using base::json::Value;
using ::arena::json::array_at_path;
using ::arena::json::array_field;
using ::arena::json::field;
using ::arena::json::number_field;
using ::arena::json::str_field;

// A document number kept as a float: beyond a float's range it becomes an infinity rather than undefined.
float narrow(double v)
{
    // Held as a double so that the comparisons happen before any narrowing. 1e39 becomes infinity;
    // NaN fails both tests and stays NaN through the cast.
    constexpr double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::infinity();
    if (v < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

Point3 to_point(const ::arena::V3& v)
{
    return { narrow(v.x), narrow(v.y), narrow(v.z) };
}

std::optional<Point3> point_member(const Value& object, std::string_view member)
{
    auto v = ::arena::json::xyz_field(object, member);
    if (!v)
        return std::nullopt;
    return to_point(*v);
}

// The author's name, else the kind word and the 1-based place in the whole array.
std::string label_of(const Value& object, std::string_view word, std::size_t index)
{
    std::string_view name = str_field(object, "Name");
    if (!name.empty())
        return labels::one_line(name);
    return std::string(word) + " " + std::to_string(index + 1);
}

// A member written as null counts the same as one that is missing.
bool present(const Value* value)
{
    return value && !value->is_null();
}

float yaw_member(const Value& object)
{
    return narrow(number_field(object, "Yaw").value_or(0));
}

// An event enables an id when some action of its "Do" has "Enable" equal to it; an empty id is never enabled.
bool some_event_enables(const Value& arena, std::string_view id)
{
    if (id.empty())
        return false;
    for (const Value& event : array_field(arena, "Events"))
        for (const Value& action : array_field(event, "Do"))
            if (const Value* enable = field(action, "Enable"); enable && enable->is<std::string>()
                && *enable->get_if<std::string>() == id)
                return true;
    return false;
}

// Only a literal false disables an entry: a missing "Enabled", or one of another type, leaves it
// enabled. A disabled entry still counts when an event's action enables its "Id", since it can
// come into play later.
bool counts_enabled(const Value& arena, const Value& entry)
{
    const Value* enabled = field(entry, "Enabled");
    const bool disabled = enabled && enabled->is<bool>() && !*enabled->get_if<bool>();
    return !disabled || some_event_enables(arena, str_field(entry, "Id"));
}

WinKind win_kind_of(std::string_view when)
{
    if (when == "TargetsHit")
        return WinKind::Targets;
    if (when == "Defused")
        return WinKind::Defuse;
    if (when == "TimeUp" || when == "Survive")
        return WinKind::OwnClock;
    if (when == "ZeduvasLanded")
        return WinKind::Zeduvas;
    if (when == "RoutesPassed")
        return WinKind::Routes;
    if (when == "Finish")
        return WinKind::Finish;
    // Everything else lands here, "Kills" and a missing condition included; win_is_kills in the
    // facts tells "Kills" apart.
    return WinKind::Bots;
}

bool is_true(const Value* value)
{
    return value && value->is<bool>() && *value->get_if<bool>();
}

// Having "Frames" is enough, whatever they hold; otherwise the variant needs a timeline whose
// "Timed" is literally true.
bool variant_is_recording(const Value& variant)
{
    if (field(variant, "Frames"))
        return true;
    const Value* timeline = field(variant, "Timeline");
    return timeline && is_true(field(*timeline, "Timed"));
}

bool only_recorded(const Value& bot)
{
    auto variants = ::arena::json::variants_of(bot);
    // all_of is true for an empty range, so without the first test a bot with no variants would
    // pass as recorded.
    return !variants.empty() && std::all_of(variants.begin(), variants.end(), variant_is_recording);
}

using ::arena::json::number_of;

// Takes "Side" only as an array of exactly two numbers and keeps them in the order written, so
// [32, 64] gives the range 32 to 64. Any other form gives none, the same as a missing member.
std::optional<::arena::NumRange> side_range(const Value& recipe)
{
    const Value* side = field(recipe, "Side");
    if (!side)
        return std::nullopt;
    if (const auto* items = side->get_if<base::json::Array>(); items && items->size() == 2) {
        auto first = number_of((*items)[0]);
        auto second = number_of((*items)[1]);
        if (first && second)
            return ::arena::NumRange { *first, *second };
    }
    return std::nullopt;
}

// The keys a bot walks: one per variant that isn't a recording. A recipe's "To" is where the key walks and swings
// to; a side step ends beside the bot.
std::vector<KeyFact> read_keys(const Value& bot, const Point3& pos, float yaw)
{
    std::vector<KeyFact> keys;
    for (const Value& variant : ::arena::json::variants_of(bot)) {
        if (variant_is_recording(variant))
            continue;
        KeyFact key;
        key.id = std::string(str_field(variant, "Id"));
        key.label = labels::variant_label(variant);
        // The first hold is the bot's own place, standing. A variant with no usable recipe keeps
        // just this one.
        key.holds.push_back({ pos, yaw, false });
        if (const Value* recipe = field(variant, "Recipe"); recipe && recipe->is<base::json::Object>()) {
            const std::string_view kind = str_field(*recipe, "Kind");
            if (kind == "Sidestep") {
                ::arena::Recipe read;
                // Only the kind and the side are filled in; the other recipe members keep their
                // defaults. The end point goes to side_step and adds no hold, even if the recipe
                // also has a "To".
                read.kind = ::arena::RecipeKind::Sidestep;
                read.side = side_range(*recipe);
                key.side_step = to_point(sim::recipes::side_point({ pos[0], pos[1], pos[2] }, yaw, read));
            } else if (auto to = point_member(*recipe, "To")) {
                // The target becomes the second hold with the bot's own yaw, so such a key has two
                // holds; "CrouchJump" marks only this second one as crouched.
                key.walk_to = to;
                key.holds.push_back({ *to, yaw, is_true(field(*recipe, "CrouchJump")) });
            }
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

// Leaves the fact at OffsetState::None with offset 0 unless the asked offset is above 0. A numeric
// "OffsetMax" is taken as the offset known to fit; without one the state is Unchecked, and
// fitting_offset then has no meaning.
void read_offset(const Value& bot, BotFact& fact)
{
    const Value* randomness = field(bot, "Randomness");
    if (!randomness)
        return;
    auto offset = number_field(*randomness, "Offset");
    // Negated so that NaN is turned away along with zero and negatives.
    if (!offset || !(*offset > 0))
        return;
    fact.offset = *offset;
    if (auto fits = number_field(*randomness, "OffsetMax")) {
        fact.offset_state = OffsetState::FitsKnown;
        fact.fitting_offset = *fits;
    } else {
        fact.offset_state = OffsetState::Unchecked;
    }
}

// Reads whole-valued doubles as well as integers: 2.0 gives layout 2, while 2.5 and integers too
// large for a signed 64-bit value give 0. peak_bots groups bots by this value, so those bots are
// counted with layout 0.
std::int64_t layout_member(const Value& bot)
{
    const Value* layout = field(bot, "Layout");
    if (!layout)
        return 0;
    if (const auto* n = layout->get_if<std::int64_t>())
        return *n;
    if (const auto* n = layout->get_if<std::uint64_t>())
        return *n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(*n)
                                                                                         : 0;
    // 9.2e18 is a little under 2^63, so a double that passes can be cast without overflow.
    if (const auto* d = layout->get_if<double>(); d && std::isfinite(*d) && std::floor(*d) == *d
        && std::abs(*d) < 9.2e18)
        return static_cast<std::int64_t>(*d);
    return 0;
}

// Pairs each object's id with its label in document order. The label callback gets the place in
// the whole array, so the numbers in the list match those in the facts.
Choices choices_of(std::span<const Value> objects, auto label)
{
    Choices out;
    for (std::size_t i = 0; i < objects.size(); ++i)
        out.emplace_back(std::string(str_field(objects[i], "Id")), label(objects[i], i));
    return out;
}

// An unnamed zone is called by its role and place: the third zone with no role is "Fail zone 3".
std::string zone_label(const Value& zone, std::size_t i)
{
    return label_of(zone, zones::role_style(str_field(zone, "Role")).label, i);
}

std::string point_label(const Value& point, std::size_t i)
{
    return label_of(point, str_field(point, "Role") == "Wake" ? "Wake-up point" : "Point", i);
}

std::string bot_label(const Value& bot, std::size_t i)
{
    return label_of(bot, "Bot", i);
}

// The objects a release may name instead, one list of each kind for the whole arena, made when a release first asks
// for it, with the ids it holds sorted to look a name up in: every release shares them, where a list of every bot
// for each bot's release made an arena of the most bots released in a chain hold sixteen million entries.
struct ReleaseChoices {
    struct OfKind {
        std::shared_ptr<const Choices> choices;
        // Views of the ids in the document's own text, so they must not be used after the document
        // changes. They last only as long as the read_bots call that holds them, while the shared
        // choices live on in the facts.
        std::vector<std::string_view> ids; // sorted
    };
    OfKind bots;
    OfKind points;
    OfKind zones;
};

const ReleaseChoices::OfKind& choices_once(ReleaseChoices::OfKind& kind, std::span<const Value> objects, auto label)
{
    // A set pointer marks the list as made, even when it is empty. The objects and label of later
    // calls are ignored, so each kind must be asked for with the same ones.
    if (kind.choices)
        return kind;
    kind.choices = std::make_shared<const Choices>(choices_of(objects, label));
    kind.ids.reserve(objects.size());
    for (const Value& object : objects)
        kind.ids.push_back(str_field(object, "Id"));
    // read_release_link looks names up by binary search, which needs this order.
    std::sort(kind.ids.begin(), kind.ids.end());
    return kind;
}

// Adds one link for a bot whose release waits on a bot, a point or a zone; other conditions name
// no object and add none. It needs the id and label of the bot's fact already set.
void read_release_link(const Value& arena, const Value& bot, const BotFact& fact, ReleaseChoices& all,
                       ArenaFacts& facts)
{
    const Value* release = field(bot, "Release");
    if (!release)
        return;
    const std::string_view when = str_field(*release, "When");
    std::string_view member;
    std::string_view kind;
    const ReleaseChoices::OfKind* choices = nullptr;
    if (when == "BotOut" || when == "BotDied" || when == "BotHurt") {
        member = "Bot";
        kind = "the bot";
        choices = &choices_once(all.bots, array_field(arena, "Bots"), bot_label);
    } else if (when == "PointSeen") {
        member = "Point";
        kind = "seeing the point";
        choices = &choices_once(all.points, array_field(arena, "Points"), point_label);
    } else if (when == "ZoneEntered") {
        member = "Zone";
        kind = "entering the zone";
        choices = &choices_once(all.zones, array_field(arena, "Zones"), zone_label);
    } else {
        return;
    }
    ReleaseLink link;
    link.bot_id = fact.id;
    link.bot_label = fact.label;
    const std::string_view named = str_field(*release, member);
    // The empty test comes first, or a bot without an id whose release names nothing would be said
    // to wait for itself.
    if (!named.empty() && named == fact.id)
        link.reference = "itself";
    else if (named.empty())
        link.reference = std::string(kind) + " it names (none picked)";
    else
        link.reference = std::string(kind) + " " + std::string(named);
    // The ids come from the whole array, so a bot that read_bots leaves out for want of a "Pos" is
    // still found here.
    link.found = std::binary_search(choices->ids.begin(), choices->ids.end(), named);
    link.choices = choices->choices;
    facts.release_links.push_back(std::move(link));
}

// Tells whether a bot's release names this id under the given member, "Zone" or "Point". An empty
// id returns at once; otherwise a release holding an empty string would match triggers that have
// no id.
bool some_bot_wakes(const Value& arena, std::string_view member, std::string_view id)
{
    if (id.empty())
        return false;
    for (const Value& bot : array_field(arena, "Bots"))
        if (const Value* release = field(bot, "Release"); release && str_field(*release, member) == id)
            if (const Value* named = field(*release, member); named && named->is<std::string>())
                return true;
    return false;
}

void read_rules(const Value& arena, ArenaFacts& facts)
{
    const Value* rules = field(arena, "Rules");
    const Value* win = rules ? field(*rules, "Win") : nullptr;
    const std::string_view when = win ? str_field(*win, "When") : std::string_view();
    if (win)
        facts.win_count = number_field(*win, "N");
    facts.win_is_kills = when == "Kills";
    facts.win_kind = win_kind_of(when);
    facts.win_has_own_clock = win && (when == "TimeUp" || when == "Survive");
    // An array replaces the default of "Died" altogether, so an empty one leaves no fail
    // condition. Entries that are not strings are skipped, and any other type of "Fail" keeps the
    // default.
    if (const Value* fail = rules ? field(*rules, "Fail") : nullptr; fail && fail->is<base::json::Array>()) {
        facts.fail_whens.clear();
        for (const Value& entry : *fail->get_if<base::json::Array>())
            if (const auto* text = entry.get_if<std::string>())
                facts.fail_whens.push_back(*text);
    }
    if (rules)
        facts.time_limit = number_field(*rules, "TimeLimit").value_or(0);
    facts.after_fail_to_checkpoint = rules && str_field(*rules, "AfterFail") == "Checkpoint";
    const Value* pacing = field(arena, "Pacing");
    facts.respawn_endless = pacing && str_field(*pacing, "Respawn") == "Endless";
    const Value* player = field(arena, "Player");
    facts.random_spawn = player && str_field(*player, "SpawnPick") == "Random";
    if (const Value* loadout = player ? field(*player, "Loadout") : nullptr) {
        // The primary weapon wins; the secondary counts only when no primary is named.
        std::string_view weapon = str_field(*loadout, "Primary");
        facts.player_weapon = std::string(weapon.empty() ? str_field(*loadout, "Secondary") : weapon);
    }
}

void read_bots(const Value& arena, ArenaFacts& facts)
{
    auto bots = array_field(arena, "Bots");
    ReleaseChoices release_choices;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        auto pos = point_member(bots[i], "Pos");
        // A bot without a readable position is left out of the facts, its release link included.
        // Labels still use its place in the array: if the first of two unnamed bots is left out,
        // the other stays "Bot 2".
        if (!pos)
            continue;
        BotFact fact;
        fact.id = std::string(str_field(bots[i], "Id"));
        fact.label = bot_label(bots[i], i);
        fact.pos = *pos;
        fact.yaw = yaw_member(bots[i]);
        fact.layout = layout_member(bots[i]);
        fact.only_recorded = only_recorded(bots[i]);
        read_offset(bots[i], fact);
        // Needs pos and yaw set above, as the keys start from them. The release link likewise
        // reads the fact's id and label, so both calls must come before the fact is moved into the
        // list.
        fact.keys = read_keys(bots[i], fact.pos, fact.yaw);
        read_release_link(arena, bots[i], fact, release_choices, facts);
        facts.bots.push_back(std::move(fact));
    }
}

void read_zones(const Value& arena, ArenaFacts& facts)
{
    auto zones = array_field(arena, "Zones");
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const std::string_view role = str_field(zones[i], "Role");
        ZoneFact zone;
        zone.id = std::string(str_field(zones[i], "Id"));
        zone.label = zone_label(zones[i], i);
        zone.role_class = role.empty() || role == "Fail" ? ZoneClass::Fail
            : role == "Keep"                             ? ZoneClass::Keep
                                                         : ZoneClass::Other;
        const bool cylinder = str_field(zones[i], "Shape") == "Cylinder";
        if (cylinder) {
            const Point3 centre = point_member(zones[i], "Center").value_or(Point3 {});
            const float radius = narrow(number_field(zones[i], "Radius").value_or(64));
            const float height = narrow(number_field(zones[i], "Height").value_or(128));
            // A cylinder is kept as the upright box around it, with the centre at the middle of
            // its base: centre 0, 0, 0 with radius 64 and height 128 spans -64, -64, 0 to 64, 64,
            // 128. Its yaw stays 0.
            zone.min = { centre[0] - radius, centre[1] - radius, centre[2] };
            zone.max = { centre[0] + radius, centre[1] + radius, centre[2] + height };
        } else {
            // A missing corner becomes the origin, and the corners are kept as written, without
            // sorting them into lower and upper.
            zone.min = point_member(zones[i], "Min").value_or(Point3 {});
            zone.max = point_member(zones[i], "Max").value_or(Point3 {});
            zone.yaw = yaw_member(zones[i]);
        }
        // Adding a bool counts 1 for a match and 0 otherwise.
        facts.checkpoint_zones += role == "Checkpoint";
        facts.finish_zones += role == "Finish";
        facts.zones.push_back(std::move(zone));
    }
}

// Collects the zones, then the points, whose role is "Wake", and notes for each whether some bot's
// release names it. Each trigger scans the bots until one matches, so the cost grows with triggers
// times bots.
void read_wake_triggers(const Value& arena, ArenaFacts& facts)
{
    auto zones = array_field(arena, "Zones");
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (str_field(zones[i], "Role") == "Wake") {
            const std::string id(str_field(zones[i], "Id"));
            facts.wake_triggers.push_back({ id, zone_label(zones[i], i), some_bot_wakes(arena, "Zone", id) });
        }
    auto points = array_field(arena, "Points");
    for (std::size_t i = 0; i < points.size(); ++i)
        if (str_field(points[i], "Role") == "Wake") {
            const std::string id(str_field(points[i], "Id"));
            facts.wake_triggers.push_back({ id, point_label(points[i], i), some_bot_wakes(arena, "Point", id) });
        }
}

void read_recorded_things(const Value& arena, ArenaFacts& facts)
{
    auto zeduvas = array_field(arena, "Zeduvas");
    for (std::size_t i = 0; i < zeduvas.size(); ++i) {
        ZeduvaFact fact;
        fact.id = std::string(str_field(zeduvas[i], "Id"));
        fact.label = label_of(zeduvas[i], "Zeduva", i);
        fact.stand = point_member(zeduvas[i], "StandPos");
        fact.recorded = present(field(zeduvas[i], "TargetRecording"));
        const std::string_view note = str_field(zeduvas[i], "Note");
        // True for an empty note as well as for one of spaces. The cast matters because isspace is
        // undefined for negative char values.
        const bool blank = std::all_of(note.begin(), note.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        fact.cant_be_checked = !present(field(zeduvas[i], "Target")) && !blank;
        facts.zeduvas.push_back(std::move(fact));
    }
    auto routes = array_field(arena, "Routes");
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const Value* recording = field(routes[i], "Recording");
        // One frame has no movement to play, so a route counts as recorded from two frames on.
        const bool recorded = recording && array_field(*recording, "Frames").size() >= 2;
        facts.routes.push_back({ std::string(str_field(routes[i], "Id")), label_of(routes[i], "Route", i), recorded });
    }
    auto paths = array_field(arena, "Paths");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto points = array_field(paths[i], "Points");
        // The points of all paths go into one shared list, and unreadable ones are dropped, while
        // the path's own count takes in every entry. A path of three points with one unreadable
        // adds two here but reports three.
        for (const Value& point : points)
            if (auto p = ::arena::json::read_xyz(point))
                facts.path_points.push_back(to_point(*p));
        facts.paths.push_back({ std::string(str_field(paths[i], "Id")), label_of(paths[i], "Path", i), points.size() });
    }
}

} // namespace

bool entry_before(const TimelineIssue& a, const TimelineIssue& b)
{
    // The place is not compared, so two issues that differ only in it count as equal in this
    // order.
    return std::tie(a.bot_id, a.key_id, a.kind, a.text) < std::tie(b.bot_id, b.key_id, b.kind, b.text);
}

// The two lists are taken by value and moved into the result, so a caller done with its own can
// move them in.
ArenaFacts read_facts(const Value& arena, std::vector<TimelineIssue> timeline_issues, std::vector<RealPath> real_paths)
{
    ArenaFacts facts;
    read_rules(arena, facts);
    auto spawns = array_at_path(arena, "Player.Spawns");
    for (std::size_t i = 0; i < spawns.size(); ++i)
        if (auto pos = point_member(spawns[i], "Pos"))
            facts.spawns.push_back(
                { std::string(str_field(spawns[i], "Id")), label_of(spawns[i], "Player spawn", i), *pos, yaw_member(spawns[i]) });
    read_bots(arena, facts);
    read_zones(arena, facts);
    read_wake_triggers(arena, facts);
    read_recorded_things(arena, facts);
    for (const Value& target : array_field(arena, "Targets"))
        facts.enabled_targets += counts_enabled(arena, target);
    facts.has_bomb = present(field(arena, "Bomb"));
    for (const Value& event : array_field(arena, "Events")) {
        if (!counts_enabled(arena, event))
            continue;
        for (const Value& action : array_field(event, "Do")) {
            const Value* win = field(action, "Win");
            // An action with "Win" missing, null or false can't win; any other value can. Events
            // that are disabled and enabled by no action were passed over above.
            if (present(win) && !(win->is<bool>() && !*win->get_if<bool>()))
                facts.event_can_win = true;
        }
    }
    // One ghost at most: the win kind is either Routes or Zeduvas, and it counts only when the
    // arena has something of that kind to play.
    const bool ghost = (facts.win_kind == WinKind::Routes && !facts.routes.empty())
        || (facts.win_kind == WinKind::Zeduvas && !facts.zeduvas.empty());
    facts.ghosts = ghost ? 1 : 0;
    // Stable, so issues that entry_before holds equal keep the order in which they were given.
    std::stable_sort(timeline_issues.begin(), timeline_issues.end(), entry_before);
    facts.timeline_issues = std::move(timeline_issues);
    facts.real_paths = std::move(real_paths);
    facts.arena = &arena;
    return facts;
}

const Value& document_of(const ArenaFacts& facts)
{
    // Static, so the reference returned for facts without a document stays good after the call.
    static const Value none;
    return facts.arena ? *facts.arena : none;
}

std::size_t peak_bots(std::span<const BotFact> bots)
{
    std::map<std::int64_t, std::size_t> counts;
    std::size_t peak = 0;
    for (const BotFact& bot : bots)
        peak = std::max(peak, ++counts[bot.layout]);
    return peak;
}

} // namespace editor::validate
