#pragma once
// Small pieces that the Props and Targets panels' rows share: the grey field label, a hover text for the last
// widget, and the opaque colour button over a 0xRRGGBB colour.
#include <cstdint>
#include <optional>
#include <string_view>

namespace editor::ui {

// The row's name at the small label size in RGB 180, 180, 180, on the line of the widgets after it.
void field_label(std::string_view text);
// A checkbox whose text is lettered like a field label; true in the frame it changed.
bool label_checkbox(const char* text, bool& ticked);
// Shows `text` while the pointer rests on the last widget.
void hover_text(const char* text);
// An opaque sRGB colour button that opens the picker; the picked colour in the frame it changed.
std::optional<std::uint32_t> colour_button(const char* id, std::uint32_t rgb);

} // namespace editor::ui
