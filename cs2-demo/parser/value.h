#pragma once
// One decoded property value of an entity or one key of a game event.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cs2_demo::parser {

// The text of a value, held apart behind one pointer: few properties are texts, and every entity keeps a value for
// each of its class's fields, which the observer reads some thirty of for each player on every tick. Kept small,
// more of those values share a cache line.
class ValueText {
public:
    ValueText() = default;
    ValueText(const ValueText& other) : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
    ValueText(ValueText&&) noexcept = default;
    ValueText& operator=(const ValueText& other)
    {
        if (this == &other)
            return *this;
        if (other.text_)
            buffer() = *other.text_;
        else
            clear();
        return *this;
    }
    ValueText& operator=(ValueText&&) noexcept = default;
    ValueText& operator=(std::string text)
    {
        buffer() = std::move(text);
        return *this;
    }

    const std::string& str() const
    {
        static const std::string none;
        return text_ ? *text_ : none;
    }
    bool empty() const { return !text_ || text_->empty(); }
    // Keeps the buffer for the next text.
    void clear()
    {
        if (text_)
            text_->clear();
    }
    // The text to write into, made on first use.
    std::string& buffer()
    {
        if (!text_)
            text_ = std::make_unique<std::string>();
        return *text_;
    }
    friend bool operator==(const ValueText& text, std::string_view other) { return text.str() == other; }

private:
    std::unique_ptr<std::string> text_;
};

// Read by its kind: the numbers of the kinds share their room (a value of 32 bytes, not 40, as an entity keeps one
// for each of its class's fields), so a member other than its kind's holds the bits of another. A decoder clears
// the value whole before it writes its kind's.
struct Value {
    enum class Kind : std::uint8_t { none, boolean, i32, i64, u32, u64, f32, vec2, vec3, text };
    Kind kind = Kind::none;
    bool boolean = false; // also whether a pointer holds an object, its serializer then in unsigned_integer
    union {
        std::array<float, 3> floats {}; // f32 uses the first
        std::int64_t integer; // i32 and i64
        std::uint64_t unsigned_integer; // u32 and u64
    };
    ValueText text;

    static Value make_bool(bool v)
    {
        Value value;
        value.kind = Kind::boolean;
        value.boolean = v;
        return value;
    }
};
static_assert(sizeof(Value) == 32);

} // namespace cs2_demo::parser
