#pragma once
// The system browser and Steam, as the core reaches them. The desktop supplies the only implementation.
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ports {

// The text is not a web address; `reason` is the URL parser's.
struct NotAWebAddress {
    std::string reason;
    // "not an address: <reason>"
    std::string to_string() const { return "not an address: " + reason; }
};

// The address parses but is not http or https.
struct RefusedScheme {
    std::string scheme;
    // "refusing to open a <scheme> address"
    std::string to_string() const { return "refusing to open a " + scheme + " address"; }
};

// The desktop's handler did not open the page; `reason` is the handler's own failure text.
struct BrowserNotStarted {
    std::string reason;
    // "the system browser did not start: <reason>"
    std::string to_string() const { return "the system browser did not start: " + reason; }
};

// The desktop's handler did not open a Steam link; `reason` is the handler's own failure text.
struct SteamNotOpened {
    std::string reason;
    // "Steam did not open: <reason>"
    std::string to_string() const { return "Steam did not open: " + reason; }
};

// The host and port make no address a Steam link can carry.
struct UnfitServerAddress {
    std::string to_string() const { return "not an address Steam can connect to"; }
};

// The join password has characters that would change the Steam link.
struct UnfitJoinPassword {
    std::string to_string() const { return "the password does not fit a Steam address"; }
};

// CrossOver is installed but none of its bottles holds the game.
struct NoBottleWithGame {
    std::string to_string() const { return "no CrossOver bottle holds the game"; }
};

// Steam inside the bottle could not be started; `reason` is the system's description.
struct BottleSteamNotOpened {
    std::string reason;
    // "Steam did not open in the bottle: <reason>"
    std::string to_string() const { return "Steam did not open in the bottle: " + reason; }
};

using OpenUrlError = std::variant<NotAWebAddress, RefusedScheme, BrowserNotStarted>;
using SteamLinkError = std::variant<SteamNotOpened>;
using ConnectGameError =
    std::variant<UnfitServerAddress, UnfitJoinPassword, NoBottleWithGame, BottleSteamNotOpened, SteamNotOpened>;

// The failure's sentence, as the logs carry it.
std::string to_string(const OpenUrlError& error);
std::string to_string(const SteamLinkError& error);
std::string to_string(const ConnectGameError& error);

class Browser {
public:
    virtual ~Browser() = default;
    // Opens a web address in the system browser; fails when the address is refused or the browser did not start.
    virtual base::Result<void, OpenUrlError> open_url(std::string_view url) = 0;
    // Opens Steam's install page for CS2; fails when Steam did not open.
    virtual base::Result<void, SteamLinkError> install_cs2() = 0;
    // Lets Steam start CS2 connected to the server; fails when the link cannot be made or Steam did not open.
    virtual base::Result<void, ConnectGameError> connect_game(std::string_view host, std::uint16_t port,
                                                              std::optional<std::string_view> join_password) = 0;
    // Why a link of the launcher's own schemes that the browser hands to the desktop (the end of a Steam sign-in)
    // would not come back to the launcher, as a sentence for the log; nothing when it would, as far as the desktop
    // lets that be told.
    virtual std::optional<std::string> links_not_returned() const { return std::nullopt; }
};

} // namespace ports
