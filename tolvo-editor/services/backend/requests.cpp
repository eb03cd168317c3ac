// The request starters: each copies the handle and the inputs the call needs, takes the current account
// generation and leaves the call to a request thread of its own.
#include "tolvo-editor/services/backend/backend.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/files/vault.h"

namespace editor::backend {

void start_request(State& web, std::function<api::ApiAnswer()> call)
{
    api::spawn_request(web.workers, web.answers, web.account_generation, web.wake, std::move(call));
}

std::vector<api::AnswerMessage> take_answers(State& web)
{
    web.workers.reap();
    return web.answers->drain();
}

void fetch_account(State& web)
{
    start_request(web, [handle = web.handle] { return api::ApiAnswer(api::answer::Account{api::get_me(handle)}); });
}

void fetch_arenas(State& web)
{
    start_request(web, [handle = web.handle] {
        return api::ApiAnswer(api::answer::ArenaList{api::list_arenas(handle)});
    });
}

void fetch_teams(State& web)
{
    start_request(web,
                  [handle = web.handle] { return api::ApiAnswer(api::answer::Teams{api::team_choices(handle)}); });
}

void fetch_notices(State& web)
{
    start_request(web, [handle = web.handle] {
        return api::ApiAnswer(api::answer::Notices{api::staff_notices(handle)});
    });
}

void fetch_filters(State& web)
{
    std::optional<std::string> etag = web.filters ? web.filters->etag : std::nullopt;
    start_request(web, [handle = web.handle, etag] {
        return api::ApiAnswer(api::answer::Filters{api::training_filters(handle, etag)});
    });
}

void mark_notices_read(State& web)
{
    std::vector<base::Uuid> unread;
    for (contract::OwnerNotice& notice : web.notices) {
        if (!notice.read)
            unread.push_back(notice.id);
        notice.read = true;
    }
    if (unread.empty())
        return;
    start_request(web, [handle = web.handle, unread] {
        (void)api::mark_notices_read(handle, unread);
        return api::ApiAnswer(api::answer::Done{});
    });
}

void fetch_sets_with_open_arena(State& web)
{
    const auto& origin = web.origin;
    if (!origin || origin->is_new)
        return;
    const contract::ListSection section = origin->team ? contract::ListSection::team : contract::ListSection::mine;
    web.sets_request = State::SetsRequest{origin->id, section, {}};
    start_request(web, [handle = web.handle, id = origin->id, section] {
        return api::ApiAnswer(api::answer::ArenaSets{api::list_sets_with_arena(handle, id, section), id, section});
    });
}

void poll_session(State& web, std::shared_ptr<const vault::Vault> vault)
{
    web.session_poll_in_flight = true;
    start_request(web, [vault = std::move(vault), refused = web.refused_tokens] {
        return api::ApiAnswer(api::answer::StoredToken{vault ? vault::usable_token(*vault, refused) : std::nullopt});
    });
}

} // namespace editor::backend
