#pragma once
// What the stand-in remembers between requests so that the launcher's round trips work: the player, the arenas,
// sets, votes and saved sets, the support tickets, the staff notices, the sessions and the pending sign-ins. It
// starts from the fixture files and goes back to them on reset.
#include "tools/devapi/fixtures.h"
#include "tools/devapi/row_facts.h"
#include "tools/devapi/row_orders.h"
#include "tools/devapi/sessions.h"

#include "base/json/value.h"
#include "base/result.h"
#include "base/time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devapi {

struct SetEntry {
    base::json::Object summary; // the set's list row
    base::json::Object document; // the set in the service's own format ("Name", "ArenaIds", "Revision", ...)
};

struct SignInCode {
    std::string challenge; // base64url of the SHA-256 of the verifier that may redeem the code
    std::optional<std::string> locale; // the page language the sign-in began in
    base::Timestamp expires;
};

struct Upload {
    std::string kind;
    std::string content_type;
    std::uint64_t size_bytes = 0;
    std::optional<std::uint64_t> received; // bytes put to the upload address
    std::string bytes;                      // what was put, served back at the same address for tests to read
};

struct LessonProgress {
    std::uint32_t position_seconds = 0;
    bool completed = false;
};

struct State {
    std::string origin; // "http://127.0.0.1:<port>", for addresses that point back at the stand-in
    std::set<std::string> tokens; // the fixtures' bearer tokens accepted now
    SessionEnds sessions; // the sessions a sign-in handed out, by their token's digest
    std::uint64_t sessions_changed = 0; // counts the changes of `sessions`, so that each change is saved
    base::json::Object me;
    std::map<std::string, base::json::Object> players; // the other players' records, by their bearer token
    base::json::Array locales;
    base::json::Object teams;
    std::vector<base::json::Object> arenas;
    std::map<std::string, base::json::Object> arena_documents; // by arena id
    std::vector<SetEntry> sets;
    // Counts what may have changed the rows the lists answer from: every write route, control write and row added.
    // What the lists keep of the rows (the facts the filters read, the positions in each order) is made again when
    // it has moved on.
    std::uint64_t rows_changed = 0;
    KeptFacts<ArenaFacts> arena_facts;
    KeptFacts<SortKeys> arena_keys;
    KeptFacts<SetFacts> set_facts;
    KeptFacts<SortKeys> set_keys;
    RowOrders arena_orders;
    RowOrders set_orders;
    std::vector<base::json::Object> zeduvas;
    std::vector<base::json::Object> runs;
    std::vector<base::json::Object> matches;
    std::vector<base::json::Object> notices;
    std::vector<base::json::Object> tickets;
    std::vector<base::json::Object> reports; // the reports taken, in order, as keep_report writes them
    std::map<std::string, Upload> uploads; // by attachment id
    std::map<std::string, SignInCode> sign_in_codes; // by code
    std::map<std::string, std::string> creator_states; // state to platform word
    std::map<std::string, LessonProgress> lesson_progress; // by lesson id
    // Content media kept by another storage host, by media id: their links point there rather than at the fixtures.
    std::map<std::string, std::string> media_elsewhere;
    base::json::Object faceit; // GET v1/me/faceit: the offer, and the account once linked
    base::json::Object valve; // GET v1/me/valve: the offer, and the link once made
    base::json::Object creator; // GET v1/me/creator: the platforms with their connections, the application
    std::uint64_t requests = 0; // for request ids
};

// Whether the token is a fixture's or a session's that has not ended.
bool accepts_token(const State& state, const std::string& token);

// The state as the fixture files describe it; fails naming the file that is missing or not of its shape.
base::Result<State, FixtureError> seed_state(const Fixtures& fixtures);

} // namespace devapi
