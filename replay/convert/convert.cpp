/*
 * Turns a demo file into a ConvertedMatch, or into a DemoError that says why not. convert_demo
 * picks the way to read the file, translates the reader's errors and hands the parsed demo to
 * build_match. That one fills a ConversionContext step by step (spans, then rosters and sides,
 * then the player table), and the later steps read it. Refusals come before the tracks are built,
 * and the header is filled after them because its markers need the finished rounds.
 */
#include "replay/convert/convert.h"

#include "replay/convert/context.h"
#include "replay/convert/header_lists.h"
#include "replay/convert/rosters.h"
#include "replay/convert/rounds.h"
#include "replay/convert/totals.h"
#include "replay/convert/tracks.h"
#include "replay/markers.h"

#include "base/overloaded.h"
#include "base/utf8.h"

#include <algorithm>
#include <cmath>

namespace convert = replay::convert;
using replay::DemoError;
namespace demo_error = replay::demo_error;

namespace {

// Maps the reader's error variant to the replay's own. std::visit needs a handler for each
// alternative, so a new kind of reader error without one here fails to compile.
DemoError from_reader(const cs2_demo::DemoError& error)
{
    namespace in = cs2_demo::error;
    return std::visit(base::Overloaded {
                          [](const in::Io& e) -> DemoError { return demo_error::FileUnreadable { e.message }; },
                          [](const in::NotADemo&) -> DemoError { return demo_error::NotADemo {}; },
                          [](const in::Csgo&) -> DemoError { return demo_error::Csgo {}; },
                          [](const in::Truncated&) -> DemoError { return demo_error::CutOff {}; },
                          [&](const in::UnknownBuild&) -> DemoError {
                              // This handler captures the whole `error`, since describe_demo_error
                              // takes the variant and not the single alternative.
                              return demo_error::Message { cs2_demo::describe_demo_error(error) };
                          },
                          [](const in::Damaged& e) -> DemoError { return demo_error::Unreadable { e.detail }; },
                      },
        error);
}

DemoError unreadable(std::string text)
{
    return demo_error::Unreadable { std::move(text) };
}

// The first broken sample limit, rounds first, then the match, then the longest flight.
std::optional<DemoError> broken_limit(const cs2_demo::Demo& demo, const std::vector<convert::RoundSpan>& spans,
    std::uint32_t step, std::uint64_t players)
{
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // Counts the samples from `from` to `to` with both ends included: from 1000 to 1010 in
        // steps of 4 gives 10 / 4 + 1 = 3. It relies on `to` not being before `from`, and on a
        // step of at least 1, which build_match ensures.
        std::uint64_t n = (spans[k].to - spans[k].from) / step + 1;
        if (n > convert::most_round_samples)
            return unreadable("round " + std::to_string(k + 1) + " has " + std::to_string(n)
                + " samples, more than the " + std::to_string(convert::most_round_samples) + " of the longest round");
        // Each player has a track of its own, so the match total grows by the round's samples
        // times the players: 1000 samples with ten players add 10000.
        total += n * players;
    }
    if (total > convert::most_match_samples)
        return unreadable(std::to_string(total) + " samples in all, more than the "
            + std::to_string(convert::most_match_samples) + " of the longest match");
    std::size_t longest = 0;
    for (const auto& grenade : demo.grenades)
        longest = std::max(longest, grenade.trajectory.size());
    if (longest > convert::most_flight_points)
        return unreadable("a grenade's flight has " + std::to_string(longest) + " points, more than the "
            + std::to_string(convert::most_flight_points) + " of the longest flight");
    return std::nullopt;
}

// The server's name outranks the file name, whose facts decide only when the server gives no hint.
// Without facts either, the source is `other`.
replay::MatchSource match_source(const std::string& server, const std::optional<replay::name::SourceFacts>& facts,
    const convert::ConvertSettings& settings)
{
    // Every string starts with an empty prefix, so without the first check an empty setting would
    // mark every match as faceit.
    if (!settings.faceit_server_prefix.empty() && server.starts_with(settings.faceit_server_prefix))
        return replay::MatchSource::faceit;
    if (server.find("Valve") != std::string::npos)
        return replay::MatchSource::valve;
    return facts ? facts->source : replay::MatchSource::other;
}

} // namespace

base::Result<replay::ConvertedMatch, DemoError> convert::build_match(const cs2_demo::Demo& demo, bool look_for_owner,
    std::uint64_t owner_steam_id, const std::optional<name::SourceFacts>& file_name_facts,
    const ConvertSettings& settings)
{
    if (demo.rounds.empty())
        return base::unexpected(DemoError(demo_error::NoRound { demo.map }));
    // A tick rate that is NaN, infinite or below 1 is replaced by 64, so whole_rate is at least 1
    // and the step below comes from a usable number.
    const float tick_rate = std::isfinite(demo.tick_rate) && demo.tick_rate >= 1.0f ? demo.tick_rate : 64.0f;
    const std::uint32_t whole_rate = round_u32(tick_rate);

    ConversionContext context;
    context.demo = &demo;
    context.stale_limit = whole_rate;
    // The order matters here: assign_rosters takes the finished spans and the stale limit, and the
    // player table is built from its mapping.
    context.spans = rounds::round_spans(demo.rounds, demo.last_tick, tick_rate);
    auto assignment = rosters::assign_rosters(demo, context.spans, context.stale_limit);
    if (demo.players.empty())
        return base::unexpected(DemoError(demo_error::NoPlayer { demo.map }));
    context.roster_mapping = std::move(assignment.mapping);
    context.sides = std::move(assignment.sides);

    // Players with a roster are numbered in demo order without gaps, and the others get none:
    // rosters 1, none, 0, 1 give indices 0, none, 1, 2. Afterwards `next` is the number of players
    // in the match, which broken_limit uses.
    std::uint64_t next = 0;
    for (const auto& roster : context.roster_mapping)
        context.player_table.push_back(roster ? std::optional<std::uint64_t>(next++) : std::nullopt);
    // Players alive on a side, but never inside a round: no round was played.
    if (next == 0)
        return base::unexpected(DemoError(demo_error::NoRound { demo.map }));

    // A sixteenth of a second in ticks: 4 at 64 ticks a second, 8 at 128. At very low rates it
    // would round to 0, and the lower bound of 1 prevents a division by zero in broken_limit.
    const std::uint32_t step = std::max<std::uint32_t>(round_u32(tick_rate * 0.0625f), 1);
    if (auto refused = broken_limit(demo, context.spans, step, next))
        return base::unexpected(std::move(*refused));

    std::optional<std::size_t> owner;
    if (look_for_owner && owner_steam_id != 0) {
        auto it = std::find_if(demo.players.begin(), demo.players.end(),
            [&](const cs2_demo::DemoPlayer& player) { return player.steam_id == owner_steam_id; });
        if (it != demo.players.end())
            owner = static_cast<std::size_t>(it - demo.players.begin());
    }
    // `owner` is a position in demo.players, while `me` is an index into the match's players; the
    // two differ once an earlier player has no roster. An owner without a roster leaves `me`
    // empty.
    const std::optional<std::uint64_t> me = owner ? context.player_table[*owner] : std::nullopt;

    ConvertedMatch match;
    match.rounds.reserve(context.spans.size());
    tracks::round_data(context.spans, context, step, match.rounds);

    auto& header = match.header;
    header.version = match_header_version;
    header.map = demo.map;
    header.server = demo.server;
    header.source = match_source(demo.server, file_name_facts, settings);
    if (file_name_facts)
        header.source_match_id = file_name_facts->match_id;
    header.tick_rate = whole_rate;
    header.step = step;
    header.me = me;
    header.players = match_players(demo.players, context.roster_mapping, demo.match_start_tick);
    header.rosters = roster_names(context.spans, context.sides, demo.team_names);
    header.weapons = weapon_names(demo.weapons);
    header.bomb_seconds = round_u32(demo.bomb_timer);
    header.rounds = rounds::round_headers(context);
    header.scoreboard = totals::scoreboard(context);
    header.points = totals::points(context, me.has_value(), owner);
    header.takeovers = takeover_rows(demo.bot_takeovers, context.player_table, demo.match_start_tick);
    // The markers are made from the header and the rounds, so this stays after the other header
    // fields are set.
    header.markers = markers::match_markers(header, match.rounds);
    return match;
}

base::Result<replay::ConvertedMatch, DemoError> convert::convert_demo(const std::filesystem::path& path,
    bool look_for_owner, std::uint64_t owner_steam_id, const DemoReader& reader, const ConvertSettings& settings)
{
    // The file is probed only when the reader can read files itself. An error from the probe
    // leaves the function here, before any reading starts.
    const bool from_file = reader.plain_file && TRY(unpack::is_plain_demo(path, settings.unpacking));
    auto demo = from_file ? reader.plain_file(path) : reader.bytes(TRY(unpack::unpack_demo(path, settings.unpacking)));
    if (!demo)
        return base::unexpected(from_reader(demo.error()));
    std::string file_name = path.filename().string();
    // A file name may hold bytes that are not UTF-8. Such a name is dropped whole before its facts
    // are looked up, and the conversion goes on without it.
    if (!base::is_valid_utf8(file_name))
        file_name.clear();
    return build_match(*demo, look_for_owner, owner_steam_id, name::source_from_file_name(file_name), settings);
}
