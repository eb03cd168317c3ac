#pragma once
// The one shared state that every handler of the local server and every background task of the launcher gets.
// Copying it copies shared pointers only, so all copies share the same cells, ports and services. The desktop
// replaces the default ports through the setters at start-up, before any copy is handed out.
//
// The services and most ports are only declared here: a route includes the headers of what it uses. The services
// of the features (the showcase, the match library and the demo downloader) are built by the launcher
// (core/launcher/launcher_state.h), since the kernel includes no feature.
#include "core/config/core_config.h"
#include "core/ports/server.h"
#include "core/ports/setup.h"
#include "core/ports/updates.h"
#include "core/session/session.h"
#include "core/state/flash.h"

#include "base/locked.h"
#include "base/memory_budget.h"
#include "base/result.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace base {
class Runtime;
}

namespace contract {
struct ApiError;
struct OwnerNotice;
struct TrainingFilters;
} // namespace contract

namespace contract::client {
class ApiClient;
} // namespace contract::client

namespace net {
class HttpClient;
}

namespace i18n {
class Texts;
}

namespace content {
class MediaCache;
}

namespace game_art {
class GameArtCache;
}

namespace showcase {
class Showcase;
}

namespace matches {
class Library;
}

namespace matches::download {
class Downloader;
}

namespace ports {
class Browser;
class Clock;
class Cs2FolderPort;
class DemoDialog;
class Editor;
class FolderDialogPort;
class MapArt;
class RenderWork;
class SupportSources;
} // namespace ports

namespace state {

// The question "launch the game?" that the next page asks about one item.
struct AskSet {
    std::string set_id;
    bool operator==(const AskSet&) const = default;
};
struct AskArena {
    std::string arena_id;
    bool operator==(const AskArena&) const = default;
};
struct AskZeduva {
    std::string arena_id;
    std::string zeduva_id;
    bool operator==(const AskZeduva&) const = default;
};
using LaunchAsk = std::variant<AskSet, AskArena, AskZeduva>;

struct SteamSignIn {
    std::string verifier;
    std::chrono::steady_clock::time_point started;
    // The service's sign-in address, kept when the system browser could not open it: the player opens it by hand.
    std::optional<std::string> copy_address = {};
};
struct CreatorConnect {
    std::string state;
    std::string platform;
};

// Work begun in one place and finished in another (the browser, a deep link, the next sign-in).
struct Pending {
    std::optional<SteamSignIn> steam_sign_in;
    std::optional<CreatorConnect> creator_connect;
    std::optional<std::string> after_sign_in; // a safe local path to show after the next sign-in
    bool vault_warning = false;               // the "session not saved" warning was shown this run
    bool overlay = false;
};

// The diagnostics and logs of a support ticket as the player last previewed them, kept for the one session that
// previewed them.
struct SupportDraft {
    std::string key; // the session token of the preview
    std::optional<std::string> diagnostics;
    std::optional<std::string> logs;
    std::chrono::steady_clock::time_point saved_at;
};

// The number of the player's tickets with unread answers. Invariant: while `known` is false, `unread` is 0.
struct TicketBadge {
    std::uint32_t unread = 0;
    bool known = false;            // set for the current session by the service's answer or a ticket page
    std::uint64_t generation = 0;  // raised at every clear, so that an answer fetched before it is not applied
};

// The unread notices from staff of one player, as last read. A failed read is kept too (no list), so that a
// failing service is not asked on every page.
struct NoticeCacheEntry {
    std::string key; // the bearer token the notices were read with; empty without one
    std::chrono::steady_clock::time_point fetched_at;
    std::shared_ptr<const std::vector<contract::OwnerNotice>> notices;
};

// Data fetched from the web service and kept for a while, as the service sent it.
struct CachedDocument {
    std::string json;
    std::chrono::steady_clock::time_point fetched;
};

// The training filters of one page language as last delivered, with the entity tag to revalidate them. The filters
// are shared: replacing the entry never changes what a page already holds.
struct FiltersEntry {
    std::string etag; // empty when the answer had none that reads as text
    std::shared_ptr<const contract::TrainingFilters> filters;
};

struct AppState {
    // The web API client of the service's address and the launcher's version.
    std::shared_ptr<const contract::client::ApiClient> api;
    // What the answers of `api` and `http` hold together while they are in flight and kept (answers_in_flight).
    std::shared_ptr<base::MemoryBudget> answers;
    // The language registry, first built from the compiled-in texts (Polish alone until the service's list).
    std::shared_ptr<i18n::Texts> texts;
    std::shared_ptr<const config::CoreConfig> config;
    std::shared_ptr<session::Session> session;
    std::shared_ptr<ports::Browser> browser;
    std::shared_ptr<ports::Updates> updates;
    std::shared_ptr<ports::Editor> editor;
    // True while an editor installation started by the editor route runs; set with one atomic exchange.
    std::shared_ptr<std::atomic<bool>> editor_installing;
    // When the service last took a call for the signed-in account and gave no answer in time (steady clock, in
    // nanoseconds since its epoch), while no answer has come since; 0 otherwise.
    std::shared_ptr<std::atomic<std::int64_t>> account_silent_since;
    std::shared_ptr<ports::ServerPlay> server_play;
    std::shared_ptr<ports::Setup> setup;
    std::shared_ptr<ports::Cs2FolderPort> cs2;
    std::shared_ptr<ports::FolderDialogPort> folder_dialog;
    std::shared_ptr<ports::ServerControl> server;
    std::shared_ptr<game_art::GameArtCache> game_art;
    std::shared_ptr<showcase::Showcase> showcase;
    // The same showcase as the port through which the kernel stops its render work (the kernel cannot see the
    // showcase's type); set together with `showcase`.
    std::shared_ptr<ports::RenderWork> render_work;
    std::shared_ptr<matches::Library> matches;
    std::shared_ptr<matches::download::Downloader> downloads;
    std::shared_ptr<ports::DemoDialog> demo_dialog;
    std::shared_ptr<ports::SupportSources> support_sources;
    std::shared_ptr<base::Locked<std::optional<SupportDraft>>> draft;
    std::shared_ptr<base::Locked<TicketBadge>> ticket_badge;
    // Training filters by page language (the accept-language value sent to the service; empty without one).
    std::shared_ptr<base::Locked<std::map<std::string, FiltersEntry>>> filters;
    std::shared_ptr<base::Locked<std::optional<NoticeCacheEntry>>> notices;
    std::shared_ptr<ports::Clock> clock;
    std::shared_ptr<base::Locked<std::optional<Flash>>> flash;
    // What the launcher itself has to tell the player (a run that keeps nothing, a crash before this start, an
    // overlay shortcut another program holds), in the order it was said: each waits for the next page that takes
    // the flash, beside it, and none takes another's place.
    std::shared_ptr<base::Locked<std::vector<Flash>>> launcher_notices;
    std::shared_ptr<base::Locked<std::optional<LaunchAsk>>> launch_ask;
    std::shared_ptr<base::Locked<std::string>> locale;
    // Where the chosen page language is kept across runs (state::keep_language_in); none in the tests by default.
    std::shared_ptr<base::Locked<std::optional<std::filesystem::path>>> language_file;
    std::shared_ptr<base::Locked<Pending>> pending;
    // Fetches content images for the media cache: no token, no identity, no redirects, 30 seconds per request.
    std::shared_ptr<const net::HttpClient> http;
    std::shared_ptr<content::MediaCache> media;
    // The two-letter region of the system's preferred language, passed to the web service as the visitor's country.
    std::optional<std::string> visitor_country;
    // Runs background work that handlers start (an editor installation); outlives the state.
    base::Runtime* runtime = nullptr;
};

// Media cache settings of the launcher.
inline constexpr std::size_t media_budget = 64 * 1024 * 1024;
inline constexpr std::size_t media_item_limit = 8 * 1024 * 1024;
inline constexpr std::chrono::seconds media_lifetime{2700};

struct NewAppState {
    config::CoreConfig config;
    std::shared_ptr<session::SessionStore> session_store;
    std::shared_ptr<ports::Browser> browser;
    std::shared_ptr<ports::Updates> updates;
    base::Runtime& runtime;
    // The first of the system's preferred locale tags, or nothing when there is none.
    std::optional<std::string> preferred_locale;
};

// What the launcher's web API answers and content images take together while they are held, whatever each call's
// own limit (net::longest_answer for the service, media_item_limit for a content image).
inline constexpr std::uint64_t answers_in_flight = std::uint64_t{256} << 20;

// The plain HTTP client's time-out per request.
inline constexpr std::chrono::seconds http_timeout{30};

// The state with the web API client, the plain HTTP client, the core's default ports and the game-art cache
// without a folder over them, empty cells, the page language and visitor country of the preferred locale, and a
// session that has read its store once; the features' services are left empty for the launcher to fill. Fails
// when one of the two clients cannot be built (a base URL that is no absolute URL, a version that cannot be a
// header value, an HTTP library that cannot be set up).
base::Result<AppState, contract::ApiError> new_app_state(NewAppState args);

// Setters used by the desktop at start-up: each returns the state with one member replaced.
AppState with_editor(AppState state, std::shared_ptr<ports::Editor> editor);
AppState with_setup(AppState state, std::shared_ptr<ports::Setup> setup, std::shared_ptr<ports::Cs2FolderPort> cs2);
AppState with_folder_dialog(AppState state, std::shared_ptr<ports::FolderDialogPort> dialog);
// A new game-art cache over the map art reader, keeping its files in the data folder's "game-cache".
AppState with_game_art(AppState state, std::shared_ptr<ports::MapArt> map_art,
                       const std::optional<std::filesystem::path>& data_folder);
AppState with_matches(AppState state, std::shared_ptr<matches::Library> library);
AppState with_demo_dialog(AppState state, std::shared_ptr<ports::DemoDialog> dialog);
// `work` is the same showcase as its render work (the caller sees both types).
AppState with_showcase(AppState state, std::shared_ptr<showcase::Showcase> showcase,
                       std::shared_ptr<ports::RenderWork> work);
AppState with_downloads(AppState state, std::shared_ptr<matches::download::Downloader> downloads);
AppState with_server(AppState state, std::shared_ptr<ports::ServerControl> server);
AppState with_server_play(AppState state, std::shared_ptr<ports::ServerPlay> server_play);
AppState with_support_sources(AppState state, std::shared_ptr<ports::SupportSources> support_sources);

// The one-shot cells. Each throws base::PoisonedLock ("<name> lock poisoned") on a poisoned cell.
void set_flash(const AppState& state, Flash flash);
std::optional<Flash> take_flash(const AppState& state);
// Adds a notice of the launcher's own unless one with its id waits already; the page shows every one that waits.
void add_launcher_notice(const AppState& state, Flash notice);
std::vector<Flash> take_launcher_notices(const AppState& state);
void set_launch_ask(const AppState& state, LaunchAsk ask);
std::optional<LaunchAsk> take_launch_ask(const AppState& state);
bool pending_flag(const AppState& state);
void set_pending_flag(const AppState& state, bool flag);
std::string locale(const AppState& state);
void set_locale(const AppState& state, std::string language);

} // namespace state
