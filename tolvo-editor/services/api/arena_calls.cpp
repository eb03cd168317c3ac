/*
 * Sends arena saves, creates, deletes and publish changes to the service through with_client.
 * Before a save or create, the document is written under a value limit and read back, so one that
 * can't be written fails here without a request. The calls for recorded flights hand their first
 * request to with_flight_rules, which compares the rules revision in the answer with the
 * document's own and keeps the outcome in the handle's flights_state. Later calls read that
 * outcome first, and compare again while it is undecided.
 */
#include "tolvo-editor/services/api/arena_calls.h"

#include "arena-format/document.h"
#include "contract/client/answer.h"
#include "contract/client/arenas.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <limits>

namespace editor::api {

namespace {

using Saved = CallResult<contract::ArenaSaved>;

// Looks for the presence of a "Flight" member, whatever its value, so a null one counts too. A
// document that is no object, or whose "Zeduvas" is missing or no array, has no flights.
bool has_flights(const base::json::Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const base::json::Value* zeduvas = object ? object->find("Zeduvas") : nullptr;
    const auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr;
    if (!list)
        return false;
    for (const base::json::Value& zeduva : *list) {
        const auto* entry = zeduva.get_if<base::json::Object>();
        if (entry && entry->find("Flight"))
            return true;
    }
    return false;
}

// The first request of a save or a create, sending `document` as it is.
using FirstRequest = std::function<Saved(const base::json::Value&)>;

// Calls `first` once on every path, and follows it with a second save when the revisions turn out
// to differ. A document without flights neither reads nor changes the state, since its answer
// would say nothing about keeping them. With flights, handle.flights_state must be set, as it is
// dereferenced unchecked.
Saved with_flight_rules(const ApiHandle& handle, const base::json::Value& document, const FirstRequest& first)
{
    if (!has_flights(document))
        return first(document);
    FlightRulesCheck& check = *handle.flights_state;
    const FlightRules known = check.get();
    // Already known to differ: stripping the flights beforehand spares the second save.
    if (known == FlightRules::Different)
        return first(without_flights(document));
    if (known == FlightRules::Same)
        return first(document);
    Saved answer = first(document);
    // A failed request tells nothing about the rules, so the state stays undecided and the next
    // save with flights compares again.
    if (!answer)
        return answer;
    const std::optional<std::string> own = own_rules_revision(document);
    // Without a revision of its own the document has nothing to compare, so the answer stands and
    // the state stays undecided.
    if (!own)
        return answer;
    if (*own == answer->rules_revision) {
        check.set(FlightRules::Same);
        return answer;
    }
    check.set(FlightRules::Different);
    std::uint8_t nothing_told = 0;
    // Moves the notice from 0 to 1 in one atomic step. Any other value is left alone, so a second
    // thread that finds the same difference can't set it back.
    check.notice.compare_exchange_strong(nothing_told, 1);
    spdlog::warn("tolvo_editor::api: the API answered rules revision {} for a document with recorded flights, the "
                 "editor's own is {}: saved again without the flights",
                 answer->rules_revision, *own);
    // The first request has already stored the arena, so this one must build on the revision it
    // answered: if a save sent with 7 came back as 8, this goes out with 8. It is a save even
    // after a create, addressed by the new id, so no second arena appears. The caller gets this
    // call's result, not the first one's.
    return save_arena(handle, answer->id, answer->revision, without_flights(document));
}

} // namespace

CallResult<std::int32_t> revision_i32(std::int64_t revision)
{
    // Checked before the cast, which would turn 2147483648 into -2147483648.
    if (revision < std::numeric_limits<std::int32_t>::min() || revision > std::numeric_limits<std::int32_t>::max())
        return base::unexpected(local_failure("revision " + std::to_string(revision) + " is out of range"));
    return static_cast<std::int32_t>(revision);
}

namespace {

// The service gives a saved arena back with its members (Owner, Revision, RulesRevision) written into it, and the
// editor opens that answer within the values an arena document holds: an arena is sent only with room left for them.
constexpr std::size_t service_member_values = 3;
constexpr std::size_t most_saved_values = arena::most_document_values - service_member_values;
// The answer that brings an arena to the editor is read within the same count.
static_assert(contract::client::detail::answer_options.max_values == arena::most_document_values);

// The body written with at most `most_values`, counted as the writer goes so that one past them is refused before the
// whole of it is written, then read back.
CallResult<base::json::Value> body_within(const base::json::Value& document, std::size_t most_values)
{
    auto text = base::json::to_text(document, {.max_values = most_values});
    if (!text)
        return base::unexpected(local_failure("the document can't be written: " + text.error().to_string()));
    auto parsed = base::json::parse(*text);
    if (!parsed)
        return base::unexpected(local_failure("the document can't be read back: " + parsed.error().to_string()));
    auto value = base::json::read_json_value(parsed->root());
    if (!value)
        return base::unexpected(local_failure("the document can't be read back: " + value.error().to_string()));
    return std::move(*value);
}

CallResult<base::json::Value> arena_body(const base::json::Value& document)
{
    auto body = body_within(document, most_saved_values);
    // The limit failure is recognised by its message, so this text must match, word for word, what
    // body_within builds from the writer's error. If the two drift apart the document is still
    // refused, but without the longer explanation below.
    const std::string past = fmt::format("the document can't be written: more than {} values", most_saved_values);
    if (!body && body.error().message == past)
        return base::unexpected(local_failure(fmt::format(
            "{}, which with the service's own members would be past the {} an arena document holds, so the editor "
            "could not open it again",
            past, arena::most_document_values)));
    return body;
}

} // namespace

// The same round trip as for a save, with the largest size_t as the limit, so the number of values
// is no reason to refuse here.
CallResult<base::json::Value> request_body(const base::json::Value& document)
{
    return body_within(document, std::numeric_limits<std::size_t>::max());
}

CallResult<contract::ArenaSaved> save_arena(const ApiHandle& handle, const std::string& arena_id,
                                            std::int64_t revision, const base::json::Value& document)
{
    // Tested first, so that a revision out of range costs no writing and reading back of the
    // document.
    auto checked = revision_i32(revision);
    if (!checked)
        return base::unexpected(std::move(checked).error());
    auto body = arena_body(document);
    if (!body)
        return base::unexpected(std::move(body).error());
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::save_arena(client, context, arena_id, *checked, *body);
    });
}

CallResult<contract::ArenaSaved> create_arena(const ApiHandle& handle, const base::json::Value& document)
{
    auto body = arena_body(document);
    if (!body)
        return base::unexpected(std::move(body).error());
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::create_arena(client, context, *body);
    });
}

CallResult<contract::ArenaSaved> create_team_arena(const ApiHandle& handle, const base::Uuid& team,
                                                   const base::json::Value& document)
{
    auto body = arena_body(document);
    if (!body)
        return base::unexpected(std::move(body).error());
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::create_team_arena(client, context, team, *body);
    });
}

CallResult<void> delete_arena(const ApiHandle& handle, const std::string& arena_id)
{
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::delete_arena(client, context, arena_id);
    });
}

CallResult<contract::ArenaSummary> set_published(const ApiHandle& handle, const std::string& arena_id, bool publish)
{
    return with_client(handle, [&](auto& client, auto& context) {
        // Both directions answer with the arena's summary, so one function serves them.
        return publish ? contract::client::arenas::publish_arena(client, context, arena_id)
                       : contract::client::arenas::unpublish_arena(client, context, arena_id);
    });
}

// Writes the document to text because the arena format reads text, then takes the revision that
// reading yields. Failure of either step gives nullopt, which with_flight_rules takes as
// undecided, not as different.
std::optional<std::string> own_rules_revision(const base::json::Value& document)
{
    auto text = base::json::to_text(document);
    if (!text)
        return std::nullopt;
    auto checked = arena::read_document(*text);
    if (!checked)
        return std::nullopt;
    return checked->revision;
}

base::json::Value without_flights(const base::json::Value& document)
{
    // Works on a copy, so the caller's document keeps its flights even when the service gets none.
    base::json::Value copy = document;
    auto* object = copy.get_if<base::json::Object>();
    base::json::Value* zeduvas = object ? object->find("Zeduvas") : nullptr;
    // The zeduvas themselves stay: three of them, one with a flight, remain three. Entries that
    // are no objects are passed over, and without a "Zeduvas" array the copy comes back unchanged.
    if (auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr)
        for (base::json::Value& zeduva : *list)
            if (auto* entry = zeduva.get_if<base::json::Object>())
                entry->erase("Flight");
    return copy;
}

CallResult<contract::ArenaSaved> save_with_flights(const ApiHandle& handle, const std::string& arena_id,
                                                   std::int64_t revision, const base::json::Value& document)
{
    return with_flight_rules(handle, document, [&](const base::json::Value& sent) {
        // Must send `sent`, not `document`: it is the stripped copy when the service is known to
        // differ. `revision` serves this first request, and a second save takes its own from the
        // answer.
        return save_arena(handle, arena_id, revision, sent);
    });
}

CallResult<contract::ArenaSaved> create_with_flights(const ApiHandle& handle, const base::json::Value& document)
{
    return with_flight_rules(handle, document, [&](const base::json::Value& sent) { return create_arena(handle, sent); });
}

CallResult<contract::ArenaSaved> create_team_with_flights(const ApiHandle& handle, const base::Uuid& team,
                                                          const base::json::Value& document)
{
    // The team matters for the create alone; a second save finds the arena by its id.
    return with_flight_rules(handle, document,
                             [&](const base::json::Value& sent) { return create_team_arena(handle, team, sent); });
}

} // namespace editor::api
