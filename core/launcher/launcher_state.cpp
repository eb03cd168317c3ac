#include "core/launcher/launcher_state.h"

#include "core/matches/download/downloader.h"
#include "core/matches/library.h"
#include "core/ports/render_helper.h"
#include "core/showcase/showcase.h"

#include <utility>

base::Result<state::AppState, contract::ApiError> launcher::new_app_state(state::NewAppState args)
{
    // Built before the state because it reads the version out of args, which the call to
    // state::new_app_state moves away. A failure here also returns before any state is made.
    auto downloads_client = matches::download::http_client(matches::download::user_agent(args.config.version));
    if (!downloads_client)
        return base::unexpected(downloads_client.error());
    auto built = state::new_app_state(std::move(args));
    if (!built)
        return base::unexpected(built.error());
    state::AppState state = std::move(*built);
    state.downloads = matches::download::new_downloader(std::nullopt, std::move(*downloads_client),
                                                        std::make_shared<matches::download::SystemResolver>());
    // Replaced by with_showcase once there are real ports; until then the null ports answer.
    auto pictures = showcase::new_showcase(std::make_shared<ports::NoRenderHelper>(),
                                           std::make_shared<ports::NoGameWatch>(), std::nullopt);
    // The one showcase object is passed for both parameters, so the two places share its data.
    state = state::with_showcase(std::move(state), pictures, pictures);
    state.matches = matches::open_library(std::nullopt, std::make_shared<matches::NoDemoReader>(),
                                          std::make_shared<matches::NoReplayFolders>());
    return state;
}

state::AppState launcher::with_showcase(state::AppState state, std::shared_ptr<ports::RenderHelper> helper_port,
                                        std::shared_ptr<ports::GameWatch> game_watch,
                                        const std::optional<std::filesystem::path>& data_folder)
{
    // As in new_app_state, a single object fills both places; two separate ones would not see each
    // other's pictures.
    auto pictures = showcase::new_showcase(std::move(helper_port), std::move(game_watch), data_folder);
    return state::with_showcase(std::move(state), pictures, pictures);
}

state::AppState launcher::attach_match_library(state::AppState state,
                                               const std::optional<std::filesystem::path>& data_folder,
                                               std::shared_ptr<matches::DemoReader> reader,
                                               std::shared_ptr<matches::ReplayFolders> folders,
                                               std::function<void()> hold)
{
    // Stays empty without a data folder, which opens the library in memory. With a data folder of
    // /data the library's folder is /data/matches.
    std::optional<std::filesystem::path> folder;
    if (data_folder)
        folder = *data_folder / "matches";
    return state::with_matches(std::move(state),
                               matches::open_library_behind(std::move(folder), std::move(reader), std::move(folders),
                                                                std::move(hold)));
}
