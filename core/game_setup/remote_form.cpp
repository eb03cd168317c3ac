/*
 * Turns the self-hosted server form into checked settings or errors, builds the page's view, and
 * applies a chosen server to the set-up. The check and the view read the form separately, so the
 * view can show values that the check refused.
 */
#include "core/game_setup/remote_form.h"

#include "core/server/address.h"
#include "base/white_space.h"
#include "core/error/server_error.h"

base::Result<routes::setup::remote::RemoteServerSettings, web::error::FormErrors>
routes::setup::remote::check_form(const web::forms::RemoteServerForm& form, const i18n::Localizer& localizer)
{
    web::error::FormErrors errors;
    // The join password ends up inside a console command line, where these characters would break it apart.
    if (base::contains_white_space(form.join) || form.join.find_first_of("\"';") != std::string::npos) {
        // Returns at once, so a bad join password is the only error shown, even when other fields
        // are wrong too.
        web::error::add_field_error(errors, "join", i18n::localizer::text(localizer, "setup-remote-join-invalid"));
        return base::unexpected(std::move(errors));
    }
    // A port that is no port is told at the port: the address's message would send the player to the host. The
    // host is judged on its own beside it, so that a player who got both wrong learns it in one go.
    if (!server::parse_port(form.port))
        web::error::add_field_error(errors, "port", i18n::localizer::text(localizer, "setup-remote-port-invalid"));
    // The fixed port "1" takes the entered port out of this check, so a failure here is about the
    // host alone. Host and port errors are gathered before returning.
    if (auto host = server::parse_host_port(form.host, "1"); !host)
        errors.message = i18n::localizer::text(localizer, web::error::server_error_id(host.error()));
    if (errors.message || !errors.fields.empty())
        return base::unexpected(std::move(errors));
    // Parsed again, now with the entered port, to get the address that is stored; this can still
    // fail, and is then told as the page message.
    auto address = server::parse_host_port(form.host, form.port);
    if (!address) {
        errors.message = i18n::localizer::text(localizer, web::error::server_error_id(address.error()));
        return base::unexpected(std::move(errors));
    }
    if (form.rcon.empty()) {
        web::error::add_field_error(errors, "rcon", i18n::localizer::text(localizer, "setup-remote-rcon-required"));
        return base::unexpected(std::move(errors));
    }
    RemoteServerSettings settings{address->host, address->port, form.rcon, std::nullopt};
    // An empty field means no join password, kept as nullopt rather than as an empty string.
    if (!form.join.empty())
        settings.join_password = form.join;
    return settings;
}

routes::setup::remote::RemoteServerView
routes::setup::remote::remote_view(const state::AppState& state, web::page::PageFrame frame,
                                   const web::forms::RemoteServerForm& form, web::error::FormErrors errors,
                                   std::optional<RemoteTestResult> test_result)
{
    std::string_view host = base::trim_white_space(form.host);
    RemoteServerView view{std::move(frame),
                          std::string(host),
                          std::string(base::trim_white_space(form.port)),
                          form.rcon,
                          form.join,
                          false,
                          {},
                          std::move(errors),
                          std::move(test_result),
                          form.public_ack.has_value(),
                          false};
    // Without a test result in this request the finish button stays disabled.
    view.can_finish = view.test_result && view.test_result->ok;
    // A host of nothing but white space is empty after trimming and leaves public_host false, as
    // does one that does not parse.
    if (!host.empty()) {
        auto parsed = server::parse_host_port(host, "1");
        view.public_host = parsed && !server::is_private_host(parsed->host);
    }
    view.help_href = state.config->app_url + "/go/self-hosted-server";
    return view;
}

// The host is held by reference, so the caller's string must outlive this object until the edit
// has run; the edit then makes its own copy.
void routes::setup::remote::ApplyRemoteChoice::operator()(ports::ServerSetup& setup) const
{
    setup.server = ports::RemoteServer{std::string(host), port};
    setup.later = false;
    setup.done = true;
}
