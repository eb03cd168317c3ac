#pragma once
// Finding the desktop's helper programs (gio, xdg-open, xdg-mime) the way a shell would, without a shell.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::shell {

// The first executable regular file called `name` in the folders of PATH, in order; relative PATH entries are
// skipped, since they would depend on the working folder. Nothing when there is none, or when `name` is not a
// plain file name.
std::optional<std::filesystem::path> find_program(std::string_view name);

} // namespace platform::shell
