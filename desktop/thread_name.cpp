#include "desktop/thread_name.h"

#include <pthread.h>

#include <algorithm>
#include <string>

void desktop::name_thread(std::string_view name)
{
    // pthread_setname_np refuses a longer name outright instead of cutting it.
    std::string cut(name.substr(0, std::min<std::size_t>(name.size(), 15)));
    ::pthread_setname_np(::pthread_self(), cut.c_str());
}
