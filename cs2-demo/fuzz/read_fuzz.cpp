// Any bytes given to the demo reader end in a Demo or a DemoError: no crash, no hang, no unbounded memory.
#include "cs2-demo/read.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto result = cs2_demo::read_bytes(std::vector<std::uint8_t>(data, data + size));
    if (!result)
        (void)cs2_demo::describe_demo_error(result.error());
    return 0;
}
