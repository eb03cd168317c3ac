#include "tolvo-editor/services/backend/save_snapshot.h"

#include "tolvo-editor/services/api/service_member_names.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace editor::backend {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using Piece = std::shared_ptr<const Value>;

// Equality as the written text sees it: member order counts, and 0.0 and -0.0 (which compare equal) are not the same.
bool same_bits(const Value& a, const Value& b)
{
    if (a.data().index() != b.data().index())
        return false;
    if (const auto* number = a.get_if<double>())
        return std::bit_cast<std::uint64_t>(*number) == std::bit_cast<std::uint64_t>(*b.get_if<double>());
    if (const auto* elements = a.get_if<Array>()) {
        const Array& other = *b.get_if<Array>();
        return elements->size() == other.size() &&
               std::equal(elements->begin(), elements->end(), other.begin(), same_bits);
    }
    if (const auto* members = a.get_if<Object>()) {
        const Object& other = *b.get_if<Object>();
        return members->size() == other.size() &&
               std::equal(members->begin(), members->end(), other.begin(), [](const auto& x, const auto& y) {
                   return x.first == y.first && same_bits(x.second, y.second);
               });
    }
    return a == b;
}

Piece kept_or_copy(const Value& value, const Piece* kept, std::size_t& copied)
{
    if (kept && *kept && same_bits(value, **kept))
        return *kept;
    ++copied;
    return std::make_shared<const Value>(value);
}

// The elements of an array, each taken from the kept ones where the same element is still there: at its place, else
// (after an element was added or removed before it) by its "Id".
std::vector<Piece> element_pieces(const Array& elements, const std::vector<Piece>& kept, std::size_t& copied)
{
    std::vector<Piece> pieces;
    pieces.reserve(elements.size());
    std::unordered_map<std::string_view, const Piece*> by_id;
    bool indexed = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Value& element = elements[i];
        const Piece* candidate = i < kept.size() ? &kept[i] : nullptr;
        if (!candidate || !same_bits(element, **candidate)) {
            const std::string_view id = ::arena::json::id_of(element);
            if (!id.empty()) {
                if (!indexed) {
                    for (const Piece& piece : kept)
                        if (const std::string_view kept_id = ::arena::json::id_of(*piece); !kept_id.empty())
                            by_id.emplace(kept_id, &piece);
                    indexed = true;
                }
                const auto found = by_id.find(id);
                candidate = found != by_id.end() ? found->second : nullptr;
            } else {
                candidate = nullptr;
            }
        }
        pieces.push_back(kept_or_copy(element, candidate, copied));
    }
    return pieces;
}

bool service_member(std::string_view name)
{
    return std::find(api::service_member_names.begin(), api::service_member_names.end(), name) !=
           api::service_member_names.end();
}

} // namespace

SaveSnapshot take_save_snapshot(const Value& arena, const SaveSnapshot* kept, std::size_t* copied)
{
    std::size_t made = 0;
    SaveSnapshot snapshot;
    const auto* object = arena.get_if<Object>();
    if (!object) {
        snapshot.not_object = kept_or_copy(arena, kept ? &kept->not_object : nullptr, made);
    } else {
        snapshot.members.reserve(object->size());
        for (const auto& [name, member] : *object) {
            if (service_member(name))
                continue;
            const SaveSnapshot::Member* before = nullptr;
            if (kept)
                for (const SaveSnapshot::Member& candidate : kept->members)
                    if (candidate.name == name) {
                        before = &candidate;
                        break;
                    }
            SaveSnapshot::Member piece{name, nullptr, {}};
            static const std::vector<Piece> none;
            if (const auto* elements = member.get_if<Array>())
                piece.elements = element_pieces(*elements, before && !before->whole ? before->elements : none, made);
            else
                piece.whole = kept_or_copy(member, before ? &before->whole : nullptr, made);
            snapshot.members.push_back(std::move(piece));
        }
    }
    if (copied)
        *copied = made;
    return snapshot;
}

Value snapshot_document(const SaveSnapshot& snapshot)
{
    if (snapshot.not_object)
        return *snapshot.not_object;
    std::vector<Object::Member> members;
    members.reserve(snapshot.members.size());
    for (const SaveSnapshot::Member& member : snapshot.members) {
        if (member.whole) {
            members.emplace_back(member.name, *member.whole);
            continue;
        }
        Array elements;
        elements.reserve(member.elements.size());
        for (const Piece& element : member.elements)
            elements.push_back(*element);
        members.emplace_back(member.name, Value(std::move(elements)));
    }
    return Object(std::move(members));
}

} // namespace editor::backend
