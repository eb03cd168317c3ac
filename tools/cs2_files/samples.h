#pragma once
// Sample KV3 trees shaped like the game's data (nested objects, typed number lists, strings repeated across
// members, blobs), for round trips, fuzz seeds and benchmarks.
#include "cs2-assets/kv3/value.h"

#include <cstddef>

namespace cs2_files {

// A tree holding every variant and every number width, `rows` rows in its main list; `blobs` adds Blob values.
assets::kv3::Value sample_tree(std::size_t rows, bool blobs);

} // namespace cs2_files
