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
// The threads that do large work beside the window's: the checks of the open arena and the writes of its kept copy,
// which run one after another. Each thread that allocates would take an arena of its own, and an arena keeps the
// pages its largest work touched: the checks of the largest arena and its copy's write, each in its own, held some
// 130 MB more at the editor's peak than in one they share.
constexpr std::size_t large_workers = 1;

} // namespace

int main(int argc, char** argv)
{
    // First: it fixes the bounds that keep_frame_memory then raises for the frames.
    platform::keep_few_allocator_arenas(large_workers);
    platform::keep_frame_memory(frame_heap_headroom, largest_heap_block);
    return editor::main(std::vector<std::string>(argv + 1, argv + argc));
}
