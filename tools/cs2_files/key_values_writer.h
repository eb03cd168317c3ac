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

    // Entries as the game's own lumps store them: no name, only the key's hash, with the game's type codes, whose
    // values have these sizes: 1 f32, 5 i32, 6 one byte, 9 four colour bytes, 26 i64, 34 f64, 37 u32, 30 a text.
    enum HashedType : std::uint32_t {
        HashedF32 = 1, HashedI32 = 5, HashedBool = 6, HashedColour = 9, HashedI64 = 26, HashedText = 30,
        HashedF64 = 34, HashedU32 = 37
    };
    KeyValuesWriter& hashed(const std::string& name, std::uint32_t type, Bytes value);
    KeyValuesWriter& hashed_text(const std::string& name, const std::string& value);

    Bytes build() const;

private:
    struct Entry {
        std::string name; // of unnamed entries: only hashed, never written
        bool hashed = false;
        std::uint32_t type = 0;
        Bytes value;
    };
    std::vector<Entry> unnamed_;
    std::vector<Entry> named_;
};

// The key hash the format stores for each entry: MurmurHash2 with seed 0x31415926 over the ASCII-lowercased name.
std::uint32_t key_hash(const std::string& name);

} // namespace cs2_files
