#pragma once
// Widgets the editor's dialogs share: small notes in a colour, the grey hint, and a one-line text field on a string.
#include <imgui.h>

#include <string>
#include <string_view>

namespace editor::widgets {

// A wrapped label at the note size (11) in `colour`.
void note_text(std::string_view text, const ImVec4& colour);
// The small grey note (RGB 138, 138, 138).
void hint(std::string_view text);
// A one-line field editing `text` of any length, `width` wide, showing `placeholder` while empty; true when the text
// changed in this frame.
bool text_field(const char* id, std::string& text, float width, const char* placeholder = nullptr);

} // namespace editor::widgets
