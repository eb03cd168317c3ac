#include "arena-format/document.h"

#include "arena-format/doc/pretty_text.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/raw/non_finite.h"
#include "arena-format/read_revision.h"
#include "arena-format/to_json.h"
#include "arena-format/validate/validate.h"
#include "arena-format/validate/warnings.h"
#include "base/json/parse.h"

#include <fmt/format.h>

#include <charconv>
#include <future>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using base::json::RawMember;
using base::json::RawValue;
using arena::WriterValue;
using Problems = std::vector<std::string>;

constexpr std::int32_t supported_format = 2;

// From this size on, the steps that only read what is already there run on threads of their own: the look for numbers
// beyond a double's range beside the typed reading, the pretty text beside the revision. Below it, starting a thread
// costs more than it saves.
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

// The members of a variant that the revision leaves out, set aside while its tree is written.
struct VariantParts {
    std::optional<arena::Recipe> recipe;
    std::optional<arena::Timeline> timeline;
    std::optional<arena::FramesJson> frames;
    std::optional<arena::Recipe> from;
};

// Takes the solutions and the variants' recipes, timelines, recordings and origins out of an arena and puts them back
// when it goes. The revision leaves these members out of its text, and they make up most of a large document: its
// tree is written far faster without them, and comes out as the full tree does once they are removed from it.
class RevisionParts {
public:
    explicit RevisionParts(arena::Arena& arena)
        : arena_(arena)
        , solutions_(std::exchange(arena.solutions, std::nullopt))
    {
        for_each_variant([&](arena::Variant& variant) {
            variants_.push_back({ std::exchange(variant.recipe, std::nullopt),
                std::exchange(variant.timeline, std::nullopt), std::exchange(variant.frames, std::nullopt),
                std::exchange(variant.from, std::nullopt) });
        });
    }
    ~RevisionParts()
    {
        arena_.solutions = std::move(solutions_);
        std::size_t next = 0;
        for_each_variant([&](arena::Variant& variant) {
            VariantParts& parts = variants_[next++];
            variant.recipe = std::move(parts.recipe);
            variant.timeline = std::move(parts.timeline);
            variant.frames = std::move(parts.frames);
            variant.from = std::move(parts.from);
        });
    }
    RevisionParts(const RevisionParts&) = delete;
    RevisionParts& operator=(const RevisionParts&) = delete;

private:
    template <typename F> void for_each_variant(F&& f)
    {
        if (!arena_.bots)
            return;
        for (arena::Bot& bot : *arena_.bots) {
            if (!bot.variants)
                continue;
            for (arena::Variant& variant : *bot.variants)
                f(variant);
        }
    }

    arena::Arena& arena_;
    std::optional<std::vector<arena::Solution>> solutions_;
    std::vector<VariantParts> variants_;
};

// The written tree of the arena as far as its revision reads it.
arena::WriterValue revision_tree(arena::Arena& arena)
{
    RevisionParts set_aside(arena);
    return arena::to_json_value(arena);
}

} // namespace

base::Result<arena::CheckedArena, Problems> arena::read_document(std::string_view text)
{
    auto document = base::json::parse(text, { .max_depth = 64, .duplicates = base::json::DuplicateNames::refuse });
    if (!document)
        return refuse(document.error().to_string());
    const RawValue& root = document->root();
    if (!root.is_object())
        return refuse("the body must be a JSON object");
    if (auto refused = check_format(root))
        return refuse(std::move(*refused));

    // The object without its service members; its members view the document, which outlives it.
    std::vector<RawMember> members;
    members.reserve(root.members().size());
    for (const RawMember& member : root.members()) {
        if (!is_service_member(member.name()))
            members.push_back(member);
    }
    RawValue object = RawValue::make_object(
        members, static_cast<std::uint32_t>(root.offset()), static_cast<std::uint32_t>(root.end_offset()));

    bool side_threads = text.size() >= side_threads_from;
    std::future<bool> non_finite_look;
    if (side_threads)
        non_finite_look = std::async(std::launch::async, [&object] { return raw::has_non_finite_number(object); });
    // The side thread reads `object`; a future of std::async waits for its thread when it goes, before `object` does.
    auto non_finite = [&] { return side_threads ? non_finite_look.get() : raw::has_non_finite_number(object); };

    auto arena = raw::arena_from_value(object);
    if (!arena)
        return refuse(arena.error().to_string());
    if (Problems problems = validate::validate(*arena); !problems.empty())
        return base::unexpected(std::move(problems));
    // The revision's tree takes parts of the arena out while it is written, so it is written before the pretty text
    // reads the arena.
    WriterValue tree = revision_tree(*arena);
    base::Result<std::string, std::string> pretty = std::string();
    std::future<base::Result<std::string, std::string>> pretty_side;
    if (side_threads)
        pretty_side = std::async(std::launch::async, [&] { return doc::pretty_text(*arena, &object); });
    else
        pretty = doc::pretty_text(*arena, &object);
    auto revision = read_revision(std::move(tree), object, text, non_finite());
    if (side_threads)
        pretty = pretty_side.get();
    // A pretty text that fails is the refusal even when the revision fails too, as when they ran one after the other.
    if (!pretty)
        return refuse(pretty.release_error());
    if (!revision)
        return refuse(revision.release_error());

    CheckedArena checked;
    checked.warnings = validate::collect_warnings(*arena, *revision);
    checked.tags = validate::tag_list(*arena);
    if (arena->ranking && arena->ranking->ranked)
        checked.ranked = std::string(enum_name(*arena->ranking->ranked));
    checked.pretty_text = pretty.release_value();
    checked.revision = revision.release_value();
    checked.arena = arena.release_value();
    return checked;
}
