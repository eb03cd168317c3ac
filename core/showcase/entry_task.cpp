/*
 * Asks the service for an arena's document on behalf of a session and settles the answer as a kept
 * document or a reason for its absence. request maps the client's answer to a DocumentFetch,
 * fetch_document runs it under a permit or on a thread with a time limit, and entry_task keeps,
 * loads or records the result. start_entry_task claims the session and arena pair before spawning
 * that work and frees it afterwards. The registry is used under lock_registry and the permit count
 * under lock_state, and neither lock is held across a request.
 */
#include "core/showcase/entry_task.h"

#include "contract/client/arenas.h"

#include "arena-format/json/names.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

using showcase::DocumentFetch;
using showcase::FetchMiss;

// The three background permits of a showcase; page fetches take none.
class Permit {
public:
    // With the count at 3, a fourth fetch sleeps here until a destructor brings it to 2. The wait
    // releases the state lock while asleep, and the test and the increment share one hold of it,
    // so two woken tasks cannot both take the last place.
    explicit Permit(showcase::Showcase& showcase) : showcase_(showcase)
    {
        auto lock = showcase_.lock_state();
        showcase_.wake().wait(lock, [&] { return showcase_.work().fetches < 3; });
        ++showcase_.work().fetches;
    }
    // Runs when the request throws too, so the place is given back. All waiters are woken because
    // the worker is signalled through the same condition, and a single wake could reach the wrong
    // one.
    ~Permit()
    {
        auto lock = showcase_.lock_state();
        --showcase_.work().fetches;
        showcase_.wake().notify_all();
    }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;

private:
    showcase::Showcase& showcase_;
};

DocumentFetch request(const contract::client::ApiClient& client, const contract::client::RequestContext& context,
                      const std::string& arena, std::optional<std::int32_t> kept)
{
    auto answer = contract::client::arenas::get_arena_document(client, context, arena, kept, std::nullopt);
    if (!answer) {
        const contract::ApiError& error = answer.error();
        // Stays empty for an error without an HTTP status; an empty optional equals none of the
        // codes below, so such an error reaches the log.
        std::optional<std::uint16_t> status;
        if (const auto* api = error.get_if<contract::ApiError::Api>())
            status = api->status;
        else if (const auto* unexpected = error.get_if<contract::ApiError::UnexpectedStatus>())
            status = unexpected->status;
        if (status == 401)
            return showcase::Missing{FetchMiss::Refused};
        if (status == 403 || status == 404 || status == 410)
            return showcase::Missing{FetchMiss::Gone};
        spdlog::warn("showcase.documents: an arena's document could not be read for the showcase error={}",
                     error.to_string());
        using Kind = contract::ApiError::Transport::Kind;
        // Separates a body that came but could not be read from the rest: a status such as 500 or
        // another transport kind ends as Failed.
        const auto* transport = error.get_if<contract::ApiError::Transport>();
        if (transport
            && (transport->kind == Kind::decode || transport->kind == Kind::malformed || transport->kind == Kind::too_long))
            return showcase::Missing{FetchMiss::Unreadable};
        return showcase::Missing{FetchMiss::Failed};
    }
    return std::visit(base::Overloaded{
                          [&](const contract::client::NotModified&) -> DocumentFetch {
                              // An unchanged answer means something only against a revision that
                              // was sent; without one there is no document to fall back on.
                              if (kept)
                                  return showcase::NotModified{};
                              return showcase::Missing{FetchMiss::Unusable};
                          },
                          [&](contract::client::ArenaDocument& document) -> DocumentFetch {
                              // The document is kept under its revision and the next request sends
                              // it, so a document without one cannot be used.
                              if (!document.revision)
                                  return showcase::Missing{FetchMiss::Unusable};
                              return showcase::Fetched{std::move(document.document), *document.revision};
                          },
                      },
                      *answer);
}

showcase::EntryOutcome load_kept(showcase::Showcase& showcase, const std::string& arena, std::int32_t revision)
{
    auto kept = showcase::documents::kept_document(showcase, arena, revision);
    if (kept)
        return *kept;
    return kept.error() == showcase::DocumentFailure::missing ? FetchMiss::Failed : FetchMiss::Unusable;
}

} // namespace

showcase::DocumentFetch showcase::fetch_document(Showcase& showcase, const contract::client::ApiClient& client,
                                                 const contract::client::RequestContext& context,
                                                 const std::string& arena, std::optional<std::int32_t> kept,
                                                 FetchMode mode)
{
    if (mode == FetchMode::Background) {
        Permit permit(showcase);
        return request(client, context, arena, kept);
    }
    // The request cannot be cut short, so a page that stops waiting leaves it to finish on its own thread.
    auto done = std::make_shared<std::promise<DocumentFetch>>();
    auto answer = done->get_future();
    // The thread owns copies of the client, context and arena and a share of the promise, as the
    // caller may have returned before the request ends. A late answer is dropped with the promise,
    // unkept.
    std::thread([done, client, context, arena, kept] { done->set_value(request(client, context, arena, kept)); })
        .detach();
    if (answer.wait_for(10s) != std::future_status::ready) {
        spdlog::warn("showcase.documents: an arena's document did not come in time for its page");
        return Missing{FetchMiss::Failed};
    }
    return answer.get();
}

// Makes at most two fetches. With revision 7 kept, an unchanged answer loads revision 7; if that
// fails, it is forgotten and the document is asked for again without a revision. The registry lock
// is taken here and in the helpers in short scopes, so callers come without it.
showcase::EntryOutcome showcase::entry_task(Showcase& showcase, const contract::client::ApiClient& client,
                                            const std::string& arena, const web::DigestedContext& context,
                                            std::chrono::steady_clock::time_point started, FetchMode mode)
{
    const SessionDigest& session = context.token_digest;
    std::optional<std::int32_t> kept = documents::kept_revision(showcase, arena);
    DocumentFetch fetched = fetch_document(showcase, client, context.context, arena, kept, mode);
    if (std::holds_alternative<NotModified>(fetched) && kept) {
        // An unchanged answer also shows that the service lets this session read the arena, even
        // if another session's fetch brought the kept copy.
        note_readable(showcase, session, arena);
        {
            auto lock = showcase.lock_registry();
            showcase.registry().keeping.insert(arena);
        }
        if (auto document = documents::kept_document(showcase, arena, *kept))
            return *document;
        // Left in place, the revision would be sent again by a later task and could draw another
        // unchanged answer with nothing to load.
        documents::forget_document(showcase, arena, *kept);
        fetched = fetch_document(showcase, client, context.context, arena, std::nullopt, mode);
    }
    return std::visit(
        base::Overloaded{
            [&](Fetched& document) -> EntryOutcome {
                note_readable(showcase, session, arena);
                {
                    auto lock = showcase.lock_registry();
                    showcase.registry().keeping.insert(arena);
                }
                // Kept (held, written for the render helper) with its texts as the arena's readers keep them: an
                // answer of 64 MB of ids otherwise had its whole text written again beside the tree, in each of the
                // fetches that run at once.
                arena::json::cut_texts(document.document);
                auto shared = documents::keep_document(showcase, arena, document.revision, document.document);
                if (!shared)
                    return FetchMiss::Unusable;
                return *shared;
            },
            [&](const NotModified&) -> EntryOutcome { return FetchMiss::Unusable; },
            [&](const Missing& missing) -> EntryOutcome {
                switch (missing.miss) {
                case FetchMiss::Refused: {
                    auto lock = showcase.lock_registry();
                    showcase.registry().refused.insert(session);
                    return FetchMiss::Refused;
                }
                case FetchMiss::Gone: {
                    // Both records change under one hold of the lock. Taking the arena out of
                    // readable also stops a later failed fetch from serving the kept document to
                    // this session.
                    auto lock = showcase.lock_registry();
                    Registry& registry = showcase.registry();
                    registry.gone.emplace(session, arena);
                    if (auto found = registry.readable.find(session); found != registry.readable.end())
                        found->second.erase(arena);
                    return FetchMiss::Gone;
                }
                case FetchMiss::Unusable:
                    return FetchMiss::Unusable;
                case FetchMiss::Unreadable:
                case FetchMiss::Failed:
                    break;
                }
                {
                    auto lock = showcase.lock_registry();
                    Registry& registry = showcase.registry();
                    // Counted from the task's start, not from the failure, and per arena, so other
                    // sessions' background tasks wait too: started at 100 s, start_entry_task
                    // skips the arena until 130 s.
                    registry.retry_after[arena] = started + 30s;
                    // The page shows the entry failed instead of preparing it for ever; a later answer that can
                    // be read takes the mark away.
                    if (missing.miss == FetchMiss::Unreadable)
                        registry.unreadable.emplace(session, arena);
                }
                // The kept copy is found by arena alone, so it goes only to a session recorded as
                // able to read that arena. is_readable takes the registry lock, hence the closed
                // scope above.
                if (kept && is_readable(showcase, session, arena))
                    return load_kept(showcase, arena, *kept);
                return missing.miss;
            },
        },
        fetched);
}

// The pair is claimed under the registry lock before spawning, so two callers cannot both start a
// task for it. The job shares ownership of the showcase and client, which keeps them alive until
// it ends.
void showcase::start_entry_task(const std::shared_ptr<Showcase>& showcase,
                                std::shared_ptr<const contract::client::ApiClient> client,
                                const web::DigestedContext& context, const StartItem& ask,
                                std::chrono::steady_clock::time_point now, const Spawn& spawn)
{
    {
        auto lock = showcase->lock_registry();
        Registry& registry = showcase->registry();
        auto wait = registry.retry_after.find(ask.arena);
        if (wait != registry.retry_after.end() && wait->second > now)
            return;
        if (!registry.in_flight.emplace(context.token_digest, ask.arena).second)
            return;
    }
    spawn([showcase, client = std::move(client), context, ask, now] {
        // Stands if entry_task throws, so the bookkeeping below still runs and treats the
        // exception as a failure.
        EntryOutcome outcome = FetchMiss::Failed;
        try {
            outcome = entry_task(*showcase, *client, ask.arena, context, now, FetchMode::Background);
        } catch (const std::exception& error) {
            spdlog::error("showcase.entry: an entry task failed error={}", error.what());
        }
        {
            auto lock = showcase->lock_registry();
            Registry& registry = showcase->registry();
            const auto* miss = std::get_if<FetchMiss>(&outcome);
            // A document, Gone and Unusable settle the asked revision; after Refused, Unreadable
            // or Failed the earlier value stays, as the ask was not answered.
            bool records = !miss || *miss == FetchMiss::Gone || *miss == FetchMiss::Unusable;
            if (records && ask.revision)
                registry.asked_revision[ask.arena] = *ask.revision;
            registry.in_flight.erase({context.token_digest, ask.arena});
        }
        // The registry lock is released by now, so the two locks are not nested, and a woken
        // worker finds the pair already freed.
        auto lock = showcase->lock_state();
        showcase->wake().notify_all();
    });
}

void showcase::note_readable(Showcase& showcase, const SessionDigest& session, const std::string& arena)
{
    auto lock = showcase.lock_registry();
    Registry& registry = showcase.registry();
    registry.refused.erase(session);
    registry.gone.erase({session, arena});
    registry.unreadable.erase({session, arena});
    registry.readable[session].insert(arena);
}

// A session without a record cannot read; find is used because operator[] would add an empty set
// for it.
bool showcase::is_readable(Showcase& showcase, const SessionDigest& session, const std::string& arena)
{
    auto lock = showcase.lock_registry();
    auto found = showcase.registry().readable.find(session);
    return found != showcase.registry().readable.end() && found->second.contains(arena);
}

bool showcase::is_refused(Showcase& showcase, const SessionDigest& session)
{
    auto lock = showcase.lock_registry();
    return showcase.registry().refused.contains(session);
}
