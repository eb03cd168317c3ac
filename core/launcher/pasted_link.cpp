#include "core/launcher/pasted_link.h"

#include "core/launcher/deep_link_handle.h"

#include "web/forms/extract.h"
#include "web/forms/record_reader.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <array>
#include <string>
#include <variant>

namespace {

struct PastedLinkForm {
    std::string link;
    static constexpr std::array<web::forms::Field<PastedLinkForm>, 1> fields{
        {{"link", web::forms::assign<&PastedLinkForm::link>}}};
};

// A link is a few hundred bytes; far more is no link of ours and is refused before it is read.
constexpr std::size_t pasted_link_body_limit = 8 * 1024;

constexpr routes::Route table[] = {
    {routes::Verb::Post, "/login/steam/link", "routes::steam::finish_with_pasted_link", routes::Group::Pages,
     routes::Gate::None, routes::steam::finish_with_pasted_link, pasted_link_body_limit},
};

} // namespace

web::Response routes::steam::finish_with_pasted_link(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<PastedLinkForm>(request);
    if (!form)
        return std::move(form).error();
    // Only a sign-in's end: an invitation or a creator link pasted here would do work the player did not ask for.
    auto link = deeplink::parse(base::trim_white_space(form->link));
    if (!link || !std::holds_alternative<deeplink::SteamSignIn>(*link)) {
        // What was pasted may carry a one-time code: it is not logged.
        spdlog::info("deeplink.pasted: the pasted text is no sign-in link; it was not taken");
        state::set_flash(state, {"launcher-steam-link-unread", true});
        return web::Response::see_other("/login/steam");
    }
    return web::Response::see_other(deeplink::handle(state, *link));
}

std::span<const routes::Route> routes::steam::pasted_link_routes()
{
    return table;
}
