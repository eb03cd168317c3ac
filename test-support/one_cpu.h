#pragma once
// The calling thread held to one CPU, as a process held to one core (taskset, a cgroup's quota) runs its threads.
#include <sched.h>

namespace test_support {

// The first CPU of the calling thread's set becomes its only one; false where the system refuses either step.
inline bool hold_to_one_cpu()
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof(mine), &mine) != 0)
        return false;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &mine))
        ++first;
    if (first == CPU_SETSIZE)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0;
}

} // namespace test_support
