#pragma once
// The stand-in server's game: its map, its players, the console commands it knows and, when the plugin's files
// are in its game folder, the plugin's commands with their exact answers. Everything runs on one thread; the
// network code hands it one command line at a time.
#include "tools/fake_cs2/command_log.h"
#include "tools/fake_cs2/control.h"
#include "tools/fake_cs2/plugin_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake_cs2 {

struct GameSetup {
    std::filesystem::path game_folder; // the folder the server runs in: it holds "csgo"
    std::string map;
    std::string rcon_password;
    std::uint16_t port = 0;
};

class Game {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds first_load {300};

    Game(GameSetup setup, CommandLog& log);

    // Whether the password is the one in force (the control file may have changed it). An empty password in force
    // refuses everyone, as a server without rcon_password does, and so does a server still booting.
    bool password_accepted(std::string_view given, const Control& control);

    // The console text the command prints.
    std::string execute(std::string_view command, const Control& control);

    bool quit_requested() const { return quit_; }
    // Whether the last command executed began a level change.
    bool began_level_change() const { return began_level_change_; }
    // Whether a level change is still under way (one whose time has come is finished first).
    bool changing_level();
    bool plugin_loaded() const { return plugin_.has_value(); }

    // A game client said it is here.
    void player_seen(std::uint64_t player);

    // Until its first map is loaded a starting server answers no console command, as the game's does.
    Clock::time_point up_at() const { return started_ + first_load; }

private:
    std::string plugin_command(std::string_view verb, std::string_view rest, const Control& control);
    std::string link_command(std::string_view rest, const Control& control);
    std::string info(std::string_view rest, const Control& control);
    std::string token(std::string_view rest);
    std::string play(std::string_view rest, const Control& control);
    std::string put(std::string_view rest);
    std::string fetch(std::string_view rest, const Control& control);
    std::string change_level(std::string_view map, const Control& control);
    // A changelevel still under way becomes the map in force once its time has come.
    void finish_level_change();
    // The editor's play in game: plays, checks, throw checks and recordings of an uploaded arena.
    std::string start_play(std::string_view verb, std::string_view rest);
    std::string result(const Control& control) const;
    std::string start_check(std::string_view verb, std::string_view rest);
    std::string check_status(std::string_view rest, const Control& control);
    std::string last_clear(const Control& control);
    std::string capture(std::string_view rest);
    std::string capture_status(std::string_view rest, const Control& control);
    // The uploaded arena that "{id} {hash}" names, or nothing when it was not put whole or its hash differs.
    const std::string* uploaded(std::string_view id, std::string_view hash) const;
    std::string hello(std::string_view nonce, const Control& control);

    std::string target_text(const Control& control) const;
    std::string session_text(const Control& control) const;
    std::uint32_t humans() const;

    struct Upload {
        std::uint64_t count = 0;
        std::vector<std::optional<std::string>> pieces;
    };
    struct Target {
        Clock::time_point loading_until;
    };

    GameSetup setup_;
    CommandLog& log_;
    std::optional<PluginFiles> plugin_;
    Clock::time_point started_;
    std::optional<HeldToken> held_token_; // handed over with "tolvo_token set"
    std::optional<Target> target_;
    struct LevelChange {
        std::string map;
        Clock::time_point done_at;
        bool bounce = false;
    };
    std::optional<LevelChange> level_change_;
    struct Bounce {
        std::string old_map;
        int hellos = 0; // hellos answered since the new map came into force
    };
    std::optional<Bounce> bounce_; // a level change that is to show the old map once more
    std::map<std::uint64_t, Clock::time_point> players_;
    std::map<std::string, Upload> uploads_;
    std::map<std::string, std::string> answers_; // long answers by key, fetched in pieces
    bool quit_ = false;
    bool began_level_change_ = false;
    std::uint32_t plays_ = 0; // the number of the last play started
    struct Check {
        std::string id;
        bool throws = false;
    };
    std::optional<Check> check_;
    std::uint32_t captures_ = 0;
    std::optional<std::string> capture_id_;
    bool capture_cancelled_ = false;
    bool capture_lost_ = false; // the level changed while it recorded
};

} // namespace fake_cs2
