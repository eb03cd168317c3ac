#pragma once
// The error of the whole plugin link: reaching the server over RCON, its password, the plugin's presence and link
// version, the plugin's own errors and answers of an unexpected form.
#include <cstdint>
#include <string>
#include <variant>

namespace server_link {

// Name resolution, connection, read or write failed; the text is the system's description, or "no address".
struct Unreachable {
    std::string text;
    std::string to_string() const;
};
// The server answered the authentication with id -1.
struct RefusedPassword {
    std::string to_string() const;
};
// The server answers, but it does not have the plugin's commands.
struct PluginMissing {
    std::string to_string() const;
};
// The plugin speaks another link version.
struct LinkVersion {
    std::uint32_t version = 0;
    std::string to_string() const;
};
// The plugin itself reported an error.
struct PluginFailed {
    std::string text;
    std::string to_string() const;
};
// An answer that does not have the expected form.
struct Unexpected {
    std::string text;
    std::string to_string() const;
};
// An answer larger than the link reads: a packet past its size limit, or a fetched answer announced past its own.
// No plugin answers so, and no form was looked at: it is told apart from a server without the plugin.
struct AnswerTooLarge {
    std::string text;
    std::string to_string() const;
};
// Packets that go on and on without the answer or the verdict the call waits for.
struct AnswerEndless {
    std::string text;
    std::string to_string() const;
};

// The variants keep this order: other code refers to them by position.
using LinkError = std::variant<Unreachable, RefusedPassword, PluginMissing, LinkVersion, PluginFailed, Unexpected,
    AnswerTooLarge, AnswerEndless>;

// The sentence shown to the user for the error.
std::string to_string(const LinkError& error);

// The link version this side speaks.
inline constexpr std::uint32_t link_version = 1;

} // namespace server_link
