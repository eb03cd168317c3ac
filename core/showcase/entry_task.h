#pragma once
// Entry tasks: they obtain the arena document the showcase needs for one arena on behalf of one signed-in
// session (asking the service with the kept revision as entity tag), keep it, and record in the registry what the
// service said, so that later states answers and the worker can act on it.
#include "core/showcase/documents.h"
#include "core/showcase/showcase.h"

#include "core/http/token_digest.h"

#include "contract/client/api_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace showcase {

// Why no document came. Unreadable: the service answered with a body that cannot be read as a document (one
// nested past the parser's depth, one longer than the call takes, one that breaks off), which asking again soon
// would only repeat; Failed: the service could not be reached or failed itself.
enum class FetchMiss { Gone, Refused, Unusable, Unreadable, Failed };
enum class FetchMode { Background, Page };

struct Fetched {
    base::json::Value document;
    std::int32_t revision = 0;
};
struct NotModified {};
struct Missing {
    FetchMiss miss = FetchMiss::Failed;
};
using DocumentFetch = std::variant<Fetched, NotModified, Missing>;

// One request for the arena's document; in background mode it holds one of the showcase's three fetch permits,
// in page mode it gives up after 10 s. Failures other than 401, 403, 404 and 410 are logged; an answer that came
// and could not be read is Unreadable.
DocumentFetch fetch_document(Showcase& showcase, const contract::client::ApiClient& client,
                             const contract::client::RequestContext& context, const std::string& arena,
                             std::optional<std::int32_t> kept, FetchMode mode);

using EntryOutcome = std::variant<documents::Shared, FetchMiss>;

// The task's body, blocking: the kept revision, the fetch, then keeping or loading the document.
EntryOutcome entry_task(Showcase& showcase, const contract::client::ApiClient& client, const std::string& arena,
                        const web::DigestedContext& context, std::chrono::steady_clock::time_point started,
                        FetchMode mode);

struct StartItem {
    std::string arena;
    std::optional<std::int32_t> revision;
    friend bool operator==(const StartItem&, const StartItem&) = default;
};

// Runs a blocking job somewhere else (the runtime's blocking pool); tests run it at once.
using Spawn = std::function<void(std::function<void()>)>;

// Starts one background entry task for the ask unless the arena waits for its retry instant or the session
// already runs one for it; the task's end bookkeeping frees the pair and wakes the worker.
void start_entry_task(const std::shared_ptr<Showcase>& showcase,
                      std::shared_ptr<const contract::client::ApiClient> client, const web::DigestedContext& context,
                      const StartItem& ask, std::chrono::steady_clock::time_point now, const Spawn& spawn);

// The registry's per-session records.
void note_readable(Showcase& showcase, const SessionDigest& session, const std::string& arena);
bool is_readable(Showcase& showcase, const SessionDigest& session, const std::string& arena);
bool is_refused(Showcase& showcase, const SessionDigest& session);

} // namespace showcase
