#pragma once
// Widgets the editor's dialogs share: small notes in a colour and a one-line text field on a string (the grey hint is
// ui::hint).
#include <imgui.h>

#include <string>
#include <string_view>

namespace editor::widgets {

// A wrapped label at the note size (11) in `colour`.
void note_text(std::string_view text, const ImVec4& colour);
// A section the author opens and closes (`label` as the toolkit's collapsing header takes it): true while open. Its
// bar is drawn as an idle control, not in the accent that the toolkit's header colours hold for selected entries.
bool collapsing_section(const char* label);
// Each box below keeps every letter typed or pasted into it, those beyond U+FFFF too, and `text` stays as stored.
// A one-line field editing `text` of any length, `width` wide, showing `placeholder` while empty, with the toolkit's
// further `flags` (a password's mask); true when the text changed in this frame.
bool text_field(const char* id, std::string& text, float width, const char* placeholder = nullptr,
                ImGuiInputTextFlags flags = 0);
// The same field for a name an arena keeps, held to what a reader of the arena keeps of a name: a character typed
// at the limit is refused and a longer pasted text is cut there, and while the field is being typed in at the limit
// a note beside it says how long a name may be (name_limit_note).
bool name_field(const char* id, std::string& text, float width, const char* placeholder = nullptr,
                ImGuiInputTextFlags flags = 0);
// A box of several lines on `text` of any length, `size` large (as the toolkit's multiline box takes it).
bool lines_field(const char* id, std::string& text, ImVec2 size, ImGuiInputTextFlags flags = 0);
// "A name holds at most 256 characters."
std::string name_limit_note();
// Why a box shows its text and takes no typing: the text has a letter the session can't hold in a box any more.
std::string unheld_note();

} // namespace editor::widgets
