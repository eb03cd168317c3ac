#pragma once
// scripts/fuzz asks a fuzz target for its own seeds by running it with MARROWFIN_FUZZ_SEEDS=<folder>: the target
// writes them there and ends instead of fuzzing.
#include <cstdlib>
#include <filesystem>

namespace fuzz_seeds {

// Calls `write` with the folder and ends the process when the seeds are asked for; returns otherwise.
template <typename Write>
void write_when_asked(Write&& write)
{
    if (const char* folder = std::getenv("MARROWFIN_FUZZ_SEEDS")) {
        write(std::filesystem::path(folder));
        std::exit(0);
    }
}

} // namespace fuzz_seeds
