#pragma once
// How compiled templates turn C++ values into page text. Texts are escaped (or, where the template says so, written
// raw), numbers are written in their shortest decimal form, a base::Result writes its value
// or fails the render with its error, and everything else is refused when the template is compiled: an optional
// must be unwrapped, a bool or an enumeration turned into a text by the view, so no template writes "1" or an empty
// value by accident.
#include "html/html_out.h"
#include "base/result.h"
#include "base/text_direction.h"

#include <charconv>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace html {

enum class Encoding {
    escaped, // {{ expr }}
    raw, // {{ expr | raw }}: ready HTML
    exact, // {{ expr | exact }}: escaped with every character kept, for a form value the page gets back
};

// Where in the page a value is written, as the template compiler reads the markup around it. A text from outside
// takes its direction from its own letters where markup can say so: a text holding a right-to-left letter is
// isolated as a <bdi> in the middle of other text, and gives dir="auto" to an element it is the only content of.
enum class Place {
    value, // an attribute's value, or the content of an element that holds no markup (title, textarea, option...)
    text, // page text among other text and markup
    within, // page text in an element of dir="auto": only the parts a message isolated are isolated
    sole, // the whole content of an element whose start tag the template left open before its `>`
    sole_value, // the same for an element that holds no markup: the direction goes on the tag, the text is plain
};

namespace detail {

template <typename T>
inline constexpr bool always_false = false;

template <typename T>
inline constexpr bool is_optional = false;
template <typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <typename T>
inline constexpr bool is_result = false;
template <typename T, typename E>
inline constexpr bool is_result<base::Result<T, E>> = true;

template <typename T>
inline constexpr bool is_variant = false;
template <typename... T>
inline constexpr bool is_variant<std::variant<T...>> = true;

template <typename T>
inline constexpr bool is_character = std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
                                     std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
                                     std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

// The display text of an error: its to_string(), the text itself, or the text of the variant's alternative.
template <typename E>
std::string error_text(const E& error)
{
    if constexpr (requires { { error.to_string() } -> std::convertible_to<std::string>; }) {
        return error.to_string();
    } else if constexpr (std::is_convertible_v<const E&, std::string_view>) {
        return std::string(std::string_view(error));
    } else if constexpr (is_variant<E>) {
        return std::visit([](const auto& alternative) { return error_text(alternative); }, error);
    } else {
        static_assert(always_false<E>, "html: the error of a written base::Result needs a to_string() member");
        return {};
    }
}

template <Encoding encoding, Place place = Place::value>
void put_text(HtmlOut& out, std::string_view text)
{
    if constexpr (encoding == Encoding::escaped && place != Place::value) {
        const bool right_to_left = base::has_right_to_left(text);
        if constexpr (place == Place::sole || place == Place::sole_value)
            out.write_raw(right_to_left ? " dir=\"auto\">" : ">");
        if (!right_to_left || place == Place::sole_value) {
            out.write_escaped(text);
        } else if (place == Place::sole || place == Place::within) {
            out.write_isolating(text);
        } else {
            out.write_raw("<bdi>");
            out.write_isolating(text);
            out.write_raw("</bdi>");
        }
    } else {
        if constexpr (place == Place::sole || place == Place::sole_value)
            out.write_raw(">");
        if constexpr (encoding == Encoding::escaped)
            out.write_escaped(text);
        else if constexpr (encoding == Encoding::exact)
            out.write_escaped_exact(text);
        else
            out.write_raw(text);
    }
}

template <typename T>
void put_number(HtmlOut& out, T number)
{
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error; // 64 bytes hold every integer and the shortest form of every double
    out.write_raw(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

} // namespace detail

// Writes `value` in the given encoding, at the given place. Returns false when the render failed (a base::Result
// holding an error, or a null text pointer); the template then returns at once. At a sole place the start tag's
// `>` is written first (after dir="auto" for a right-to-left text), whatever the value is.
template <Encoding encoding = Encoding::escaped, Place place = Place::value, typename T>
bool write(HtmlOut& out, const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr ((place == Place::sole || place == Place::sole_value) && !detail::is_result<V> &&
                  !std::is_convertible_v<const V&, std::string_view> && !std::is_same_v<V, char>) {
        out.write_raw(">");
        return write<encoding>(out, value);
    } else if constexpr (detail::is_result<V>) {
        static_assert(!std::is_void_v<typename V::value_type>, "html: a base::Result<void, E> has no value to write");
        if (!value.has_value()) {
            out.fail(detail::error_text(value.error()));
            return false;
        }
        return write<encoding, place>(out, *value);
    } else if constexpr (detail::is_optional<V>) {
        static_assert(detail::always_false<V>,
                      "html: an optional cannot be written; test it with {% if x %} and write *x inside");
    } else if constexpr (std::is_same_v<V, bool>) {
        static_assert(detail::always_false<V>, "html: a bool cannot be written; choose the texts with {% if %}");
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(detail::always_false<V>, "html: an enumeration cannot be written; give the view its text");
    } else if constexpr (std::is_same_v<V, char>) {
        detail::put_text<encoding, place>(out, std::string_view(&value, 1));
    } else if constexpr (detail::is_character<V>) {
        static_assert(detail::always_false<V>, "html: only char and UTF-8 texts in char can be written");
    } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<V, std::string_view>) {
        if (value == nullptr) {
            out.fail("a template wrote a null text pointer");
            return false;
        }
        detail::put_text<encoding, place>(out, std::string_view(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        detail::put_text<encoding, place>(out, std::string_view(value));
    } else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>) {
        detail::put_number(out, value);
    } else {
        static_assert(detail::always_false<V>,
                      "html: this type cannot be written into a page; give the view a text or a number for it");
    }
    return true;
}

// The `loop` object of a {% for %}: position and length of the iteration.
struct Loop {
    Loop(std::size_t position, std::size_t count)
        : index0(position), index(position + 1), length(count), first(position == 0), last(position + 1 == count)
    {
    }

    std::size_t index0; // 0, 1, 2, ...
    std::size_t index; // 1, 2, 3, ...
    std::size_t length;
    bool first;
    bool last;
};

// The number of elements a {% for %} walks, so that loop.last is known before the last element.
template <typename R>
std::size_t range_length(R&& range)
{
    if constexpr (std::ranges::sized_range<R>) {
        return static_cast<std::size_t>(std::ranges::size(range));
    } else if constexpr (std::ranges::forward_range<R>) {
        return static_cast<std::size_t>(std::ranges::distance(range));
    } else {
        static_assert(detail::always_false<R>, "html: {% for %} needs a range that can be walked twice (loop.last)");
        return 0;
    }
}

} // namespace html
