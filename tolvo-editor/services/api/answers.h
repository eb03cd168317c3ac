#pragma once
// What a request thread sends back: one ApiAnswer per call, with the account generation current when the call
// started, on the one answer channel the per-frame update drains.
#include "tolvo-editor/document/member_types.h"
#include "tolvo-editor/document/prepared_arena.h"
#include "tolvo-editor/services/api/calls.h"
#include "tolvo-editor/services/workers.h"

#include "base/mailbox.h"
#include "base/sha256.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace editor::backend {
struct CheckedFlights; // backend/checked_flights.h
}

namespace editor::api {


namespace answer {
struct Account {
    CallResult<contract::Me> result;
};
struct ArenaList {
    CallResult<std::vector<contract::ArenaSummary>> result;
};
struct Teams {
    CallResult<std::vector<TeamChoice>> result;
};
struct OpenDocument {
    CallResult<FetchedDocument> result;
    std::uint64_t ticket = 0;
    bool keep_view = false;
    // The document made ready to install on the request thread (reads and copies of the whole arena, long with
    // thousands of bots), the result's document moved into it; none when not made.
    std::optional<PreparedArena> prepared;
    // The text a save would have sent of the document as the service holds it (backend::saved_text), made there
    // too: with its ids as given when the install's repair is the only change, as it came when it is shown
    // read-only; none when not made.
    std::optional<std::string> saved_text;
};
struct Saved {
    CallResult<contract::ArenaSaved> result;
    std::string arena_id;
    std::string saved_text; // the document's text as it was sent
    // The digests the service may hold the sent document under (see backend/own_saves.h).
    std::vector<base::Sha256Digest> sent;
};
struct Deleted {
    CallResult<void> result;
    std::string arena_id;
    std::string name;
};
struct Visibility {
    std::string arena_id;
    CallResult<contract::ArenaSummary> result;
    bool publish = false;
};
struct Copied {
    CallResult<contract::ArenaSaved> result;
    std::optional<std::string> target;
    std::uint64_t ticket = 0;
};
struct Done {};
// The service's current document of the arena a copy kept by an earlier run belongs to, read before the copy is
// offered.
struct KeptCopyCheck {
    std::string arena_id;
    CallResult<FetchedDocument> result;
};
struct StoredToken {
    std::optional<std::string> token;
};
struct Notices {
    CallResult<contract::OwnerNoticeListResponse> result;
};
struct Filters {
    CallResult<contract::client::FiltersFetch> result;
};
struct ArenaSets {
    CallResult<std::vector<contract::SetSummary>> result;
    std::string arena_id;
    contract::ListSection section = contract::ListSection::mine;
};
// A further round of a demo import, created in the player's own library behind the one that opened.
struct RoundSaved {
    CallResult<contract::ArenaSaved> result;
    std::string name;
};
// One arena of an import's save batch, by the batch's ticket and the arena's slot.
struct ImportArena {
    CallResult<contract::ArenaSaved> result;
    std::uint64_t ticket = 0;
    std::size_t slot = 0;
};
// The set that gathers the saved arenas of an import batch.
struct ImportSet {
    CallResult<contract::SetSaved> result;
    std::uint64_t ticket = 0;
};
// Throw-check results written into one arena the editor doesn't have open. `checks` is the job's own record (the
// results sent and, once saved, the notes the merge made); the result says whether the service took it.
struct ChecksSaved {
    std::string arena_name;
    std::shared_ptr<const backend::CheckedFlights> checks;
    CallResult<void> result;
};
// The arenas of a map read for a zeduva check over them, each by its id in list order. The open arena's entry is an
// empty success read from nowhere: the editor's own document stands for it.
struct MapArenas {
    std::string map;
    std::vector<std::pair<std::string, CallResult<std::optional<FetchedDocument>>>> entries;
};
} // namespace answer

using ApiAnswer = std::variant<answer::Account, answer::ArenaList, answer::Teams, answer::OpenDocument, answer::Saved,
                               answer::Deleted, answer::Visibility, answer::Copied, answer::Done,
                               answer::StoredToken, answer::Notices, answer::Filters, answer::ArenaSets,
                               answer::RoundSaved, answer::ImportArena, answer::ImportSet, answer::ChecksSaved,
                               answer::MapArenas, answer::KeptCopyCheck>;

struct AnswerMessage {
    std::uint64_t generation = 0;
    ApiAnswer answer;
};

// Many senders, one receiver, unbounded; what is sent after the receiver let go is dropped with the last sender.
using AnswerChannel = base::Mailbox<AnswerMessage>;

// Asks the GUI for a frame from any thread; may be empty (tests, no window).
using Waker = std::function<void()>;

// Runs `work` on a thread of `workers`. A thread the system refuses to start ends the program ("failed to spawn
// thread"): the editor can't talk to the service without them.
void spawn_worker(services::Workers& workers, std::function<void()> work);

// Starts one request thread on `workers`: it runs `call`, sends its answer with `generation`, then wakes the GUI.
// The call runs to its answer (or its time-out) whatever happens meanwhile: what it sends is meant to be kept.
void spawn_request(services::Workers& workers, std::shared_ptr<AnswerChannel> channel, std::uint64_t generation,
                   Waker wake, std::function<ApiAnswer()> call);
// The same for a read, which changes nothing on the service: `call` gets a copy of `handle` whose calls the
// workers' stop cancels, so that the editor closing waits for no read whose answer nobody takes any more.
void spawn_read(services::Workers& workers, std::shared_ptr<AnswerChannel> channel, std::uint64_t generation,
                Waker wake, ApiHandle handle, std::function<ApiAnswer(const ApiHandle&)> call);

} // namespace editor::api
