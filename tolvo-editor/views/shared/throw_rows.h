#pragma once
// An entry of the Throws tab's "LEFT TO THROW YOURSELF" list with its "Record in game" button.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/shared/actions.h"

#include <string>
#include <string_view>
namespace editor::play {
struct ThrowNote;
}

namespace editor::throws {

// "{title}: {detail}", where the title is the arena's alone when it equals the zeduva's, else "{arena} · {zeduva}".
std::string left_row_text(std::string_view arena_title, std::string_view zeduva_title, std::string_view detail);
// That text as a label at size 11 in b4 b4 b4.
void left_row_label(std::string_view arena_title, std::string_view zeduva_title, std::string_view detail);

// The button's action, run after the frame: in the open arena the zeduva becomes the selection (when it is still
// there); another arena is asked to open instead. Either way the Record tab comes to the front with a toast.
void open_to_record(OpenDocument& document, views::Actions& actions, const play::ThrowNote& entry);

} // namespace editor::throws
