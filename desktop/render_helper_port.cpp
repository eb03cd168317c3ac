/*
 * Picks the program for a helper, puts the switch ahead of the extra arguments and hands over the
 * started process, or null when a step fails.
 */
#include "desktop/render_helper_port.h"

#include "desktop/render_helper.h"

#include "cs2-render/helper/process/process.h"

#include <spdlog/spdlog.h>

desktop::render_helper::HelperPort::HelperPort(std::optional<std::filesystem::path> program,
                                               std::vector<std::string> extra_args)
    : program_(std::move(program)), extra_args_(std::move(extra_args))
{
}

std::optional<std::uint32_t> desktop::render_helper::HelperPort::renderer_version()
{
    return render::helper::renderer_version;
}

std::unique_ptr<ports::HelperProcess> desktop::render_helper::HelperPort::spawn_helper()
{
    std::filesystem::path program;
    if (program_) {
        program = *program_;
    } else {
        std::error_code ec;
        // On Linux this link names the running executable, whatever the working directory or the
        // name it was started by.
        program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            spdlog::warn("render_helper.start: the render helper could not be started error={}", ec.message());
            return nullptr;
        }
    }
    std::vector<std::string> args{"--render-helper"};
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    auto helper = HelperProcess::spawn(program, std::move(args));
    // spawn() has already logged the reason, so nothing is logged here.
    if (!helper)
        return nullptr;
    return std::move(*helper);
}
