/*
 * Writes a recorded take into the arena as a zeduva, a bot's variant or a route, either as a new
 * element or over an existing one. apply_take is the way in: it picks the helper by kind, lets it
 * change a copy and puts that copy in the arena's place only on success. The helpers can therefore
 * count on the arena being an object and may refuse at any step. Variants and routes pass the take
 * through check_recording first, while a zeduva copies just the members listed here.
 */
#include "tolvo-editor/services/play/takes.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/services/play/json_reading.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace editor::play {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// The only members a zeduva takes from a take. Some, such as Radius, are also in kept_members: a
// new zeduva gets them from the take, a re-recorded one keeps its own.
constexpr std::array<std::string_view, 14> take_members = {
    "Grenade", "StartPos", "StartYaw", "StandPos", "ThrowPitch", "ThrowYaw", "EyeHeight",
    "Technique", "Target", "Radius", "AimDistance", "ReleasePos", "ReleaseVelocity", "Flight"};
// For these the old zeduva decides when it is re-recorded, even by not having them. The array size
// is written out, so raising it without adding a name would leave an empty name at the end.
constexpr std::array<std::string_view, 11> kept_members = {"Name",     "Enabled",   "Radius",      "Technique",
                                                           "AimDistance", "StartPos", "StartYaw", "StandRadius",
                                                           "Ghost",    "Click",     "Note"};

// A missing member or one that isn't a boolean counts as false, so a target without "new" means
// re-recording an existing element.
bool flag(const Value& target, std::string_view name)
{
    const Value* value = ::arena::json::field(target, name);
    return value && value->get_if<bool>() && *value->get_if<bool>();
}

// One pool over all these lists, so that a new zeduva or route gets an id that none of their
// elements has, not just none in its own list.
std::vector<std::string> all_ids(const Value& arena)
{
    std::vector<std::string> ids;
    for (std::string_view path : {"Player.Spawns", "Bots", "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes",
                                  "World", "Events"})
        for (const Value& element : ::arena::json::array_at_path(arena, path))
            if (std::string id = text_member(element, "Id"); !id.empty())
                ids.push_back(std::move(id));
    return ids;
}

// A null member counts as absent and is left out. The Id is the caller's, whatever the take holds.
Value zeduva_from_take(const Value& take, const std::string& id)
{
    Object zeduva{{{"Id", Value(id)}}};
    for (std::string_view name : take_members)
        if (const Value* value = ::arena::json::field(take, name); value && !value->is_null())
            zeduva.insert_or_assign(std::string(name), *value);
    return Value(std::move(zeduva));
}

// The array member for appending, made at its place in the arena's order when missing.
Array& array_for(Value& arena, std::string_view name)
{
    // The arena must be an object. A member that isn't an array is replaced by an empty one, and
    // the lookup is repeated at the end because the first pointer may be null.
    Value* found = arena.get_if<Object>()->find(name);
    if (!found || !found->get_if<Array>())
        arena::set_field_in_order(arena, std::string(name), Value(Array{}), arena::known_members(""));
    return *arena.get_if<Object>()->find(name)->get_if<Array>();
}

// The pointer goes into the arena's own list, so it must not be used after elements are added to
// or removed from that list. A match is sure to be an object, which the callers rely on.
Value* element_with_id(Value& arena, std::string_view list, std::string_view id)
{
    Value* found = arena.get_if<Object>() ? arena.get_if<Object>()->find(list) : nullptr;
    auto* elements = found ? found->get_if<Array>() : nullptr;
    if (!elements)
        return nullptr;
    for (Value& element : *elements)
        if (element.get_if<Object>() && text_member(element, "Id") == id)
            return &element;
    return nullptr;
}

base::Result<std::string, std::string> apply_zeduva(Value& arena, const Value& target, const Value& take)
{
    const std::string id = text_member(target, "zeduvaId");
    if (!flag(target, "new")) {
        Value* old = element_with_id(arena, "Zeduvas", id);
        if (!old)
            return base::unexpected(fmt::format("zeduva {} doesn't exist", id));
        if (!take.get_if<Object>())
            return base::unexpected(std::string("the take isn't a zeduva"));
        // Built beside the old zeduva, whose members are still read by both loops below; it is
        // overwritten last.
        Value replacement = zeduva_from_take(take, id);
        auto& fields = *replacement.get_if<Object>();
        // If the take has a Radius and the old zeduva has none, the result has none either: the
        // erase removes what zeduva_from_take brought in.
        for (std::string_view name : kept_members) {
            const Value* kept = ::arena::json::field(*old, name);
            if (kept && !kept->is_null())
                fields.insert_or_assign(std::string(name), *kept);
            else
                fields.erase(name);
        }
        // Carries over members that neither list names, so they survive re-recording. A member in
        // take_members alone, such as Target, isn't brought back when the take lacks it, because
        // the old value belongs to the old throw.
        for (const auto& [name, value] : *old->get_if<Object>()) {
            const bool listed = name == "Id" ||
                                std::find(take_members.begin(), take_members.end(), name) != take_members.end() ||
                                std::find(kept_members.begin(), kept_members.end(), name) != kept_members.end();
            if (!listed)
                fields.insert_or_assign(name, value);
        }
        *old = std::move(replacement);
        return fmt::format("zeduva {} re-recorded", id);
    }
    if (!take.get_if<Object>())
        return base::unexpected(std::string("the take isn't a zeduva"));
    // Counts zeduvas for the default name only. The id is chosen separately, so with three zeduvas
    // the name is "Zeduva 4" while the id may be l2 if that is free.
    const std::size_t number = ::arena::json::array_field(arena, "Zeduvas").size() + 1;
    const std::string fresh = fresh_id("l", all_ids(arena));
    Value zeduva = zeduva_from_take(take, fresh);
    const Value* name = ::arena::json::field(target, "name");
    zeduva.get_if<Object>()->insert_or_assign(
        "Name", name && name->get_if<std::string>() ? *name : Value(fmt::format("Zeduva {}", number)));
    array_for(arena, "Zeduvas").push_back(std::move(zeduva));
    return fmt::format("new zeduva {}", fresh);
}

base::Result<std::string, std::string> apply_variant(Value& arena, const Value& target, const Value& take)
{
    const std::string bot_id = text_member(target, "botId");
    if (bot_id.empty())
        return base::unexpected(std::string("variant needs botId"));
    Value* bot = element_with_id(arena, "Bots", bot_id);
    if (!bot)
        return base::unexpected(fmt::format("bot {} doesn't exist", bot_id));
    const std::string spec = text_member(target, "variant");
    if (spec.empty())
        return base::unexpected(std::string(R"(variant needs variant: "new" or a variant id)"));
    // Checked before the bot is touched; the result is the whole take, which is stored as it is.
    auto recording = check_recording(take);
    if (!recording)
        return base::unexpected(recording.error());
    const Value* engage = ::arena::json::field(*bot, "Engage");
    const Value* on_sight = engage ? ::arena::json::field(*engage, "OnSight") : nullptr;
    // The bot's own OnSight word is used when it is a string, else "Fight".
    const Value engage_word = on_sight && on_sight->get_if<std::string>() ? *on_sight : Value("Fight");
    // Two steps in order: the OnSight word, then the recorded frames. The recording thus stands in
    // the variant twice, as "Frames" and inside "Motion", and both must be written together to
    // stay in step.
    const Value motion(Object{{{"Steps", Value(Array{Value(Object{{{"OnSight", engage_word}}}),
                                                     Value(Object{{{"Frames", *recording}}})})}}});
    if (spec == "new") {
        // Variant ids need to differ only within their bot, so two bots can each have a v1.
        std::vector<std::string> taken;
        for (const Value& variant : ::arena::json::array_field(*bot, "Variants"))
            taken.push_back(text_member(variant, "Id"));
        const std::string fresh = fresh_id("v", taken);
        const Value* variants = ::arena::json::field(*bot, "Variants");
        if (!variants || !variants->get_if<Array>())
            arena::set_field_in_order(*bot, "Variants", Value(Array{}), arena::bot_members());
        const Value* name = ::arena::json::field(target, "name");
        // Looked up again, since the pointer above is null when the list has just been made.
        bot->get_if<Object>()->find("Variants")->get_if<Array>()->push_back(Value(Object{{
            {"Id", Value(fresh)},
            {"Name", name && name->get_if<std::string>() ? *name : Value("Recorded")},
            {"Frames", *recording},
            {"Motion", motion},
        }}));
        return fmt::format("new variant {} of {}", fresh, bot_id);
    }
    Value* variants = bot->get_if<Object>()->find("Variants");
    Value* variant = nullptr;
    if (variants && variants->get_if<Array>())
        for (Value& v : *variants->get_if<Array>())
            if (text_member(v, "Id") == spec) {
                // Should an id occur twice, the first variant is the one re-recorded.
                variant = &v;
                break;
            }
    if (!variant)
        return base::unexpected(fmt::format("variant {} of bot {} doesn't exist", spec, bot_id));
    // These three would otherwise stay beside the new Frames and Motion. The variant's other
    // members, such as its Id and Name, are kept.
    for (std::string_view name : {"Recipe", "Timeline", "From"})
        variant->get_if<Object>()->erase(name);
    arena::set_field_in_order(*variant, "Frames", *recording, arena::variant_members());
    arena::set_field_in_order(*variant, "Motion", motion, arena::variant_members());
    return fmt::format("variant {} of {} re-recorded", spec, bot_id);
}

base::Result<std::string, std::string> apply_route(Value& arena, const Value& target, const Value& take)
{
    const std::string id = text_member(target, "routeId");
    const bool fresh_route = flag(target, "new");
    // Null here means either a new route or an unknown id, so the next check tells them apart.
    // Past the new-route branch old is sure to be set.
    Value* old = fresh_route ? nullptr : element_with_id(arena, "Routes", id);
    if (!fresh_route && !old)
        return base::unexpected(fmt::format("route {} doesn't exist", id));
    auto recording = check_recording(take);
    if (!recording)
        return base::unexpected(recording.error());
    if (fresh_route) {
        const std::size_t number = ::arena::json::array_field(arena, "Routes").size() + 1;
        const std::string fresh = fresh_id("r", all_ids(arena));
        const Value* name = ::arena::json::field(target, "name");
        array_for(arena, "Routes").push_back(Value(Object{{
            {"Id", Value(fresh)},
            {"Name", name && name->get_if<std::string>() ? *name : Value(fmt::format("Route {}", number))},
            {"Recording", *recording},
        }}));
        return fmt::format("new route {}", fresh);
    }
    // Only the recording changes; the route's name and other members stay.
    old->get_if<Object>()->insert_or_assign("Recording", *recording);
    return fmt::format("route {} re-recorded", id);
}

} // namespace

// Counts up from 1 and gives the first free id: l1, l2 and l4 taken gives l3. The id of a deleted
// element can therefore be given out again.
std::string fresh_id(std::string_view prefix, const std::vector<std::string>& taken)
{
    for (std::size_t n = 1;; ++n) {
        std::string id = std::string(prefix) + std::to_string(n);
        if (std::find(taken.begin(), taken.end(), id) == taken.end())
            return id;
    }
}

// Gives back the whole take unchanged once it has a numeric Rate and at least two frames, each
// with five numeric members. One incomplete frame refuses the whole recording, and the message
// names the first member found missing.
base::Result<Value, std::string> check_recording(const Value& take)
{
    if (!take.get_if<Object>() || !number_of(::arena::json::field(take, "Rate")))
        return base::unexpected(std::string("the take isn't a recording"));
    const Value* frames = ::arena::json::field(take, "Frames");
    if (!frames || !frames->get_if<Array>())
        return base::unexpected(std::string("the take has no frames"));
    if (frames->get_if<Array>()->size() < 2)
        return base::unexpected(std::string("the recording has fewer than 2 frames"));
    for (const Value& frame : *frames->get_if<Array>())
        for (std::string_view name : {"x", "y", "z", "p", "w"})
            if (!number_of(::arena::json::field(frame, name)))
                return base::unexpected(fmt::format("a frame lacks {}", name));
    return take;
}

base::Result<std::string, std::string> apply_take(Value& arena, std::string_view kind, const Value& target,
                                                  const Value& take)
{
    // Work on a copy, so that a refusal leaves the arena as it was.
    Value changed = arena;
    if (!changed.get_if<Object>())
        return base::unexpected(std::string("the arena isn't an object"));
    // Starts as a refusal, which stands when no kind below matches.
    base::Result<std::string, std::string> done = base::unexpected(fmt::format("unknown capture kind {}", kind));
    if (kind == "zeduva")
        done = apply_zeduva(changed, target, take);
    else if (kind == "variant")
        done = apply_variant(changed, target, take);
    else if (kind == "route")
        done = apply_route(changed, target, take);
    // The only place where the caller's arena changes. After a refusal the copy is dropped, along
    // with any half-made changes.
    if (done)
        arena = std::move(changed);
    return done;
}

} // namespace editor::play
