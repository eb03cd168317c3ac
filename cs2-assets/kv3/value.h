#pragma once
// The KV3 value tree that every reader of compiled resources works on, with its member lookups and the number,
// text, list and vector readings those readers share. Nothing here fails: a missing or mistyped member reads as
// null, zero, false or empty. Trees are immutable; texts and byte buffers are shared between copies and threads.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace assets::kv3 {

class Value;
struct Member;

using Text = std::shared_ptr<const std::string>;
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
using Array = std::vector<Value>;
using Object = std::vector<Member>;

// The variants in the order of Value::Kind.
enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Blob, Array, Object };

class Value {
public:
    constexpr Value() = default;
    explicit Value(bool value);
    explicit Value(std::int64_t value);
    explicit Value(std::uint64_t value);
    explicit Value(double value);
    explicit Value(Text text);
    explicit Value(Bytes bytes);
    explicit Value(Array elements);
    explicit Value(Object members);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    template <typename T>
    const T* get_if() const
    {
        return std::get_if<T>(&data_);
    }

    // The value of the last member of that name (names compare as bytes), or null_value() when there is none or
    // this is no object.
    const Value& get(std::string_view name) const;
    // Whether get() would find a member; a member holding Null counts.
    bool has(std::string_view name) const;

    // The first three (four) elements of an array read as numbers and rounded to single precision; missing ones
    // and anything that is not an array read as 0.
    std::array<float, 3> to_vec3() const;
    std::array<float, 4> to_vec4() const;
    // Every element of an array as a single-precision number; empty for anything else.
    std::vector<float> to_f32_list() const;

    // A String's text; nothing for the other variants.
    std::optional<std::string_view> as_text() const;
    // An Array's elements; none for the other variants.
    std::span<const Value> as_list() const;
    // Bool as 1 or 0, Int and UInt as the nearest double, Float itself; nothing for the other variants.
    std::optional<double> as_f64() const;
    // Bool as 0 or 1, Int itself, UInt's bits as signed, Float cut toward zero and saturated (NaN: 0); nothing for
    // the other variants.
    std::optional<std::int64_t> as_i64() const;
    // Bool itself; numbers true when not 0 (NaN is true); the rest false.
    bool is_truthy() const;

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, Text, Bytes, Array, Object> data_;
};

struct Member {
    Text name;
    Value value;
};

// Defined once Member is complete: building the variant may have to destroy an Object.
inline Value::Value(bool value) : data_(value) {}
inline Value::Value(std::int64_t value) : data_(value) {}
inline Value::Value(std::uint64_t value) : data_(value) {}
inline Value::Value(double value) : data_(value) {}
inline Value::Value(Text text) : data_(std::move(text)) {}
inline Value::Value(Bytes bytes) : data_(std::move(bytes)) {}
inline Value::Value(Array elements) : data_(std::move(elements)) {}
inline Value::Value(Object members) : data_(std::move(members)) {}

// The one shared Null that lookups return when they find nothing; it lives as long as the program.
const Value& null_value();

// A shared text or byte buffer of its own, for building trees.
Text make_text(std::string_view text);
Bytes make_bytes(std::span<const std::uint8_t> bytes);

} // namespace assets::kv3
