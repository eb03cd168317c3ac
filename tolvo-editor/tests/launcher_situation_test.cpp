// What the Play tab's card says of the launcher's own server, from the link's last state and the launcher's record.
#include "tolvo-editor/services/play/launcher_situation.h"

#include <gtest/gtest.h>

namespace {

namespace ls = editor::local_server;
namespace play = editor::play;
using server_link::state::Phase;
using Kind = play::LauncherSituation::Kind;

// A record in which only the phase varies between rows; its port is the 27020 that the expected
// texts repeat.
server_link::state::ServerState record(Phase phase)
{
    server_link::state::ServerState state;
    state.phase = phase;
    state.port = 27020;
    return state;
}

// A link state whose greeting names `map`. An empty string stands for a server that names none,
// which lets a row test where the map is taken from instead.
ls::ServerStatus connected(std::string map)
{
    server_link::link::HelloInfo hello;
    hello.map = std::move(map);
    return ls::status::Connected{hello};
}

TEST(LauncherSituation, FromTheLinkAndTheLaunchersRecord)
{
    // Each empty optional has its own meaning: no link state known yet, no launcher record, no
    // plugin info, and, for `text`, a card that says nothing. `local` is false when the server is
    // on another machine.
    struct Case {
        const char* name;
        bool local;
        std::optional<ls::ServerStatus> link;
        std::optional<server_link::state::ServerState> launcher;
        std::optional<std::string> info_map;
        std::optional<std::string> text;
    };
    // The texts are compared whole, so a change of wording in the card has to be made here too.
    const std::string not_running = "No server is running. Start it in the launcher (Game and server), or put the "
                                    "address of a server you run yourself under Server below.";
    const std::string not_answering = "The server the launcher started isn't answering. Restart it in the launcher.";
    const std::string starting = "The launcher is starting the server…";
    // The same refused link reads three ways: without a record no server is running, with a
    // running record the server isn't answering, and with a starting one it is still on its way. A
    // refused password or a missing plugin gives no text even with a record. For a server that
    // answers, the greeting's map comes first, then the info's, then "no map"; one that is asleep
    // is described like a connected one.
    const Case cases[] = {
        {"a server elsewhere", false, ls::ServerStatus(ls::status::NotRunning{"refused"}), std::nullopt, std::nullopt,
         std::nullopt},
        {"nothing known yet", true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"nothing known, launcher starting", true, std::nullopt, record(Phase::starting), std::nullopt, starting},
        {"nothing known, launcher running", true, std::nullopt, record(Phase::running), std::nullopt, std::nullopt},
        {"connected without a record", true, connected("de_nuke"), std::nullopt, std::nullopt, std::nullopt},
        {"connected with a record", true, connected("de_nuke"), record(Phase::running), std::nullopt,
         "Server started by the launcher: port 27020, de_nuke"},
        {"connected, the map from the info", true, connected(""), record(Phase::running), "de_inferno",
         "Server started by the launcher: port 27020, de_inferno"},
        {"connected, no map at all", true, ls::ServerStatus(ls::status::Asleep{}), record(Phase::running),
         std::nullopt, "Server started by the launcher: port 27020, no map"},
        {"idle here without a record", true, ls::ServerStatus(ls::status::NotRunning{"refused"}), std::nullopt,
         std::nullopt, not_running},
        {"a wrong password without a record", true, ls::ServerStatus(ls::status::Auth{}), std::nullopt, std::nullopt,
         std::nullopt},
        {"the launcher's server not answering", true, ls::ServerStatus(ls::status::NotRunning{"refused"}),
         record(Phase::running), std::nullopt, not_answering},
        {"the launcher's server refusing the password", true, ls::ServerStatus(ls::status::Auth{}),
         record(Phase::running), std::nullopt, std::nullopt},
        {"starting, not yet listening", true, ls::ServerStatus(ls::status::NotRunning{"refused"}),
         record(Phase::starting), std::nullopt, starting},
        {"starting, state unknown", true, ls::ServerStatus(ls::status::Unknown{}), record(Phase::starting),
         std::nullopt, starting},
        {"starting, plugin missing", true, ls::ServerStatus(ls::status::PluginMissing{}), record(Phase::starting),
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<server_link::plugin::PluginInfo> info;
        // Without a map the info stays absent altogether, so the rows don't cover an info that is
        // there but lacks its map.
        if (c.info_map) {
            info.emplace();
            info->map = c.info_map;
        }
        const auto situation = play::launcher_server_situation(c.local, c.link, c.launcher, info);
        // The text is asked for only when there is a situation to describe. Wrapping it in an
        // optional keeps "no text" distinct from an empty text, and gives both branches a common
        // type.
        EXPECT_EQ(situation ? std::optional(play::situation_text(*situation)) : std::nullopt, c.text);
    }
}

} // namespace
