#pragma once
// Timing helpers of the replay benchmarks: the best of several runs, and running the anchor's command line.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace replay_bench {

// The fastest of `runs` runs of `work`, in seconds.
template <typename F> double best_seconds(int runs, F&& work)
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

inline void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace replay_bench
