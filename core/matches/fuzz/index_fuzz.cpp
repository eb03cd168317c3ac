// Feeds any bytes to the match library's index reader as the "index.json" it reads at every start. It never
// fails; whatever it keeps must be written again and read back as the same index, or the next start would lose it.
#include "core/matches/index.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path folder;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void remove_folder()
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A broken index is logged on every input; the fuzzer's own output stays readable.
    spdlog::set_level(spdlog::level::off);
    folder = fs::temp_directory_path() / ("index_fuzz-" + std::to_string(getpid()));
    std::atexit(remove_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    remove_folder();
    fs::create_directories(folder);
    std::ofstream(folder / "index.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const matches::Index index = matches::read_index(folder);
    check(index.version == matches::index_version);
    auto saved = matches::save_index(folder, index);
    if (!saved) {
        check(!matches::to_string(saved.error()).empty());
        return 0;
    }
    check(matches::read_index(folder) == index);
    return 0;
}
