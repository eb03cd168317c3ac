#pragma once
// The editor's command line: what the launcher (or a person) asks the editor to do at start, read into one
// `LaunchRequest`, and every message a wrong command line gives.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor {

// Import the rounds of a match demo.
struct DemoImportRequest {
    std::filesystem::path demo; // as given, unconverted
    std::optional<std::uint32_t> round; // 1 and up
    std::optional<std::uint64_t> steam_id; // not 0
    std::optional<std::size_t> grenade; // 0 and up
    bool operator==(const DemoImportRequest&) const = default;
};

// Open this arena of the web service.
struct OpenArena {
    std::string id;
    bool operator==(const OpenArena&) const = default;
};

// Print the report on a Workshop training map and end.
struct ReadTrainingMap {
    std::filesystem::path package; // as given, unconverted
    bool operator==(const ReadTrainingMap&) const = default;
};

// The command line was not understood; the message says why.
struct CommandLineError {
    std::string message;
    bool operator==(const CommandLineError&) const = default;
};

// No option: the editor opens as usual.
struct NoRequest {
    bool operator==(const NoRequest&) const = default;
};

using LaunchRequest = std::variant<NoRequest, DemoImportRequest, OpenArena, ReadTrainingMap, CommandLineError>;

// What the window hands the application: the request without the arena to open (which travels on its own).
using StartRequest = std::variant<NoRequest, DemoImportRequest, CommandLineError>;

// The line printed after every command-line error.
inline constexpr std::string_view usage_line =
    "tolvo-editor [--import-demo <demo> [--round <number>] [--as <SteamID64>] [--grenade <index>]] | --open-arena "
    "<id> | --read-training-map <vpk>";

// Reads the arguments after the program's name. Stops at the first problem, whose message becomes the request's
// `CommandLineError`; never fails otherwise.
LaunchRequest parse_args(const std::vector<std::string>& args);

// Takes the option's value from the front of `rest`: the next argument, unless there is none or it is an option
// itself (two characters or more beginning with "--"), which gives "<option> needs <what>". A refused argument is
// consumed all the same.
std::optional<std::string> next_value(std::vector<std::string>& rest, std::string_view option, std::string_view what,
                                      std::string& error);

// Splits a request for the window: the arena to open goes its own way, the rest stays.
std::pair<StartRequest, std::optional<std::string>> split_for_window(LaunchRequest request);

} // namespace editor
