/*
 * Describes each form as a plain record with a compile-time table that ties a key to the setter of
 * one member. A new member therefore needs a table row and a larger array count as well; too small
 * a count does not compile. Optional members can tell a missing key from an empty one, while plain
 * strings and numbers start as empty or 0 and cannot show by themselves that nothing was assigned.
 */
#pragma once
// The forms of the training pages: playing, the set builder, copies, votes, reports and notices.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace web::forms {

// Each member is optional, so code using the form can see which of the targets were named.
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

struct RadarQuery {
    std::optional<std::string> level;
    static constexpr std::array<Field<RadarQuery>, 1> fields{{{"level", assign<&RadarQuery::level>}}};
};

// Has no `next`, unlike the copy form below, so the page to return to cannot come from this form.
struct NewTeamSetForm {
    std::string team;
    std::string name;
    static constexpr std::array<Field<NewTeamSetForm>, 2> fields{{
        {"team", assign<&NewTeamSetForm::team>},
        {"name", assign<&NewTeamSetForm::name>},
    }};
};

// `next` has the type `copy_failed_redirect` takes and can be handed on unset, in which case the
// fallback is used.
struct CopyToTeamForm {
    std::string team;
    std::optional<std::string> next;
    static constexpr std::array<Field<CopyToTeamForm>, 2> fields{{
        {"team", assign<&CopyToTeamForm::team>},
        {"next", assign<&CopyToTeamForm::next>},
    }};
};

struct AddToSetForm {
    // Text, because it carries either a set's id or the word "new" for a set yet to be made.
    std::string set;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddToSetForm>, 2> fields{{
        {"set", assign<&AddToSetForm::set>},
        {"next", assign<&AddToSetForm::next>},
    }};
};

struct AddArenaForm {
    std::string arena;
    // Signed 32 bits, the same range `document_revision` accepts for a set's "Revision".
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<AddArenaForm>, 3> fields{{
        {"arena", assign<&AddArenaForm::arena>},
        {"revision", assign<&AddArenaForm::revision>},
        {"next", assign<&AddArenaForm::next>},
    }};
};

struct RemoveItemForm {
    // The type rules out negative positions but knows nothing of the list's length, so the upper
    // bound has to be checked against the set itself.
    std::uint64_t index = 0;
    std::int32_t revision = 0;
    std::optional<std::string> next;
    static constexpr std::array<Field<RemoveItemForm>, 3> fields{{
        {"index", assign<&RemoveItemForm::index>},
        {"revision", assign<&RemoveItemForm::revision>},
        {"next", assign<&RemoveItemForm::next>},
    }};
};

// Nothing here relates the two positions to each other: they may be equal, or lie beyond the end
// of the list.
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
    std::string name;
    std::string description;
    // Browsers leave an unticked checkbox out of the form, so an unset optional means off. Testing
    // the text would be wrong: random_order=0 still means on.
    std::optional<std::string> random_order;
    std::string repeat;
    std::optional<std::string> endless;
    // Kept as text like `repeat`, so an empty entry survives reading and its meaning is settled by
    // the code that uses the form.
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

struct VoteForm {
    std::string value;
    std::optional<std::string> next;
    static constexpr std::array<Field<VoteForm>, 2> fields{{
        {"value", assign<&VoteForm::value>},
        {"next", assign<&VoteForm::next>},
    }};
};

// A missing reason or note looks the same as an empty one once read.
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

// POST /dashboard/sets/{id}/copy, /save and /unsave: the page to come back to.
struct SetActionForm {
    // The set's id comes from the path, so the form has no member for it.
    std::optional<std::string> next;
    static constexpr std::array<Field<SetActionForm>, 1> fields{{{"next", assign<&SetActionForm::next>}}};
};

} // namespace web::forms
