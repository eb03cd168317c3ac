#pragma once
// Field paths: the list of indices that names one property inside an entity's serializer tree, and the Huffman-coded
// operations that step from one path to the next in an entity update.
#include "cs2-demo/wire/bit_reader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace cs2_demo::parser {

inline constexpr std::size_t max_path_depth = 7;

struct FieldPath {
    std::array<std::int32_t, max_path_depth> index {};
    std::uint8_t size = 0;

    bool operator==(const FieldPath& other) const
    {
        if (size != other.size)
            return false;
        for (std::size_t i = 0; i < size; ++i)
            if (index[i] != other.index[i])
                return false;
        return true;
    }
};

struct FieldPathHash {
    std::size_t operator()(const FieldPath& path) const
    {
        std::uint64_t h = path.size;
        for (std::size_t i = 0; i < path.size; ++i)
            h = (h ^ static_cast<std::uint32_t>(path.index[i])) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Reads the field paths of one entity update up to its finishing operation into `out`; false when the stream is
// damaged (an index leaves its range, the path grows past its depth or the bits run out).
bool read_field_paths(wire::BitReader& reader, std::vector<FieldPath>& out);

} // namespace cs2_demo::parser
