#pragma once
// Pieces the structure-aware mutators of the fuzz targets share: inputs made of units (a demo's frames, a match
// file's records) are changed unit by unit and crossed by putting a run of one input's units in among another's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz_units {

// Byte mutations of `text` by the fuzzer's own mutator, with room for it to grow.
inline void mutate_bytes(std::string& text)
{
    const std::size_t size = text.size();
    text.resize(std::max<std::size_t>(size * 2, size + 64));
    const std::size_t made = LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), size, text.size());
    text.resize(made);
}

// A run of `from`'s units put in among `into`'s at a place of `random`'s choice; `from` holds at least one unit.
template <typename Unit, typename Random>
void put_in_run(std::vector<Unit>& into, const std::vector<Unit>& from, Random& random)
{
    const auto first = random() % from.size();
    const auto count = 1 + random() % (from.size() - first);
    const auto to = random() % (into.size() + 1);
    into.insert(into.begin() + static_cast<std::ptrdiff_t>(to), from.begin() + static_cast<std::ptrdiff_t>(first),
                from.begin() + static_cast<std::ptrdiff_t>(first + count));
}

} // namespace fuzz_units
