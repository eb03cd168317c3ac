#pragma once
// The showcase: previews of arenas and zeduvas drawn by render helper processes while the game is not running,
// kept in the "showcase" folder of the launcher's data folder. This holds what the showcase is built over (the
// render helper port, the game watch, its folder) and the player's render switch read from "settings.json".
#include "core/ports/render_helper.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace showcase {

class Showcase {
public:
    // Reads the render switch from `folder`/"settings.json"; see render_on.
    Showcase(std::shared_ptr<ports::RenderHelper> helper_port, std::shared_ptr<ports::GameWatch> game_watch,
             std::optional<std::filesystem::path> folder);

    // The showcase folder; while there is none nothing is read or written and nothing is drawn.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    ports::RenderHelper& helper_port() const { return *helper_port_; }
    ports::GameWatch& game_watch() const { return *game_watch_; }
    // The player's switch: on unless the settings file says {"render":false}. A missing, unreadable or malformed
    // file, and a missing member, leave it on.
    bool render_on() const { return render_.load(); }
    void set_render_on(bool on) { render_ = on; }

private:
    std::shared_ptr<ports::RenderHelper> helper_port_;
    std::shared_ptr<ports::GameWatch> game_watch_;
    std::optional<std::filesystem::path> folder_;
    std::atomic<bool> render_{true};
};

// The showcase over the two ports, in `data_folder`/"showcase" (none without a data folder). Does not fail.
std::shared_ptr<Showcase> new_showcase(std::shared_ptr<ports::RenderHelper> helper_port,
                                       std::shared_ptr<ports::GameWatch> game_watch,
                                       const std::optional<std::filesystem::path>& data_folder);

} // namespace showcase
