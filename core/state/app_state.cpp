/*
 * Builds the launcher's shared state once, then gives handlers short, locked access to its cells.
 * new_app_state creates the two HTTP clients that can fail before it fills in the default ports,
 * which the with_ functions later swap for others. A with_ function changes a pointer in the one
 * copy it is given, whereas the set_, add_ and take_ functions change a cell that all copies
 * share. A take empties its cell under the same lock that reads it, so a message reaches one
 * taker.
 */
#include "core/state/app_state.h"

#include "core/content/media_cache.h"
#include "core/game_art/game_art_cache.h"
#include "core/ports/browser.h"
#include "core/ports/cs2.h"
#include "core/ports/desktop_services.h"
#include "core/ports/editor.h"
#include "core/ports/map_art.h"
#include "core/state/locale.h"

#include "i18n/resources.h"
#include "i18n/texts.h"

#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "net/http_client.h"

base::Result<state::AppState, contract::ApiError> state::new_app_state(NewAppState args)
{
    AppState state;
    // Made before both clients because they share it: API answers and plain HTTP answers draw on
    // one allowance of 256 << 20 = 268,435,456 bytes, not on one each.
    state.answers = std::make_shared<base::MemoryBudget>("the launcher's answers in flight", answers_in_flight);
    // Reads the address and the version out of args.config, so it has to come before that config
    // is moved into the state further down.
    auto api = contract::client::new_launcher_client(args.config.api_url, args.config.version, state.answers);
    if (!api)
        return base::unexpected(api.error());
    state.api = std::make_shared<const contract::client::ApiClient>(std::move(*api));
    net::HttpClientOptions http_options;
    http_options.timeout = http_timeout;
    http_options.answers = state.answers;
    auto http = net::HttpClient::create(std::move(http_options));
    if (!http)
        return base::unexpected(http.error());
    state.session = std::make_shared<session::Session>(std::move(args.session_store));
    // The view points into args.preferred_locale, which must stay untouched until the language has
    // been worked out.
    std::optional<std::string_view> tag;
    if (args.preferred_locale)
        tag = *args.preferred_locale;
    // From "de-AT" the language is "de" and the country "AT"; without a preferred locale they are
    // "pl" and nothing.
    std::string language = language_of_locale(tag);
    state.visitor_country = args.preferred_locale ? country_of_locale(*args.preferred_locale) : std::nullopt;
    state.texts = i18n::texts::new_texts(i18n::resources());
    state.config = std::make_shared<const config::CoreConfig>(std::move(args.config));
    state.browser = std::move(args.browser);
    state.updates = std::move(args.updates);
    // The ports get default objects here, not null pointers. The members showcase, render_work,
    // matches and downloads get none and stay null until their with_ function runs.
    state.editor = std::make_shared<ports::NoEditor>();
    state.editor_installing = std::make_shared<std::atomic<bool>>(false);
    state.account_silent_since = std::make_shared<std::atomic<std::int64_t>>(0);
    state.server_play = std::make_shared<ports::NoServerPlay>();
    state.setup = std::make_shared<ports::MemorySetup>();
    state.cs2 = std::make_shared<ports::NoCs2Folders>();
    state.folder_dialog = std::make_shared<ports::NoFolderDialog>();
    state.server = std::make_shared<ports::NoServerControl>();
    state.game_art = game_art::cache_dir(std::make_shared<ports::NoMapArt>(), std::nullopt);
    state.demo_dialog = std::make_shared<ports::NoDemoDialog>();
    state.support_sources = std::make_shared<ports::NoSupportSources>();
    state.draft = std::make_shared<base::Locked<std::optional<SupportDraft>>>("draft");
    state.ticket_badge = std::make_shared<base::Locked<TicketBadge>>("ticket badge");
    state.filters = std::make_shared<base::Locked<std::map<std::string, FiltersEntry>>>("filters cache");
    state.notices = std::make_shared<base::Locked<std::optional<NoticeCacheEntry>>>("notice cache");
    state.clock = std::make_shared<ports::SystemClock>();
    state.flash = std::make_shared<base::Locked<std::optional<Flash>>>("flash");
    state.launcher_notices = std::make_shared<base::Locked<std::vector<Flash>>>("launcher notices");
    state.launch_ask = std::make_shared<base::Locked<std::optional<LaunchAsk>>>("launch ask");
    state.locale = std::make_shared<base::Locked<std::string>>("locale", std::move(language));
    state.language_file = std::make_shared<base::Locked<std::optional<std::filesystem::path>>>("language file");
    state.pending = std::make_shared<base::Locked<Pending>>("pending");
    state.http = std::make_shared<const net::HttpClient>(std::move(*http));
    state.media = std::make_shared<content::MediaCache>(media_budget, media_item_limit, media_lifetime);
    // Only the address is kept: the caller owns the runtime and must keep it alive longer than the
    // copies of the state.
    state.runtime = &args.runtime;
    return state;
}

// Takes the state by value and hands it back, so the caller must keep the result. Copies made
// earlier still hold the former editor. The other with_ functions work the same way.
state::AppState state::with_editor(AppState state, std::shared_ptr<ports::Editor> editor)
{
    state.editor = std::move(editor);
    return state;
}

state::AppState state::with_setup(AppState state, std::shared_ptr<ports::Setup> setup,
                                  std::shared_ptr<ports::Cs2FolderPort> cs2)
{
    state.setup = std::move(setup);
    state.cs2 = std::move(cs2);
    return state;
}

state::AppState state::with_folder_dialog(AppState state, std::shared_ptr<ports::FolderDialogPort> dialog)
{
    state.folder_dialog = std::move(dialog);
    return state;
}

// Builds a whole new cache instead of giving the existing one a folder, so nothing carries over
// from the cache made in new_app_state.
state::AppState state::with_game_art(AppState state, std::shared_ptr<ports::MapArt> map_art,
                                     const std::optional<std::filesystem::path>& data_folder)
{
    state.game_art = game_art::cache_dir(std::move(map_art), data_folder);
    return state;
}

state::AppState state::with_matches(AppState state, std::shared_ptr<matches::Library> library)
{
    state.matches = std::move(library);
    return state;
}

// Both pointers must refer to one object: if they differed, stopping the render work would act on
// another showcase than the one in use.
state::AppState state::with_showcase(AppState state, std::shared_ptr<showcase::Showcase> showcase,
                                     std::shared_ptr<ports::RenderWork> work)
{
    state.showcase = std::move(showcase);
    state.render_work = std::move(work);
    return state;
}

state::AppState state::with_downloads(AppState state, std::shared_ptr<matches::download::Downloader> downloads)
{
    state.downloads = std::move(downloads);
    return state;
}

state::AppState state::with_demo_dialog(AppState state, std::shared_ptr<ports::DemoDialog> dialog)
{
    state.demo_dialog = std::move(dialog);
    return state;
}

state::AppState state::with_server(AppState state, std::shared_ptr<ports::ServerControl> server)
{
    state.server = std::move(server);
    return state;
}

state::AppState state::with_server_play(AppState state, std::shared_ptr<ports::ServerPlay> server_play)
{
    state.server_play = std::move(server_play);
    return state;
}

state::AppState state::with_support_sources(AppState state, std::shared_ptr<ports::SupportSources> support_sources)
{
    state.support_sources = std::move(support_sources);
    return state;
}

// Overwrites a flash that still waits, so the latest one wins; launcher notices queue up instead.
void state::set_flash(const AppState& state, Flash flash)
{
    *state.flash->lock() = std::move(flash);
}

std::optional<state::Flash> state::take_flash(const AppState& state)
{
    std::optional<Flash> taken;
    // The guard from lock() lives to the end of the full expression, so the swap runs under the
    // lock and two pages asking at once cannot both get the flash. The cell ends up empty because
    // `taken` starts empty.
    std::swap(taken, *state.flash->lock());
    return taken;
}

// One lock covers both the search and the push, so two callers with the same id cannot both add
// it. The first notice wins: a later one with the same id but another count is dropped.
void state::add_launcher_notice(const AppState& state, Flash notice)
{
    auto waiting = state.launcher_notices->lock();
    for (const Flash& held : *waiting)
        if (held.id == notice.id)
            return;
    waiting->push_back(std::move(notice));
}

// Swapping in an empty vector hands over the whole list in the order it was added; afterwards the
// same ids can be added again.
std::vector<state::Flash> state::take_launcher_notices(const AppState& state)
{
    std::vector<Flash> taken;
    std::swap(taken, *state.launcher_notices->lock());
    return taken;
}

void state::set_launch_ask(const AppState& state, LaunchAsk ask)
{
    *state.launch_ask->lock() = std::move(ask);
}

std::optional<state::LaunchAsk> state::take_launch_ask(const AppState& state)
{
    std::optional<LaunchAsk> taken;
    std::swap(taken, *state.launch_ask->lock());
    return taken;
}

// Reads without clearing, unlike the take_ functions; the flag stays up until set_pending_flag
// lowers it.
bool state::pending_flag(const AppState& state)
{
    return state.pending->lock()->overlay;
}

// Changes one field in place, so a sign-in or creator connection waiting in the same cell is kept.
void state::set_pending_flag(const AppState& state, bool flag)
{
    state.pending->lock()->overlay = flag;
}

// Returns a copy made under the lock, so a later set_locale cannot change what the caller holds.
std::string state::locale(const AppState& state)
{
    return *state.locale->lock();
}

// Stores the code as given, without comparing it with the offered languages.
void state::set_locale(const AppState& state, std::string language)
{
    *state.locale->lock() = std::move(language);
}
