#pragma once
// The run preview at a time, while it is open. The preview player's gait: 0 Run, 1 Walk, 2 Crouch. Crouch keeps the
// player crouched in the player's view as if C were held; the stand-in doesn't move, so Run and Walk play alike.
#include <cstdint>
#include <memory>
#include <string>

namespace editor::preview {
struct Preview;
}
namespace editor::arena {
struct DerivedMotions;
}

namespace editor::view {

struct RunPreview {
    bool preview_open = false;
    bool preview_playing = false;
    double preview_seconds = 0;
    std::uint8_t preview_gait = 0;
    std::shared_ptr<preview::Preview> preview;
    // The Fire event menu's Damage field: the author's amount, kept through restarts and later previews.
    std::string damage_text;
    std::shared_ptr<arena::DerivedMotions> derived_motions; // the compiled motions and the revision they are for
};

} // namespace editor::view
