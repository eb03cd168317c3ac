#pragma once
// Reads a CS2 demo (".dem", optionally zstd-compressed) in one pass into a Demo: players sampled every tick, rounds,
// grenades, kills, damage, blindings, the bomb, team names, pauses, overtimes and bot takeovers.
#include "replay/demo/demo.h"
#include "replay/unpack.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

namespace cs2_demo {

// What one read may hold of what a demo makes the reader keep or unpack as it says (its string tables with their
// entries and values, class lists and serializers, those it replaced included, baselines, event descriptors,
// unpacked frames and long messages, the entities' slot tables and the classes' slot trees): `memory_ratio` bytes for
// each byte of the demo as unpacked, and `memory_floor` more, never more than `memory_ceiling`. Each is charged before
// it is made; a read that would take more fails with Damaged "<memory_budget_name> take more than <limit> bytes in
// memory". Honest demos keep what their sign-on sent and their live entities, the same whatever their length: the
// game's demos of 0.2 to 0.8 MB hold 3.7 to 8.1 MB at their peak, the synthetic ones 0.3 MB at 89 MiB. The floor is
// some 8 times the game's; the ratio leaves a long demo room for tables that grow as it goes, and the ceiling,
// reached from 48 MB of demo on, some 34 times the game's.
inline constexpr std::uint64_t memory_ratio = 4;
inline constexpr std::uint64_t memory_floor = std::uint64_t(64) << 20;
inline constexpr std::uint64_t memory_ceiling = std::uint64_t(256) << 20;
inline constexpr std::string_view memory_budget_name = "the demo's tables and classes";
// What a whole read takes of the heap at most: its budget, the demo once more as unpacked and the Demo made of it
// (each at most as large as the demo), working memory of its own (the entities, buffers of a frame) and, while a
// packed demo is unpacked, its decoder's window (`replay::unpack::most_decoder_bytes`): `read_heap_ratio` bytes for
// each byte of the demo as unpacked, and `read_heap_floor` more.
inline constexpr std::uint64_t read_heap_ratio = memory_ratio + 2;
inline constexpr std::uint64_t read_heap_floor
    = memory_floor + (std::uint64_t(32) << 20) + replay::unpack::most_decoder_bytes;
// The budget of one read of a demo of `demo_bytes`, unpacked.
std::uint64_t memory_limit(std::uint64_t demo_bytes);

// A read may be given a smaller budget than its demo's (`most_memory`, for a read that runs beside others and keeps to
// its share): its budget is the smaller of the two. Given per read, so that reads on other threads keep their own.

// Reads a demo file into what read_bytes makes of its bytes. A plain demo is read in step with the walk over its
// frames and the run, never held whole; a packed one (or one that changes while it is read) is read whole and
// continues as read_bytes. A file that cannot be read gives Io with the system's message, a pipe or a device Io
// "not a regular file" at once, without waiting on it; a stop ends it as it ends read_bytes.
base::Result<Demo, DemoError> read_file(const std::filesystem::path& path, std::stop_token stop = {},
                                        std::uint64_t most_memory = memory_ceiling);

namespace detail {
// read_file, with `passed` told the offset of each frame a plain demo's run has read in step with its walk, as it
// passes it: a test changes the file there, while it is read.
base::Result<Demo, DemoError> read_file(const std::filesystem::path& path,
                                        const std::function<void(std::size_t)>& passed, std::stop_token stop,
                                        std::uint64_t most_memory);
} // namespace detail

// Reads a demo handed over in memory. Fails with the DemoError that says why (never a partial Demo). What has been
// read goes back to the system while the rest is read, so that the file and the Demo that grows from it are not
// held whole at once.
// A stop asked for through `stop` (a read nobody waits for any more) ends the read after the frame it is in, with Io
// "the read was stopped"; what the read had made by then is dropped.
base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes, std::stop_token stop = {},
                                         std::uint64_t most_memory = memory_ceiling);

namespace detail {
// read_bytes, with `passed` told each offset the run has read to, once the pages behind it have gone back: a test
// weighs there what the bytes still hold.
base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes,
                                         const std::function<void(std::size_t)>& passed, std::stop_token stop,
                                         std::uint64_t most_memory);
} // namespace detail

} // namespace cs2_demo
