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
// "A name holds at most 256 characters."
std::string name_limit_note();
// The same field for any other text an arena keeps (a tag, a counter, what a row says), held alike to what a reader
// of the arena keeps of a text (arena::most_text_characters), with text_limit_note beside it at the limit.
bool arena_text_field(const char* id, std::string& text, float width, const char* placeholder = nullptr,
                      ImGuiInputTextFlags flags = 0);
// A box of several lines `size` large for such a text (the brief), held alike.
bool arena_text_box(const char* id, std::string& text, const ImVec2& size);
// "A text holds at most 1024 characters."
std::string text_limit_note();
// The same field for an object's id, held to what an id holds (arena::most_id_characters), with id_limit_note.
bool arena_id_field(const char* id, std::string& text, float width, const char* placeholder = nullptr);
// "An id holds at most 128 characters."
std::string id_limit_note();
// Why a box shows its text and takes no typing: the text has a letter the session can't hold in a box any more.
std::string unheld_note();

} // namespace editor::widgets
