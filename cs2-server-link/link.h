#pragma once
// The frame every exchange with the server plugin shares: reading its "rbf2 ok"/"rbf2 error" answer lines, the
// hello that opens a link and tells its link version, and opening a link.
#include "cs2-server-link/link_error.h"
#include "cs2-server-link/rcon.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::link {

// What the plugin says in its hello.
struct HelloInfo {
    std::uint32_t version = 0;
    std::optional<std::uint64_t> tick;
    std::string map;
    std::optional<std::string> nonce;
    std::string driver; // the bot driver the server uses, e.g. "teleport" or "input"
    std::vector<std::string> features;
    bool running = false;
    std::optional<bool> inputs;

    bool operator==(const HelloInfo&) const = default;
};

// An open connection and the hello that opened it.
struct Link {
    rcon::Rcon rcon;
    HelloInfo hello;
};

// The text after "rbf2 ok {word}" on the first plugin line of the answer. Fails with PluginFailed (a "rbf2 error"
// line), Unexpected (an ok line for another word, or text without a plugin line) or PluginMissing (an empty answer,
// or "Unknown command").
base::Result<std::string, LinkError> parse_answer(std::string_view answer, std::string_view word);

// Reads the words after "hello"; unreadable values take their defaults, so it never fails.
HelloInfo parse_hello(std::string_view payload);

// Connects with a 3 s budget, says hello and checks the link version. Fails with the RCON error, the answer's
// error, or LinkVersion when the plugin speaks another version than this side's.
base::Result<Link, LinkError> open(std::string_view host, std::uint16_t port, std::string_view password);

// "rb_f2 hello" (with the nonce as its argument when given) on an open connection, read into a HelloInfo.
base::Result<HelloInfo, LinkError> hello(rcon::Rcon& rcon, std::string_view nonce = {});

} // namespace server_link::link
