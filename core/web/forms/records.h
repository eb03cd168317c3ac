/*
 * Ties the keys of each local form or query to the members of a plain record through a constexpr
 * field table that the reader walks. A member's type decides its treatment: an optional text keeps
 * an absent key apart from an empty value, a plain text makes both empty, and integers are parsed
 * strictly. A member's initial value is therefore what an absent key yields. A new member needs a
 * table entry to be filled, and the array size must match, since a larger size leaves a blank
 * field. Beyond number syntax and range the values are not checked here.
 */
#pragma once
// The form and query records of the local routes. A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace web::forms {

// POST /update, the set and server actions that only return; also the query of GET /dashboard/game/status and
// GET /update. `next` is the page to return to.
struct NextForm {
    // No key gives nullopt, while "next=" gives an empty text, so code that uses it has to handle
    // both.
    std::optional<std::string> next;
    // The braces are, from outside in, the std::array, the plain array inside it and the single
    // field.
    static constexpr std::array<Field<NextForm>, 1> fields{{{"next", assign<&NextForm::next>}}};
};

// The match library's actions that only return.
struct MatchesNextForm {
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchesNextForm>, 1> fields{{{"next", assign<&MatchesNextForm::next>}}};
};

struct EditorOpenForm {
    std::optional<std::string> next;
    std::optional<std::string> arena;
    static constexpr std::array<Field<EditorOpenForm>, 2> fields{{
        {"next", assign<&EditorOpenForm::next>},
        {"arena", assign<&EditorOpenForm::arena>},
    }};
};

// All five keys are optional, so reading accepts any combination: "set=s1" alone fills `set` and
// leaves four nullopts. Which keys belong together has to be decided after reading.
struct PlayForm {
    std::optional<std::string> set;
    std::optional<std::string> arena;
    std::optional<std::string> zeduva;
    std::optional<std::string> launch;
    std::optional<std::string> next;
    static constexpr std::array<Field<PlayForm>, 5> fields{{
        {"set", assign<&PlayForm::set>},
        {"arena", assign<&PlayForm::arena>},
        {"zeduva", assign<&PlayForm::zeduva>},
        {"launch", assign<&PlayForm::launch>},
        {"next", assign<&PlayForm::next>},
    }};
};

// The language switch also takes its return path under the key "back".
struct LocaleForm {
    std::string locale;
    std::string next;
    // "next" and "back" fill the same field, so a body with both counts as a repeated field and is
    // refused, with `next` named in the error. `locale` must be sent, but "locale=" passes with an
    // empty text.
    static constexpr std::array<Field<LocaleForm>, 2> fields{{
        {"locale", assign<&LocaleForm::locale>, Presence::Required},
        {"next", assign<&LocaleForm::next>, Presence::Optional, "back"},
    }};
};

// Here "back" is the field's own name and not a second key, so a "next" in this query is unknown
// and skipped.
struct OfflineQuery {
    std::optional<std::string> back;
    static constexpr std::array<Field<OfflineQuery>, 1> fields{{{"back", assign<&OfflineQuery::back>}}};
};

// Kept as text, so a malformed value does not fail the reading.
struct UpdateRequiredQuery {
    std::optional<std::string> min;
    static constexpr std::array<Field<UpdateRequiredQuery>, 1> fields{{{"min", assign<&UpdateRequiredQuery::min>}}};
};

struct OverlayQuery {
    std::optional<std::string> tab;
    static constexpr std::array<Field<OverlayQuery>, 1> fields{{{"tab", assign<&OverlayQuery::tab>}}};
};

struct RadarQuery {
    std::optional<std::string> level;
    static constexpr std::array<Field<RadarQuery>, 1> fields{{{"level", assign<&RadarQuery::level>}}};
};

// On exactly when `autostart` is "on".
struct AutostartForm {
    // Browsers send nothing for an unticked checkbox; the text then stays empty, which is not
    // "on", so the setting reads as off.
    std::string autostart;
    static constexpr std::array<Field<AutostartForm>, 1> fields{{{"autostart", assign<&AutostartForm::autostart>}}};
};

// On exactly when `render` is "on"; the key must be sent.
struct ShowcaseForm {
    std::string render;
    // Unlike `autostart`, a body without the key is an error and not "off". Switching off
    // therefore takes an explicit other value, such as "render=off".
    static constexpr std::array<Field<ShowcaseForm>, 1> fields{{{"render", assign<&ShowcaseForm::render>, Presence::Required}}};
};

struct Cs2FolderForm {
    std::string root;
    static constexpr std::array<Field<Cs2FolderForm>, 1> fields{{{"root", assign<&Cs2FolderForm::root>}}};
};

// `port` is text, not a number: "abc" and "70000" both read without error, so its syntax and range
// are still open after reading.
struct RemoteServerForm {
    std::string host;
    std::string port;
    std::string rcon;
    std::string join;
    // The one optional here: its absence can be told from an empty value, which the four texts
    // above cannot show.
    std::optional<std::string> public_ack;
    static constexpr std::array<Field<RemoteServerForm>, 5> fields{{
        {"host", assign<&RemoteServerForm::host>},
        {"port", assign<&RemoteServerForm::port>},
        {"rcon", assign<&RemoteServerForm::rcon>},
        {"join", assign<&RemoteServerForm::join>},
        {"public_ack", assign<&RemoteServerForm::public_ack>},
    }};
};

struct ValveConnectionForm {
    std::string auth_code;
    std::string share_code;
    static constexpr std::array<Field<ValveConnectionForm>, 2> fields{{
        {"auth_code", assign<&ValveConnectionForm::auth_code>},
        {"share_code", assign<&ValveConnectionForm::share_code>},
    }};
};

struct CreatorApplyForm {
    std::string code;
    std::string message;
    static constexpr std::array<Field<CreatorApplyForm>, 2> fields{{
        {"code", assign<&CreatorApplyForm::code>},
        {"message", assign<&CreatorApplyForm::message>},
    }};
};

// A left-out `current_password` reads the same as an empty one, and neither stops the reading.
struct EmailForm {
    std::string email;
    std::string current_password;
    static constexpr std::array<Field<EmailForm>, 2> fields{{
        {"email", assign<&EmailForm::email>},
        {"current_password", assign<&EmailForm::current_password>},
    }};
};

// The currency the profile page shows prices in.
struct CurrencyForm {
    std::string currency;
    static constexpr std::array<Field<CurrencyForm>, 1> fields{{{"currency", assign<&CurrencyForm::currency>}}};
};

struct NameForm {
    std::string name;
    static constexpr std::array<Field<NameForm>, 1> fields{{{"name", assign<&NameForm::name>}}};
};

struct RoleForm {
    std::string role;
    static constexpr std::array<Field<RoleForm>, 1> fields{{{"role", assign<&RoleForm::role>}}};
};

struct NewTeamSetForm {
    std::string team;
    std::string name;
    static constexpr std::array<Field<NewTeamSetForm>, 2> fields{{
        {"team", assign<&NewTeamSetForm::team>},
        {"name", assign<&NewTeamSetForm::name>},
    }};
};

// A missing `team` is not a reading error; it arrives as empty text, just like "team=".
struct CopyToTeamForm {
    std::string team;
    std::optional<std::string> next;
    static constexpr std::array<Field<CopyToTeamForm>, 2> fields{{
        {"team", assign<&CopyToTeamForm::team>},
        {"next", assign<&CopyToTeamForm::next>},
    }};
};

struct AddToSetForm {
    std::string set;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddToSetForm>, 2> fields{{
        {"set", assign<&AddToSetForm::set>},
        {"next", assign<&AddToSetForm::next>},
    }};
};

struct AddArenaForm {
    std::string arena;
    // An absent key leaves 0, but "revision=" is refused because an empty text is not a number.
    // The limit is that of 32 bits: "2147483647" is read and "2147483648" is too large.
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddArenaForm>, 3> fields{{
        {"arena", assign<&AddArenaForm::arena>},
        {"revision", assign<&AddArenaForm::revision>},
        {"next", assign<&AddArenaForm::next>},
    }};
};

struct RemoveItemForm {
    // Unsigned, so "-1" is refused at reading. An absent key gives 0, which cannot be told from a
    // sent "index=0".
    std::uint64_t index = 0;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<RemoveItemForm>, 3> fields{{
        {"index", assign<&RemoveItemForm::index>},
        {"revision", assign<&RemoveItemForm::revision>},
        {"next", assign<&RemoveItemForm::next>},
    }};
};

// An empty body reads as a move from 0 to 0 at revision 0. The record knows no list length, so
// both positions still need a bounds check against the set.
struct MoveItemForm {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<MoveItemForm>, 4> fields{{
        {"from", assign<&MoveItemForm::from>},
        {"to", assign<&MoveItemForm::to>},
        {"revision", assign<&MoveItemForm::revision>},
        {"next", assign<&MoveItemForm::next>},
    }};
};

// The type is signed, so "revision=-1" is read as -1 and not refused.
struct RevisionForm {
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<RevisionForm>, 2> fields{{
        {"revision", assign<&RevisionForm::revision>},
        {"next", assign<&RevisionForm::next>},
    }};
};

// `random_order` and `endless` are on when present, whatever their value.
struct SetSettingsForm {
    // A left-out name and a cleared one both read as empty, and a left-out flag reads as off. The
    // record cannot say "unchanged", so a sender has to send the complete settings each time.
    std::string name;
    std::string description;
    std::optional<std::string> random_order;
    // `repeat` and `skip_after` are texts, so "repeat=x" passes here, while a bad `revision` fails
    // the whole reading.
    std::string repeat;
    std::optional<std::string> endless;
    std::string skip_after;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<SetSettingsForm>, 8> fields{{
        {"name", assign<&SetSettingsForm::name>},
        {"description", assign<&SetSettingsForm::description>},
        {"random_order", assign<&SetSettingsForm::random_order>},
        {"repeat", assign<&SetSettingsForm::repeat>},
        {"endless", assign<&SetSettingsForm::endless>},
        {"skip_after", assign<&SetSettingsForm::skip_after>},
        {"revision", assign<&SetSettingsForm::revision>},
        {"next", assign<&SetSettingsForm::next>},
    }};
};

// Any text is accepted as the value, including an empty one from a missing key.
struct VoteForm {
    std::string value;
    std::optional<std::string> next;
    static constexpr std::array<Field<VoteForm>, 2> fields{{
        {"value", assign<&VoteForm::value>},
        {"next", assign<&VoteForm::next>},
    }};
};

struct ReportForm {
    std::string reason;
    std::string note;
    std::optional<std::string> next;
    static constexpr std::array<Field<ReportForm>, 3> fields{{
        {"reason", assign<&ReportForm::reason>},
        {"note", assign<&ReportForm::note>},
        {"next", assign<&ReportForm::next>},
    }};
};

struct NoticeReadForm {
    std::string id;
    std::optional<std::string> next;
    static constexpr std::array<Field<NoticeReadForm>, 2> fields{{
        {"id", assign<&NoticeReadForm::id>},
        {"next", assign<&NoticeReadForm::next>},
    }};
};

struct MatchDownloadForm {
    std::string match;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchDownloadForm>, 2> fields{{
        {"match", assign<&MatchDownloadForm::match>},
        {"next", assign<&MatchDownloadForm::next>},
    }};
};

// `budget_gb` is a whole number of gibibytes (the handler trims and bounds it); `watch_downloads` is on when
// present.
struct MatchSettingsForm {
    // Text because the strict number reader takes no blanks: " 20 " would be refused before the
    // handler could trim it.
    std::string budget_gb;
    std::optional<std::string> watch_downloads;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchSettingsForm>, 3> fields{{
        {"budget_gb", assign<&MatchSettingsForm::budget_gb>},
        {"watch_downloads", assign<&MatchSettingsForm::watch_downloads>},
        {"next", assign<&MatchSettingsForm::next>},
    }};
};

// Opened without a query, all four read as empty, so a bare address is valid input.
struct NewTicketQuery {
    std::string kind;
    std::string page;
    std::string arena;
    std::string set;
    static constexpr std::array<Field<NewTicketQuery>, 4> fields{{
        {"kind", assign<&NewTicketQuery::kind>},
        {"page", assign<&NewTicketQuery::page>},
        {"arena", assign<&NewTicketQuery::arena>},
        {"set", assign<&NewTicketQuery::set>},
    }};
};

// Each part is on exactly when its text is "1".
struct TicketPreviewQuery {
    // An absent key leaves the text empty, which is not "1", so that part is off; "true" or "on"
    // also leave it off.
    std::string logs;
    std::string diagnostics;
    static constexpr std::array<Field<TicketPreviewQuery>, 2> fields{{
        {"logs", assign<&TicketPreviewQuery::logs>},
        {"diagnostics", assign<&TicketPreviewQuery::diagnostics>},
    }};
};

} // namespace web::forms
