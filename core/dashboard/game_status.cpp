#include "core/dashboard/game_status.h"

#include "core/dashboard/templates/game_status.h"
#include "core/page/editor_notice.h"
#include "core/page/language_context.h"
#include "core/page/render.h"
#include "core/page/server_pill.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include "i18n/texts.h"

namespace {

struct StatusQuery {
    std::optional<std::string> next;
    static constexpr std::array<web::forms::Field<StatusQuery>, 1> fields{
        {{"next", web::forms::assign<&StatusQuery::next>}}};
};

} // namespace

web::Response routes::game::status(const state::AppState& state, web::Request& request)
{
    auto query = web::forms::read_query<StatusQuery>(request);
    if (!query)
        return std::move(query.error());
    std::string back = "/dashboard/game";
    if (query->next)
        if (auto safe = web::safe_back_path(*query->next))
            back = *safe;
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    GameStatusView view{web::page::page_frame(std::move(language), std::nullopt, std::nullopt, std::move(back),
                                              state.config->version, std::nullopt)};
    const i18n::Localizer& localizer = *view.frame.language.localizer;
    view.frame.play_pill = web::page::play_pill(state, localizer, state.setup->current());
    // The header's play button and the editor's notice come with the pill, so that the open page keeps them fresh.
    view.frame.desktop = state.server_play->supported();
    view.frame.launch_label =
        web::page::launch_label(&*view.frame.play_pill, state.server->connects_by_command(), localizer);
    view.frame.launch_held = web::page::launch_held(&*view.frame.play_pill);
    view.frame.editor_installing = state.editor_installing->load();
    view.frame.editor_notice = web::page::take_editor_notice(state, localizer);
    return web::page::render_answer(dashboard::templates::render_game_status, view);
}
