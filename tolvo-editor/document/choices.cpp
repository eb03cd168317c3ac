#include "tolvo-editor/document/choices.h"

#include "tolvo-editor/document/members.h"

#include <string>

namespace editor::choices {

void choose_zone_role(OpenDocument& document, std::string_view current, std::string_view chosen)
{
    if (chosen == current)
        return;
    const Selection& selection = document.selection;
    base::json::Value* target = nullptr;
    if (selection.kind == ObjectKind::Bomb) {
        auto* root = document.arena.get_if<base::json::Object>();
        base::json::Value* bomb = root ? root->find("Bomb") : nullptr;
        if (selection.index == 0 && bomb && bomb->is<base::json::Object>())
            target = bomb;
    } else if (const KindInfo* info = kind_info(selection.kind)) {
        base::json::Array* list = arena::array_at_path_mut(document.arena, info->collection);
        if (list && selection.index < list->size())
            target = &(*list)[selection.index];
    }
    if (target)
        arena::set_field(*target, "Role", std::string(chosen));
    mark_changed(document);
}

std::pair<Rgba, Rgba> tag_colors(std::string_view tag)
{
    std::string lowered(tag);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    auto any_of = [&](std::initializer_list<std::string_view> names) {
        for (auto name : names)
            if (lowered == name)
                return true;
        return false;
    };
    if (any_of({ "aim", "peek", "hold", "rapid", "repeek", "warmup", "execute" }))
        return { { 0xff, 0x8d, 0x8d, 0xff }, { 0x24, 0x0d, 0x0d, 0x24 } };
    if (any_of({ "awp" }))
        return { { 0x9f, 0xe3, 0x9a, 0xff }, { 0x0d, 0x1d, 0x0d, 0x24 } };
    if (any_of({ "spray", "rifle" }))
        return { { 0xff, 0xc2, 0x7a, 0xff }, { 0x24, 0x19, 0x0a, 0x24 } };
    if (any_of({ "smokes", "utility", "grenades" }))
        return { { 0x7f, 0xe3, 0xee, 0xff }, { 0x0b, 0x1d, 0x20, 0x24 } };
    if (any_of({ "prefire" }))
        return { { 0xff, 0xb3, 0x8a, 0xff }, { 0x24, 0x13, 0x0a, 0x24 } };
    if (any_of({ "movement" }))
        return { { 0xe0, 0xa8, 0xff, 0xff }, { 0x1e, 0x11, 0x24, 0x24 } };
    if (any_of({ "old" }))
        return { { 0x8a, 0x8a, 0x8a, 0xff }, { 0x0c, 0x0c, 0x0c, 0x0c } };
    return { { 0xb4, 0xb4, 0xb4, 0xff }, { 0x12, 0x12, 0x12, 0x12 } };
}

} // namespace editor::choices
