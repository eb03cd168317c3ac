#pragma once
// The one way the GUI draws a stored text (a name the author typed, a text of the document, a message that quotes
// them) and the way such a text goes into and comes out of a text box. The toolkit draws one glyph per 16-bit letter
// from left to right: right-to-left runs are ordered and their Arabic letters joined first (visual_text), and the
// letters beyond U+FFFF go in as their stand-ins (far_letters), whose glyphs are drawn into the atlas as they come.
#include <optional>
#include <string>
#include <string_view>

struct ImGuiIO;

namespace editor::gui {

// `stored` (UTF-8, as the document holds it) in the form the toolkit draws, left to right; for any of its drawing
// calls (text, labels, selectables, combos, the painter's text).
std::string shown_text(std::string_view stored);

// `stored` drawn as one text item of the current window: the toolkit's unformatted text of shown_text.
void text(std::string_view stored);
// The same wrapped at the current wrap width (the whole window's width without one).
void wrapped_text(std::string_view stored);
// shown_text of `stored` broken into lines of at most `width` in the current font: broken in the order it is read,
// then each line ordered, so that a right-to-left run wrapped over two lines reads on from the first to the second.
std::string wrapped_shown_text(std::string_view stored, float width);

// `stored` as a text box holds it (each far letter as its stand-in, its glyph drawn); none when the session's
// stand-ins are all given and a letter of it has none: such a text is shown, not edited.
std::optional<std::string> box_text(std::string_view stored);
// A box's text as it is stored: each stand-in back to its letter.
std::string stored_text(std::string_view box);

// A box whose text has right-to-left letters shows it as every other drawing does, each line in reading order and
// joined: the toolkit edits the held text in stored order but draws none of it, and the text, its selection and its
// caret are drawn over the box where visual_text puts the letters; a click puts the caret at the letter clicked.
// The arrow keys still move through the stored order, a letter at a time. begin_box_in_reading_order comes right
// before the box (on its held text; true when it takes over the drawing), end_box_in_reading_order right after it
// (on the held text as the box left it, the box's label, and `several_lines` for the toolkit's box of several lines)
// when begin said so.
bool begin_box_in_reading_order(std::string_view held);
void end_box_in_reading_order(std::string_view held, const char* label, bool several_lines = false);

// Hands a typed letter to the toolkit as a box takes it: itself, or the stand-in of a far letter (its glyph drawn);
// U+FFFD when no stand-in is left. The toolkit drops typed private-use letters, which the stand-ins are: such a
// letter (and those typed after it before the next frame) waits for the box being typed in, which takes it with
// take_typed_letters.
void type_letter(ImGuiIO& io, unsigned int code_point);
// The letters typed since the last frame that wait for the box being typed in, in the held form; none when there
// are none or they were typed before the last frame. Taken once.
std::string take_typed_letters();

// Makes the clipboard of `io` carry far letters: a text pasted into a box comes in the held form, and one copied
// out of a box goes to the system's clipboard as stored. Call once, after the toolkit's backend set its clipboard.
void carry_far_letters_on_clipboard(ImGuiIO& io);

} // namespace editor::gui
