#include "desktop/crossover.h"

desktop::Command desktop::steam_command(const Bottle& bottle, const std::string& link)
{
    return {bottle.crossover_app / "Contents/SharedSupport/CrossOver/bin/wine", {"--bottle", bottle.name, "--start", link}};
}
