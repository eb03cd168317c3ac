#pragma once
// The pieces of the pretty text that the writer of the value tree and the typed writers of the records share: an
// object written member by member, the search for a member's guide, arrays and the scalar forms. Both writers must
// give the same text to the byte, so neither lays anything out on its own.
#include "base/json/raw_value.h"
#include "base/result.h"
#include "base/same_name.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace arena::doc {

using PrettyResult = base::Result<void, std::string>;

// Starts a line at `depth`: a line break and two spaces per level.
void new_line(std::size_t depth, std::string& out);

// Finds members of a guide object by name, starting where the last one was found: the writer's order and the
// document's order are mostly the same, so most searches take one step. Any other guide has no members.
class GuideMembers {
public:
    explicit GuideMembers(const base::json::RawValue* guide);

    // The first member of this name, or null.
    const base::json::RawValue* find(std::string_view name);
    // The same for a name not looked up before in this object, as each name of a record table is looked up once at
    // most: the members found so far from the first on have other names, and are not looked through again.
    const base::json::RawValue* find_new(std::string_view name)
    {
        // Most lookups ask for the member after the last one found, none of those before it having been passed
        // over: that member, without the general search. Inline, as it runs for each member of the pretty text.
        if (asked_ == next_ && next_ < members_.size() && base::same_name(members_[next_].name(), name)) {
            ++asked_;
            return &members_[next_++].value;
        }
        // A member found before has the name it was found by, which is not this one.
        return find_from(name, asked_);
    }

private:
    const base::json::RawValue* find_from(std::string_view name, std::size_t first_unknown);
    // The member at `found`, or the first of its name among those from `from` to before `before`.
    const base::json::RawValue* first_named(
        std::string_view name, std::size_t found, std::size_t from, std::size_t before) const;

    std::span<const base::json::RawMember> members_;
    std::size_t next_ = 0;
    // The members before this one were each found by a lookup: their names have been asked for.
    std::size_t asked_ = 0;
};

// An object written member by member at `depth`: "{", then for each member a comma after the first, a new line one
// level deeper and its name, the value being written next by the caller; "{}" when no member was written.
class PrettyObject {
public:
    PrettyObject(std::size_t depth, std::string& out)
        : depth_(depth)
        , out_(out)
    {
    }
    void start_member(std::string_view name);
    // The same where whether the name is plain text (revision::is_plain_text) is already known, as it is for the
    // names of the record tables.
    void start_member(std::string_view name, bool plain_name);
    // Closes the object.
    void finish();

    std::size_t member_depth() const { return depth_ + 1; }
    std::string& out() { return out_; }

private:
    // The road of start_member for names that are escaped or too long for its one copy.
    void start_member_in_parts(std::string_view name);

    std::size_t depth_;
    std::string& out_;
    std::size_t written_ = 0;
};

// The guide of element `index` when the guide is an array that long, else null.
const base::json::RawValue* element_guide(const base::json::RawValue* guide, std::size_t index);

// Writes an array of `count` elements at `depth`, each on its own line, `write_element(i)` writing the i-th;
// stops at the first element that fails.
template <typename WriteElement>
PrettyResult write_pretty_array(std::size_t count, std::size_t depth, std::string& out, WriteElement&& write_element);

// Elements [begin, end) of an array at `depth`, each after its comma and on its own line, as write_pretty_array
// writes them between its brackets; stops at the first element that fails.
template <typename WriteElement>
PrettyResult write_pretty_elements(
    std::size_t begin, std::size_t end, std::size_t depth, std::string& out, WriteElement&& write_element)
{
    for (std::size_t i = begin; i < end; ++i) {
        if (i > 0)
            out.push_back(',');
        new_line(depth + 1, out);
        TRY(write_element(i));
    }
    return {};
}

template <typename WriteElement>
PrettyResult write_pretty_array(std::size_t count, std::size_t depth, std::string& out, WriteElement&& write_element)
{
    out.push_back('[');
    TRY(write_pretty_elements(0, count, depth, out, write_element));
    if (count > 0)
        new_line(depth, out);
    out.push_back(']');
    return {};
}

// A double in the message form; fails with "a number that is not finite can't be stored" for one that is not.
PrettyResult write_pretty_number(double value, std::string& out);
// The same, the text copied from `guide` where that is a number written in the form the value is written in (trailing
// zeros of a fraction aside).
PrettyResult write_pretty_number(double value, const base::json::RawValue* guide, std::string& out);
void write_pretty_integer(std::int64_t value, std::string& out);
void write_pretty_integer(std::uint64_t value, std::string& out);
void write_pretty_string(std::string_view text, std::string& out);

} // namespace arena::doc
