/*
 * Makes a link's GameState on the first request; later calls return that same one.
 */
#include "tolvo-editor/services/play/game.h"

#include <memory>

namespace editor::play {

GameState& game(GameLink& link)
{
    if (!link.game)
        link.game = std::make_shared<GameState>();
    return *link.game;
}

} // namespace editor::play
