#pragma once
// The desktop's render-helper port: helpers are the launcher's own program started with "--render-helper", their
// standard streams piped, and they draw with the renderer version this build carries.
#include "core/ports/render_helper.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop::render_helper {

class HelperPort : public ports::RenderHelper {
public:
    // Without a program, the running launcher's own executable is started. `extra_args` follow the switch (tests
    // choose a stand-in's behaviour with them).
    explicit HelperPort(std::optional<std::filesystem::path> program = std::nullopt,
                        std::vector<std::string> extra_args = {});

    std::optional<std::uint32_t> renderer_version() override;
    // Nothing when the program's path cannot be found or the process cannot be started (logged by the handle).
    std::unique_ptr<ports::HelperProcess> spawn_helper() override;

private:
    std::optional<std::filesystem::path> program_;
    std::vector<std::string> extra_args_;
};

} // namespace desktop::render_helper
