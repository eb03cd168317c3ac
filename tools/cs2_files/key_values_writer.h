#pragma once
// Writes the binary key values of one entity (the m_keyValuesData blob of an entity lump): version 1, the counts of
// unnamed and named entries, then the entries, unnamed ones first.
#include "tools/cs2_files/bytes.h"

#include <array>
#include <string>
#include <vector>

namespace cs2_files {

class KeyValuesWriter {
public:
    // Type codes of the format.
    enum Type : std::uint32_t { Bool = 1, F32 = 2, Colour = 3, I32 = 5, U32 = 6, Vec3 = 9, Skipped64 = 26, Text = 30, SkippedU64 = 31 };

    KeyValuesWriter& boolean(const std::string& name, bool value);
    KeyValuesWriter& f32(const std::string& name, float value);
    KeyValuesWriter& colour(const std::string& name, std::array<std::uint8_t, 4> value);
    KeyValuesWriter& i32(const std::string& name, std::int32_t value);
    KeyValuesWriter& u32(const std::string& name, std::uint32_t value);
    KeyValuesWriter& vec3(const std::string& name, std::array<float, 3> value, std::uint32_t type = Vec3);
    KeyValuesWriter& text(const std::string& name, const std::string& value);
    // An entry of any type code with the given value bytes, for damaged and unknown entries.
    KeyValuesWriter& raw(const std::string& name, std::uint32_t type, Bytes value);
    // An entry without a name (its value is dropped by readers).
    KeyValuesWriter& unnamed_i32(std::int32_t value);

    Bytes build() const;

private:
    struct Entry {
        std::string name;
        std::uint32_t type = 0;
        Bytes value;
    };
    std::vector<Entry> unnamed_;
    std::vector<Entry> named_;
};

// The key hash the format stores beside each name (readers never look at it).
std::uint32_t key_hash(const std::string& name);

} // namespace cs2_files
