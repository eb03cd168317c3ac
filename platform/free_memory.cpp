#include "platform/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void platform::keep_few_allocator_arenas()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

void platform::give_back_free_memory()
{
#if defined(__GLIBC__)
    // Every arena, not only the calling thread's: the free pages inside each heap, and the top of the main one.
    ::malloc_trim(0);
#endif
}
