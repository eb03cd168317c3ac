#pragma once
// What every page's layout shows besides the page itself: the language and its menu, the one-shot message, the
// launcher version and update, the staff notices, the ticket badge, the server pill, the play button and the
// one-time launch question. Loaders build it per request; templates only read it.
#include "core/state/flash.h"
#include "core/frame/notices.h"
#include "core/page/language_context.h"
#include "core/page/launch_ask.h"
#include "core/page/server_pill.h"
#include "core/ports/updates.h"
#include "web/request.h"

#include "i18n/localizer.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web::page {

// What the pages say of a newer launcher: the version the last check found, and the failure of the last try to
// install an update.
struct UpdateOffer {
    UpdateOffer() = default;
    UpdateOffer(std::nullopt_t) {} // nothing found
    UpdateOffer(std::optional<std::string> found, std::optional<ports::UpdateFailure> failed)
        : version(std::move(found)), failure(std::move(failed))
    {
    }
    std::optional<std::string> version;
    std::optional<ports::UpdateFailure> failure;
};

// The offer as `updates` holds it now.
UpdateOffer update_offer(ports::Updates& updates);

struct LanguageOption {
    std::string code;
    std::string native_name;
    bool selected = false;
};

struct FlashView {
    std::string text;
    std::string_view kind; // "error" or "success"
    bool play_progress = false; // says that a play is being started or sent: gone once the play is over
    bool editor_progress = false; // says that the editor is being downloaded: gone once it no longer is
    bool reading_progress = false; // says that found demos are being read or written: gone once the rows are in
    bool form_refused = false; // says that a form was refused with nothing done: what was typed goes back into it
};

// An editor that ended right after it started: the sentence and, when it wrote one, the editor's own last line.
struct EditorNoticeView {
    std::string text;
    std::optional<std::string> line;
};

// A connect command to show and copy.
struct ConnectBox {
    std::string shown;
    std::string copied;
};

struct TicketBadge {
    std::uint32_t count = 0;
    bool known = false;
};

struct PageFrame {
    LanguageContext language;
    std::string home_href;
    std::string current_path; // written into every hidden "next" field
    std::vector<LanguageOption> languages;
    std::string language_name;
    std::string version;
    std::string search_text;
    std::vector<training::notices::NoticeView> notices;
    std::string launch_label;
    std::optional<FlashView> flash;
    std::vector<FlashView> launcher_notices; // shown before the flash, each in a message of its own
    std::optional<EditorNoticeView> editor_notice;
    std::optional<std::string> account_name;
    std::optional<std::string> update_version;
    // Set while the update offered is the one whose last try failed: that it failed, why, and what to do.
    std::optional<std::string> update_failure;
    std::optional<ServerPill> play_pill;
    std::optional<ConnectBox> connect_box;
    std::optional<LaunchAskView> launch_ask;
    TicketBadge ticket_badge;
    bool desktop = false; // served inside the launcher window; without it the play button is disabled
    bool launch_held = false; // the player is on the server: the play button offers nothing
    bool editor_installing = false; // the editor is being downloaded: the note that says so stays
    bool notices_failed = false;
    bool account_unavailable = false; // the service did not answer for the account: its parts say so
    std::string account_unavailable_text; // how the service failed and what that leaves out
    bool showcase = false;

    // The texts of the page's language, for the templates.
    std::string t(std::string_view id) const { return i18n::localizer::text(*language.localizer, id); }
    std::string t(std::string_view id, std::initializer_list<i18n::StringArg> args) const
    {
        return i18n::localizer::text_with_args(*language.localizer, id, args);
    }
    std::string t(std::string_view id, std::initializer_list<i18n::NumberArg> args) const
    {
        return i18n::localizer::text_with_numbers(*language.localizer, id, args);
    }
    std::string t(std::string_view id, i18n::StringArg arg) const { return t(id, {arg}); }
    std::string t(std::string_view id, i18n::NumberArg arg) const { return t(id, {arg}); }
    // The language menu is shown with a choice of languages, or to say that the language is a preview.
    bool shows_language_menu() const { return languages.size() >= 2 || language.hidden; }
};

// The frame with its common members filled: the language menu and name from the context's registry, the flash's
// text and kind, "game-launch" as the play button's label; the others empty, absent or false.
PageFrame page_frame(LanguageContext language, std::optional<state::Flash> flash,
                     std::optional<std::string> account_name, std::string current_path, std::string version,
                     UpdateOffer update);

// The message of a flash or notice in the frame's language.
FlashView flash_view(const i18n::Localizer& localizer, const state::Flash& flash);

// The frame of the error page: no flash, no account, current path "/", the program's own version, no update.
PageFrame error_frame(LanguageContext language);

// The page a request shows: a GET's path and query as received ("/" when empty); for other methods the page of
// the form's action path.
std::string current_path(const Request& request);

// The number of the frame's notices, capped at the largest 32-bit value.
std::uint32_t notice_count(const PageFrame& frame);

// "notice-bell" with the number of the frame's notices.
std::string notice_bell_label(const PageFrame& frame);

} // namespace web::page
