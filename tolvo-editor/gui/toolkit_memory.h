#pragma once
// The GUI toolkit's allocations, checked: the toolkit writes through whatever its allocator gives it, so a refused
// allocation (too little memory, a limit on the address space) would end the editor by a fault with no word. Through
// these it throws std::bad_alloc instead, which the editor's start catches and says.
#include <cstddef>
#include <functional>

namespace editor::gui {

// Where the toolkit's memory comes from: the C heap, or for a test one that refuses when it chooses.
struct ToolkitHeap {
    std::function<void*(std::size_t)> allocate;
};

// The toolkit's allocator: memory from `heap` (a ToolkitHeap, or null for the C heap); throws std::bad_alloc when
// none is given.
void* toolkit_allocate(std::size_t size, void* heap);
void toolkit_free(void* block, void* heap);

// Makes the two the toolkit's allocator, for the contexts made from now on (null: the C heap).
void check_toolkit_allocations(ToolkitHeap* heap = nullptr);

} // namespace editor::gui
