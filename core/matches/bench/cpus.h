#pragma once
// The CPUs this process may use, for the benches that hold a process to a few of them as a machine of that many
// cores would run it, and the machine's load, which those benches tell beside each figure.
#include "base/file.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sched.h>

namespace matches::bench {

// The CPUs this process may use, in their order.
inline std::vector<int> allowed_cpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

// The machine's load over the last one and five minutes, as "load 1.2/3.4".
inline std::string load_average()
{
    double one = 0, five = 0;
    if (auto text = base::read_file("/proc/loadavg", 4096))
        (void)std::sscanf(text->c_str(), "%lf %lf", &one, &five);
    char text[64];
    std::snprintf(text, sizeof text, "load %.1f/%.1f", one, five);
    return text;
}

} // namespace matches::bench
