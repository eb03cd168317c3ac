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
