#include "arena-format/recording/keys.h"

#include "base/json/number.h"
#include "base/json/raw_error.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string_view>

namespace {

using base::json::Value;
template <typename T> using KeyResult = base::Result<T, std::string>;

// How a JSON value is named in type errors of these readers.
std::string found(const Value& value)
{
    struct Describe {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return fmt::format("boolean `{}`", b); }
        std::string operator()(std::uint64_t n) const { return base::json::found_integer(n); }
        std::string operator()(std::int64_t n) const { return base::json::found_integer(n); }
        std::string operator()(double n) const { return base::json::found_float(n); }
        std::string operator()(const std::string& s) const { return base::json::found_string(s); }
        std::string operator()(const base::json::Array&) const { return "sequence"; }
        std::string operator()(const base::json::Object&) const { return "map"; }
    };
    return std::visit(Describe {}, value.data());
}

std::string invalid_type(const Value& value, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", found(value), expected);
}

std::optional<double> number_of(const Value& value)
{
    if (const auto* u = value.get_if<std::uint64_t>())
        return static_cast<double>(*u);
    if (const auto* i = value.get_if<std::int64_t>())
        return static_cast<double>(*i);
    if (const auto* d = value.get_if<double>())
        return *d;
    return std::nullopt;
}

KeyResult<double> read_number(const Value& value)
{
    if (auto number = number_of(value))
        return *number;
    return base::unexpected(invalid_type(value, "f64"));
}

KeyResult<std::string> read_text(const Value& value)
{
    if (const auto* text = value.get_if<std::string>())
        return *text;
    return base::unexpected(invalid_type(value, "a string"));
}

KeyResult<std::optional<double>> read_optional_number(const Value& value)
{
    if (value.is_null())
        return std::optional<double>();
    return std::optional<double>(TRY(read_number(value)));
}

KeyResult<std::array<double, 4>> read_path_point(const Value& value)
{
    const auto* point = value.get_if<base::json::Array>();
    if (point == nullptr)
        return base::unexpected(invalid_type(value, "an array of length 4"));
    std::array<double, 4> numbers {};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i == point->size())
            return base::unexpected(fmt::format("invalid length {}, expected an array of length 4", i));
        numbers[i] = TRY(read_number((*point)[i]));
    }
    if (point->size() > numbers.size())
        return base::unexpected(fmt::format("invalid length {}, expected fewer elements in array", point->size()));
    return numbers;
}

KeyResult<std::optional<std::vector<std::array<double, 4>>>> read_path(const Value& value)
{
    using Path = std::vector<std::array<double, 4>>;
    if (value.is_null())
        return std::optional<Path>();
    const auto* points = value.get_if<base::json::Array>();
    if (points == nullptr)
        return base::unexpected(invalid_type(value, "a sequence"));
    Path path;
    path.reserve(points->size());
    for (const Value& point : *points)
        path.push_back(TRY(read_path_point(point)));
    return std::optional<Path>(std::move(path));
}

// Reads one key object: `read_member` takes the members it knows (returning false for others, which are kept),
// `missing` names the first required member not met.
template <typename Key, typename ReadMember, typename Missing>
KeyResult<Key> read_key(const Value& value, std::string_view name, ReadMember&& read_member, Missing&& missing)
{
    const auto* object = value.get_if<base::json::Object>();
    if (object == nullptr)
        return base::unexpected(invalid_type(value, fmt::format("struct {}", name)));
    Key key;
    for (const auto& [member, member_value] : *object) {
        bool known = TRY(read_member(key, member, member_value));
        if (!known)
            key.extra_members.insert_or_assign(member, member_value);
    }
    if (auto field = missing())
        return base::unexpected(fmt::format("missing field `{}`", *field));
    return key;
}

template <typename Key, typename ReadKey> KeyResult<std::vector<Key>> read_keys(const Value& value, ReadKey&& read_key)
{
    const auto* elements = value.get_if<base::json::Array>();
    if (elements == nullptr)
        return base::unexpected(invalid_type(value, "a sequence"));
    std::vector<Key> keys;
    keys.reserve(elements->size());
    for (const Value& element : *elements)
        keys.push_back(TRY(read_key(element)));
    return keys;
}

KeyResult<arena::EvKey> read_ev_key(const Value& value)
{
    bool has_t = false;
    return read_key<arena::EvKey>(
        value, "EvKey",
        [&](arena::EvKey& key, std::string_view member, const Value& v) -> KeyResult<bool> {
            if (member != "T")
                return false;
            key.t = TRY(read_number(v));
            has_t = true;
            return true;
        },
        [&]() -> std::optional<std::string_view> {
            if (!has_t)
                return "T";
            return std::nullopt;
        });
}

KeyResult<arena::StrKey> read_str_key(const Value& value)
{
    bool has_t = false;
    bool has_v = false;
    return read_key<arena::StrKey>(
        value, "StrKey",
        [&](arena::StrKey& key, std::string_view member, const Value& v) -> KeyResult<bool> {
            if (member == "T") {
                key.t = TRY(read_number(v));
                has_t = true;
                return true;
            }
            if (member == "V") {
                key.v = TRY(read_text(v));
                has_v = true;
                return true;
            }
            return false;
        },
        [&]() -> std::optional<std::string_view> {
            if (!has_t)
                return "T";
            if (!has_v)
                return "V";
            return std::nullopt;
        });
}

KeyResult<arena::ThrowKey> read_throw_key(const Value& value)
{
    bool has_t = false;
    bool has_item = false;
    return read_key<arena::ThrowKey>(
        value, "ThrowKey",
        [&](arena::ThrowKey& key, std::string_view member, const Value& v) -> KeyResult<bool> {
            if (member == "T") {
                key.t = TRY(read_number(v));
                has_t = true;
            } else if (member == "Item") {
                key.item = TRY(read_text(v));
                has_item = true;
            } else if (member == "Path") {
                key.path = TRY(read_path(v));
            } else if (member == "Det") {
                key.det = TRY(read_optional_number(v));
            } else if (member == "End") {
                key.end = TRY(read_optional_number(v));
            } else {
                return false;
            }
            return true;
        },
        [&]() -> std::optional<std::string_view> {
            if (!has_t)
                return "T";
            if (!has_item)
                return "Item";
            return std::nullopt;
        });
}

template <typename Key, typename Read>
KeyResult<std::vector<Key>> entries(const std::optional<Value>& member, Read&& read)
{
    if (!member)
        return std::vector<Key>();
    return read(*member);
}

} // namespace

KeyResult<std::vector<arena::EvKey>> arena::recording::ev_keys_from_value(const Value& value)
{
    return read_keys<EvKey>(value, read_ev_key);
}

KeyResult<std::vector<arena::StrKey>> arena::recording::str_keys_from_value(const Value& value)
{
    return read_keys<StrKey>(value, read_str_key);
}

KeyResult<std::vector<arena::ThrowKey>> arena::recording::throw_keys_from_value(const Value& value)
{
    return read_keys<ThrowKey>(value, read_throw_key);
}

KeyResult<std::vector<arena::EvKey>> arena::recording::fire_entries(const FramesJson& recording)
{
    return entries<EvKey>(recording.fire, ev_keys_from_value);
}

KeyResult<std::vector<arena::StrKey>> arena::recording::weapon_entries(const FramesJson& recording)
{
    return entries<StrKey>(recording.weapon, str_keys_from_value);
}

KeyResult<std::vector<arena::ThrowKey>> arena::recording::throw_entries(const FramesJson& recording)
{
    return entries<ThrowKey>(recording.throws, throw_keys_from_value);
}

double arena::recording::recording_length(const FramesJson& recording)
{
    if (!(recording.rate > 0))
        return 0;
    return (static_cast<double>(recording.frames.size()) - 1) / recording.rate;
}
