/*
 * Records an arena as a base without its collections plus one shared item per collection element,
 * and builds documents back from that. snapshot matches elements with the previous snapshot's
 * items and shares what is equal to the bit, so a small edit copies little. Two equalities run
 * side by side: same_bits decides what may be shared, while content_of and same_value decide
 * whether the history counts a change. restore builds a whole document; restore_over replaces only
 * the items whose pointers differ, which works because snapshot shares them.
 */
#include "tolvo-editor/document/snapshot.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/collections.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"
#include "arena-format/json/siphash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace editor::history {

namespace {

using base::json::Array;
using base::json::Object;

void put_u64(std::vector<std::uint8_t>& stream, std::uint64_t v)
{
    // Low byte first on any machine, so 258 goes in as 2, 1 and six zeros.
    for (int i = 0; i < 8; ++i)
        stream.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_text(std::vector<std::uint8_t>& stream, std::string_view text)
{
    stream.insert(stream.end(), text.begin(), text.end());
    // The end mark keeps neighbouring texts apart: without it "ab", "c" and "a", "bc" would give
    // one stream. 0xFF occurs in no valid UTF-8 text.
    stream.push_back(0xFF);
}

bool is_object(const Value* value)
{
    return value && value->is<Object>();
}

// "Recording" when it is not null and the element has no object "Timeline"; null otherwise.
const Value* recording_of(const Value& element)
{
    const Value* recording = ::arena::json::field(element, "Recording");
    // A recording refused here is not kept apart: it stays inside the item's light and gets
    // neither fingerprint nor index.
    if (!recording || recording->is_null() || is_object(::arena::json::field(element, "Timeline")))
        return nullptr;
    return recording;
}

// The place restore_elements puts "Recording" back at: {Id, Recording, Name} gives 1. The 0 for an
// element without one means nothing by itself, so the index is read only together with a
// recording.
std::size_t recording_index_of(const Value& element)
{
    const auto* object = element.get_if<Object>();
    if (!object)
        return 0;
    std::size_t i = 0;
    for (const auto& member : *object) {
        if (member.first == "Recording")
            return i;
        ++i;
    }
    return 0;
}

// A quick sieve in front of the full comparison of two recordings. Different prints prove that the
// recordings differ; equal prints prove nothing, since long frame lists are only sampled, so
// snapshot goes on to same_bits.
std::uint64_t fingerprint(const Value& recording)
{
    std::vector<std::uint8_t> stream;
    if (const auto* object = recording.get_if<Object>()) {
        for (const auto& [name, value] : *object) {
            put_text(stream, name);
            const auto* frames = name == "Frames" ? value.get_if<Array>() : nullptr;
            if (!frames) {
                value_hash(stream, value);
                continue;
            }
            std::size_t n = frames->size();
            put_u64(stream, n);
            // Up to 127 frames the step is 1 and all are hashed. With 1000 frames it is 15, which
            // takes the 67 frames 0, 15, ... 990.
            std::size_t step = std::max<std::size_t>(n / 64, 1);
            for (std::size_t i = 0; i < n; i += step)
                value_hash(stream, (*frames)[i]);
            // The stride may step past the last frame, so it is hashed on its own, a second time
            // if the stride did reach it. The count guards back() on an empty list.
            if (n > 0)
                value_hash(stream, frames->back());
        }
    } else {
        value_hash(stream, recording);
    }
    return ::arena::json::siphash(stream, {}, 1, 3);
}

// A bot is told by its members and not by its collection, so an element holding either of these is
// normalised as one.
bool bot_like(const Value& element)
{
    return ::arena::json::field(element, "Variants") || ::arena::json::field(element, "Randomness");
}

// Drops what is derived from the rest of a bot: the compiled motion of variants that are not recorded frames, and
// the randomness's computed offset bound.
void normalise_bot(Value& bot)
{
    if (Array* variants = arena::array_at_path_mut(bot, "Variants"))
        for (Value& variant : *variants)
            if (auto* object = variant.get_if<Object>())
                if (::arena::json::motion_source(variant) != ::arena::json::MotionSource::Frames)
                    object->erase("Motion");
    if (auto* object = bot.get_if<Object>())
        if (Value* randomness = object->find("Randomness"))
            if (auto* members = randomness->get_if<Object>())
                members->erase("OffsetMax");
}

// What the undo history counts as an element's content: without "Recording", or with it set to null beside an
// object "Timeline"; a bot normalised. Two elements of the same content are one state to undo to.
Value content_of(const Value& element)
{
    if (bot_like(element)) {
        Value copy = element;
        normalise_bot(copy);
        // Beside an object "Timeline" a bot's recording stays in the content as it is, so a change
        // in it counts; the elements handled below have theirs set to null.
        if (auto* object = copy.get_if<Object>(); object && !is_object(object->find("Timeline")))
            object->erase("Recording");
        return copy;
    }
    const auto* object = element.get_if<Object>();
    if (!object)
        return element;
    bool timeline = is_object(object->find("Timeline"));
    // Members are picked one by one, so a long recording is never copied just to be dropped.
    std::vector<Object::Member> members;
    members.reserve(object->size());
    // The null keeps the presence of a recording beside a "Timeline" part of the content, though
    // not what it holds.
    for (const auto& [name, value] : *object) {
        if (name != "Recording")
            members.emplace_back(name, value);
        else if (timeline)
            members.emplace_back(name, nullptr);
    }
    return Object(std::move(members));
}

// Whether the members of `a` and `b` are, in order and less those `skip` drops of each, the same names of values
// `same` finds equal.
template <typename Skip, typename Same>
bool same_members_in_order(const Object& a, const Object& b, Skip skip, Same same)
{
    auto i = a.begin();
    auto j = b.begin();
    while (true) {
        // Each side passes its own dropped members before the names are compared, so {Id, Motion}
        // equals {Id} when the left side's "Motion" is dropped.
        while (i != a.end() && skip(a, i->first))
            ++i;
        while (j != b.end() && skip(b, j->first))
            ++j;
        // Both sides must run out together; a member left over on one of them is a difference.
        if (i == a.end() || j == b.end())
            return i == a.end() && j == b.end();
        if (i->first != j->first || !same(i->first, i->second, j->second))
            return false;
        ++i;
        ++j;
    }
}

bool same_variant_content(const Value& a, const Value& b)
{
    const auto* left = a.get_if<Object>();
    const auto* right = b.get_if<Object>();
    if (!left || !right)
        return a == b;
    // Skipped where normalise_bot erases it: the variant's own motion source is read before the erase.
    const bool left_derived = ::arena::json::motion_source(a) != ::arena::json::MotionSource::Frames;
    const bool right_derived = ::arena::json::motion_source(b) != ::arena::json::MotionSource::Frames;
    return same_members_in_order(
        *left, *right,
        [&](const Object& of, std::string_view name) {
            // One function serves both sides, so the address of the object tells whose motion
            // source applies: a "Motion" made of recorded frames on one side still counts when the
            // other side's is derived.
            return name == "Motion" && (&of == left ? left_derived : right_derived);
        },
        [](std::string_view, const Value& x, const Value& y) { return x == y; });
}

// Two bots with their members in the same order are one state to undo to when they are equal less what
// content_of drops of each. False says nothing: the members may stand in another order.
bool same_bot_content_in_order(const Object& a, const Object& b)
{
    // The members passed over here, in same_variant_content and under "Randomness" must be ones
    // content_of drops too. One too many would call different bots the same and lose an undo step;
    // one too few only costs the slower comparison of copies.
    const auto skip = [](const Object& of, std::string_view name) {
        return name == "Recording" && !is_object(of.find("Timeline"));
    };
    return same_members_in_order(a, b, skip, [](std::string_view name, const Value& x, const Value& y) {
        if (name == "Variants") {
            const auto* left = x.get_if<Array>();
            const auto* right = y.get_if<Array>();
            if (!left || !right)
                return x == y;
            // The sizes go first because std::equal takes the second range to be at least as long
            // as the first.
            return left->size() == right->size()
                && std::equal(left->begin(), left->end(), right->begin(), same_variant_content);
        }
        if (name == "Randomness") {
            const auto* left = x.get_if<Object>();
            const auto* right = y.get_if<Object>();
            if (!left || !right)
                return x == y;
            return same_members_in_order(
                *left, *right, [](const Object&, std::string_view member) { return member == "OffsetMax"; },
                [](std::string_view, const Value& p, const Value& q) { return p == q; });
        }
        return x == y;
    });
}

// Whether the element and an item's light are one state to undo to (see content_of). A bot is first compared where
// it stands: once an arena's compiles are written into it, every bot differs from its item only in what content_of
// drops, and copying each to compare it was most of the frame that recorded them.
bool same_content(const Value& element, const Value& light, SnapshotResult& result)
{
    const auto* object = element.get_if<Object>();
    const auto* kept = light.get_if<Object>();
    if (object && kept && bot_like(element) && bot_like(light) && same_bot_content_in_order(*object, *kept))
        return true;
    // The ordered test may have failed on member order alone, so the contents are built and
    // compared by name. The counter tells how often this costly road was taken.
    ++result.compared_copies;
    return same_value(content_of(element), content_of(light));
}

// The element as an item keeps it: exactly as it is, less the "Recording" kept apart (when `split`), so that a
// restore gives back the very document recorded, derived members and member order included.
Value kept_light(const Value& element, bool split)
{
    const auto* object = element.get_if<Object>();
    // Without a split the element is kept whole, including a "Recording" that is null or stands
    // beside an object "Timeline".
    if (!split || !object)
        return element;
    std::vector<Object::Member> members;
    members.reserve(object->size());
    for (const auto& member : *object)
        if (member.first != "Recording")
            members.push_back(member);
    return Object(std::move(members));
}

// Whether an item's light is bit for bit the element's kept light, without copying the element.
bool same_light_bits(const Value& element, bool split, const Value& light)
{
    const auto* object = element.get_if<Object>();
    if (!split || !object)
        return same_bits(element, light);
    const auto* kept = light.get_if<Object>();
    // The light has one member fewer, the "Recording" taken out. The count also keeps `at` inside
    // `kept`, as the walk moves it once for each other member: {Id, Recording, Name} is held
    // against {Id, Name}.
    if (!kept || kept->size() + 1 != object->size())
        return false;
    auto at = kept->begin();
    for (const auto& member : *object) {
        if (member.first == "Recording")
            continue;
        if (at->first != member.first || !same_bits(member.second, at->second))
            return false;
        ++at;
    }
    return true;
}

// Finds the previous item that an element of one collection should be compared with. It borrows
// the previous items, and the keys of its map are views into their "Id" texts, so the previous
// snapshot must outlive it.
struct PieceBuilder {
    std::span<const std::shared_ptr<const SnapshotItem>> previous;
    // The previous items by id, made on first need: after most edits every element is at its old place.
    mutable std::optional<std::unordered_map<std::string_view, std::size_t>> by_id;

    explicit PieceBuilder(std::span<const std::shared_ptr<const SnapshotItem>> items)
        : previous(items)
    {
    }

    const std::unordered_map<std::string_view, std::size_t>& index() const
    {
        if (by_id)
            return *by_id;
        by_id.emplace();
        // When two items share an id, emplace keeps the first of them. Items without a text "Id"
        // are left out and can be matched by place alone.
        for (std::size_t i = 0; i < previous.size(); ++i) {
            const Value& light = *previous[i]->light;
            const auto* object = light.get_if<Object>();
            if (!object || object->empty())
                continue;
            const Value* id = object->find("Id");
            if (const auto* text = id ? id->get_if<std::string>() : nullptr)
                by_id->emplace(*text, i);
        }
        return *by_id;
    }

    // Matches by id first and by place second. After the first of the bots a, b, c is removed, b
    // stands at 0 where a was, and the index finds it at 1, so its item can still be shared. An
    // element without an id has nothing but its place to go by.
    std::optional<std::size_t> candidate(const Value& element, std::size_t i) const
    {
        std::string_view id = ::arena::json::id_of(element);
        if (!id.empty()) {
            // Ids are unique once reconciled: the same id at the same place is the element the index would find.
            if (i < previous.size() && ::arena::json::id_of(*previous[i]->light) == id)
                return i;
            if (auto found = index().find(id); found != index().end())
                return found->second;
            // The item at this place had no id, so the element is taken for that same one with an
            // id given since. An item with another id is not taken, and the element then counts as
            // new.
            if (i < previous.size() && ::arena::json::id_of(*previous[i]->light).empty())
                return i;
            return std::nullopt;
        }
        if (i < previous.size())
            return i;
        return std::nullopt;
    }
};

} // namespace

// A rough weight of a value by fixed costs, not its measured memory: {"Id": "a"} counts 48 for the
// object, 24 + 2 for the name and 24 + 1 for the text, 99 in all. snapshot adds it up for the
// parts it copied, leaving shared ones out.
std::uint64_t value_size(const Value& value)
{
    return std::visit(
        [](const auto& v) -> std::uint64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, bool>)
                return 8;
            else if constexpr (std::is_same_v<T, std::string>)
                return 24 + v.size();
            else if constexpr (std::is_same_v<T, Array>) {
                std::uint64_t total = 24;
                for (const Value& element : v)
                    total += value_size(element);
                return total;
            } else if constexpr (std::is_same_v<T, Object>) {
                std::uint64_t total = 48;
                for (const auto& [name, member] : v)
                    total += 24 + name.size() + value_size(member);
                return total;
            } else
                return 16;
        },
        value.data());
}

// Writes a value to the stream that fingerprint hashes. No type is noted, so null and false give
// the same byte, and the integer 2 and 2.0 the same eight; equal streams are thus a hint and not a
// proof. Objects go in by member order, so the same members in another order give another stream.
void value_hash(std::vector<std::uint8_t>& stream, const Value& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                stream.push_back(0);
            else if constexpr (std::is_same_v<T, bool>)
                stream.push_back(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::string>)
                put_text(stream, v);
            else if constexpr (std::is_same_v<T, Array>) {
                // The count in front marks where the elements end, so [[1], 2] and [[1, 2]] do not
                // run together.
                put_u64(stream, v.size());
                for (const Value& element : v)
                    value_hash(stream, element);
            } else if constexpr (std::is_same_v<T, Object>) {
                put_u64(stream, v.size());
                for (const auto& [name, member] : v) {
                    put_text(stream, name);
                    value_hash(stream, member);
                }
            } else
                put_u64(stream, std::bit_cast<std::uint64_t>(static_cast<double>(v)));
        },
        value.data());
}

// Equality as the undo history sees it: the members of an object may stand in any order, while the
// elements of an array may not.
bool same_value(const Value& a, const Value& b)
{
    const auto* left = a.get_if<Object>();
    const auto* right = b.get_if<Object>();
    // Entered when either side is an object, so that an object against anything else ends here as
    // different.
    if (left || right) {
        if (!left || !right || left->size() != right->size())
            return false;
        // With equal sizes and distinct names one direction is enough: when each name on the left
        // is found on the right, none is left over there.
        for (const auto& [name, member] : *left) {
            const Value* other = right->find(name);
            if (!other || !same_value(member, *other))
                return false;
        }
        return true;
    }
    const auto* left_array = a.get_if<Array>();
    const auto* right_array = b.get_if<Array>();
    if (left_array || right_array) {
        if (!left_array || !right_array || left_array->size() != right_array->size())
            return false;
        for (std::size_t i = 0; i < left_array->size(); ++i)
            if (!same_value((*left_array)[i], (*right_array)[i]))
                return false;
        return true;
    }
    return a == b;
}

// The stricter equality that allows sharing: types, member order and the bits of doubles must all
// agree, since a shared part is given back in place of the element itself.
bool same_bits(const Value& a, const Value& b)
{
    // An integer 2 and a double 2.0 part here. The test also makes the unchecked reads of `b`
    // below valid, as both sides then hold the same type.
    if (a.data().index() != b.data().index())
        return false;
    // Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, neither of which == does.
    if (const auto* number = a.get_if<double>())
        return std::bit_cast<std::uint64_t>(*number) == std::bit_cast<std::uint64_t>(*b.get_if<double>());
    if (const auto* elements = a.get_if<Array>()) {
        const Array& other = *b.get_if<Array>();
        return elements->size() == other.size()
            && std::equal(elements->begin(), elements->end(), other.begin(), same_bits);
    }
    if (const auto* members = a.get_if<Object>()) {
        const Object& other = *b.get_if<Object>();
        return members->size() == other.size()
            && std::equal(members->begin(), members->end(), other.begin(),
                [](const auto& x, const auto& y) { return x.first == y.first && same_bits(x.second, y.second); });
    }
    return a == b;
}

namespace {

// A copy of `value` with the arrays at the dotted paths (relative to it) left empty, never copying what they hold:
// the collections are most of a large arena.
Value copy_without(const Value& value, std::span<const std::string_view> paths)
{
    const auto* object = value.get_if<Object>();
    if (!object || paths.empty())
        return value;
    std::vector<Object::Member> members;
    members.reserve(object->size());
    for (const auto& [name, member] : *object) {
        std::vector<std::string_view> inner;
        bool emptied = false;
        for (std::string_view path : paths) {
            // For "Player.Spawns" the head is "Player", and "Spawns" goes down into that member,
            // where head and path are one and the array is emptied. A path without a dot is all
            // head, as substr then takes the whole text.
            const std::string_view head = path.substr(0, path.find('.'));
            if (head != name)
                continue;
            // Something other than an array at the path is copied as it stands, since snapshot
            // makes no piece for it and its value would otherwise be lost.
            if (head.size() == path.size())
                emptied = member.is<Array>();
            else
                inner.push_back(path.substr(head.size() + 1));
        }
        // The member remains as an empty array, which keeps its place among the others for the
        // restore to fill.
        if (emptied)
            members.emplace_back(name, Array {});
        else
            members.emplace_back(name, copy_without(member, inner));
    }
    return Object(std::move(members));
}

} // namespace

Value strip_collections(const Value& arena)
{
    // The list is the one snapshot makes its pieces from, so an array emptied here has its
    // elements kept there.
    std::vector<std::string_view> paths;
    for (const auto& collection : arena::id_collections)
        paths.push_back(collection.path);
    return copy_without(arena, paths);
}

// Makes a snapshot of the arena, sharing with `previous` whatever is the same to the bit, and
// tells whether the history should count a change. `written_bots` must name, in ascending order,
// each bot written since `previous`: with equal bot counts, one that is not named is taken over
// without being looked at.
SnapshotResult snapshot(const Value& arena, const Snapshot* previous,
                        std::optional<std::span<const std::size_t>> written_bots)
{
    SnapshotResult result;
    // Without a previous snapshot there is nothing to equal, so the first one counts as a change.
    result.changed = previous == nullptr;
    Snapshot& out = result.snapshot;

    for (const auto& collection : arena::id_collections) {
        const Value* found = ::arena::json::lookup_path(arena, collection.path);
        const auto* elements = found ? found->get_if<Array>() : nullptr;
        // A missing collection gets no piece, while an empty one gets a piece without items; the
        // comparison of paths at the end sees the difference.
        if (!elements)
            continue;
        std::span<const std::shared_ptr<const SnapshotItem>> before;
        if (previous)
            for (const auto& piece : previous->pieces)
                if (piece.path == collection.path) {
                    before = piece.items;
                    break;
                }
        PieceBuilder builder(before);
        SnapshotPiece piece { collection.path, {} };
        piece.items.reserve(elements->size());
        // Needed for an element removed from the end: those that remain all match at their old
        // places, and nothing else would show the change.
        if (elements->size() != before.size())
            result.changed = true;
        // A bot not written since `previous` is still its item there, at its place: a count that moved (a bot
        // added or removed) shifts the places, so then every bot is compared.
        const bool unwritten_known = written_bots && collection.path == "Bots" && elements->size() == before.size();
        // One cursor walks the written places beside the loop. With {2, 5} the bots 0, 1, 3 and 4
        // are taken over and 2 and 5 compared. With {5, 2} the cursor would still wait at 5 when
        // the loop passes 2, and that bot's edit would be missed.
        auto next_written = unwritten_known ? written_bots->begin() : std::span<const std::size_t>::iterator {};

        for (std::size_t i = 0; i < elements->size(); ++i) {
            if (unwritten_known) {
                // Steps over places already passed, so one named twice does no harm.
                while (next_written != written_bots->end() && *next_written < i)
                    ++next_written;
                if (next_written == written_bots->end() || *next_written != i) {
                    piece.items.push_back(before[i]);
                    continue;
                }
            }
            ++result.compared;
            const Value& element = (*elements)[i];
            auto candidate_index = builder.candidate(element, i);
            const SnapshotItem* candidate = candidate_index ? before[*candidate_index].get() : nullptr;
            const Value* recording = recording_of(element);
            std::size_t recording_index = recording_index_of(element);
            std::uint64_t print = recording ? fingerprint(*recording) : 0;

            const bool split = recording != nullptr;
            // Taken over only when bit for bit the same, so that a restore (and a save made from the snapshot) gives
            // the document's very text; what differs only where the history does not look (a derived member, the
            // order of members, a zero's sign) is kept anew but is no change.
            const bool light_bits = candidate && same_light_bits(element, split, *candidate->light);
            // The cheap tests of print and place go before the walk through the whole recording. A
            // previous item without a recording matches only an element without one.
            const bool recording_bits = candidate
                && (candidate->recording
                        ? recording && print == candidate->fingerprint
                            && recording_index == candidate->recording_index
                            && same_bits(*recording, *candidate->recording)
                        : recording == nullptr);
            if (light_bits && recording_bits) {
                piece.items.push_back(before[*candidate_index]);
                // The item is shared, but its place counts: swapping two bots copies neither and
                // is still a change.
                if (i >= before.size() || *candidate_index != i)
                    result.changed = true;
                continue;
            }
            // The costlier comparison is asked only when the bits differ. A bot whose compiled
            // "Motion" alone was rewritten comes out the same here, so it is copied anew without
            // counting as a change.
            const bool light_same = light_bits || (candidate && same_content(element, *candidate->light, result));
            const bool recording_same = recording_bits
                || (candidate && candidate->recording && recording && recording_index == candidate->recording_index
                    && same_value(*recording, *candidate->recording));
            if (!light_same || !recording_same || i >= before.size() || *candidate_index != i)
                result.changed = true;
            SnapshotItem item;
            // Light and recording are shared separately, so renaming a bot with a long recording
            // copies its light and keeps pointing at the same recording.
            if (light_bits) {
                item.light = candidate->light;
            } else {
                auto light = std::make_shared<const Value>(kept_light(element, split));
                out.bytes += value_size(*light);
                ++result.copied;
                item.light = std::move(light);
            }
            if (candidate && candidate->recording && recording_bits) {
                item.recording = candidate->recording;
                item.fingerprint = candidate->fingerprint;
                item.recording_index = candidate->recording_index;
            } else if (recording) {
                item.recording = std::make_shared<const Value>(*recording);
                item.fingerprint = print;
                item.recording_index = recording_index;
                out.bytes += value_size(*recording);
                ++result.copied;
            }
            piece.items.push_back(std::make_shared<const SnapshotItem>(std::move(item)));
        }
        out.pieces.push_back(std::move(piece));
    }

    Value base = strip_collections(arena);
    if (previous) {
        // A collection that appeared or vanished changes the list of pieces; with equal counts the
        // paths are compared one by one.
        if (out.pieces.size() != previous->pieces.size())
            result.changed = true;
        else
            for (std::size_t i = 0; i < out.pieces.size(); ++i)
                if (out.pieces[i].path != previous->pieces[i].path)
                    result.changed = true;
        // Sharing the base pointer lets restore_over see at a glance that nothing outside the
        // collections differs. No bytes are added for it.
        if (previous->base && same_bits(*previous->base, base)) {
            out.base = previous->base;
            return result;
        }
        // A base that differs only in member order or the sign of a zero is copied below, so that
        // it restores exactly, but is no change.
        if (!previous->base || !same_value(*previous->base, base))
            result.changed = true;
    }
    ++result.copied;
    out.bytes += value_size(base);
    out.base = std::make_shared<const Value>(std::move(base));
    return result;
}

std::vector<Value> restore_elements(std::span<const std::shared_ptr<const SnapshotItem>> items)
{
    std::vector<Value> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        const auto* object = item->light->get_if<Object>();
        if (!object || !item->recording) {
            out.push_back(*item->light);
            continue;
        }
        std::vector<Object::Member> members;
        members.reserve(object->size() + 1);
        // Counts the members of the light, where "Recording" is missing. With index 1 and {Id,
        // Name} it goes in before "Name", giving {Id, Recording, Name} again.
        std::size_t k = 0;
        for (const auto& member : *object) {
            if (k == item->recording_index)
                members.emplace_back("Recording", *item->recording);
            members.push_back(member);
            ++k;
        }
        // A recording that stood last has an index equal to the light's size, which the loop never
        // reaches.
        if (item->recording_index >= object->size())
            members.emplace_back("Recording", *item->recording);
        out.push_back(Object(std::move(members)));
    }
    return out;
}

Value restore(const Snapshot& snapshot)
{
    // A snapshot without a base starts from an empty object, and the pieces are then added to it.
    Value document = snapshot.base ? *snapshot.base : Value(Object {});
    for (const auto& piece : snapshot.pieces) {
        auto elements = restore_elements(piece.items);
        Array& target = arena::add_object(document, piece.path);
        // The elements were just made for this call, so they are moved in instead of being copied
        // a second time.
        target.assign(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
    }
    return document;
}

// Turns a document that stands at `from` into one at `to`, and returns how many parts were made.
// The document must still be what `from` recorded: places where both snapshots share an item are
// not touched, so an edit made there since would survive.
std::size_t restore_over(Value& document, const Snapshot& from, const Snapshot& to, BotsMade* bots)
{
    // The pieces are paired by index below, so the paths must agree in number and order; otherwise
    // the whole document is built again.
    bool same_paths = from.pieces.size() == to.pieces.size() && document.is<Object>();
    for (std::size_t p = 0; same_paths && p < to.pieces.size(); ++p)
        same_paths = from.pieces[p].path == to.pieces[p].path;
    // Starts as an empty list, meaning no bot was made. It is reset when the bots were rebuilt as
    // a whole and no single places can be named.
    if (bots)
        bots->emplace();
    if (!same_paths) {
        if (bots)
            bots->reset();
        document = restore(to);
        // One for the base, and then one for each item.
        std::size_t made = 1;
        for (const auto& piece : to.pieces)
            made += piece.items.size();
        return made;
    }
    std::size_t made = 0;
    // Pointers are compared, which suffices because snapshot hands on the same base when its bits
    // are unchanged.
    if (from.base != to.base) {
        // The collections move into the other base as they are; their elements are seen to below.
        Value next = to.base ? *to.base : Value(Object {});
        for (const auto& piece : to.pieces) {
            Array& target = arena::add_object(next, piece.path);
            // Taken out of the old document before it is replaced below; moving spares a copy of
            // elements that are mostly the same in both snapshots.
            if (Array* old = arena::array_at_path_mut(document, piece.path))
                target = std::move(*old);
        }
        document = std::move(next);
        ++made;
    }
    for (std::size_t p = 0; p < to.pieces.size(); ++p) {
        const auto& was = from.pieces[p].items;
        const auto& now = to.pieces[p].items;
        Array& target = arena::add_object(document, to.pieces[p].path);
        const bool of_bots = to.pieces[p].path == "Bots";
        // With another count, place i need not mean the same element any more, so the collection
        // is rebuilt. The document's own array is measured too, as the loop below writes into it
        // by index.
        if (was.size() != now.size() || target.size() != was.size()) {
            auto elements = restore_elements(now);
            target.assign(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
            made += now.size();
            if (bots && of_bots)
                bots->reset();
            continue;
        }
        // Items are compared by pointer, so a shared one costs next to nothing: when 3 of 500 bots
        // differ, 3 elements are made and their places noted.
        for (std::size_t i = 0; i < now.size(); ++i)
            if (was[i] != now[i]) {
                target[i] = std::move(restore_elements(std::span(&now[i], 1)).front());
                ++made;
                if (bots && *bots && of_bots)
                    (*bots)->push_back(i);
            }
    }
    return made;
}

} // namespace editor::history
