#include "core/profile/connections_view.h"

#include "core/text/date_text.h"

#include <array>
#include <cmath>

namespace {

using contract::FaceitStatus;
using contract::ValveLinkStatus;

std::optional<std::string> secure_address(const std::optional<std::string>& address)
{
    if (address && address->starts_with("https://"))
        return address;
    return std::nullopt;
}

// Plural forms take the count without its sign.
double magnitude(std::int64_t value)
{
    return std::fabs(static_cast<double>(value));
}

std::optional<std::string> faceit_level(const i18n::Localizer& localizer, const contract::FaceitAccount& account)
{
    if (!account.skill_level || !account.elo)
        return std::nullopt;
    return i18n::localizer::text_with_numbers(
        localizer, "connections-faceit-level",
        {{"level", magnitude(*account.skill_level)}, {"elo", magnitude(*account.elo)}});
}

std::string faceit_summary(const i18n::Localizer& localizer, const contract::FaceitAccount& account,
                           const base::Timestamp& synced)
{
    return i18n::localizer::text(localizer, "connections-faceit-synced") + " " +
           i18n::localizer::format_number(localizer, account.matches_synced) + " " +
           i18n::localizer::text_with_numbers(localizer, "connections-faceit-matches",
                                              {{"count", magnitude(account.matches_synced)}}) +
           " \u00b7 " + i18n::localizer::text(localizer, "connections-faceit-last") + " " +
           text::date_text(localizer, synced);
}

std::string checked_text(const i18n::Localizer& localizer, const base::Timestamp& synced, const base::Timestamp& now)
{
    auto elapsed = (now.seconds() - synced.seconds()).count();
    if (now.seconds() > synced.seconds() && now.subsecond() < synced.subsecond())
        --elapsed; // whole seconds, cut toward zero
    else if (now.seconds() < synced.seconds() && now.subsecond() > synced.subsecond())
        ++elapsed;
    if (elapsed < 60)
        return i18n::localizer::text(localizer, "connections-valve-checked-now");
    if (elapsed < 3600)
        return i18n::localizer::text_with_numbers(localizer, "connections-valve-checked-minutes",
                                                  {{"count", static_cast<double>(elapsed / 60)}});
    if (elapsed < 86400)
        return i18n::localizer::text_with_numbers(localizer, "connections-valve-checked-hours",
                                                  {{"count", static_cast<double>(elapsed / 3600)}});
    std::string date = text::date_text(localizer, synced);
    return i18n::localizer::text_with_args(localizer, "connections-valve-checked-date", {{"date", date}});
}

routes::connections::ValveView unlinked_valve(const i18n::Localizer& localizer, std::string status, bool show_form)
{
    routes::connections::ValveView view;
    view.status = std::move(status);
    view.tone = "none";
    view.icon = "dots";
    view.pill_label = i18n::localizer::text(localizer, "connections-valve-pill-none");
    view.show_form = show_form;
    return view;
}

} // namespace

std::string_view routes::connections::pill_icon(std::string_view icon)
{
    if (icon == "dots")
        return "pixel-dots";
    if (icon == "check")
        return "pixel-check";
    if (icon == "alert")
        return "pixel-alert";
    return "";
}

routes::connections::SteamView routes::connections::steam_view(const contract::SteamAccount& steam)
{
    return {steam.nickname, steam.steam_id64, secure_address(steam.profile_url)};
}

routes::connections::FaceitView routes::connections::faceit_view(
    const i18n::Localizer& localizer, const std::optional<contract::FaceitOverview>& overview)
{
    FaceitView view;
    if (!overview) {
        view.status = "error";
        return view;
    }
    if (!overview->account) {
        view.status = overview->available ? "unlinked" : "unavailable";
        return view;
    }
    const contract::FaceitAccount& account = *overview->account;
    view.nickname = account.nickname;
    view.profile_url = secure_address(account.profile_url);
    view.level = faceit_level(localizer, account);
    if (account.last_synced_at)
        view.summary = faceit_summary(localizer, account, *account.last_synced_at);
    switch (account.status) {
    case FaceitStatus::active:
        view.status = account.last_synced_at ? "active" : "syncing";
        break;
    case FaceitStatus::steam_mismatch:
        view.status = "steam_mismatch";
        break;
    case FaceitStatus::not_found:
        view.status = "not_found";
        break;
    }
    return view;
}

routes::connections::ValveView routes::connections::valve_view(
    const i18n::Localizer& localizer, const std::optional<contract::ValveOverview>& overview,
    web::error::FormErrors errors, base::Timestamp now)
{
    if (!overview)
        return unlinked_valve(localizer, "error", false);
    if (!overview->link) {
        ValveView view = unlinked_valve(localizer, overview->available ? "unlinked" : "unavailable",
                                        overview->available);
        view.errors = std::move(errors);
        return view;
    }
    const contract::ValveLink& link = *overview->link;
    ValveView view;
    view.errors = std::move(errors);
    view.linked = true;
    double count = magnitude(link.matches_found);
    if (link.status == ValveLinkStatus::active) {
        bool synced = link.last_synced_at.has_value();
        view.status = synced ? "active" : "syncing";
        view.tone = synced ? "active" : "none";
        view.icon = synced ? "check" : "dots";
        view.pill_label = i18n::localizer::text(localizer, synced ? "connections-valve-pill-active"
                                                                  : "connections-valve-pill-syncing");
        view.found = FoundMatches{
            i18n::localizer::format_number(localizer, link.matches_found),
            i18n::localizer::text_with_numbers(localizer, "connections-valve-found", {{"count", count}})};
        if (synced)
            view.checked = checked_text(localizer, *link.last_synced_at, now);
        return view;
    }
    view.status = link.status == ValveLinkStatus::code_rejected ? "code_rejected" : "share_code_expired";
    view.tone = "attention";
    view.icon = "alert";
    view.pill_label = i18n::localizer::text(localizer, "connections-valve-pill-attention");
    view.show_form = overview->available;
    if (link.matches_found != 0)
        view.kept = i18n::localizer::text_with_numbers(localizer, "connections-valve-kept", {{"count", count}});
    return view;
}

std::optional<std::pair<std::uint16_t, web::error::FormErrors>> routes::connections::valve_form_errors(
    const contract::ApiError& error, const i18n::Localizer& localizer)
{
    static constexpr std::array<std::string_view, 2> fields{"auth_code", "share_code"};
    const auto* refused = error.get_if<contract::ApiError::Api>();
    if (!refused)
        return std::nullopt;
    const std::string& code = refused->problem.code;
    web::error::FormErrors errors;
    switch (refused->status) {
    case 422:
        if (code == "valve.code_rejected")
            web::error::add_field_error(errors, "auth_code", i18n::localizer::error_text(localizer, code));
        else if (code == "valve.share_code_expired")
            web::error::add_field_error(errors, "share_code", i18n::localizer::error_text(localizer, code));
        else if (code == "validation.failed")
            errors = web::error::form_errors(refused->problem, std::nullopt, localizer, fields);
        else
            return std::nullopt;
        break;
    case 429:
        errors.message = web::error::problem_message(refused->problem, refused->retry_after, localizer);
        break;
    case 502:
    case 503:
        if (code != (refused->status == 502 ? "valve.upstream_failed" : "valve.unavailable"))
            return std::nullopt;
        errors.message = web::error::problem_message(refused->problem, refused->retry_after, localizer);
        break;
    default:
        return std::nullopt;
    }
    return std::pair{refused->status, std::move(errors)};
}
