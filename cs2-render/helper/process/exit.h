#pragma once
// Ending the helper process from any thread: standard output flushed, then no clean-up at all, so that threads
// blocked in reads or GPU waits cannot hold the end up.
#include <string_view>

namespace render::helper {

[[noreturn]] void end_process(int code);
// Writes "render helper: " and the text on standard error, then ends the process with `code`.
[[noreturn]] void fatal(int code, std::string_view text);

// Why the GPU device went: lost under the helper, or released by the helper itself (as at its end).
enum class DeviceLostReason { Unknown, Destroyed };
// A device the helper released ends nothing; a lost one writes "render helper: the graphics device was lost
// (<reason>): <message>" on standard error and ends the process with code 3.
void on_device_lost(DeviceLostReason reason, std::string_view message);

} // namespace render::helper
