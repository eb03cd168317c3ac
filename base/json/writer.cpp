/*
 * Builds JSON text by appending to one string while a stack of levels records which containers are
 * open and how many entries each has. Every value passes through before_value, which counts it and
 * writes the separator an array needs; in an object, key writes the separator and must come before
 * each value. Failures do not stop the writing: the first is remembered and finish returns it in
 * place of the text. The two value overloads walk whole trees through these same calls.
 */
#include "base/json/writer.h"

#include "base/json/number.h"
#include "base/json/utf8_sequence.h"

#include <fmt/format.h>

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

namespace {

constexpr char hex_digits[] = "0123456789abcdef";
constexpr char upper_hex_digits[] = "0123456789ABCDEF";

// The longest 64-bit integers take 20 characters, sign included, so the buffer of 24 suffices and
// the conversion error needs no check.
template <typename Integer> void append_integer(std::string& out, Integer value)
{
    std::array<char, 24> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // A pointer and a length: the pair of pointers takes the iterator road, which builds a string of its own first.
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

} // namespace

// Later failures are ignored, so the error reported is the first one met.
void base::json::Writer::fail(std::string message)
{
    if (!error_)
        error_ = WriteError { std::move(message) };
}

void base::json::Writer::new_line(std::size_t depth)
{
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// Call exactly once for each value, before its text. Containers count as values too, keys do not;
// with max_values at 3, the fourth value fails.
void base::json::Writer::before_value()
{
    if (++values_ > options_.max_values)
        fail(fmt::format("more than {} values", options_.max_values));
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    if (level.object) {
        // The comma and line break were already written by key, so the flag is all there is to
        // settle here.
        assert(after_key_ && "an object member needs a key");
        after_key_ = false;
        return;
    }
    if (level.count++ > 0)
        out_ += ',';
    if (options_.layout == Layout::pretty)
        new_line(levels_.size());
}

base::json::Writer& base::json::Writer::null()
{
    before_value();
    out_ += "null";
    return *this;
}

base::json::Writer& base::json::Writer::boolean(bool value)
{
    before_value();
    out_ += value ? "true" : "false";
    return *this;
}

base::json::Writer& base::json::Writer::signed_integer(std::int64_t value)
{
    before_value();
    append_integer(out_, value);
    return *this;
}

base::json::Writer& base::json::Writer::unsigned_integer(std::uint64_t value)
{
    before_value();
    append_integer(out_, value);
    return *this;
}

// When this returns true, a null has been written and counted, so the caller must return without
// calling before_value again. Under refuse the null is still written, which keeps the levels in
// step until finish reports the failure.
bool base::json::Writer::wrote_non_finite(double value)
{
    if (std::isfinite(value))
        return false;
    if (options_.non_finite == NonFinite::refuse)
        fail("a number that is not finite can't be stored");
    null();
    return true;
}

base::json::Writer& base::json::Writer::number(double value)
{
    if (wrote_non_finite(value))
        return *this;
    before_value();
    out_ += shortest_float_text(value, options_.whole_doubles == WholeDoubles::point_zero);
    return *this;
}

base::json::Writer& base::json::Writer::number_f32(float value)
{
    if (wrote_non_finite(value))
        return *this;
    before_value();
    out_ += shortest_f32_text(value, options_.whole_doubles == WholeDoubles::point_zero);
    return *this;
}

base::json::Writer& base::json::Writer::number_text(std::string_view text)
{
    return json_text(text);
}

// The text is appended unchecked and counts as one value even if it holds a whole array, so it
// must be one complete JSON value.
base::json::Writer& base::json::Writer::json_text(std::string_view text)
{
    before_value();
    out_ += text;
    return *this;
}

// Writes printable ASCII alone: other characters become UTF-16 escapes with upper-case digits.
void base::json::Writer::quoted_ascii(std::string_view text)
{
    auto unit = [&](std::uint32_t code) {
        out_ += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out_ += upper_hex_digits[(code >> shift) & 0xF];
    };
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            // Each continue here goes on with the loop over the text, past the multi-byte handling
            // below.
            switch (c) {
            case '\\':
                out_ += "\\\\";
                continue;
            case '\b':
                out_ += "\\b";
                continue;
            case '\t':
                out_ += "\\t";
                continue;
            case '\n':
                out_ += "\\n";
                continue;
            case '\f':
                out_ += "\\f";
                continue;
            case '\r':
                out_ += "\\r";
                continue;
            case '"':
            case '&':
            case '\'':
            case '+':
            case '<':
            case '>':
            case '`':
                unit(c);
                continue;
            default:
                if (c >= 0x20 && c < 0x7F)
                    out_ += static_cast<char>(c);
                else
                    unit(c);
                continue;
            }
        }
        std::size_t length = detail::utf8_sequence_length(text.data() + i, text.data() + text.size());
        if (length == 0) {
            fail("a string that is not valid UTF-8 can't be written");
            // One byte is skipped so that the scan moves on; without it the loop would not end.
            ++i;
            continue;
        }
        std::uint32_t code = detail::decode_utf8(text.data() + i, length);
        i += length;
        // Characters above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
        // give D83D and lower ten bits DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    out_ += '"';
}

void base::json::Writer::quoted(std::string_view text)
{
    if (options_.escapes == Escapes::ascii)
        return quoted_ascii(text);
    out_ += '"';
    // Start of the bytes not yet copied. They are appended in one piece before an escape and at
    // the end: for a"b, the a is copied, the quote escaped, and the run restarts at b.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            std::size_t length = detail::utf8_sequence_length(text.data() + i, text.data() + text.size());
            if (length == 0) {
                fail("a string that is not valid UTF-8 can't be written");
                ++i;
            } else {
                // A well-formed sequence stays in the run and is copied unchanged.
                i += length;
            }
            continue;
        }
        out_.append(text.substr(run, i - run));
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            out_ += "\\u00";
            out_ += hex_digits[c >> 4];
            out_ += hex_digits[c & 0xF];
        }
        run = ++i;
    }
    out_.append(text.substr(run));
    out_ += '"';
}

base::json::Writer& base::json::Writer::string(std::string_view text)
{
    before_value();
    quoted(text);
    return *this;
}

void base::json::Writer::open(bool object)
{
    // Comes before the push, because the container is itself a value of the level around it and
    // takes its comma there.
    before_value();
    out_ += object ? '{' : '[';
    levels_.push_back({ .object = object, .count = 0 });
}

void base::json::Writer::close(bool object)
{
    assert(!levels_.empty() && levels_.back().object == object && !after_key_);
    bool empty = levels_.back().count == 0;
    // Popped before the line break, so the closing bracket lines up with the parent's depth. An
    // empty container gets no break and stays [] or {}.
    levels_.pop_back();
    if (!empty && options_.layout == Layout::pretty)
        new_line(levels_.size());
    out_ += object ? '}' : ']';
}

base::json::Writer& base::json::Writer::begin_array()
{
    open(false);
    return *this;
}

base::json::Writer& base::json::Writer::end_array()
{
    close(false);
    return *this;
}

base::json::Writer& base::json::Writer::begin_object()
{
    open(true);
    return *this;
}

base::json::Writer& base::json::Writer::end_object()
{
    close(true);
    return *this;
}

base::json::Writer& base::json::Writer::key(std::string_view name)
{
    assert(!levels_.empty() && levels_.back().object && !after_key_);
    // Members are counted here, since before_value leaves an object's count alone; close relies on
    // it to tell an empty object.
    if (levels_.back().count++ > 0)
        out_ += ',';
    if (options_.layout == Layout::pretty)
        new_line(levels_.size());
    quoted(name);
    out_ += options_.layout == Layout::pretty ? ": " : ":";
    after_key_ = true;
    return *this;
}

base::json::Writer& base::json::Writer::value(const Value& value)
{
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                null();
            } else if constexpr (std::is_same_v<T, bool>) {
                boolean(held);
            } else if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::int64_t>) {
                integer(held);
            } else if constexpr (std::is_same_v<T, double>) {
                number(held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                string(held);
            } else if constexpr (std::is_same_v<T, Array>) {
                begin_array();
                // The parameter hides the method of the same name, so the recursion has to go
                // through this.
                for (const Value& element : held)
                    this->value(element);
                end_array();
            } else {
                // Object is the one alternative left; another type added to Value::Data would also
                // land here.
                begin_object();
                for (const auto& [name, member] : held) {
                    key(name);
                    this->value(member);
                }
                end_object();
            }
        },
        value.data());
    return *this;
}

base::json::Writer& base::json::Writer::value(const RawValue& value)
{
    switch (value.kind()) {
    case RawKind::null:
        return null();
    case RawKind::boolean:
        return boolean(value.boolean());
    case RawKind::number:
        // The number's source text is copied, so 1e400 or 1.50 keeps its spelling and the
        // non-finite rule does not apply.
        return number_text(value.number_text());
    case RawKind::string:
        return string(value.string());
    case RawKind::array:
        begin_array();
        for (const RawValue& element : value.elements())
            this->value(element);
        return end_array();
    case RawKind::object:
        begin_object();
        for (const RawMember& member : value.members()) {
            key(member.name());
            this->value(member.value);
        }
        return end_object();
    }
    return *this;
}

// Uses up the writer, moving out either the first error or the text; partial text is not returned
// after a failure.
base::Result<std::string, base::json::WriteError> base::json::Writer::finish() &&
{
    assert(levels_.empty() && "every container must be closed");
    if (error_)
        return base::unexpected(std::move(*error_));
    return std::move(out_);
}

base::Result<std::string, base::json::WriteError> base::json::to_text(const Value& value, WriteOptions options)
{
    Writer writer(options);
    writer.value(value);
    return std::move(writer).finish();
}

base::Result<std::string, base::json::WriteError> base::json::to_text(const RawValue& value, WriteOptions options)
{
    Writer writer(options);
    writer.value(value);
    return std::move(writer).finish();
}
