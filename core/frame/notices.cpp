/*
 * Supplies the unread staff notices for the dashboard and the texts that show them. unread_notices
 * answers from a single shared cache entry keyed by the bearer token, or reads the list from the
 * service and replaces that entry. notice_views then turns the notices into localized views, and
 * clear_cache drops the entry so that the next call reads again.
 */
#include "core/frame/notices.h"

#include "core/ports/desktop_services.h"

#include "base/white_space.h"

#include "contract/client/training.h"
#include "contract/client/api_client.h"

#include <spdlog/spdlog.h>

namespace {

std::string_view message_id(const contract::OwnerNotice& notice)
{
    using Kind = contract::OwnerNoticeKind;
    using Action = contract::OwnerNoticeAction;
    if (notice.action == Action::unpublished)
        return notice.kind == Kind::arena ? "notice-unpublished-arena" : "notice-unpublished-set";
    return notice.kind == Kind::arena ? "notice-deleted-arena" : "notice-deleted-set";
}

i18n::Instant instant_of(const base::Timestamp& time)
{
    // Both parts are cut to whole milliseconds before they are added: a subsecond of 345,678,900
    // ns counts as 345 ms.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(time.seconds()) +
           std::chrono::duration_cast<std::chrono::milliseconds>(time.subsecond());
}

training::notices::NoticeList read_unread(const state::AppState& state, const contract::client::RequestContext& api)
{
    auto answer = contract::client::training::list_notices(*state.api, api, 1);
    if (!answer) {
        spdlog::warn("training.notices: the notices from staff could not be read error={}", answer.error().to_string());
        // Null means that the list could not be read; a list with nothing unread is an empty
        // vector instead, so callers must test the pointer before using it.
        return nullptr;
    }
    auto unread = std::make_shared<std::vector<contract::OwnerNotice>>();
    for (auto& notice : answer->items)
        if (!notice.read)
            unread->push_back(std::move(notice));
    return unread;
}

} // namespace

training::notices::NoticeList training::notices::unread_notices(const state::AppState& state,
                                                                const contract::client::RequestContext& api)
{
    std::string key = api.bearer_token.value_or(std::string());
    {
        // The lock is held for this block alone. The request below can block, and holding the lock
        // through it would make other pages wait; in exchange, two pages that miss together both
        // ask, and the later answer stays.
        auto cache = state.notices->lock();
        if (*cache && (*cache)->key == key) {
            // The cast drops the fraction: an entry of 59.9 seconds counts as 59 and is used, one
            // of 60 is read anew.
            auto age = std::chrono::duration_cast<std::chrono::seconds>(state.clock->now() - (*cache)->fetched_at);
            if (age < cache_lifetime)
                return (*cache)->notices;
        }
    }
    NoticeList notices = read_unread(state, api);
    // Taken after the request, so time spent waiting for the service does not shorten the entry's
    // life.
    auto fetched_at = state.clock->now();
    *state.notices->lock() = state::NoticeCacheEntry{std::move(key), fetched_at, notices};
    return notices;
}

std::vector<training::notices::NoticeView>
training::notices::notice_views(const std::vector<contract::OwnerNotice>& notices, const i18n::Localizer& localizer)
{
    using Kind = contract::OwnerNoticeKind;
    using Action = contract::OwnerNoticeAction;
    std::vector<NoticeView> views;
    views.reserve(notices.size());
    for (const auto& notice : notices) {
        NoticeView view;
        view.id = notice.id.to_string();
        view.text = i18n::localizer::text_with_args(localizer, message_id(notice), {{"name", notice.subject_name}});
        if (notice.reason) {
            std::string_view reason = base::trim_white_space(notice.reason->text);
            // A reason of nothing but white space is treated as none given, and its count of
            // left-out characters is then not shown either.
            if (!reason.empty()) {
                view.reason = i18n::localizer::text_with_args(localizer, "notice-reason", {{"reason", reason}});
                view.reason_left_out = notice.reason->characters_left_out;
            }
        }
        view.date = i18n::localizer::format_date(localizer, instant_of(notice.created_at));
        if (notice.kind == Kind::set && notice.action == Action::unpublished)
            view.link = "/dashboard/my-sets/" + notice.subject_id;
        view.arena_hint = notice.kind == Kind::arena && notice.action == Action::unpublished;
        views.push_back(std::move(view));
    }
    return views;
}

void training::notices::clear_cache(const state::AppState& state)
{
    state.notices->lock()->reset();
}
