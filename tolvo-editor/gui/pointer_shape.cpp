/*
 * Picks one pointer shape from the toolkit's cursor and the crosshair request, keeping no state
 * between calls. A listed cursor wins outright, hidden included.
 */
#include "tolvo-editor/gui/pointer_shape.h"

#include <imgui.h>

namespace editor::gui {

PointerShape pointer_shape(int toolkit_cursor, bool crosshair_asked)
{
    switch (toolkit_cursor) {
    case ImGuiMouseCursor_None:
        return PointerShape::hidden;
    case ImGuiMouseCursor_TextInput:
        return PointerShape::text;
    case ImGuiMouseCursor_ResizeAll:
        return PointerShape::move;
    case ImGuiMouseCursor_ResizeNS:
        return PointerShape::resize_ns;
    case ImGuiMouseCursor_ResizeEW:
        return PointerShape::resize_ew;
    case ImGuiMouseCursor_ResizeNESW:
        return PointerShape::resize_nesw;
    case ImGuiMouseCursor_ResizeNWSE:
        return PointerShape::resize_nwse;
    case ImGuiMouseCursor_Hand:
        return PointerShape::hand;
    case ImGuiMouseCursor_NotAllowed:
        return PointerShape::not_allowed;
    // The arrow comes here, as does any value not listed: ImGuiMouseCursor_Arrow with the
    // crosshair asked gives crosshair, while ImGuiMouseCursor_Hand has already returned hand.
    default:
        return crosshair_asked ? PointerShape::crosshair : PointerShape::arrow;
    }
}

} // namespace editor::gui
