/*
 * Ties the kinds of objects to their places in the arena document, and finds, lists and judges
 * objects through that tie. A kind's byte is its index into object_kinds, so the rows must stand
 * in the order of the enum. The bomb is a single member instead of an array and is handled apart
 * wherever a collection path would be followed. The pointers handed out lead into the arena passed
 * in, so they hold only while it is left unchanged.
 */
#include "tolvo-editor/document/selection.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <algorithm>

namespace editor {

namespace {

using base::json::Object;
using base::json::Value;

} // namespace

const KindInfo* kind_info(ObjectKind kind)
{
    // None is 255, far past the twelve rows, so it gets null by the same bound test as a stray
    // byte.
    auto byte = static_cast<std::uint8_t>(kind);
    return byte < object_kinds.size() ? &object_kinds[byte] : nullptr;
}

std::optional<ObjectKind> kind_by_layer(std::string_view layer)
{
    for (const auto& info : object_kinds)
        if (info.layer == layer)
            return info.kind;
    return std::nullopt;
}

ObjectKind kind_of_collection(std::string_view collection)
{
    for (const auto& info : object_kinds)
        if (info.collection == collection)
            return info.kind;
    return ObjectKind::None;
}

std::vector<const Value*> objects_of_kind(const Value& arena, ObjectKind kind)
{
    std::vector<const Value*> out;
    auto byte = static_cast<std::uint8_t>(kind);
    if (kind == ObjectKind::Bomb) {
        const Value* bomb = ::arena::json::field(arena, "Bomb");
        if (bomb && bomb->is<Object>())
            out.push_back(bomb);
        return out;
    }
    // Byte 0 and bytes without a collection here share the spawns' path, so None lists the spawns
    // too; a caller for whom None means nothing has to test the kind first.
    std::string_view path = byte >= 1 && byte <= 10 ? object_kinds[byte].collection : "Player.Spawns";
    for (const Value& element : ::arena::json::array_at_path(arena, path))
        out.push_back(&element);
    return out;
}

std::string id_at(const Value& arena, ObjectKind kind, std::size_t index)
{
    auto objects = objects_of_kind(arena, kind);
    if (index >= objects.size())
        return {};
    return std::string(::arena::json::id_of(*objects[index]));
}

Value* object_of_kind_mut(Value& arena, ObjectKind kind, std::size_t index)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return nullptr;
    if (kind == ObjectKind::Bomb) {
        auto* root = arena.get_if<Object>();
        // The index is not looked at, and the member is given whatever its type, whereas
        // objects_of_kind lists the bomb only when it is an object.
        return root ? root->find("Bomb") : nullptr;
    }
    auto* list = arena::array_at_path_mut(arena, info->collection);
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

const Value* selected_object(const Value& arena, const Selection& selection)
{
    // Tested before the lookup, since objects_of_kind would answer None with the player spawns.
    if (!kind_info(selection.kind))
        return nullptr;
    auto objects = objects_of_kind(arena, selection.kind);
    return selection.index < objects.size() ? objects[selection.index] : nullptr;
}

bool kind_shown(ObjectKind kind, std::span<const std::string> hidden_layers, bool preview_player_view)
{
    if (kind != ObjectKind::Bot && preview_player_view)
        return false;
    const KindInfo* info = kind_info(kind);
    // A kind without a row gets an empty layer name, which counts as shown unless the hidden list
    // holds an empty text.
    std::string_view layer = info ? info->layer : std::string_view();
    return std::find(hidden_layers.begin(), hidden_layers.end(), layer) == hidden_layers.end();
}

bool draggable(const Value& arena, const Selection& selection)
{
    const Value* object = selected_object(arena, selection);
    if (!object)
        return false;
    switch (selection.kind) {
    case ObjectKind::Spawn:
    case ObjectKind::Bot:
    case ObjectKind::Zone:
    case ObjectKind::Wall:
    case ObjectKind::Point:
    case ObjectKind::Prop:
    case ObjectKind::Bomb:
        return true;
    case ObjectKind::World: {
        auto kind = ::arena::json::str_field(*object, "Kind");
        return kind == "Fire" || kind == "Smoke";
    }
    case ObjectKind::Target: {
        // A target can be dragged only by its "Grid"; one without that object stays put.
        const Value* grid = ::arena::json::field(*object, "Grid");
        return grid && grid->is<Object>();
    }
    case ObjectKind::Zeduva:
    case ObjectKind::Route:
    case ObjectKind::Path:
    case ObjectKind::None:
        return false;
    }
    return false;
}

} // namespace editor
