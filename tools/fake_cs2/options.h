#pragma once
// The stand-in's command line, read the way the game reads its own: "-name value" launch options and "+name value"
// console commands run at start.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fake_cs2 {

struct Options {
    bool dedicated = false;
    std::string ip = "127.0.0.1";
    std::uint16_t port = 27015;
    std::string map;
    std::vector<std::string> exec_files; // "+exec" files, read from csgo/cfg in order
    std::optional<std::string> rcon_password;
    std::optional<std::string> connect; // "+connect host:port": the game client joins that server
    std::uint64_t player = 76561198000000001; // "-steamid": who the game client is
};

// The options, or an error text for a value that does not read (a port that is no number, an option without its
// value).
std::optional<Options> parse_options(const std::vector<std::string>& arguments, std::string& error);

// The password an "rcon_password" line of a config file sets: the value, with the quotes around it removed.
std::optional<std::string> rcon_password_in(std::string_view config);

} // namespace fake_cs2
