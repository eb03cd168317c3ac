#pragma once
// The general JSON value that records keep for what they do not read themselves (unknown members kept for writing
// back, free JSON): null, boolean, a number as an unsigned 64-bit integer, a negative signed 64-bit integer or a
// double, text, array, and an object whose members keep the order they were added in and whose names are unique.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace base::json {

class Value;

namespace detail {

// The member names that Object's lookups have compared on this thread, a count that only grows: lets a test see how
// the work of keeping many members grows with their number.
inline thread_local std::uint64_t object_name_comparisons = 0;

} // namespace detail

class Object {
public:
    using Member = std::pair<std::string, Value>;

    Object() = default;
    // The members in order; a name that repeats keeps its first place and takes the later value.
    explicit Object(std::vector<Member> members);

    using const_iterator = std::vector<Member>::const_iterator;
    using iterator = std::vector<Member>::iterator;

    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    // The value of the member with this name, or null.
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // Sets a member: a new name is added at the end, an existing one keeps its place and takes the new value.
    void insert_or_assign(std::string name, Value value);
    // Removes the member with this name; false when there is none.
    bool erase(std::string_view name);

    bool operator==(const Object&) const;

private:
    void index_from_scratch();
    void index_last_member();

    std::vector<Member> members_;
    // From linear_name_check members on, where an object may hold as many members as a document from outside gives it:
    // the places of the members by their names' hashes, open addressing over a power of two of slots, each slot the
    // member's position plus one, 0 for an empty slot. Empty below that size, and dropped where the members are
    // handed out to be changed, as a name may then change; the next insertion makes it again.
    std::vector<std::size_t> slots_;
};

using Array = std::vector<Value>;

class Value {
public:
    using Data = std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object>;

    Value()
        : data_(nullptr)
    {
    }
    Value(std::nullptr_t)
        : data_(nullptr)
    {
    }
    Value(bool value)
        : data_(value)
    {
    }
    // A non-negative signed value is held as unsigned, so that each number has one form. The variant is built in
    // place rather than assigned, which g++ 12 would take for a read of an uninitialised alternative.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T value)
        : data_(integer_data(value))
    {
    }
    Value(double value)
        : data_(value)
    {
    }
    Value(std::string value)
        : data_(std::move(value))
    {
    }
    Value(std::string_view value)
        : data_(std::string(value))
    {
    }
    Value(const char* value)
        : data_(std::string(value))
    {
    }
    Value(Array value)
        : data_(std::move(value))
    {
    }
    Value(Object value)
        : data_(std::move(value))
    {
    }

    const Data& data() const { return data_; }
    Data& data() { return data_; }

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data_); }
    template <typename T> bool is() const { return std::holds_alternative<T>(data_); }
    // The held alternative; null when the value holds another.
    template <typename T> const T* get_if() const { return std::get_if<T>(&data_); }
    template <typename T> T* get_if() { return std::get_if<T>(&data_); }

    bool operator==(const Value&) const = default;

private:
    template <std::integral T> static Data integer_data(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            if (value < 0)
                return Data(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
        }
        return Data(std::in_place_type<std::uint64_t>, static_cast<std::uint64_t>(value));
    }

    Data data_;
};

inline std::size_t Object::size() const
{
    return members_.size();
}
inline bool Object::empty() const
{
    return members_.empty();
}
inline Object::const_iterator Object::begin() const
{
    return members_.begin();
}
inline Object::const_iterator Object::end() const
{
    return members_.end();
}
inline Object::iterator Object::begin()
{
    slots_.clear();
    return members_.begin();
}
inline Object::iterator Object::end()
{
    slots_.clear();
    return members_.end();
}

// The JSON value of a raw value. Numbers by the number rule (5 unsigned, -5 signed, 5.0, -0 and what does not fit
// 64 bits a double); a double that comes out infinite (1e400) becomes null. A member name that repeats (only in a
// tree parsed with duplicates allowed) keeps its first place and takes the later value. It does not fail on any
// tree the parser made.
Result<Value, RawError> read_json_value(const RawValue& value);

// Keeps a member whose name a record does not know: its value converted as by read_json_value, set in `object`.
// Serves as the keeper of a record's rest member.
Result<void, RawError> keep_json_member(const RawMember& member, Object& object);

} // namespace base::json
