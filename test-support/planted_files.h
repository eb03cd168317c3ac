#pragma once
// What a damaged or hostile setup puts where a program expects a small file of its own, for the tests that show a
// reader refuses each at once: a pipe with no writer (whose plain open waits for ever), a link to an endless device,
// and regular files one byte over the reader's limit and far over it (sparse, so that they cost no disk).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace test_support {

struct PlantedFile {
    std::string name;
    // Replaces whatever is at `file` for a reader that takes at most `limit` bytes. The regular files begin with
    // `good` and are padded with spaces to one byte over the limit, so that only their length keeps them from
    // reading as good; the far one goes on as a hole.
    std::function<void(const std::filesystem::path& file, std::uintmax_t limit, std::string_view good)> plant;
};

// The pipe, the link to /dev/zero, the file of limit + 1 bytes and the file of limit + 64 MiB.
std::vector<PlantedFile> planted_files();
// Their names, in the same order: the cases of a parameterised test, which plants the one of its name.
std::vector<std::string> planted_file_names();

// `good` padded with spaces to `size` bytes, written at `file` in place of what is there.
void write_padded(const std::filesystem::path& file, std::string_view good, std::uintmax_t size);

// Runs `read` and says whether it came back within a patience far longer than a refusal takes. A read still waiting
// on a pipe at `file` is then let go by opening the pipe's other end, so that a failing test ends instead of hanging.
bool returns_without_waiting(const std::filesystem::path& file, const std::function<void()>& read);

// The id of a process that has ended: a child made for it, ended at once and reaped. What a process that crashed
// in the middle of a write leaves under its id carries one like it.
pid_t ended_process_id();

} // namespace test_support
