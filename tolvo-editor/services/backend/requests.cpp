// The request starters: each copies the handle and the inputs the call needs, takes the current account
// generation and leaves the call to a request thread of its own.
#include "tolvo-editor/services/backend/backend.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/files/vault.h"

namespace editor::backend {

namespace {

void spawn(App& app, std::function<api::ApiAnswer()> call)
{
    api::spawn_request(app.backend.workers, app.backend.answers, app.backend.account_generation, app.backend.wake, std::move(call));
}

} // namespace

void begin(App& app)
{
    app.backend.handle = api::new_handle(app.build.api_base_url, std::nullopt, app.settings.steam_id);
    app.backend.launcher_request = app.start.open_arena_request;
    app.backend.filters = settings::load_cached_filters(settings::filters_cache_path(app.stored.config_dir, app.build.channel));
    // The filters are the service's whoever is signed in: asked for at once, with the cached tag.
    fetch_filters(app);
}

void fetch_account(App& app)
{
    spawn(app, [handle = app.backend.handle] { return api::ApiAnswer(api::answer::Account{api::get_me(handle)}); });
}

void fetch_arenas(App& app)
{
    spawn(app, [handle = app.backend.handle] {
        return api::ApiAnswer(api::answer::ArenaList{api::list_arenas(handle)});
    });
}

void fetch_teams(App& app)
{
    spawn(app, [handle = app.backend.handle] { return api::ApiAnswer(api::answer::Teams{api::team_choices(handle)}); });
}

void fetch_notices(App& app)
{
    spawn(app, [handle = app.backend.handle] {
        return api::ApiAnswer(api::answer::Notices{api::staff_notices(handle)});
    });
}

void fetch_filters(App& app)
{
    std::optional<std::string> etag = app.backend.filters ? app.backend.filters->etag : std::nullopt;
    spawn(app, [handle = app.backend.handle, etag] {
        return api::ApiAnswer(api::answer::Filters{api::training_filters(handle, etag)});
    });
}

void mark_notices_read(App& app)
{
    std::vector<base::Uuid> unread;
    for (contract::OwnerNotice& notice : app.backend.notices) {
        if (!notice.read)
            unread.push_back(notice.id);
        notice.read = true;
    }
    if (unread.empty())
        return;
    spawn(app, [handle = app.backend.handle, unread] {
        (void)api::mark_notices_read(handle, unread);
        return api::ApiAnswer(api::answer::Done{});
    });
}

void fetch_sets_with_open_arena(App& app)
{
    const auto& origin = app.backend.origin;
    if (!origin || origin->is_new)
        return;
    const contract::ListSection section = origin->team ? contract::ListSection::team : contract::ListSection::mine;
    app.backend.sets_request = State::SetsRequest{origin->id, section, {}};
    spawn(app, [handle = app.backend.handle, id = origin->id, section] {
        return api::ApiAnswer(api::answer::ArenaSets{api::list_sets_with_arena(handle, id, section), id, section});
    });
}

void poll_session(App& app)
{
    app.backend.session_poll_in_flight = true;
    spawn(app, [vault = app.stored.vault, refused = app.backend.refused_tokens] {
        return api::ApiAnswer(api::answer::StoredToken{vault ? vault::usable_token(*vault, refused) : std::nullopt});
    });
}

void sign_out(App& app)
{
    State& web = app.backend;
    if (web.handle.token) {
        const std::string token = *web.handle.token;
        web.refused_tokens.insert(token);
        spawn(app, [handle = web.handle, vault = app.stored.vault, token] {
            (void)api::logout(handle);
            if (vault)
                vault::forget_token_if_same(*vault, token);
            return api::ApiAnswer(api::answer::Done{});
        });
    }
    app.settings.steam_id.reset();
    app::save_settings(app);
    web.account.reset();
    web.account_pending = false;
    web.teams.clear();
    web.rows.clear();
    web.notices.clear();
    web.origin.reset();
    web.conflict = web.not_owner = web.saving = false;
    web.save_error.reset();
    web.pending.clear();
    app.arena_lists.arena_list.clear();
    app::replace_document(app, starter_arena(app, app.loaded_map.map_name));
    web.too_old = false;
    ++web.account_generation;
    web.handle = api::new_handle(app.build.api_base_url, std::nullopt, std::nullopt);
    // Signed out, the shared session file is looked at again a little later, in case the launcher signs in.
    web.next_session_poll = std::chrono::steady_clock::now() + std::chrono::seconds(3);
}

} // namespace editor::backend
