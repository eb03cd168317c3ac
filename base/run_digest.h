#pragma once
// Digests keyed by a secret drawn once a run, for what a table or a comparison held in memory knows a text by in
// place of the text: bytes from outside cannot be chosen to share another text's digest, as they can for a plain
// mix whose rounds can be undone, and two texts share one by chance about once in 2^128. They mean nothing to
// another run: never written, never sent.
#include "base/byte_view.h"

#include <cstdint>

namespace base {

struct RunDigest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const RunDigest&) const = default;
};

// Throws std::runtime_error only when no secret could be drawn for the run (the system's random source failed).
RunDigest run_digest(ByteView bytes);

// For a table keyed by digests: their low half, already as spread as a hash can be.
struct RunDigestHash {
    std::size_t operator()(const RunDigest& digest) const { return static_cast<std::size_t>(digest.low); }
};

} // namespace base
