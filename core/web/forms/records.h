#pragma once
// The form and query records of the local routes. A field's name is also the key that the pages send.
#include "core/web/forms/record_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace web::forms {

// POST /update, the set and server actions that only return; also the query of GET /dashboard/game/status and
// GET /update. `next` is the page to return to.
struct NextForm {
    std::optional<std::string> next;
    static constexpr std::array<Field<NextForm>, 1> fields{{{"next", &NextForm::next}}};
};

// The match library's actions that only return.
struct MatchesNextForm {
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchesNextForm>, 1> fields{{{"next", &MatchesNextForm::next}}};
};

struct EditorOpenForm {
    std::optional<std::string> next;
    std::optional<std::string> arena;
    static constexpr std::array<Field<EditorOpenForm>, 2> fields{{
        {"next", &EditorOpenForm::next},
        {"arena", &EditorOpenForm::arena},
    }};
};

struct PlayForm {
    std::optional<std::string> set;
    std::optional<std::string> arena;
    std::optional<std::string> zeduva;
    std::optional<std::string> launch;
    std::optional<std::string> next;
    static constexpr std::array<Field<PlayForm>, 5> fields{{
        {"set", &PlayForm::set},
        {"arena", &PlayForm::arena},
        {"zeduva", &PlayForm::zeduva},
        {"launch", &PlayForm::launch},
        {"next", &PlayForm::next},
    }};
};

// The language switch also takes its return path under the key "back".
struct LocaleForm {
    std::string locale;
    std::string next;
    static constexpr std::array<Field<LocaleForm>, 2> fields{{
        {"locale", &LocaleForm::locale},
        {"next", &LocaleForm::next, "back"},
    }};
};

struct OfflineQuery {
    std::optional<std::string> back;
    static constexpr std::array<Field<OfflineQuery>, 1> fields{{{"back", &OfflineQuery::back}}};
};

struct UpdateRequiredQuery {
    std::optional<std::string> min;
    static constexpr std::array<Field<UpdateRequiredQuery>, 1> fields{{{"min", &UpdateRequiredQuery::min}}};
};

struct OverlayQuery {
    std::optional<std::string> tab;
    static constexpr std::array<Field<OverlayQuery>, 1> fields{{{"tab", &OverlayQuery::tab}}};
};

struct RadarQuery {
    std::optional<std::string> level;
    static constexpr std::array<Field<RadarQuery>, 1> fields{{{"level", &RadarQuery::level}}};
};

// On exactly when `autostart` is "on".
struct AutostartForm {
    std::string autostart;
    static constexpr std::array<Field<AutostartForm>, 1> fields{{{"autostart", &AutostartForm::autostart}}};
};

// On exactly when `render` is "on"; the key must be sent.
struct ShowcaseForm {
    std::string render;
    static constexpr std::array<Field<ShowcaseForm>, 1> fields{{{"render", Required<ShowcaseForm>{&ShowcaseForm::render}}}};
};

struct Cs2FolderForm {
    std::string root;
    static constexpr std::array<Field<Cs2FolderForm>, 1> fields{{{"root", &Cs2FolderForm::root}}};
};

struct RemoteServerForm {
    std::string host;
    std::string port;
    std::string rcon;
    std::string join;
    std::optional<std::string> public_ack;
    static constexpr std::array<Field<RemoteServerForm>, 5> fields{{
        {"host", &RemoteServerForm::host},
        {"port", &RemoteServerForm::port},
        {"rcon", &RemoteServerForm::rcon},
        {"join", &RemoteServerForm::join},
        {"public_ack", &RemoteServerForm::public_ack},
    }};
};

struct ValveConnectionForm {
    std::string auth_code;
    std::string share_code;
    static constexpr std::array<Field<ValveConnectionForm>, 2> fields{{
        {"auth_code", &ValveConnectionForm::auth_code},
        {"share_code", &ValveConnectionForm::share_code},
    }};
};

struct CreatorApplyForm {
    std::string code;
    std::string message;
    static constexpr std::array<Field<CreatorApplyForm>, 2> fields{{
        {"code", &CreatorApplyForm::code},
        {"message", &CreatorApplyForm::message},
    }};
};

struct EmailForm {
    std::string email;
    std::string current_password;
    static constexpr std::array<Field<EmailForm>, 2> fields{{
        {"email", &EmailForm::email},
        {"current_password", &EmailForm::current_password},
    }};
};

struct NameForm {
    std::string name;
    static constexpr std::array<Field<NameForm>, 1> fields{{{"name", &NameForm::name}}};
};

struct RoleForm {
    std::string role;
    static constexpr std::array<Field<RoleForm>, 1> fields{{{"role", &RoleForm::role}}};
};

struct NewTeamSetForm {
    std::string team;
    std::string name;
    static constexpr std::array<Field<NewTeamSetForm>, 2> fields{{
        {"team", &NewTeamSetForm::team},
        {"name", &NewTeamSetForm::name},
    }};
};

struct CopyToTeamForm {
    std::string team;
    std::optional<std::string> next;
    static constexpr std::array<Field<CopyToTeamForm>, 2> fields{{
        {"team", &CopyToTeamForm::team},
        {"next", &CopyToTeamForm::next},
    }};
};

struct AddToSetForm {
    std::string set;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddToSetForm>, 2> fields{{
        {"set", &AddToSetForm::set},
        {"next", &AddToSetForm::next},
    }};
};

struct AddArenaForm {
    std::string arena;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddArenaForm>, 3> fields{{
        {"arena", &AddArenaForm::arena},
        {"revision", &AddArenaForm::revision},
        {"next", &AddArenaForm::next},
    }};
};

struct RemoveItemForm {
    std::uint64_t index = 0;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<RemoveItemForm>, 3> fields{{
        {"index", &RemoveItemForm::index},
        {"revision", &RemoveItemForm::revision},
        {"next", &RemoveItemForm::next},
    }};
};

struct MoveItemForm {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<MoveItemForm>, 4> fields{{
        {"from", &MoveItemForm::from},
        {"to", &MoveItemForm::to},
        {"revision", &MoveItemForm::revision},
        {"next", &MoveItemForm::next},
    }};
};

struct RevisionForm {
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<RevisionForm>, 2> fields{{
        {"revision", &RevisionForm::revision},
        {"next", &RevisionForm::next},
    }};
};

// `random_order` and `endless` are on when present, whatever their value.
struct SetSettingsForm {
    std::string name;
    std::string description;
    std::optional<std::string> random_order;
    std::string repeat;
    std::optional<std::string> endless;
    std::string skip_after;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<SetSettingsForm>, 8> fields{{
        {"name", &SetSettingsForm::name},
        {"description", &SetSettingsForm::description},
        {"random_order", &SetSettingsForm::random_order},
        {"repeat", &SetSettingsForm::repeat},
        {"endless", &SetSettingsForm::endless},
        {"skip_after", &SetSettingsForm::skip_after},
        {"revision", &SetSettingsForm::revision},
        {"next", &SetSettingsForm::next},
    }};
};

struct VoteForm {
    std::string value;
    std::optional<std::string> next;
    static constexpr std::array<Field<VoteForm>, 2> fields{{
        {"value", &VoteForm::value},
        {"next", &VoteForm::next},
    }};
};

struct ReportForm {
    std::string reason;
    std::string note;
    std::optional<std::string> next;
    static constexpr std::array<Field<ReportForm>, 3> fields{{
        {"reason", &ReportForm::reason},
        {"note", &ReportForm::note},
        {"next", &ReportForm::next},
    }};
};

struct NoticeReadForm {
    std::string id;
    std::optional<std::string> next;
    static constexpr std::array<Field<NoticeReadForm>, 2> fields{{
        {"id", &NoticeReadForm::id},
        {"next", &NoticeReadForm::next},
    }};
};

struct MatchDownloadForm {
    std::string match;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchDownloadForm>, 2> fields{{
        {"match", &MatchDownloadForm::match},
        {"next", &MatchDownloadForm::next},
    }};
};

// `budget_gb` is a whole number of gibibytes (the handler trims and bounds it); `watch_downloads` is on when
// present.
struct MatchSettingsForm {
    std::string budget_gb;
    std::optional<std::string> watch_downloads;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchSettingsForm>, 3> fields{{
        {"budget_gb", &MatchSettingsForm::budget_gb},
        {"watch_downloads", &MatchSettingsForm::watch_downloads},
        {"next", &MatchSettingsForm::next},
    }};
};

struct NewTicketQuery {
    std::string kind;
    std::string page;
    std::string arena;
    std::string set;
    static constexpr std::array<Field<NewTicketQuery>, 4> fields{{
        {"kind", &NewTicketQuery::kind},
        {"page", &NewTicketQuery::page},
        {"arena", &NewTicketQuery::arena},
        {"set", &NewTicketQuery::set},
    }};
};

// Each part is on exactly when its text is "1".
struct TicketPreviewQuery {
    std::string logs;
    std::string diagnostics;
    static constexpr std::array<Field<TicketPreviewQuery>, 2> fields{{
        {"logs", &TicketPreviewQuery::logs},
        {"diagnostics", &TicketPreviewQuery::diagnostics},
    }};
};

} // namespace web::forms
