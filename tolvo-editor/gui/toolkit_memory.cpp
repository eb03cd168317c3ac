/*
 * Serves the toolkit's allocations from a ToolkitHeap or malloc, and throws rather than return
 * null.
 */
#include "tolvo-editor/gui/toolkit_memory.h"

#include <imgui.h>

#include <cstdlib>
#include <new>

void* editor::gui::toolkit_allocate(std::size_t size, void* heap)
{
    void* block = heap ? static_cast<ToolkitHeap*>(heap)->allocate(size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void editor::gui::toolkit_free(void* block, void*)
{
    // Blocks from a ToolkitHeap end here too, so its `allocate` must hand out malloc memory.
    std::free(block);
}

void editor::gui::check_toolkit_allocations(ToolkitHeap* heap)
{
    ImGui::SetAllocatorFunctions(toolkit_allocate, toolkit_free, heap);
}
