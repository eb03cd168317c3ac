/*
 * Fills a record, reached through an untyped pointer, from a JSON object or array by following a
 * table of rows. Both entry points at the end lead to one dispatcher, which picks the object or
 * array path by the kind of value and otherwise builds the type error. The object path goes member
 * by member and looks up the row, while the array path goes row by row and takes the next element.
 * Both store values through the row's read function as they go, so a failure leaves earlier
 * members already written.
 */
#include "base/json/record.h"

#include "base/same_name.h"

#include <fmt/format.h>
#include <string>

namespace {

using base::json::Presence;
using base::json::RawError;
using base::json::RawMember;
using base::json::RawValue;
using base::json::detail::FieldData;

constexpr std::size_t no_field = static_cast<std::size_t>(-1);

// The first matching row wins, so where two rows share a name the later one is never returned.
// Rest rows are passed over because they have no name to match.
std::size_t find_field(std::span<const FieldData> fields, std::string_view name)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldData& field = fields[i];
        if (field.presence == Presence::rest)
            continue;
        if (base::same_name(field.name, name) || (!field.alias.empty() && base::same_name(field.alias, name)))
            return i;
    }
    return no_field;
}

bool is_optional(Presence presence)
{
    return presence == Presence::optional || presence == Presence::optional_trailing;
}

bool may_be_left_off(Presence presence)
{
    return presence == Presence::optional_trailing || presence == Presence::defaulted;
}

// Offset of the container's last character, where errors about something absent are placed. The
// zero check keeps the unsigned subtraction from wrapping.
std::size_t closing_bracket(const RawValue& container)
{
    return container.end_offset() == 0 ? 0 : container.end_offset() - 1;
}

// Null for an optional row returns before the reader runs, so the field keeps whatever value it
// already had.
base::Result<void, RawError> read_value(const FieldData& field, const RawValue& value, void* record)
{
    if (is_optional(field.presence) && value.is_null())
        return {};
    return field.read(value, record);
}

// Whether the member of this name is the field's: by its name or its alias.
bool names_field(const FieldData& field, std::string_view name)
{
    return field.presence != Presence::rest
        && (base::same_name(field.name, name) || (!field.alias.empty() && base::same_name(field.alias, name)));
}

// `differ` is the caller's promise that no name or alias belongs to two rows; the shortcut in
// read_object relies on it.
enum class Names : std::uint8_t { may_repeat, differ };

base::Result<void, RawError> read_object(
    const RawValue& object, std::span<const FieldData> fields, Names names, void* record)
{
    const FieldData* rest = nullptr;
    for (const FieldData& field : fields) {
        if (field.presence == Presence::rest)
            rest = &field;
    }
    // One bit per row, so a table may have at most 64 rows; the shift below would be undefined for
    // a larger index.
    std::uint64_t seen = 0;
    // The row after the last one matched: where names differ, a member of its name is that row's.
    std::size_t expected = 0;
    for (const RawMember& member : object.members()) {
        // With rows id, name, tag, matching "id" sets `expected` to 1, so "name" is tried against
        // row 1 first. An unknown member in between leaves `expected` alone. With repeated names
        // the shortcut could pick a later row than find_field does and miss a duplicate.
        std::size_t index = names == Names::differ && expected < fields.size()
                && names_field(fields[expected], member.name())
            ? expected
            : find_field(fields, member.name());
        if (index != no_field)
            expected = index + 1;
        if (index == no_field) {
            if (rest != nullptr)
                TRY(rest->keep(member, record));
            continue;
        }
        const FieldData& field = fields[index];
        std::uint64_t bit = std::uint64_t { 1 } << index;
        if ((seen & bit) != 0)
            return base::unexpected(RawError::duplicate_field(field.name).at(member.name_offset()));
        // Marked before reading, so an optional member given as null still counts as seen and a
        // second one is a duplicate.
        seen |= bit;
        auto read = read_value(field, member.value, record);
        if (!read)
            return base::unexpected(std::move(read.error()).in_member(member.name()).at(member.value.offset()));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].presence == Presence::required && (seen & (std::uint64_t { 1 } << i)) == 0)
            return base::unexpected(RawError::missing_field(fields[i].name).at(closing_bracket(object)));
    }
    return {};
}

base::Result<void, RawError> read_array(
    const RawValue& array, std::string_view record_name, std::span<const FieldData> fields, void* record)
{
    std::size_t members = 0;
    for (const FieldData& field : fields)
        members += field.presence == Presence::rest ? 0 : 1;
    auto expected
        = [&] { return fmt::format("struct {} with {} element{}", record_name, members, members == 1 ? "" : "s"); };
    std::span<const RawValue> elements = array.elements();
    std::size_t position = 0;
    for (const FieldData& field : fields) {
        if (field.presence == Presence::rest)
            continue;
        // `position` counts elements, not rows. When they run out the loop goes on, since a row
        // that must be present may follow one that may be left off.
        if (position == elements.size()) {
            if (!may_be_left_off(field.presence))
                return base::unexpected(RawError::invalid_length(position, expected()).at(closing_bracket(array)));
            continue;
        }
        const RawValue& element = elements[position];
        auto read = read_value(field, element, record);
        if (!read)
            return base::unexpected(std::move(read.error()).in_element(position).at(element.offset()));
        ++position;
    }
    // `position` is now the first surplus element: three elements for two rows report length 3 at
    // the offset of element 2.
    if (position < elements.size())
        return base::unexpected(RawError::invalid_length(elements.size(), expected()).at(elements[position].offset()));
    return {};
}

} // namespace

namespace {

base::Result<void, RawError> read_record_with(const RawValue& value, std::string_view record_name,
    std::span<const FieldData> fields, base::json::RecordOptions options, Names names, void* record)
{
    if (value.is_object())
        return read_object(value, fields, names, record);
    if (value.is_array() && options.array_form == base::json::ArrayForm::accepted)
        return read_array(value, record_name, fields, record);
    std::string expected = fmt::format("struct {}", record_name);
    if (options.found_number == base::json::FoundNumber::as_float)
        return base::unexpected(RawError::invalid_type(found_value_as_float(value), expected).at(value.offset()));
    return base::unexpected(RawError::invalid_type(value, expected));
}

} // namespace

base::Result<void, RawError> base::json::detail::read_record(const RawValue& value, std::string_view record_name,
    std::span<const FieldData> fields, RecordOptions options, void* record)
{
    return read_record_with(value, record_name, fields, options, Names::may_repeat, record);
}

base::Result<void, RawError> base::json::detail::read_record_of_distinct_names(const RawValue& value,
    std::string_view record_name, std::span<const FieldData> fields, RecordOptions options, void* record)
{
    return read_record_with(value, record_name, fields, options, Names::differ, record);
}
