#pragma once
// How a desktop entry file (the XDG menu and link-handler files) writes a program and its arguments on its Exec line.
// Readers differ: GLib and KDE undo the format's quoting, but xdg-open without a desktop session splits the line at
// spaces and runs the first word as it stands, so a quoted program is no program to it. An argument is therefore
// quoted only when it holds a character the format reserves, and a plain install path is written bare.
#include <string>
#include <string_view>

namespace platform {

// One Exec argument as written into the file: bare when it holds no reserved character, else in double quotes with
// '"', '`', '$' and '\' escaped by a backslash; '%' is doubled either way so that it reads as no field code. The
// result then takes the escapes of every string value (a backslash doubled), so a literal backslash of a quoted
// argument stands as four. The text must hold no control character: a caller checks that before.
std::string exec_argument(std::string_view text);

// A string value of a desktop entry: the backslash doubled, line breaks, tabs and returns escaped.
std::string entry_string(std::string_view text);

} // namespace platform
