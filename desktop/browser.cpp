/*
 * Hands web addresses and Steam links to the desktop's default handler, and turns each failure
 * into the typed error its caller expects. Web addresses are parsed and limited to http and https
 * first; Steam links are built here and skip that check. Joining a game server takes one more
 * decision: with a CrossOver bottle known, the link goes to the Steam inside it as a detached
 * process, otherwise to the default handler.
 */
#include "desktop/browser.h"

#include "core/server/address.h"
#include "cs2-server-link/launch.h"

#include "platform/process.h"

#include "base/url.h"

#include <algorithm>

namespace {

// Why the default handler did not open the link, or nothing when it did.
std::optional<std::string> open_with(const std::optional<platform::shell::Opener>& opener, std::string_view url,
                                     platform::shell::LinkKind kind)
{
    if (!opener)
        return platform::shell::NoOpener{}.to_string();
    auto opened = opener->open_url(url, kind);
    if (opened)
        return std::nullopt;
    return platform::shell::to_string(opened.error());
}

// Letters, digits, '-' and '_' only, as the password goes into the link unescaped: a '/' or '?' in
// it would change how the link is read. So "ab_1" fits, while "a b" and an empty password don't.
bool fits_steam_link(std::string_view password)
{
    return !password.empty() && std::all_of(password.begin(), password.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace

desktop::BrowserService::BrowserService(std::optional<platform::shell::Opener> opener,
                                        std::shared_ptr<base::Locked<CrossOverBottle>> bottle,
                                        std::optional<std::string> links_missed)
    : opener_(std::move(opener)), bottle_(std::move(bottle)), links_missed_(std::move(links_missed))
{
}

base::Result<void, ports::OpenUrlError> desktop::BrowserService::open_url(std::string_view url)
{
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return base::unexpected(ports::NotAWebAddress{parsed.error().to_string()});
    if (parsed->scheme() != "http" && parsed->scheme() != "https")
        return base::unexpected(ports::RefusedScheme{parsed->scheme()});
    // The opener gets the parsed address written out again, not the caller's text, so what was
    // checked is what is opened.
    if (auto reason = open_with(opener_, parsed->href(), platform::shell::LinkKind::web))
        return base::unexpected(ports::BrowserNotStarted{std::move(*reason)});
    return {};
}

base::Result<void, ports::SteamNotOpened> desktop::BrowserService::open_steam_link(const std::string& link)
{
    if (auto reason = open_with(opener_, link, platform::shell::LinkKind::steam))
        return base::unexpected(ports::SteamNotOpened{std::move(*reason)});
    return {};
}

base::Result<void, ports::SteamLinkError> desktop::BrowserService::install_cs2()
{
    auto opened = open_steam_link("steam://install/730");
    if (!opened)
        return base::unexpected(std::move(opened).error());
    return {};
}

base::Result<void, ports::ConnectGameError> desktop::BrowserService::connect_game(
    std::string_view host, std::uint16_t port, std::optional<std::string_view> join_password)
{
    auto address = server::parse_host_port(host, std::to_string(port));
    if (!address)
        return base::unexpected(ports::UnfitServerAddress{});
    // Built from the parsed parts, not the arguments. Port 27015 with password "ab_1" ends the
    // link in ":27015/ab_1"; without a password it stops after the port.
    std::string link = "steam://connect/" + address->host + ":" + std::to_string(address->port);
    if (join_password) {
        if (!fits_steam_link(*join_password))
            return base::unexpected(ports::UnfitJoinPassword{});
        link += "/" + std::string(*join_password);
    }

    // A copy, so the choice below rests on one consistent state even if the shared bottle changes
    // meanwhile.
    CrossOverBottle bottle = *bottle_->lock_taking_over();
    if (bottle.bottle) {
        Command steam = steam_command(*bottle.bottle, link);
        auto started = platform::start_detached(steam.program, {.args = steam.args});
        if (!started)
            return base::unexpected(ports::BottleSteamNotOpened{started.error().code.message()});
        return {};
    }
    if (bottle.crossover_without_game)
        return base::unexpected(ports::NoBottleWithGame{});
    auto opened = open_steam_link(link);
    if (!opened)
        return base::unexpected(std::move(opened).error());
    return {};
}
