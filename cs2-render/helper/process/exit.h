#pragma once
// Ending the helper process from any thread: standard output flushed, then no clean-up at all, so that threads
// blocked in reads or GPU waits cannot hold the end up.
#include <string_view>

namespace render::helper {

[[noreturn]] void end_process(int code);
// Writes "render helper: " and the text on standard error, then ends the process with `code`.
[[noreturn]] void fatal(int code, std::string_view text);

} // namespace render::helper
