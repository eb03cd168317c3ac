#include "core/dashboard/game_page.h"

#include "core/dashboard/templates/game.h"
#include "core/game_setup/cs2.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/page/server_pill.h"
#include "core/ports/render_helper.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/showcase.h"
#include "core/text/format_size.h"


namespace {

// The showcase's size line, or none when the pictures cannot be drawn here (no folder or no render helper).
std::optional<std::string> showcase_size(const state::AppState& state, const i18n::Localizer& localizer)
{
    if (!state.showcase || !state.showcase->folder() || !state.showcase->helper_port().renderer_version())
        return std::nullopt;
    std::uint64_t total = showcase::cache_size(*state.showcase->folder());
    return i18n::localizer::text_with_args(localizer, "showcase-setting-size",
                                           {{"size", matches::format_size(localizer, total)}});
}

// Said once the helper found no device to draw on this run: the switch alone would say the pictures are drawn.
std::optional<std::string> showcase_blocked(const state::AppState& state, const i18n::Localizer& localizer)
{
    if (!state.showcase)
        return std::nullopt;
    auto lock = state.showcase->lock_state();
    if (state.showcase->work().blocked != showcase::ShowcaseReason::no_device)
        return std::nullopt;
    return i18n::localizer::text(localizer, "showcase-setting-no-device");
}

} // namespace

web::Response routes::game::page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_local_page(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    GamePage page{std::move(loaded->frame), std::move(loaded->context.me)};
    if (auto command = state.server->take_connect_command())
        page.frame.connect_box = web::page::ConnectBox{std::move(command->shown), std::move(command->copied)};
    auto setup = state.setup->current();
    if (setup.cs2_root)
        page.cs2_folder = routes::setup::cs2::folder_text(*setup.cs2_root);
    if (setup.server) {
        if (const auto* remote = std::get_if<ports::RemoteServer>(&*setup.server)) {
            page.remote_address = remote->host + ":" + std::to_string(remote->port);
        } else {
            page.local_server = true;
            page.autostart = setup.autostart;
            if (auto home = state.server->local_home())
                page.server_home = routes::setup::cs2::folder_text(*home);
        }
    }
    const i18n::Localizer& localizer = *page.frame.language.localizer;
    if (!page.frame.play_pill)
        page.frame.play_pill = web::page::play_pill(state, localizer, setup);
    page.showcase_on = state.showcase && state.showcase->render_on();
    page.showcase_size = showcase_size(state, localizer);
    page.showcase_blocked = showcase_blocked(state, localizer);
    return web::page::render_answer(dashboard::templates::render_game, page);
}
