/*
 * Turns a bottle and a link into a program and its arguments through server_link's
 * crossover_launch.
 */
#include "desktop/crossover.h"

#include "cs2-server-link/launch.h"

desktop::Command desktop::steam_command(const Bottle& bottle, const std::string& link)
{
    const auto command = server_link::launch::crossover_launch({bottle.crossover_app, bottle.name, {}}, link);
    return {command.program, command.arguments};
}
