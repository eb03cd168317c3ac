// The zeduva check's set-up: the entries sent and the zeduvas left to the player, the request arena, the gate
// before anything goes to the game server, and the flights an edit of the throw makes stale.
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/zeduva_check.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/services/api/service_members.h"

#include "base/ascii.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>

namespace editor::play {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace ls = local_server;

// A missing Name and one that isn't a string both give the fallback; an empty string counts as a
// name and is returned as it is.
std::string name_or(const Value& value, std::string fallback)
{
    const Value* name = ::arena::json::field(value, "Name");
    const auto* text = name ? name->get_if<std::string>() : nullptr;
    return text ? *text : std::move(fallback);
}

// No Target and a null one mean the same here, a zeduva without a landing spot; what a Target
// holds isn't looked at.
bool has_target(const Value& zeduva)
{
    const Value* target = ::arena::json::field(zeduva, "Target");
    return target && !target->is_null();
}

const std::vector<std::string>* plugin_features(const GameState& state)
{
    const server_link::link::HelloInfo* hello = linked_hello(state.server_status);
    return hello ? &hello->features : nullptr;
}

bool offers(const std::vector<std::string>& features, std::string_view feature)
{
    return std::find(features.begin(), features.end(), feature) != features.end();
}

} // namespace

// Works in one pass: what is no zeduva or belongs to the other mode is passed over, one with a
// note goes to by_hand or nowhere, and the rest give an entry and a copy together, so both lists
// keep the same order. With three zeduvas and a note on the second, the entries are c1 and c2,
// while an unnamed third is still called "Zeduva 3".
BuiltCheck build_check(const Value& open_arena, const std::vector<Value>& arenas, bool flights)
{
    BuiltCheck built;
    Array copies;
    for (const Value& arena : arenas) {
        const std::string arena_id = text_member(arena, "Id");
        const std::string arena_name = name_or(arena, "arena");
        std::size_t position = 0;
        for (const Value& zeduva : ::arena::json::array_field(arena, "Zeduvas")) {
            ++position;
            // Another arena of the map comes from the service as it was saved, which may hold anything: what is no
            // zeduva is passed over, and the names by position still count it.
            if (!zeduva.get_if<Object>())
                continue;
            if (has_target(zeduva) != flights)
                continue;
            const std::string name = name_or(zeduva, fmt::format("Zeduva {}", position));
            // Trimmed first, so a note of blanks alone counts as none and the zeduva goes to the
            // server.
            const std::string note(base::trim_ascii(text_member(zeduva, "Note"), " \t\n\r"));
            if (!note.empty()) {
                if (!flights)
                    built.by_hand.push_back({arena_name, name, text_member(zeduva, "Id"), "",
                                             fmt::format("Throw it yourself: {}", note), arena_id});
                continue;
            }
            ZeduvaCheck entry;
            entry.number = built.entries.size() + 1;
            entry.key = fmt::format("c{}", *entry.number);
            entry.arena_id = arena_id;
            entry.zeduva_id = text_member(zeduva, "Id");
            entry.arena_name = arena_name;
            entry.zeduva_name = name;
            entry.signature = throw_signature(zeduva);
            // The server's bot throws a zeduva with a landing spot to keep its flight; one without a spot yet is
            // thrown by the player, and where it lands becomes the spot.
            entry.bot_throws = flights;
            // With flights the landing spot is part of what was sent, so the signature carries it
            // too. The field is there to read: the has_target test above lets through just those
            // that have one.
            if (flights)
                entry.signature.get_if<Object>()->insert_or_assign("Target", *::arena::json::field(zeduva, "Target"));
            Value copy = zeduva;
            // The Id is replaced in the copy alone; the entry keeps the zeduva's own Id and its
            // arena's. Zeduvas of two arenas may share an Id, but their keys differ.
            copy.get_if<Object>()->insert_or_assign("Id", Value(entry.key));
            copies.push_back(std::move(copy));
            built.entries.push_back(std::move(entry));
        }
    }
    built.request = api::without_service_members(open_arena);
    // The copies take the place of the open arena's own Zeduvas. An open arena that isn't an
    // object has nowhere to hold them, so the request then goes without.
    if (built.request.get_if<Object>())
        arena::set_field_in_order(built.request, "Zeduvas", Value(std::move(copies)), arena::known_members(""));
    return built;
}

bool json_equal(const Value& a, const Value& b)
{
    const auto x = number_of(&a);
    const auto y = number_of(&b);
    // Numbers are settled before the other kinds, as 1 and 1.0 may be held as different types. A
    // number against anything else is unequal.
    if (x || y)
        return x && y && *x == *y;
    if (const auto* left = a.get_if<Array>()) {
        const auto* right = b.get_if<Array>();
        if (!right || left->size() != right->size())
            return false;
        for (std::size_t i = 0; i < left->size(); ++i)
            if (!json_equal((*left)[i], (*right)[i]))
                return false;
        return true;
    }
    if (const auto* left = a.get_if<Object>()) {
        const auto* right = b.get_if<Object>();
        if (!right || left->size() != right->size())
            return false;
        // The sizes match by now, so finding each left name on the right is enough: the right
        // can't hold one more.
        for (const auto& [name, value] : *left) {
            const Value* other = right->find(name);
            if (!other || !json_equal(value, *other))
                return false;
        }
        return true;
    }
    return a == b;
}

std::size_t drop_stale_flights(Value& arena, const std::vector<Value>& previous)
{
    auto* object = arena.get_if<Object>();
    Value* zeduvas = object ? object->find("Zeduvas") : nullptr;
    auto* list = zeduvas ? zeduvas->get_if<Array>() : nullptr;
    if (!list)
        return 0;
    std::size_t removed = 0;
    for (Value& zeduva : *list) {
        const Value* flight = ::arena::json::field(zeduva, "Flight");
        if (!flight || flight->is_null())
            continue;
        const std::string id = text_member(zeduva, "Id");
        // Matched by Id, so a zeduva that just moved within the list still finds its former self;
        // one without a match is new and keeps its flight.
        auto before = std::find_if(previous.begin(), previous.end(),
                                   [&](const Value& z) { return z.get_if<Object>() && text_member(z, "Id") == id; });
        if (before == previous.end())
            continue;
        const Value* old_flight = ::arena::json::field(*before, "Flight");
        // A flight that differs from the old one came with the edit itself, so it is kept.
        if (!old_flight || !json_equal(*old_flight, *flight))
            continue;
        if (json_equal(throw_signature(zeduva), throw_signature(*before)))
            continue;
        // The erase leaves `flight` pointing at nothing, so both comparisons have to come before
        // it.
        zeduva.get_if<Object>()->erase("Flight");
        ++removed;
    }
    return removed;
}

// The first reason that applies is given. The connection comes first because without it there is
// no feature list to ask.
std::optional<std::string> not_ready_reason(const GameState& state, bool writing)
{
    const std::vector<std::string>* features = plugin_features(state);
    if (!features)
        return "Your game server isn't connected.";
    if (!offers(*features, "throws"))
        return "The server's plugin is too old for this.";
    if (state.busy_text)
        return fmt::format("{} Wait for it, or Stop it.", *state.busy_text);
    if (state.throw_check)
        return "The last zeduva check hasn't answered yet.";
    if (writing)
        return "The last check is still being written.";
    return std::nullopt;
}

bool records_flights(const GameState& state)
{
    const std::vector<std::string>* features = plugin_features(state);
    return features && offers(*features, "flights");
}

std::string check_progress_text(const std::optional<local_server::CheckStatus>& status)
{
    if (!status || status->state != "running")
        return "Sending the zeduvas to your game server…";
    if (status->current) {
        // Before the first is done this shows 1 rather than 0, and a count past the total is held
        // at it: of 5, done 0 gives 1, 2 gives 2 and 7 gives 5.
        const std::uint32_t at = status->done == 0 ? 1 : std::min(status->done, std::max(status->total, 1u));
        return fmt::format("Checking {} of {}: {}", at, status->total, *status->current);
    }
    return fmt::format("Checking: {} of {} thrown", std::min(status->done, status->total), status->total);
}

} // namespace editor::play
