#pragma once
// The unread notices from staff (an arena or set of the player unpublished or deleted) that every dashboard page
// shows under the bell: read through a cache of one player's answer, fresh for a minute, so that loading pages does
// not ask the web service each time; and the view of one notice on a page.
#include "core/state/app_state.h"

#include "i18n/localizer.h"

#include "contract/client/request.h"
#include "contract/notices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace training::notices {

using NoticeList = std::shared_ptr<const std::vector<contract::OwnerNotice>>;

// One notice as the bell's menu shows it.
struct NoticeView {
    std::string id; // the canonical UUID text, sent back by the notice's dismiss form
    std::string text;
    std::string date;
    std::optional<std::string> reason; // "notice-reason" with the trimmed reason, when staff gave one
    std::optional<std::string> link;   // the player's set page, for an unpublished set
    bool arena_hint = false;           // an unpublished arena: the page explains how to publish it again
    std::uint64_t reason_left_out = 0; // the reason's characters past those shown, said below it
};

// How long an answer (or a failure) is used for the same bearer token.
inline constexpr std::chrono::seconds cache_lifetime{60};

// The unread notices of the first page of the player's notices, from the cache when it holds an entry of the same
// bearer token that is at most 59 whole seconds old, else read from the web service (blocking) and cached. Null
// when they could not be read: that is logged once and cached like an answer. Throws base::PoisonedLock ("notice
// cache lock poisoned") on a poisoned cache.
NoticeList unread_notices(const state::AppState& state, const contract::client::RequestContext& api);

// The views of the notices in their order, in the localizer's language.
std::vector<NoticeView> notice_views(const std::vector<contract::OwnerNotice>& notices,
                                     const i18n::Localizer& localizer);

// Forgets the cached notices, so that the next page asks the web service again (after notices were dismissed).
void clear_cache(const state::AppState& state);

} // namespace training::notices
