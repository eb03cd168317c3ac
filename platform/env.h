#pragma once
// Reading the process environment. Two views: the raw value, and the value only when it is usable as text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The variable's value as it stands, or nothing when it is unset. A variable set to the empty text gives an empty
// string: whether empty means "absent" is the caller's rule, not this function's.
std::optional<std::string> env_var(std::string_view name);

// The variable's value when it counts as set: present, valid UTF-8 and not empty. The value is not trimmed, so a
// caller that also refuses blank values checks that itself. Nothing otherwise.
std::optional<std::string> usable_env_var(std::string_view name);

// A variable that names a folder, when it is usable and an absolute path on this system. A relative value (or a
// Windows one here) would name a folder below whichever folder the program was started from; nothing then.
std::optional<std::filesystem::path> folder_env_var(std::string_view name);

} // namespace platform
