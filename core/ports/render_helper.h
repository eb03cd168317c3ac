#pragma once
// What the showcase needs of the desktop: render helper processes that draw the previews, and the watch on the
// game, since previews are drawn only while CS2 is not running.
#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ports {

// One line the helper wrote, without its line end.
struct HelperLine {
    std::string text;
};
// No line came within the time limit; the helper may still be working.
struct HelperSilent {};
// The helper closed its output and its process has ended: its exit code, or nothing when it had to be killed.
struct HelperEnded {
    std::optional<int> exit_code;
};
using HelperOutput = std::variant<HelperLine, HelperSilent, HelperEnded>;

// A running render helper, spoken to one line at a time. Dropping it ends the helper.
class HelperProcess {
public:
    virtual ~HelperProcess() = default;
    // Writes the text and a line feed to the helper's input; the first write error, or a broken pipe at once after
    // end().
    virtual base::Result<void, base::IoError> write_line(std::string_view text) = 0;
    // The next line, waiting at most `limit`; once the output has closed, the end of the process (waiting for it up
    // to a second and killing it then).
    virtual HelperOutput next_line(std::chrono::milliseconds limit) = 0;
    // Closes the helper's input and waits up to a second for it to end, then kills it.
    virtual void end() = 0;
};

class RenderHelper {
public:
    virtual ~RenderHelper() = default;
    // The render version that helpers started here draw, or nothing when none can be started.
    virtual std::optional<std::uint32_t> renderer_version() = 0;
    // A new helper, or nothing when it could not be started (the port logs why).
    virtual std::unique_ptr<HelperProcess> spawn_helper() = 0;
};

// The game's state as the CS2 process watch last saw it: 0 while CS2 is not running; any other value means that
// it runs or starts.
class GameWatch {
public:
    virtual ~GameWatch() = default;
    virtual std::uint8_t state() = 0;
};

// The showcase's render work as the kernel sees it: signing out, an expired session, a setup reset and a self-update
// stop it together with the game server.
class RenderWork {
public:
    virtual ~RenderWork() = default;
    // Empties the queue and ends the render helper; waits a bounded time for the worker and returns at once while
    // no worker runs. Never throws.
    virtual void stop_work() = 0;
};

// Without a desktop: no helper can be started, so nothing is drawn.
class NoRenderHelper : public RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return std::nullopt; }
    std::unique_ptr<HelperProcess> spawn_helper() override { return nullptr; }
};

// Without a desktop nothing watches the game; since nothing can be drawn either, the game counts as not running.
class NoGameWatch : public GameWatch {
public:
    std::uint8_t state() override { return 0; }
};

} // namespace ports
