#pragma once
// The arena's props over the 3D view: a wire box coloured by the prop's kind (dashed while disabled), its top face
// tinted, a launcher's push line and the prop's name.
#include <cstdint>
#include <string>

#include "base/json/value.h"

namespace editor::view {
struct WorldInputs;
}
namespace editor::overlay {
class ViewPainter;
}

namespace editor::props_panel {

// The kind's colour (0xRRGGBB): Normal b8a79a, Bhop f59c4b, Launch 3891e6, Break 625bec, any other 8a8a8a.
std::uint32_t kind_colour(const base::json::Value& prop);
// The prop's label: its Name, else "<kind> <Id>" ("?" for an unknown kind).
std::string prop_label(const base::json::Value& prop);
// The alpha of an opacity: opacity × 255, clamped and truncated (191 for 0.75, 76 for 0.3).
std::uint8_t opacity_alpha(float opacity);

void draw_props(const view::WorldInputs& in, const overlay::ViewPainter& view);

} // namespace editor::props_panel
