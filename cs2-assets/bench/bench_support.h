#pragma once
// Timing helpers shared by the benchmarks: the best of several runs, a scratch folder, and running a command line.
#include "platform/tests/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// The fastest of `runs` runs of `work`, in seconds.
template <typename F>
double best_seconds(int runs, F&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// A bench's scratch folder, the tests' kind: it goes too when a signal stops the bench.
class ScratchFolder : public platform::testing::TempFolder {
public:
    ScratchFolder() : platform::testing::TempFolder("cs2-assets-bench") { platform::testing::remove_on_termination(); }
};

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

inline void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace bench
