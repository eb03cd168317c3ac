#pragma once
// The type list of a file dialog, shared by the GTK dialogs and the desktop portal's file chooser.
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

// One entry of a file dialog's type list: "CS2 demos" with {"dem", "dem.zst", "dem.gz", "dem.bz2"}.
struct FileFilter {
    std::string name = {};
    // Without the leading dot; matched at the end of the file name, in any letter case.
    std::vector<std::string> extensions = {};
};

// The glob pattern a file dialog matches an extension with: "dem.zst" gives "*.[dD][eE][mM].[zZ][sS][tT]".
std::string extension_pattern(std::string_view extension);

} // namespace platform::shell
