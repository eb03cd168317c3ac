#pragma once
// Writing JSON text: members in the order they are written, doubles (and floats) in their shortest round-trip form,
// strings escaped as JSON needs (quote, backslash, control characters) and checked to be UTF-8, compact or laid out
// with two spaces per level.
#include "base/json/raw_value.h"
#include "base/json/value.h"
#include "base/result.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base::json {

enum class Layout {
    compact, // no white space at all
    pretty, // a line per element and member, two spaces per level, ": " after names, "[]" and "{}" when empty
};

enum class NonFinite {
    null, // an infinite or NaN double is written as null
    refuse, // ... fails the writing with "a number that is not finite can't be stored"
};

enum class WholeDoubles {
    point_zero, // 2.0 is written "2.0", so that it reads back as a double
    bare, // 2.0 is written "2"
};

enum class Escapes {
    // Only what JSON requires: '"', '\\', \b \f \n \r \t, other control characters as \u00xx; the rest as it is.
    minimal,
    // ASCII text safe inside HTML and scripts: printable ASCII as it is, except '"', '&', '\'', '+', '<', '>' and '`';
    // those and every other character as \uXXXX (upper-case hexadecimal, two escapes above U+FFFF); backslash and
    // \b \t \n \f \r as two-character escapes.
    ascii,
};

struct WriteOptions {
    Layout layout = Layout::compact;
    NonFinite non_finite = NonFinite::null;
    WholeDoubles whole_doubles = WholeDoubles::point_zero;
    Escapes escapes = Escapes::minimal;
    // Values of the whole text, every container and member value counted as the reader counts them; the one past
    // fails the write with "more than <n> values", so that what is written never holds more than its reader takes.
    // Texts placed whole with json_text count as one.
    std::size_t max_values = std::numeric_limits<std::size_t>::max();
};

struct WriteError {
    std::string message;
    std::string to_string() const { return message; }
};

// Writes one value piece by piece: containers are opened and closed, object members start with key().
// Misuse (a member without a key, closing what is not open) is a fault of the calling code.
class Writer {
public:
    explicit Writer(WriteOptions options = {})
        : options_(options)
    {
    }

    Writer& null();
    Writer& boolean(bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) Writer& integer(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return signed_integer(value);
        else
            return unsigned_integer(value);
    }
    Writer& number(double value);
    // A 32-bit float in its own shortest form, which is often shorter than that of the double it widens to.
    Writer& number_f32(float value);
    // A number written as the given text, which must follow the JSON number grammar (a raw value's number text).
    Writer& number_text(std::string_view text);
    // A whole value already written as JSON text, placed as it is: a writer of the same layout made it, and in the
    // pretty layout its lines carry the indentation of the depth it lands at. Lets a caller keep the texts of parts
    // that did not change and join them without writing them again.
    Writer& json_text(std::string_view text);
    // Room for a text of about `bytes`, for a caller that knows the size ahead and would rather not see it grow by
    // doubling.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    // The length of the text so far: after json_text("") the place where a text written apart goes, for a caller
    // that writes its parts out one after another instead of joining them.
    std::size_t size() const { return out_.size(); }
    Writer& string(std::string_view text);
    Writer& begin_array();
    Writer& end_array();
    Writer& begin_object();
    Writer& key(std::string_view name);
    Writer& end_object();

    Writer& value(const Value& value);
    // A raw value as it was read: number texts as written, members in document order.
    Writer& value(const RawValue& value);

    // The text, or the first failure (a number that is not finite under NonFinite::refuse, a string that is not
    // UTF-8). Every opened container must be closed.
    Result<std::string, WriteError> finish() &&;

private:
    struct Level {
        bool object = false;
        std::size_t count = 0;
    };

    Writer& signed_integer(std::int64_t value);
    Writer& unsigned_integer(std::uint64_t value);
    void before_value();
    // Writes null for a value that is not finite (failing first under NonFinite::refuse); false for a finite one.
    bool wrote_non_finite(double value);
    void open(bool object);
    void close(bool object);
    void new_line(std::size_t depth);
    void quoted(std::string_view text);
    void quoted_ascii(std::string_view text);
    void fail(std::string message);

    WriteOptions options_;
    std::string out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    std::size_t values_ = 0;
    std::optional<WriteError> error_;
};

// The text of a whole value.
Result<std::string, WriteError> to_text(const Value& value, WriteOptions options = {});
Result<std::string, WriteError> to_text(const RawValue& value, WriteOptions options = {});

} // namespace base::json
