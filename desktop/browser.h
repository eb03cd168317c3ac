#pragma once
// The launcher's ports::Browser: web addresses in the system browser, and Steam asked to install CS2 or to start
// it connected to a game server, also when CS2 lives in a CrossOver bottle. Failures are returned as the port's
// error kinds; nothing is logged here.
#include "desktop/crossover.h"

#include "core/ports/browser.h"

#include "platform/shell/opener.h"

#include "base/locked.h"

#include <memory>
#include <optional>
#include <string>

namespace desktop {

class BrowserService : public ports::Browser {
public:
    // `opener`: the desktop's default handler program, none when the desktop has none. `bottle`: the record the
    // local-server side keeps up to date. `links_missed`: why links handed to the desktop do not come back to the
    // launcher, as found at start; none when they do.
    BrowserService(std::optional<platform::shell::Opener> opener, std::shared_ptr<base::Locked<CrossOverBottle>> bottle,
                   std::optional<std::string> links_missed = std::nullopt);

    // Only http and https addresses; the browser gets the address as the URL parser wrote it back, so what it
    // opens is exactly what was checked.
    base::Result<void, ports::OpenUrlError> open_url(std::string_view url) override;
    base::Result<void, ports::SteamLinkError> install_cs2() override;
    // A join password must be letters, digits, "-" and "_" only, so it cannot change the link.
    base::Result<void, ports::ConnectGameError> connect_game(std::string_view host, std::uint16_t port,
                                                             std::optional<std::string_view> join_password) override;
    std::optional<std::string> links_not_returned() const override { return links_missed_; }

    // A Steam link handed to the default handler; fails when the handler did not open it.
    base::Result<void, ports::SteamNotOpened> open_steam_link(const std::string& link);
    // Whether the desktop has a handler program for links at all.
    bool has_opener() const { return opener_.has_value(); }

private:
    std::optional<platform::shell::Opener> opener_;
    std::shared_ptr<base::Locked<CrossOverBottle>> bottle_;
    std::optional<std::string> links_missed_;
};

} // namespace desktop
