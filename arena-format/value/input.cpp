/*
 * Answers the same questions about a JSON value in either representation: the flag tree_ selects
 * whether the raw tree or the general value is asked. A view owns nothing, and the elements,
 * members and strings it gives are borrowed too, so the underlying value must outlive them.
 * Callers settle the kind first, because the accessors go straight to the matching alternative
 * without testing that it is there.
 */
#include "arena-format/value/input.h"

#include <cassert>
#include <cmath>
#include <string_view>
#include <variant>

namespace {

using base::json::RawKind;

bool infinite_number(const base::json::RawValue& value)
{
    std::string_view text = value.number_text();
    // Only an exponent or more than 308 digits reach beyond a double's range; most numbers are spared classifying.
    if (text.size() <= 308 && text.find_first_of("eE") == std::string_view::npos)
        return false;
    // An exponent alone proves nothing: 1e5 gets this far and is finite, 1e999 is not. The integer
    // alternatives cannot be infinite, so only a double is tested.
    auto number = base::json::classify_number(text);
    const double* d = std::get_if<double>(&number);
    return d != nullptr && std::isinf(*d);
}

} // namespace

arena::value::Kind arena::value::Input::kind() const
{
    if (tree_) {
        switch (raw().kind()) {
        case RawKind::null:
            return Kind::null;
        case RawKind::boolean:
            return Kind::boolean;
        case RawKind::number:
            // This is the one place where such a number turns into null; number() makes no such
            // test. A reader that checks the kind first therefore reports "null" for 1e999.
            return infinite_number(raw()) ? Kind::null : Kind::number;
        case RawKind::string:
            return Kind::string;
        case RawKind::array:
            return Kind::array;
        case RawKind::object:
            return Kind::object;
        }
        return Kind::null;
    }
    // The three number types fall together into one kind here; number() tells them apart again.
    struct Of {
        Kind operator()(std::nullptr_t) const { return Kind::null; }
        Kind operator()(bool) const { return Kind::boolean; }
        Kind operator()(std::uint64_t) const { return Kind::number; }
        Kind operator()(std::int64_t) const { return Kind::number; }
        Kind operator()(double) const { return Kind::number; }
        Kind operator()(const std::string&) const { return Kind::string; }
        Kind operator()(const base::json::Array&) const { return Kind::array; }
        Kind operator()(const base::json::Object&) const { return Kind::object; }
    };
    return std::visit(Of {}, json().data());
}

bool arena::value::Input::boolean() const
{
    return tree_ ? raw().boolean() : *json().get_if<bool>();
}

base::json::NumberValue arena::value::Input::number() const
{
    // The tree keeps a number as text, which is classified anew on each call, so a caller that
    // needs the number more than once should hold on to the result.
    if (tree_)
        return base::json::classify_number(raw().number_text());
    if (const auto* u = json().get_if<std::uint64_t>())
        return *u;
    if (const auto* i = json().get_if<std::int64_t>())
        return *i;
    // Reached by elimination: with both integer types ruled out, a number must be a double. A
    // value of another kind would dereference a null pointer here.
    return *json().get_if<double>();
}

std::string_view arena::value::Input::string() const
{
    return tree_ ? raw().string() : std::string_view(*json().get_if<std::string>());
}

std::size_t arena::value::Input::size() const
{
    // Whatever is not an array is taken for an object, so a scalar must not get here.
    if (tree_)
        return raw().is_array() ? raw().elements().size() : raw().members().size();
    if (const auto* array = json().get_if<base::json::Array>())
        return array->size();
    return json().get_if<base::json::Object>()->size();
}

// The position is not compared with size() here; callers keep it below.
arena::value::Input arena::value::Input::element(std::size_t position) const
{
    if (tree_)
        return Input(raw().elements()[position]);
    return Input((*json().get_if<base::json::Array>())[position]);
}

// Members are reached by position and not looked up by name, so a name repeated in a tree shows up
// once for each time it is stored.
std::string_view arena::value::Input::member_name(std::size_t position) const
{
    if (tree_)
        return raw().members()[position].name();
    return json().get_if<base::json::Object>()->begin()[position].first;
}

arena::value::Input arena::value::Input::member_value(std::size_t position) const
{
    if (tree_)
        return Input(raw().members()[position].value);
    return Input(json().get_if<base::json::Object>()->begin()[position].second);
}

base::json::Value arena::value::Input::to_json() const
{
    if (!tree_)
        return json();
    // A tree the parser made always converts.
    auto value = base::json::read_json_value(raw());
    // With NDEBUG the assert is gone, and release_value() then rests on the conversion having
    // succeeded.
    assert(value);
    return value.release_value();
}
