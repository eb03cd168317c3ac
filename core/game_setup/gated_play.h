#pragma once
// The play service of a launcher that can play in the game: a play goes to the game server only once the set-up
// is complete. Putting the set-up off opens the dashboard, but every play still leads back to the set-up.
#include "core/ports/server.h"
#include "core/ports/setup.h"

#include <memory>
#include <optional>

namespace setup {

class GatedPlay : public ports::ServerPlay {
public:
    GatedPlay(std::shared_ptr<ports::ServerPlay> server, std::shared_ptr<ports::Setup> setup);

    bool supported() override { return true; }
    // The server's outcome when the set-up held now is complete; otherwise nothing (the set-up is needed), and
    // the server is not asked.
    std::optional<ports::PlayOutcome> play(const ports::PlayRequest& request) override;

private:
    std::shared_ptr<ports::ServerPlay> server_;
    std::shared_ptr<ports::Setup> setup_;
};

} // namespace setup
