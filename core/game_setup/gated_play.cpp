/*
 * Reads the set-up anew at each play, so finishing or undoing it takes effect on the next one.
 */
#include "core/game_setup/gated_play.h"

#include "core/game_setup/require_setup.h"

setup::GatedPlay::GatedPlay(std::shared_ptr<ports::ServerPlay> server, std::shared_ptr<ports::Setup> setup)
    : server_(std::move(server)), setup_(std::move(setup))
{
}

std::optional<ports::PlayOutcome> setup::GatedPlay::play(const ports::PlayRequest& request)
{
    if (!is_complete(setup_->current()))
        return std::nullopt;
    return server_->play(request);
}
