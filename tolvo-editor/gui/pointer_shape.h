#pragma once
// The pointer's shape over the window. The toolkit names the shapes its widgets ask for, but its set has no
// crosshair, which the 3D view's placing tools aim with: the window system's own is shown where a frame asks for it.
namespace editor::gui {

enum class PointerShape {
    hidden,
    arrow,
    text,
    move,
    resize_ns,
    resize_ew,
    resize_nesw,
    resize_nwse,
    hand,
    not_allowed,
    crosshair,
};

// The shape a frame leaves: the toolkit's cursor of the frame (an ImGuiMouseCursor), or the crosshair when the frame
// asked for it and no widget drawn later took the pointer for a shape of its own (the toolkit's cursor is still
// the arrow then).
PointerShape pointer_shape(int toolkit_cursor, bool crosshair_asked);

} // namespace editor::gui
