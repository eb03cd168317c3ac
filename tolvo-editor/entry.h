#pragma once
// The editor's program entry: logging, the command line, then the training-map report or the window.
#include "platform/app_identity.h"

#include <string>
#include <vector>

namespace editor {

// Runs the editor with the arguments after the program's name; returns the process's exit status.
int main(const std::vector<std::string>& args);

// What the window's creator builds the App from when the editor starts.
inline constexpr const char* app_name = platform::identity::editor_app_name.data();
inline constexpr const char* window_title = "Marrowfin: Arena Editor";

} // namespace editor
