/*
 * Settles a rename typed in the Outline against the document as it stands now. The kind and index
 * are looked up again on commit, because the object may have gone since the typing began. The text
 * is then weighed against the title the object would have without a name, and the member is
 * written or dropped. Early returns leave the arena as it was and do not mark it changed.
 */
#include "tolvo-editor/document/rename.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "base/white_space.h"

#include <array>
#include <utility>

namespace editor {

namespace {

base::json::Value* object_at(base::json::Value& arena, ObjectKind kind, std::size_t index)
{
    if (kind == ObjectKind::Bomb) {
        auto* root = arena.get_if<base::json::Object>();
        base::json::Value* bomb = root ? root->find("Bomb") : nullptr;
        return index == 0 && bomb && bomb->get_if<base::json::Object>() ? bomb : nullptr;
    }
    // The row is used without a null test: the kind passed in comes from kind_by_layer, which
    // returns only kinds of the table.
    base::json::Array* list = arena::array_at_path_mut(arena, kind_info(kind)->collection);
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

constexpr std::array<std::string_view, 2> name_order = {"Id", "Name"};

} // namespace

bool finish_rename(OpenDocument& document, std::optional<PendingRename>& pending, bool commit)
{
    // Emptied before any check, so a rename that is refused cannot be committed again later.
    std::optional<PendingRename> rename = std::exchange(pending, std::nullopt);
    if (!rename || !commit)
        return false;
    const std::optional<ObjectKind> kind = kind_by_layer(rename->kind);
    if (!kind)
        return false;
    const auto objects = objects_of_kind(document.arena, *kind);
    if (rename->index >= objects.size())
        return false;
    // The name is erased from a copy, so the default title can be worked out while the document
    // still holds the old name.
    base::json::Value unnamed = *objects[rename->index];
    if (auto* members = unnamed.get_if<base::json::Object>())
        members->erase("Name");
    const std::string title = labels::describe_object(*kind, unnamed, rename->index);
    const std::string text(base::trim_white_space(rename->text));
    if (base::json::Value* object = object_at(document.arena, *kind, rename->index)) {
        if (!text.empty() && text != title)
            arena::set_field_in_order(*object, "Name", base::json::Value(text), name_order);
        else if (*kind == ObjectKind::Zeduva || *kind == ObjectKind::Route)
            arena::set_field_in_order(*object, "Name", base::json::Value(std::string()), name_order);
        else if (auto* members = object->get_if<base::json::Object>())
            members->erase("Name");
    }
    mark_changed(document);
    return true;
}

} // namespace editor
