#pragma once
// The application state as the launcher runs it: the kernel's state together with the services of the features
// that the state holds (the showcase, the match library and the demo downloader), which the kernel only declares.
#include "core/state/app_state.h"

#include "contract/api_error.h"

#include "base/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace ports {
class GameWatch;
class RenderHelper;
} // namespace ports

namespace matches {
class DemoReader;
class ReplayFolders;
} // namespace matches

namespace launcher {

// state::new_app_state, with a demo downloader without a folder over a downloads client of its own, a showcase
// without a folder over the core's render helper and game watch (which draw and watch nothing), and a match
// library without a folder whose reader reads no demo and whose folders port lists no folder. Fails as state::new_app_state does, or when the downloads' client cannot be built.
base::Result<state::AppState, contract::ApiError> new_app_state(state::NewAppState args);

// A new showcase over the render helper port and the game watch, in the data folder's "showcase".
state::AppState with_showcase(state::AppState state, std::shared_ptr<ports::RenderHelper> helper_port,
                              std::shared_ptr<ports::GameWatch> game_watch,
                              const std::optional<std::filesystem::path>& data_folder);

// Opens the match library on the data folder's "matches" (in memory without a data folder) with the desktop's two
// ports and puts it in place of the state's library. The library's start-up file work runs behind it
// (matches::open_library_behind, `hold` with it): the window and its first pages do not wait for the index.
state::AppState attach_match_library(state::AppState state, const std::optional<std::filesystem::path>& data_folder,
                                     std::shared_ptr<matches::DemoReader> reader,
                                     std::shared_ptr<matches::ReplayFolders> folders,
                                     std::function<void()> hold = {});

} // namespace launcher
