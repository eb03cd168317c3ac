/*
 * Turns a freshly read demo into one of three outcomes: a finished arena for a requested grenade,
 * a sentence that says what failed, or the preselected state of the import window. The other
 * functions supply what surrounds that: the test of a file's name, the text of a caught failure,
 * and the round labels, ticked indices and team names that the window lists. The window keeps the
 * demo as a shared constant object, so its rows can be worked out from it again whenever the
 * options change.
 */
#include "tolvo-editor/imports/demo_start.h"

#include "base/ascii.h"

#include <algorithm>
#include <fmt/format.h>

namespace editor::imports {

DemoImportStart start_demo_import(cs2_demo::Demo demo, std::string name, const std::optional<DemoRequest>& request)
{
    // A grenade request is settled before anything else, so a round or player in the same request
    // is ignored, and a demo without rounds still gets as far as import_grenade.
    if (request && request->grenade) {
        auto made = demo_import::import_grenade(demo, *request->grenade);
        if (!made)
            return Failed{fmt::format("Couldn't make a zeduva from {}: {}.", name, made.error())};
        return FromGrenade{std::move(*made)};
    }
    if (demo.rounds.empty())
        return Failed{fmt::format("{} has no rounds to import.", name)};

    auto window = std::make_unique<DemoImportWindow>();
    std::vector<std::string> warnings;
    // The first CT player is offered as the player, the side most drills are played from; the SteamID64 the import
    // was opened for takes that place when the demo has it. With nobody on CT every player of the demo is a bot.
    std::optional<std::size_t> player;
    for (std::size_t p = 0; p < demo.players.size() && !player; ++p)
        if (demo.players[p].side == 3)
            player = p;
    std::size_t round = 0;
    if (request && request->round) {
        auto found = std::find_if(demo.rounds.begin(), demo.rounds.end(),
                                  [&](const cs2_demo::DemoRound& r) { return r.number == *request->round; });
        if (found == demo.rounds.end())
            warnings.push_back(fmt::format("It has no round {}.", *request->round));
        else
            round = std::size_t(found - demo.rounds.begin());
    }
    window->ticked.assign(demo.rounds.size(), false);
    // The index is in range: a demo without rounds has returned above, and `round` is either 0 or
    // the position of a round that was found. With rounds numbered 1, 2, 3 a request for 3 ticks
    // index 2.
    window->ticked[round] = true;
    if (request && request->steam_id) {
        auto found = std::find_if(demo.players.begin(), demo.players.end(),
                                  [&](const cs2_demo::DemoPlayer& p) { return p.steam_id == *request->steam_id; });
        if (found == demo.players.end())
            warnings.push_back("The player it was opened for isn't in it.");
        else
            player = std::size_t(found - demo.players.begin());
    }
    window->options.you = player;
    window->options.keep_after = 3.0;
    window->options.include_freeze_time = false;
    window->with_request = request.has_value();
    window->round = round;
    if (window->with_request)
        window->scroll_to = round;
    window->file = std::move(name);
    // The demo is moved last because the lookups above still read its rounds and players.
    window->demo = std::make_shared<const cs2_demo::Demo>(std::move(demo));
    return Pick{std::move(warnings), std::move(window)};
}

bool is_demo_file(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (name.size() < 4)
        return false;
    const std::string lower = base::ascii_lower(name);
    return lower.ends_with(".dem") || lower.ends_with(".dem.zst") || lower.ends_with(".zst");
}

std::string panic_text(const std::exception_ptr& failure)
{
    // An exception_ptr can be looked into only by throwing it again. A null one throws nothing and
    // falls through to the last return.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        // Building a std::string from a null pointer is undefined, so a thrown null pointer gets
        // the general text.
        return text ? std::string(text) : std::string("a panic");
    } catch (...) {
    }
    return "a panic";
}

std::vector<std::size_t> ticked_rounds(const std::vector<bool>& ticked)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < ticked.size(); ++i)
        if (ticked[i])
            out.push_back(i);
    return out;
}

std::string round_label(const cs2_demo::Demo& demo, std::size_t index, const demo_import::DemoImportOptions& options)
{
    const cs2_demo::DemoRound& round = demo.rounds.at(index);
    const double rate = demo_import::tick_rate(demo);
    const demo_import::RoundWindow window = demo_import::round_window(round, rate, options);
    std::string winner;
    if (round.winner_decided && round.winner == 2)
        winner = "T win";
    else if (round.winner_decided && round.winner == 3)
        winner = "CT win";
    std::size_t kills = 0;
    // Kills count from go-live to the round's end, both ticks included, whatever the options say.
    // The length below does follow the options, so it can cover seconds whose kills are not
    // counted.
    for (const cs2_demo::DemoKill& kill : demo.kills)
        if (kill.tick >= round.freeze_end_tick && kill.tick <= round.end_tick)
            ++kills;
    // Both ticks become doubles before the subtraction, as an unsigned difference would wrap if
    // the end lay before the start. The rate is at least 1, so the division is defined.
    const double length = (double(window.end) - double(window.start)) / rate;
    return fmt::format("Round {:>2}   {:>2}\u2013{:<2}  {:<6}  {:>3.0f} s \u00b7 {} kills", round.number, round.ct_score,
                       round.t_score, winner, length, kills);
}

std::array<std::vector<std::string>, 2> team_columns(const cs2_demo::Demo& demo)
{
    std::uint32_t moment = 0;
    if (!demo.rounds.empty())
        moment = std::max(demo.rounds[0].start_tick, demo.rounds[0].freeze_end_tick);
    std::array<std::vector<std::string>, 2> columns;
    for (const cs2_demo::DemoPlayer& player : demo.players) {
        std::uint8_t side = player.side;
        // Finds the first sample after the moment; the one before it is the last known state. With
        // samples at ticks 10, 20 and 30 and moment 20 it stops at 30 and reads 20. The samples
        // must ascend by tick. A player without an earlier sample, or on neither team then, keeps
        // the side of the player record.
        auto after = std::upper_bound(player.samples.begin(), player.samples.end(), moment,
                                      [](std::uint32_t t, const cs2_demo::PlayerSample& s) { return t < s.tick; });
        if (after != player.samples.begin()) {
            const std::uint8_t team = (after - 1)->team;
            if (team == 2 || team == 3)
                side = team;
        }
        if (side == 2)
            columns[0].push_back(player.name);
        else if (side == 3)
            columns[1].push_back(player.name);
    }
    return columns;
}

} // namespace editor::imports
