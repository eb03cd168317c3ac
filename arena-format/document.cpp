#include "arena-format/document.h"

#include "arena-format/doc/pretty_text.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/raw/non_finite.h"
#include "arena-format/raw/record_room.h"
#include "arena-format/raw/revision_value.h"
#include "arena-format/raw/side_work.h"
#include "arena-format/read_revision.h"
#include "arena-format/revision/revision.h"
#include "arena-format/to_json.h"
#include "arena-format/validate/ranges.h"
#include "arena-format/validate/reach.h"
#include "arena-format/validate/validate.h"
#include "arena-format/validate/warnings.h"
#include "base/json/parse.h"
#include "base/json/too_large.h"
#include "base/json/value.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using base::json::RawMember;
using base::json::RawValue;
using Problems = std::vector<std::string>;

constexpr std::int32_t supported_format = 2;

// From this size on, the steps that only read what is already there run beside each other: the look for numbers beyond
// a double's range beside the typed reading, the pretty text beside the validation and the revision. Below it, handing
// a step to another thread costs more than it saves.
constexpr std::size_t side_threads_from = 256 * 1024;

base::Unexpected<Problems> refuse(std::string text)
{
    return base::unexpected(Problems { std::move(text) });
}

// The integer of a number written as an optional '-' and digits only that fits 32 bits.
std::optional<std::int32_t> format_number(const RawValue& value)
{
    if (!value.is_number())
        return std::nullopt;
    std::string_view text = value.number_text();
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<std::string> check_format(const RawValue& object)
{
    const RawValue* format = object.find("Format");
    std::optional<std::int32_t> number = format != nullptr ? format_number(*format) : std::nullopt;
    if (!number)
        return "Format is required: only Format 2 arenas can be written (docs/FORMAT2.md)";
    if (*number != supported_format)
        return fmt::format("Format {} can't be written: only Format 2 (old arenas are read-only)", *number);
    return std::nullopt;
}

bool is_service_member(std::string_view name)
{
    return name == "Owner" || name == "RulesRevision" || name == "Revision";
}

// The steps after the parse. `together(a, b)` runs a() and b(), beside each other or one after the other; either way
// the results and the refusal are those of the steps in their order: typed reading, validation, the pretty text, the
// revision.
template <typename Together>
base::Result<arena::CheckedArena, Problems> read_checked(
    const RawValue& object, std::string_view text, bool numbers_short, Together together)
{
    using arena::CheckedArena;
    // The look for numbers beyond a double's range needs only the document, and runs beside the typed reading; it is
    // not needed where the parse saw only numbers too short for that.
    std::optional<base::Result<arena::Arena, base::json::RawError>> read;
    bool non_finite = false;
    if (numbers_short)
        read = arena::raw::arena_from_value(object);
    else
        together([&] { read = arena::raw::arena_from_value(object); },
            [&] { non_finite = arena::raw::has_non_finite_number(object); });
    if (!*read)
        return refuse(read->error().to_string());
    arena::Arena& arena = **read;

    // The pretty text only reads the arena and runs beside its validation and revision; a document that validation
    // refuses is refused with its problems, whatever the pretty text gave.
    Problems problems;
    base::Result<std::string, std::string> revision_text = std::string();
    base::Result<std::string, std::string> pretty = std::string();
    together(
        [&] {
            problems = arena::validate::validate(arena);
            // The numbers' ranges are read off the document's own tree, as the editor reads them off its value.
            for (std::string& text : arena::validate::document_range_problems(object))
                problems.push_back(std::move(text));
            if (problems.empty())
                revision_text = arena::read_revision_text(arena::raw::revision_value(arena), object, text, non_finite);
        },
        [&] { pretty = arena::doc::pretty_text(arena, &object); });
    if (!problems.empty())
        return base::unexpected(std::move(problems));
    // A pretty text that fails is the refusal even when the revision fails too, as when they ran one after the other.
    if (!pretty)
        return refuse(pretty.release_error());
    if (!revision_text)
        return refuse(revision_text.release_error());
    // The digest is taken on this thread: the crypto library keeps state for each thread that uses it, which helper
    // threads kept for the life of the program would still hold when the library clears up at exit.
    std::string revision = arena::revision::revision_of_text(*revision_text);

    CheckedArena checked;
    checked.warnings = arena::validate::collect_warnings(arena, revision);
    checked.tags = arena::validate::tag_list(arena);
    if (arena.ranking && arena.ranking->ranked)
        checked.ranked = std::string(arena::enum_name(*arena.ranking->ranked));
    checked.pretty_text = pretty.release_value();
    checked.revision = std::move(revision);
    checked.arena = std::move(arena);
    return checked;
}

} // namespace

std::string arena::too_many_values_text()
{
    return fmt::format("the arena holds more than {} values (the most an arena document may hold)", most_document_values);
}

std::string arena::parse_refusal(base::json::ParseError error)
{
    // The count of values met is told as the arena's limit, at the same place.
    if (error.message == fmt::format("more than {} values", most_document_values))
        error.message = too_many_values_text();
    return error.to_string();
}

base::Result<arena::CheckedArena, Problems> arena::read_document(std::string_view text)
{
    if (text.size() > longest_document)
        return refuse(std::string(too_long_text));
    auto document = base::json::parse(text,
        { .max_depth = 64, .duplicates = base::json::DuplicateNames::refuse, .max_values = most_document_values });
    if (!document)
        return refuse(arena::parse_refusal(document.error()));
    const RawValue& root = document->root();
    if (!root.is_object())
        return refuse("the body must be a JSON object");
    if (auto refused = check_format(root))
        return refuse(std::move(*refused));
    // The counts every road that opens an arena meets, before any record is made of its lists.
    if (auto over = validate::over_count_limit(root))
        return refuse(std::move(*over));

    // The object without its service members; its members view the document, which outlives it.
    std::vector<RawMember> members;
    members.reserve(root.members().size());
    for (const RawMember& member : root.members()) {
        if (!is_service_member(member.name()))
            members.push_back(member);
    }
    RawValue object = RawValue::make_object(
        members, static_cast<std::uint32_t>(root.offset()), static_cast<std::uint32_t>(root.end_offset()));

    // The records' room lives as long as the read: what it charges is the read's peak, not what the arena keeps.
    base::MemoryBudget record_budget(raw::record_room_name, raw::most_record_bytes);
    raw::RecordRoom room(&record_budget);
    if (text.size() < side_threads_from)
        return read_checked(object, text, document->numbers_short(), [](auto&& first, auto&& second) {
            first();
            second();
        });
    return read_checked(object, text, document->numbers_short(), [](auto&& first, auto&& second) {
        arena::raw::side::run_together(2, [&](std::size_t step) { step == 0 ? first() : second(); });
    });
}

base::Result<arena::OpenedValue, std::string> arena::read_arena_value(std::string_view text)
{
    if (text.size() > longest_document)
        return base::unexpected(std::string(too_long_text));
    auto document = base::json::parse(text,
        { .max_depth = 64, .duplicates = base::json::DuplicateNames::refuse, .max_values = most_document_values });
    if (!document)
        return base::unexpected(arena::parse_refusal(document.error()));
    const RawValue& root = document->root();
    if (!root.is_object())
        return base::unexpected(std::string("the body must be a JSON object"));
    if (auto over = validate::over_count_limit(root))
        return base::unexpected(std::move(*over));
    auto value = base::json::read_json_value(root);
    if (!value)
        return base::unexpected(value.error().to_string());
    return OpenedValue { std::move(*value), base::json::too_large_numbers(root) };
}
