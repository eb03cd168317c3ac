#pragma once
// The editor's files beside the settings: the configuration folder, the game server's password in the credential
// store, and the session shared with the launcher.
#include "tolvo-editor/services/files/game_password.h"
#include "tolvo-editor/services/files/vault.h"

#include <filesystem>
#include <memory>

namespace editor::services {

struct Stored {
    std::filesystem::path config_dir;
    editor::settings::GamePassword game_password{nullptr};
    std::shared_ptr<const vault::Vault> vault;
    // The last save of the settings failed and the player was told; the next failure stays quiet until one works.
    bool settings_save_failed = false;
};

} // namespace editor::services
