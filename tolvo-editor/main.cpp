// tolvo_editor: the arena editor.
#include "tolvo-editor/entry.h"

#include "platform/free_memory.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Each frame of a big arena makes and frees megabytes of draw lists and scratch vectors: kept in the heap they are
// reused, where the allocator's default bounds hand them back and fault them in again as fresh pages every frame.
// The cost is at most this much more memory held while the editor runs.
constexpr std::size_t frame_heap_headroom = 16u << 20;
constexpr std::size_t largest_heap_block = 32u << 20;

} // namespace

int main(int argc, char** argv)
{
    platform::keep_frame_memory(frame_heap_headroom, largest_heap_block);
    return editor::main(std::vector<std::string>(argv + 1, argv + argc));
}
