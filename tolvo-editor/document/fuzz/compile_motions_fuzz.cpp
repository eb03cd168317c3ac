// Feeds any bytes to the editor's compile of an opened arena's bot variants, the step that runs on every edit and
// before every save: the JSON reader, the value tree and each variant's motion written back into the document.
// Extreme but well-formed numbers (1e30 and 1e300 coordinates, key times of 1e12 s, thousands of keys or bots)
// must end in a compiled plan or a line saying why not, within the fuzzer's time and memory limits.
#include "tolvo-editor/document/motions.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "sim/tests/arena_documents.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked([](const std::filesystem::path& seeds) {
        std::filesystem::create_directories(seeds);
        for (const auto& [name, document] : sim_test::arena_documents())
            std::ofstream(seeds / name, std::ios::binary) << document;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_heap::within("the editor's compile of motions", size, editor::arena::compile_motions_heap_ratio,
                      editor::arena::compile_motions_heap_floor, [&] {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        auto document = base::json::parse(text);
        if (!document)
            return;
        auto arena = base::json::read_json_value(document->root());
        if (!arena)
            return;
        for (const auto& line : editor::arena::compile_motions(*arena)) {
            if (line.empty())
                std::abort();
        }
        // The editor compiles again after every edit, over the motions the last compile wrote.
        (void)editor::arena::compile_motions(*arena);
    });
    return 0;
}
