#include "desktop/cs2/steam_home.h"

#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

std::optional<fs::path> desktop::cs2::steam_home(bool allow_env, const config::EnvLookup& env)
{
    if (auto named = config::read_value(allow_env, env, steam_home_variable, std::nullopt)) {
        // A relative path would move with the working folder of whoever starts the launcher.
        if (fs::path folder(*named); folder.is_absolute())
            return folder.lexically_normal();
        spdlog::warn("setup.cs2: the Steam home is not an absolute path and is ignored variable={}",
                     steam_home_variable);
    }
    // A home that is no absolute path here would be looked for below the launcher's working folder.
    for (const char* name : {"HOME", "USERPROFILE"}) {
        if (auto home = env(name); home && fs::path(*home).is_absolute())
            return fs::path(*home);
    }
    return std::nullopt;
}

std::optional<fs::path> desktop::cs2::steam_home()
{
    // The environment does not change while the launcher runs; asked once, it is logged once.
    static const std::optional<fs::path> home = [] {
        auto found = steam_home(config::compiled_settings().allow_env, config::process_env);
        auto home_variable = config::process_env("HOME");
        if (found && (!home_variable || fs::path(*home_variable) != *found))
            spdlog::info("setup.cs2: Steam is looked for in a home of its own folder={}", found->string());
        return found;
    }();
    return home;
}
