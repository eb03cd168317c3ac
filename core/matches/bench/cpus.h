#pragma once
// The CPUs this process may use, for the benches that hold a process to a few of them as a machine of that many
// cores would run it.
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

} // namespace matches::bench
