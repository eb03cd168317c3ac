#pragma once
// The web service's state: the handle and the signed-in account, the lists the service gave, the open arena's
// place on the service and its save state, the sign-in under way, and the channel the request threads answer on.
// Touched on the GUI thread only; request threads get copies of what they need.
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/handle.h"
#include "tolvo-editor/services/backend/import_types.h"
#include "tolvo-editor/services/backend/open_text.h"
#include "tolvo-editor/services/backend/save_snapshot.h"
#include "tolvo-editor/services/files/cached_filters.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/services/login/loopback.h"

#include "contract/account.h"
#include "contract/arena_list.h"
#include "contract/notices.h"
#include "contract/set_list.h"
#include "base/uuid.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace editor::backend {

// What the threads writing the unsaved copies share with the GUI thread (see unsaved_copies.cpp).
struct CopyWrites;

// Where the open arena stands on the service; absent for an arena the service doesn't hold.
struct ArenaOrigin {
    std::string id;
    std::optional<std::string> owner;
    std::optional<std::string> saved_text; // the compact text without service members, as last saved or received
    std::int64_t revision = 0;
    bool is_new = false; // made in the editor, not yet created on the service
    std::optional<base::Uuid> team; // the team library that holds it, or that a new arena is made in
    bool may_change = true;
    // Opened without a revision from the service: `revision` is no figure the service gave until it answers a save.
    bool revision_unconfirmed = false;
};

// One row of the editor's arena list.
struct ArenaRow {
    std::string id;
    std::string name;
    std::string map;
    std::string kind;
    std::vector<std::string> tags;
    std::optional<std::string> category;
    std::optional<std::string> owner;
    std::optional<std::string> owner_name;
    std::optional<std::string> author;
    std::optional<std::string> author_name;
    std::optional<base::Uuid> team;
    std::optional<std::string> team_name;
    std::uint64_t revision = 0;
    std::uint32_t votes_up = 0;
    std::uint32_t votes_down = 0;
    std::uint32_t zeduva_count = 0; // as the service last listed it
    bool old_format = false;
    bool local = false; // added by the editor for an arena it just created
    bool published = false;
    bool official = false;
    bool changes_required = false;
    bool may_change = false;
};

// What waits for the save in flight: opening an arena of the list, switching the map, a new arena, an example, the
// arenas of an import, the confirmation of an explicit save, a copy, a change of who sees an arena, or an import.
// Every action that replaces the open arena carries the open ticket it was asked under; a newer one drops it.
namespace action {
struct OpenFromList {
    std::string id;
    std::uint64_t ticket = 0;
    bool reload = false;
};
struct ReportSaved {};
// Another map in the view; the open arena gives way to that map's starter arena.
struct SwitchMap {
    std::string map;
    std::uint64_t ticket = 0;
};
// A new arena from a template, named as typed (a blank name is numbered after the map's arenas), in the player's own
// library or in a team's.
struct NewFromTemplate {
    std::string key;
    std::string name;
    std::uint64_t ticket = 0;
    std::optional<base::Uuid> team;
};
// A built-in example shown read-only in place of the open arena.
struct OpenExample {
    std::string key;
    std::uint64_t ticket = 0;
};
// The arenas a demo import made (at least one): the first opens, the others are created behind it.
struct OpenImported {
    std::vector<base::json::Value> arenas;
    std::uint64_t ticket = 0;
};
struct Copy {
    std::string id;
    std::optional<base::Uuid> team;
};
struct Publish {
    std::string id;
    bool publish = true;
};
// A prepared import taken in once the save in flight has answered, unless an arena was opened after it.
struct StartImport {
    ImportResult import;
    std::uint64_t ticket = 0;
};
} // namespace action
using ArenaAction = std::variant<action::OpenFromList, action::ReportSaved, action::Copy, action::Publish,
                                 action::OpenExample, action::StartImport, action::SwitchMap,
                                 action::NewFromTemplate, action::OpenImported>;

struct State {
    api::ApiHandle handle;
    std::shared_ptr<api::AnswerChannel> answers = std::make_shared<api::AnswerChannel>();
    api::Waker wake; // set by the window: wakes the GUI loop from any thread
    std::uint64_t account_generation = 0;

    std::optional<contract::Me> account;
    bool account_pending = false;
    std::vector<ArenaRow> rows;
    std::vector<api::TeamChoice> teams;
    std::vector<contract::OwnerNotice> notices; // the staff's notices about the player's arenas
    // Set when notices arrived of which one is unread and no dialog was open: the staff notices window shows them.
    bool show_notices = false;
    std::optional<CachedFilters> filters; // the service's training filters as last known
    std::optional<std::string> launcher_request; // --open-arena, until the first list
    std::optional<std::string> handed_open; // --open-arena of a later start, until the next list
    std::set<std::string> refused_tokens;
    std::chrono::steady_clock::time_point next_session_poll{};
    bool session_poll_in_flight = false;
    bool too_old = false; // the service answered 426
    // A session was taken since the autosave last looked: changes made signed out go out once the account is known,
    // without the rest after the last change.
    bool save_on_sign_in = false;

    // The open arena on the service and its saving.
    std::optional<ArenaOrigin> origin;
    std::uint64_t open_ticket = 0;
    bool saving = false;
    bool conflict = false;  // the service holds a newer revision than the one edited
    bool not_owner = false; // the player may not change the open arena
    // The open document has members of a wrong type: the editor shows it without them, so nothing of it is sent or
    // kept as unsaved changes (it would replace what the document holds there).
    bool read_only = false;
    bool flights_dropped = false;
    std::optional<std::string> save_error;
    // The last save the service refused: the text it refused, whether no retry could change the answer (the arena
    // as it is was refused), and when the text may go out again. Kept until a save succeeds or another arena opens.
    struct Refusal {
        std::string text;
        bool final = false;
        std::chrono::steady_clock::time_point retry_at{};
        std::chrono::seconds wait{0};
    };
    std::optional<Refusal> refusal;
    // The saves of the open arena since its last answered one whose answers were lost, as the digests of their texts
    // (own_saves.h); reset when another arena is saved.
    struct UnansweredSaves {
        std::string arena_id;
        std::deque<base::Sha256Digest> digests;
    };
    UnansweredSaves unanswered;

    // The copies of unsaved changes kept beside the settings: when the open arena was last looked at and the text
    // kept then, the text a document bound to no service arena had when it was first shown (each by its digest:
    // they are only compared with the open text, which the memo holds already), the arenas whose copy
    // this run wrote (only those are removed once saved), and those whose copy from an earlier run waits for the
    // player's answer (left alone until then).
    struct UnsavedCopies {
        std::chrono::steady_clock::time_point checked_at{};
        std::string kept_id;
        TextDigest kept_digest;
        std::string unbound_id;
        TextDigest unbound_digest;
        // The arenas whose copy this run asked to write (or took over): their copy is removed once unchanged.
        std::set<std::string> written;
        std::set<std::string> held;
        bool failure_told = false;
        // The copies are written and removed on worker threads, in the order asked for: the number of the last
        // operation asked for, and that of the write of the text kept.
        std::shared_ptr<CopyWrites> writes;
        std::uint64_t operations = 0;
        std::uint64_t kept_operation = 0;
        // The copies found at start still to be offered, and the one being asked about. The first of those to offer
        // is compared with what the service holds before it is offered: whether that read is out, and whether it
        // came back different (or not at all).
        std::deque<unsaved::Copy> to_offer;
        bool comparing = false;
        bool compared = false;
        std::optional<unsaved::Copy> offered;
    };
    UnsavedCopies unsaved;
    // A new arena left for an arena of the list while the open document stays shown until the other arrives: the
    // open it was left for, its origin, and whether its kept copy is held here meanwhile. It is bound again, with its
    // row, when that open fails.
    struct SetAside {
        std::uint64_t ticket = 0;
        ArenaOrigin origin;
        bool held = false;
    };
    std::optional<SetAside> set_aside;
    std::optional<std::pair<std::string, std::string>> team_refusal; // arena id, refusal text
    std::deque<ArenaAction> pending;
    // The sets panel's list of the sets that use the open arena, and the request it came from.
    struct SetsRequest {
        std::string arena_id;
        contract::ListSection section = contract::ListSection::mine;
        std::vector<contract::SetSummary> sets;
    };
    std::optional<SetsRequest> sets_request;
    // Opens, deletes, copies and changes of who sees an arena whose answers are still out.
    std::uint32_t arena_requests = 0;

    // The open document's saved text as made at one edit revision of it: the save chip, the autosave and the save
    // ask for it every frame, and a big arena takes tens of milliseconds to write.
    mutable OpenText arena_text;
    // The pieces the last save of the open arena handed to its request thread: the next save takes over those that
    // are still the document's instead of copying a big arena whole on this thread. Shared with the request threads,
    // which only read them.
    std::shared_ptr<const SaveSnapshot> save_pieces;

    // Autosave: when the text last changed, and what it was then.
    std::chrono::steady_clock::time_point autosave_checked_at{};
    std::chrono::steady_clock::time_point last_edit_at{};
    std::optional<std::string> last_seen_text;

    // Imports: the one waiting for its map to load, the one waiting for the account (a prepared import, or the
    // arenas of a demo import), the save batch of the last one, and the further rounds saved in the background.
    std::optional<ImportResult> import_waiting_map;
    std::optional<ImportResult> import_waiting_account;
    std::optional<action::OpenImported> arenas_waiting_account;
    std::optional<ImportBatch> import_batch;
    std::uint64_t import_tickets = 0;
    std::uint32_t pending_round_saves = 0;
    std::uint32_t saved_rounds = 0;
    std::optional<CheckRun> check_run;
    // The arenas being read for a zeduva check over them: the name they are read under and whether the check
    // records flights. An answer for another name is late and dropped.
    struct MapScan {
        std::string map;
        bool flights = false;
    };
    std::optional<MapScan> map_scan;
    // The pristine document of the read-only example on show, and whether a close was held back once this run.
    std::optional<base::json::Value> readonly_original;
    // The document's edit revision when it was last found to be the pristine copy (it is looked at again only after
    // an edit), and how many times it was compared with it.
    std::optional<std::uint64_t> readonly_checked;
    std::uint64_t readonly_compares = 0;
    bool close_intercepted = false;

    // The sign-in under way: its one-message slot, and whether the session-file failure was told this run.
    std::shared_ptr<login::SignInSlot> sign_in;
    bool vault_failure_told = false;

    // The request threads, the last save's and the sign-in's listener; they end before the rest goes.
    services::Workers workers;
};

// The web service on the GUI thread. Its state is its own: the editor reads it through `state()` and changes it
// only through the service's functions (backend.h; the tests' setup in setup.h), which reach it through
// `ServiceAccess` (service_access.h, private to services/backend/).
class Service {
public:
    const State& state() const { return state_; }

private:
    friend struct ServiceAccess;
    State state_;
};

} // namespace editor::backend
