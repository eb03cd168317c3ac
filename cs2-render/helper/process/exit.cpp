/*
 * Ends the process through _Exit, which runs no destructors or exit handlers and need not write
 * out buffered output, so what must still be seen is flushed by hand first.
 */
#include "cs2-render/helper/process/exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void render::helper::end_process(int code)
{
    std::fflush(stdout);
    std::_Exit(code);
}

void render::helper::fatal(int code, std::string_view text)
{
    const std::string line = "render helper: " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    end_process(code);
}

void render::helper::on_device_lost(DeviceLostReason reason, std::string_view message)
{
    if (reason == DeviceLostReason::Destroyed)
        return;
    fatal(3, "the graphics device was lost (Unknown): " + std::string(message));
}
