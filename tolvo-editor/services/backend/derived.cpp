/*
 * Drops the computed members of an arena's bots and variants, either from a copy or while writing
 * JSON text, and copies them from one arena into another. The copy and the writers take the same
 * decisions, with one shared test for variants whose motion is authored, so a member dropped by
 * one is dropped by the other. A value of an unexpected type is passed over or written unchanged
 * rather than refused. The difficulty lookup at the end stands apart from this.
 */
#include "tolvo-editor/services/backend/derived.h"

#include "tolvo-editor/document/members.h"

#include "arena-format/json/access.h"
#include "arena-format/value/read_arena.h"

#include <algorithm>
#include <string_view>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Decides for stripping, writing and carrying alike whether a variant's "Motion" is the author's.
// A change here moves all three together; if they disagreed, an authored motion could be dropped
// or overwritten.
bool recorded(const Value& variant)
{
    return ::arena::json::motion_source(variant) == ::arena::json::MotionSource::Frames;
}

// Null when the value is no object, lacks the member or holds something other than an array there,
// so callers need one test. The pointer leads into the value itself, and edits through it change
// the document.
Array* array_member(Value& value, std::string_view name)
{
    auto* object = value.get_if<Object>();
    Value* member = object ? object->find(name) : nullptr;
    return member ? member->get_if<Array>() : nullptr;
}

const Array* array_member(const Value& value, std::string_view name)
{
    const auto* object = value.get_if<Object>();
    const Value* member = object ? object->find(name) : nullptr;
    return member ? member->get_if<Array>() : nullptr;
}

// Searches from the front, so the first of several elements with the same id wins. A null list
// counts as one without a match, which lets callers pass the result of array_member unchecked.
const Value* by_id(const Array* list, std::string_view id)
{
    if (!list)
        return nullptr;
    for (const Value& element : *list)
        if (::arena::json::str_field(element, "Id") == id)
            return &element;
    return nullptr;
}

} // namespace

// Works on a full copy, so the arena passed in keeps its members. write_bot_stripped repeats these
// rules for text output: a derived member added here has to be left out there too.
Value strip_derived_members(const Value& arena)
{
    Value copy = arena;
    if (Array* bots = array_member(copy, "Bots")) {
        for (Value& bot : *bots) {
            auto* object = bot.get_if<Object>();
            if (!object)
                continue;
            if (Value* randomness = object->find("Randomness"))
                if (auto* members = randomness->get_if<Object>())
                    members->erase("OffsetMax");
            if (Array* variants = array_member(bot, "Variants"))
                for (Value& variant : *variants)
                    if (auto* members = variant.get_if<Object>(); members && !recorded(variant))
                        members->erase("Motion");
        }
    }
    return copy;
}

namespace {

using base::json::Writer;

// Leaves out the name at this level only and keeps the order of the rest, so the text matches that
// of an object the member was erased from.
void write_members_but(Writer& writer, const Object& object, std::string_view left_out)
{
    writer.begin_object();
    for (const auto& [name, member] : object)
        if (name != left_out)
            writer.key(name).value(member);
    writer.end_object();
}

void write_bot_stripped(Writer& writer, const Value& bot)
{
    const auto* object = bot.get_if<Object>();
    if (!object) {
        writer.value(bot);
        return;
    }
    writer.begin_object();
    for (const auto& [name, member] : *object) {
        writer.key(name);
        // Name and type must both fit. A "Randomness" that is no object, or "Variants" that are no
        // array, falls to the last branch and is written whole, just as strip_derived_members
        // leaves it.
        if (const auto* randomness = member.get_if<Object>(); randomness && name == "Randomness") {
            write_members_but(writer, *randomness, "OffsetMax");
        } else if (const auto* variants = member.get_if<Array>(); variants && name == "Variants") {
            writer.begin_array();
            for (const Value& variant : *variants)
                if (const auto* members = variant.get_if<Object>(); members && !recorded(variant))
                    write_members_but(writer, *members, "Motion");
                else
                    writer.value(variant);
            writer.end_array();
        } else {
            writer.value(member);
        }
    }
    writer.end_object();
}

// The arena less its members in `left_out`, each bot of its "Bots" list written by `write_bot` (with its index).
template <typename WriteBot>
void write_stripped_members(Writer& writer, const Value& arena, std::span<const std::string_view> left_out,
                            WriteBot&& write_bot)
{
    const auto* object = arena.get_if<Object>();
    if (!object) {
        writer.value(arena);
        return;
    }
    writer.begin_object();
    for (const auto& [name, member] : *object) {
        // The names count only among the arena's own members; a bot's member of the same name is
        // still written.
        if (std::find(left_out.begin(), left_out.end(), name) != left_out.end())
            continue;
        writer.key(name);
        if (const auto* bots = member.template get_if<Array>(); bots && name == "Bots") {
            writer.begin_array();
            // The index is the place in the "Bots" array, counting elements that are no objects
            // too. The callback has to write exactly one value per call, as the array around it is
            // opened and closed here.
            for (std::size_t i = 0; i < bots->size(); ++i)
                write_bot(i, (*bots)[i]);
            writer.end_array();
        } else {
            writer.value(member);
        }
    }
    writer.end_object();
}

} // namespace

void write_stripped(Writer& writer, const Value& arena, std::span<const std::string_view> left_out)
{
    write_stripped_members(writer, arena, left_out,
                           [&](std::size_t, const Value& bot) { write_bot_stripped(writer, bot); });
}

void write_stripped_bot(Writer& writer, const Value& bot) { write_bot_stripped(writer, bot); }

void write_stripped_each_bot(Writer& writer, const Value& arena, std::span<const std::string_view> left_out,
                             const std::function<void(std::size_t, const Value&)>& write_bot)
{
    write_stripped_members(writer, arena, left_out, write_bot);
}

// Goes by the destination: bots and variants found only in the source are not added, and those
// without a match in the source keep what they have.
void carry_derived_members(const Value& source, Value& destination)
{
    Array* bots = array_member(destination, "Bots");
    if (!bots)
        return;
    for (Value& bot : *bots) {
        const Value* from = by_id(array_member(source, "Bots"), ::arena::json::str_field(bot, "Id"));
        if (!from)
            continue;
        auto* object = bot.get_if<Object>();
        if (!object)
            continue;
        if (Value* randomness = object->find("Randomness"); randomness && randomness->get_if<Object>()) {
            const auto* from_object = from->get_if<Object>();
            const Value* from_randomness = from_object ? from_object->find("Randomness") : nullptr;
            const auto* from_members = from_randomness ? from_randomness->get_if<Object>() : nullptr;
            const Value* offset = from_members ? from_members->find("OffsetMax") : nullptr;
            // A source bot without "OffsetMax" removes the destination's, so no value computed for
            // other settings stays behind. A missing "Motion" further down is treated differently:
            // the variant then keeps its own.
            if (offset)
                randomness->get_if<Object>()->insert_or_assign("OffsetMax", *offset);
            else
                randomness->get_if<Object>()->erase("OffsetMax");
        }
        Array* variants = array_member(bot, "Variants");
        if (!variants)
            continue;
        for (Value& variant : *variants) {
            // The destination's variant decides here, so its authored motion survives whatever the
            // source holds under that id.
            if (recorded(variant))
                continue;
            const Value* match = by_id(array_member(*from, "Variants"), ::arena::json::str_field(variant, "Id"));
            const auto* match_object = match ? match->get_if<Object>() : nullptr;
            if (const Value* motion = match_object ? match_object->find("Motion") : nullptr)
                set_field_in_order(variant, "Motion", *motion, variant_members());
        }
    }
}

std::uint8_t preview_difficulty(const Value& arena)
{
    constexpr std::uint8_t normal = static_cast<std::uint8_t>(::arena::DifficultyChoice::Normal);
    const auto* object = arena.get_if<Object>();
    const Value* ranking = object ? object->find("Ranking") : nullptr;
    if (!ranking)
        return normal;
    // Read as the format reads it: a ranking with any member that doesn't read asks for nothing.
    auto read = ::arena::value::read<::arena::RankingJson>(::arena::value::Input(*ranking));
    if (!read || !read->difficulty)
        return normal;
    return static_cast<std::uint8_t>(*read->difficulty);
}

} // namespace editor::arena
