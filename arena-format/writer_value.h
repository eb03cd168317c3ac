#pragma once
// The tree the arena writer builds from a typed document: members in the order the writer appends them, numbers in
// the form the typed value holds, and on every object member the flag `free`, which tells a typed field of a record
// (false) from what the document keeps as free JSON (true: a record's unknown members and every member of an object
// made from a free JSON value). The pretty text and the revision are made from this tree.
#include "base/json/value.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace arena {

struct WriterMember;

class WriterValue {
public:
    // The writer's mark of a value that is not there.
    struct Absent {
        bool operator==(const Absent&) const = default;
    };
    using Array = std::vector<WriterValue>;
    using Object = std::vector<WriterMember>;
    using Data
        = std::variant<Absent, std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

    // Defined below WriterMember: a variant holding a list of members needs the member type complete.
    WriterValue();
    WriterValue(Absent absent);
    WriterValue(std::nullptr_t);
    WriterValue(bool value);
    WriterValue(std::int64_t value);
    WriterValue(std::uint64_t value);
    WriterValue(double value);
    WriterValue(std::string value);
    WriterValue(std::string_view value);
    WriterValue(const char* value);
    WriterValue(Array value);
    WriterValue(Object value);

    const Data& data() const { return data_; }
    template <typename T> const T* get_if() const { return std::get_if<T>(&data_); }
    template <typename T> T* get_if() { return std::get_if<T>(&data_); }

    bool operator==(const WriterValue&) const;

private:
    Data data_;
};

struct WriterMember {
    std::string name;
    WriterValue value;
    bool free = false;

    bool operator==(const WriterMember&) const = default;
};

inline WriterValue::WriterValue()
    : data_(nullptr)
{
}

inline WriterValue::WriterValue(Absent absent)
    : data_(absent)
{
}

inline WriterValue::WriterValue(std::nullptr_t)
    : data_(nullptr)
{
}

inline WriterValue::WriterValue(bool value)
    : data_(value)
{
}

inline WriterValue::WriterValue(std::int64_t value)
    : data_(value)
{
}

inline WriterValue::WriterValue(std::uint64_t value)
    : data_(value)
{
}

inline WriterValue::WriterValue(double value)
    : data_(value)
{
}

inline WriterValue::WriterValue(std::string value)
    : data_(std::move(value))
{
}

inline WriterValue::WriterValue(std::string_view value)
    : data_(std::string(value))
{
}

inline WriterValue::WriterValue(const char* value)
    : data_(std::string(value))
{
}

inline WriterValue::WriterValue(Array value)
    : data_(std::move(value))
{
}

inline WriterValue::WriterValue(Object value)
    : data_(std::move(value))
{
}

inline bool WriterValue::operator==(const WriterValue& other) const
{
    return data_ == other.data_;
}

// The first member of `object` with this name, or null.
const WriterValue* find_member(const WriterValue::Object& object, std::string_view name);
WriterValue* find_member(WriterValue::Object& object, std::string_view name);
// Removes every member of `object` with this name.
void erase_member(WriterValue::Object& object, std::string_view name);

// The node of a free JSON value: numbers in their three forms, and every member of every object marked free. A
// member named "Fire", "Throws" or "Weapon" inside such an object whose value is a list of recorded keys is written
// as the typed keys, their declared members first (see retype_key_list).
WriterValue from_json(const base::json::Value& value);

// The members a record keeps but does not know, appended to the record's object as free members, in their order.
void append_kept_members(const base::json::Object& kept, WriterValue::Object& out);

// A recorded key list named "Fire", "Throws" or "Weapon" that arrives as loose JSON objects (every member free) is
// read back as event, weapon or throw keys and written in their form: `T` and the other declared members of each
// key first and not free, the key's other members after them, free. `json` is the value the node was made from.
// Any other node, or a list that does not read as such keys, is left as it is.
void retype_key_list(std::string_view name, WriterValue& node, const base::json::Value& json);

// The general JSON value of a node, as its compact JSON text would read back: absent object members left out,
// an absent element and a number that is not finite as null.
base::json::Value to_general_json(const WriterValue& value);

} // namespace arena
