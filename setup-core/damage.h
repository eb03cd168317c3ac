#pragma once
// What a repair would put back in an install, found the way the install run finds it: the launcher's program file
// that the system can no longer start (cut short, or no longer a program), and the editor of an install that chose
// it, gone or without its program. The window names it before the player launches into it.
#include "setup-core/install.h"

#include <cstdint>
#include <filesystem>

namespace setup::damage {

// The editor of an install as a run finds it.
enum class EditorState : std::uint8_t {
    // No editor folder, and the install never chose one.
    Absent,
    Present,
    // The editor folder of an install that chose the editor holds no editor.
    Damaged,
    // An install that chose the editor has no editor folder.
    Missing,
    // An editor folder without the editor in an install that never chose one: someone else's, left alone.
    Foreign,
};

struct Damage {
    bool launcher = false;
    EditorState editor = EditorState::Absent;
    bool any() const { return launcher || editor == EditorState::Damaged || editor == EditorState::Missing; }
    bool operator==(const Damage&) const = default;
};

// Whether the install in the folder chose the editor (its mark stands beside the launcher).
bool editor_was_chosen(const std::filesystem::path& install_folder);
EditorState editor_state(const std::filesystem::path& install_folder);
// Whether the file is one the system starts whole: a regular file this user may run that is a script ("#!"), or an
// ELF program whose headers and loaded segments all lie inside the file. A program cut short starts and dies at
// once, which the one who started it never learns.
bool program_whole(const std::filesystem::path& program);
Damage find(const Installation& installation);

} // namespace setup::damage
