/*
 * Collects typed entries in two lists, named and unnamed, and lays them out as one block of bytes.
 * The adding methods encode a value, append it and return the writer, so calls can be chained.
 * Entries keep their call order within a list, but build writes the whole unnamed list first.
 */
#include "tools/cs2_files/key_values_writer.h"

#include "cs2-assets/map/entities.h"

std::uint32_t cs2_files::key_hash(const std::string& name)
{
    return assets::map::key_name_hash(name);
}

namespace cs2_files {

// The bytes are stored unchecked and later written without a length, so they must have exactly the
// form that `type` implies.
KeyValuesWriter& KeyValuesWriter::raw(const std::string& name, std::uint32_t type, Bytes value)
{
    named_.push_back({name, false, type, std::move(value)});
    return *this;
}

KeyValuesWriter& KeyValuesWriter::boolean(const std::string& name, bool value)
{
    return raw(name, Bool, {static_cast<std::uint8_t>(value ? 1 : 0)});
}

KeyValuesWriter& KeyValuesWriter::f32(const std::string& name, float value)
{
    Bytes bytes;
    put_raw(bytes, value);
    return raw(name, F32, bytes);
}

KeyValuesWriter& KeyValuesWriter::colour(const std::string& name, std::array<std::uint8_t, 4> value)
{
    return raw(name, Colour, Bytes(value.begin(), value.end()));
}

KeyValuesWriter& KeyValuesWriter::i32(const std::string& name, std::int32_t value)
{
    Bytes bytes;
    // The cast keeps the bit pattern, so -1 is written as four FF bytes.
    put_u32(bytes, static_cast<std::uint32_t>(value));
    return raw(name, I32, bytes);
}

KeyValuesWriter& KeyValuesWriter::u32(const std::string& name, std::uint32_t value)
{
    Bytes bytes;
    put_u32(bytes, value);
    return raw(name, U32, bytes);
}

// The caller gives the type, so the same twelve bytes of three floats can be stored under
// different ones.
KeyValuesWriter& KeyValuesWriter::vec3(const std::string& name, std::array<float, 3> value, std::uint32_t type)
{
    Bytes bytes;
    for (float v : value)
        put_raw(bytes, v);
    return raw(name, type, bytes);
}

KeyValuesWriter& KeyValuesWriter::text(const std::string& name, const std::string& value)
{
    Bytes bytes(value.begin(), value.end());
    // The closing zero marks where the text ends, as no length is written.
    bytes.push_back(0);
    return raw(name, Text, bytes);
}

KeyValuesWriter& KeyValuesWriter::unnamed_i32(std::int32_t value)
{
    Bytes bytes;
    put_u32(bytes, static_cast<std::uint32_t>(value));
    unnamed_.push_back({"", false, I32, bytes});
    return *this;
}

// Goes into the unnamed list: the output carries the hash of the name but not its text.
KeyValuesWriter& KeyValuesWriter::hashed(const std::string& name, std::uint32_t type, Bytes value)
{
    unnamed_.push_back({name, true, type, std::move(value)});
    return *this;
}

KeyValuesWriter& KeyValuesWriter::hashed_text(const std::string& name, const std::string& value)
{
    Bytes bytes(value.begin(), value.end());
    bytes.push_back(0);
    return hashed(name, HashedText, bytes);
}

// Changes nothing in the writer, so it can be called again after more entries are added. A single
// named boolean "a" gives 23 bytes: 12 of header, 4 of hash, 2 of name with its zero, 4 of type
// and 1 of value.
Bytes KeyValuesWriter::build() const
{
    Bytes out;
    put_u32(out, 1);
    put_u32(out, static_cast<std::uint32_t>(unnamed_.size()));
    put_u32(out, static_cast<std::uint32_t>(named_.size()));
    for (const auto& entry : unnamed_) {
        // An entry without a name gets 0 in place of a hash, so only its position tells it from
        // others.
        put_u32(out, entry.hashed ? key_hash(entry.name) : 0);
        put_u32(out, entry.type);
        put_bytes(out, entry.value);
    }
    for (const auto& entry : named_) {
        put_u32(out, key_hash(entry.name));
        put_text(out, entry.name);
        put_u8(out, 0);
        put_u32(out, entry.type);
        put_bytes(out, entry.value);
    }
    return out;
}

} // namespace cs2_files
