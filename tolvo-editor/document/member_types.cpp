#include "tolvo-editor/document/member_types.h"

#include "arena-format/raw/arena_reader.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::PathSegment;
using base::json::RawError;
using base::json::Value;

// Each reading after the first costs a whole parse of the document, and a member of a refused value (not a type
// problem) also takes one; this bounds the time an arena of many broken members can take.
constexpr std::size_t most_readings = 2 * most_wrong_types;

// What a document holds where its text wrote a number too large for a double, which its general value holds as null.
constexpr std::string_view too_large_words = "a number too large for a double";

constexpr std::string_view type_prefix = "invalid type: ";
constexpr std::string_view missing_prefix = "missing field";

bool starts(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The reader's words for a type, in the player's.
std::string expected_words(std::string_view expected)
{
    struct Word {
        std::string_view prefix;
        std::string_view words;
    };
    // The first that matches wins: "a string or an object" before "a string".
    constexpr std::array<Word, 13> words{{
        {"a sequence", "a list"},
        {"an array", "a list"},
        {"a tuple", "a list"},
        {"tuple struct", "a list"},
        {"string or map", "a text or an object"},
        {"a string or an object", "a text or an object"},
        {"struct ", "an object"},
        {"a map", "an object"},
        {"a string", "a text"},
        {"a UUID string", "a text holding an id"},
        {"an RFC 3339", "a text holding a date and time"},
        {"a boolean", "true or false"},
        {"true or a string", "true or a text"},
    }};
    for (const Word& word : words)
        if (starts(expected, word.prefix))
            return std::string(word.words);
    if (expected == "f64" || expected == "f32")
        return "a number";
    if (expected.size() >= 2 && (expected[0] == 'i' || expected[0] == 'u')
        && expected.substr(1).find_first_not_of("0123456789") == std::string_view::npos)
        return "a whole number";
    return std::string(expected);
}

std::string found_words(std::string_view found)
{
    if (starts(found, "string"))
        return "a text";
    if (starts(found, "integer"))
        return "a whole number";
    if (starts(found, "floating point"))
        return "a number with a fraction";
    if (starts(found, "boolean"))
        return "true or false";
    if (found == "sequence")
        return "a list";
    if (found == "map")
        return "an object";
    if (found == "unit value")
        return "null";
    return std::string(found);
}

// The original position of element `current` of an array from which the positions in `removed` (ascending) were
// taken out.
std::uint64_t original_position(const std::vector<std::uint64_t>& removed, std::uint64_t current)
{
    std::uint64_t position = current;
    for (std::uint64_t gone : removed)
        if (gone <= position)
            ++position;
    return position;
}

// Where the reader's error stands in the working copy: the deepest value its path reaches there, how to take it
// out of its parent, and its path in the document as it came.
struct Place {
    Value* value = nullptr;
    Object* parent_object = nullptr;
    std::string member;
    Array* parent_array = nullptr;
    std::uint64_t element = 0;
    std::uint64_t original_element = 0;
    std::string array_path;
    std::string path;
    bool whole = true; // the path's every segment was followed
};

Place place_of(Value& root, const RawError& error, const std::map<std::string, std::vector<std::uint64_t>>& removed)
{
    Place place;
    place.value = &root;
    for (auto segment = error.path.rbegin(); segment != error.path.rend(); ++segment) {
        Object* object = place.value->get_if<Object>();
        Array* array = place.value->get_if<Array>();
        if (object && !segment->is_index()) {
            Value* member = object->find(segment->name());
            if (!member) {
                place.whole = false;
                break;
            }
            place = Place{member, object, segment->name(), nullptr, 0, 0, {},
                          place.path.empty() ? segment->name() : place.path + "." + segment->name(), true};
        } else if (array && segment->is_index() && segment->position() < array->size()) {
            const auto gone = removed.find(place.path);
            const std::uint64_t original =
                gone == removed.end() ? segment->position() : original_position(gone->second, segment->position());
            Place inner{&(*array)[segment->position()], nullptr, {}, array, segment->position(), original, place.path,
                        fmt::format("{}[{}]", place.path, original), true};
            place = std::move(inner);
        } else {
            // An element the reader names (a position's X) or one the copy doesn't hold: the path goes on in words.
            place.whole = false;
            for (; segment != error.path.rend(); ++segment)
                place.path += segment->is_index() ? fmt::format("[{}]", segment->position()) : "." + segment->name();
            break;
        }
    }
    return place;
}

// Takes the value out of the copy so that the next reading goes past it; false when it is the document itself.
bool take_out(Place& place, std::map<std::string, std::vector<std::uint64_t>>& removed)
{
    if (place.parent_object) {
        place.parent_object->erase(place.member);
        return true;
    }
    if (place.parent_array) {
        place.parent_array->erase(place.parent_array->begin() + static_cast<std::ptrdiff_t>(place.element));
        std::vector<std::uint64_t>& gone = removed[place.array_path];
        gone.insert(std::upper_bound(gone.begin(), gone.end(), place.original_element), place.original_element);
        return true;
    }
    return false;
}

std::optional<WrongType> type_problem(const RawError& error, std::string path,
                                      std::span<const std::string> too_large_numbers)
{
    std::string_view message = error.message;
    if (!starts(message, type_prefix))
        return std::nullopt;
    message.remove_prefix(type_prefix.size());
    const std::size_t split = message.rfind(", expected ");
    if (split == std::string_view::npos)
        return std::nullopt;
    WrongType wrong{std::move(path), expected_words(message.substr(split + 11)), found_words(message.substr(0, split))};
    // 100.0 where a whole number goes is a number all the same, and the editor reads it as one; a fraction there is a
    // value the editor's own checks deal with.
    if (wrong.expected == "a whole number" && wrong.found == "a number with a fraction")
        return std::nullopt;
    if (wrong.found == "null" &&
        std::find(too_large_numbers.begin(), too_large_numbers.end(), wrong.path) != too_large_numbers.end())
        wrong.found = too_large_words;
    return wrong;
}

} // namespace

std::string WrongType::text() const
{
    // The words of the service's refusal of such a number, where it stands.
    if (found == too_large_words && (expected == "a number" || expected == "a whole number"))
        return fmt::format("{}: a number that is not finite can't be stored", path);
    return fmt::format("{}: {} was expected, not {}", path.empty() ? "the arena" : path, expected, found);
}

std::vector<WrongType> wrong_types(const Value& arena, std::span<const std::string> too_large_numbers)
{
    std::vector<WrongType> wrong;
    const auto* object = arena.get_if<Object>();
    if (!object)
        return wrong;
    constexpr std::array<std::string_view, 3> service{"Owner", "RulesRevision", "Revision"};
    const auto is_service = [&](std::string_view name) {
        return std::find(service.begin(), service.end(), name) != service.end();
    };
    // The working copy the readings take wrong members out of, made at the first one: a document with none (nearly
    // every one, and thousands of bots long) is read once from its own text.
    std::optional<Value> copy;
    std::map<std::string, std::vector<std::uint64_t>> removed;
    for (std::size_t reading = 0; reading < most_readings && wrong.size() < most_wrong_types; ++reading) {
        base::Result<std::string, base::json::WriteError> text = [&] {
            if (copy)
                return base::json::to_text(*copy);
            base::json::Writer writer;
            writer.begin_object();
            for (const auto& [name, value] : *object)
                if (!is_service(name))
                    writer.key(name).value(value);
            writer.end_object();
            return std::move(writer).finish();
        }();
        if (!text)
            break;
        auto document = base::json::parse(*text);
        if (!document)
            break;
        auto read = ::arena::raw::arena_from_value(document->root());
        if (read)
            break;
        if (!copy) {
            copy = arena;
            for (std::string_view name : service)
                copy->get_if<Object>()->erase(name);
        }
        const RawError& error = read.error();
        Place place = place_of(*copy, error, removed);
        // A record without a member it needs is passed over whole; the document's own missing members (Id, Name,
        // Map) are the editor's to tell.
        if (starts(error.message, missing_prefix) && !place.whole)
            break;
        if (auto problem = type_problem(error, place.path, too_large_numbers))
            wrong.push_back(std::move(*problem));
        if (!take_out(place, removed))
            break;
    }
    return wrong;
}

const WrongType* wrong_id(const std::vector<WrongType>& wrong)
{
    const auto found = std::find_if(wrong.begin(), wrong.end(), [](const WrongType& w) { return w.path == "Id"; });
    return found == wrong.end() ? nullptr : &*found;
}

} // namespace editor::arena
