#include "tools/devapi/state.h"

#include "tools/devapi/json_access.h"

namespace {

using base::json::Array;
using base::json::Object;
using devapi::FixtureError;

base::Result<Object, FixtureError> read_object(const devapi::Fixtures& fixtures, const std::filesystem::path& file)
{
    auto value = fixtures.read_json(file);
    if (!value)
        return base::unexpected(value.error());
    auto* object = value->get_if<Object>();
    if (!object)
        return base::unexpected(FixtureError { file.generic_string() + ": a JSON object is expected" });
    // The pointer reaches into the local value, so the object is moved out before that value goes
    // away.
    return std::move(*object);
}

// The objects of a file holding an array of objects, each with the text member `key`.
base::Result<std::vector<Object>, FixtureError> read_rows(
    const devapi::Fixtures& fixtures, const std::filesystem::path& file, std::string_view key)
{
    auto value = fixtures.read_json(file);
    if (!value)
        return base::unexpected(value.error());
    auto* array = value->get_if<Array>();
    if (!array)
        return base::unexpected(FixtureError { file.generic_string() + ": a JSON array is expected" });
    std::vector<Object> rows;
    for (auto& element : *array) {
        auto* object = element.get_if<Object>();
        // Rows that pass are known to hold the text member, which is why seed_state dereferences
        // text_member(row, "id") without a null test. One bad row fails the whole file.
        if (!object || !devapi::text_member(*object, key))
            return base::unexpected(FixtureError { file.generic_string() + ": every row is an object with the text `"
                + std::string(key) + "`" });
        rows.push_back(std::move(*object));
    }
    return rows;
}

// The objects of every file in a folder, keyed by their text member `key`.
base::Result<std::map<std::string, Object>, FixtureError> read_folder(
    const devapi::Fixtures& fixtures, const std::filesystem::path& folder, std::string_view key)
{
    // A folder that lists no files gives an empty map, not an error.
    std::map<std::string, Object> objects;
    for (const auto& file : fixtures.json_files(folder)) {
        auto object = read_object(fixtures, file);
        if (!object)
            return base::unexpected(object.error());
        const auto* id = devapi::text_member(*object, key);
        if (!id)
            return base::unexpected(
                FixtureError { file.generic_string() + ": the text `" + std::string(key) + "` is missing" });
        // The id points into the object that the next line moves from, so its text is copied
        // first.
        std::string name = *id;
        // When two files carry the same id, the one listed later replaces the earlier.
        objects.insert_or_assign(name, std::move(*object));
    }
    return objects;
}

} // namespace

bool devapi::accepts_token(const State& state, const std::string& token)
{
    // Fixture tokens are held as plain text and have no end; sessions are looked up by the token's
    // digest and do.
    if (state.tokens.contains(token))
        return true;
    auto session = state.sessions.find(session_digest(token));
    // A session is over at its end second: with an end of 1000 it is accepted at 999 and refused
    // at 1000.
    return session != state.sessions.end() && session->second > base::Timestamp::now().seconds();
}

base::Result<devapi::State, FixtureError> devapi::seed_state(const Fixtures& fixtures)
{
    // Filled as a local and returned at the end, so a failure on the way hands back the error and
    // no half-filled state.
    State state;
    for (const auto& token : fixtures.bearer_tokens())
        state.tokens.insert(token);
    state.me = TRY(read_object(fixtures, "account/me.json"));
    state.teams = TRY(read_object(fixtures, "teams/my-teams.json"));
    Object players = TRY(read_object(fixtures, "account/players.json"));
    // A file without a players array gives no players and no error, while a row lacking its token
    // or me fails the seeding. The conditional yields an Array by value, which the loop keeps
    // alive.
    for (const auto& row : array_member(players, "players") ? *array_member(players, "players") : Array()) {
        const auto* player = row.get_if<Object>();
        const auto* token = player ? text_member(*player, "token") : nullptr;
        const auto* me = player ? object_member(*player, "me") : nullptr;
        if (!token || !me)
            return base::unexpected(FixtureError { "account/players.json: each player needs a `token` and a `me`" });
        state.players.insert_or_assign(*token, *me);
    }
    auto locales = TRY(fixtures.read_json("i18n/locales.json"));
    if (auto* array = locales.get_if<Array>())
        state.locales = std::move(*array);
    else
        return base::unexpected(FixtureError { "i18n/locales.json: a JSON array is expected" });

    state.arenas = TRY(read_rows(fixtures, "training/arenas.json", "id"));
    state.arena_documents = TRY(read_folder(fixtures, "training/arena-documents", "Id"));
    // The check runs one way: each arena needs a document, but a document without an arena stays
    // in the map unnoticed.
    for (const auto& arena : state.arenas) {
        if (!state.arena_documents.contains(*text_member(arena, "id")))
            return base::unexpected(FixtureError { "training/arena-documents: no document has the Id `"
                + *text_member(arena, "id") + "` of an arena in training/arenas.json" });
    }

    auto sets = TRY(read_rows(fixtures, "training/sets.json", "id"));
    auto documents = TRY(read_folder(fixtures, "training/set-documents", "Id"));
    for (auto& summary : sets) {
        auto document = documents.find(*text_member(summary, "id"));
        if (document == documents.end())
            return base::unexpected(FixtureError { "training/set-documents: no document has the Id `"
                + *text_member(summary, "id") + "` of a set in training/sets.json" });
        // The sets keep the order of training/sets.json. Documents that no summary names are
        // dropped with the local map.
        state.sets.push_back({ std::move(summary), std::move(document->second) });
    }

    state.zeduvas = TRY(read_rows(fixtures, "training/zeduvas.json", "zeduva_id"));
    state.runs = TRY(read_rows(fixtures, "training/runs.json", "id"));
    state.matches = TRY(read_rows(fixtures, "matches/matches.json", "id"));
    state.notices = TRY(read_rows(fixtures, "training/notices.json", "id"));
    // read_folder returns a map, so the tickets come out sorted by id as text, not by file: an id
    // of 10 stands before 9.
    for (auto& [id, ticket] : TRY(read_folder(fixtures, "support/tickets", "id")))
        state.tickets.push_back(std::move(ticket));
    // The player starts with nothing linked and no application, so that every road of the account pages can be
    // walked from the start; the fixture files hold what a link or an application then brings.
    state.faceit = TRY(read_object(fixtures, "account/faceit.json"));
    state.faceit.erase("account");
    state.valve = TRY(read_object(fixtures, "account/valve.json"));
    state.valve.erase("link");
    state.creator = TRY(read_object(fixtures, "creator/overview.json"));
    state.creator.erase("application");
    return state;
}
