/*
 * Plants files that a bounded reader has to refuse, and tells whether a read comes back. Each
 * planter clears the path before making its pipe, link or padded file there.
 * returns_without_waiting() runs the read on a second thread, so that a blocked one can be noticed
 * and released.
 */
#include "test-support/planted_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Far more than any refusal takes, even in a sanitizer build on a busy machine: only a read that waits ends it.
constexpr std::chrono::seconds patience { 20 };

void clear(const fs::path& file)
{
    // Removes a link itself, not its target. A leftover pipe would block the open in
    // write_padded(), and a leftover link would be written through.
    std::error_code ignored;
    fs::remove_all(file, ignored);
    fs::create_directories(file.parent_path());
}

} // namespace

void test_support::write_padded(const fs::path& file, std::string_view good, std::uintmax_t size)
{
    clear(file);
    std::ofstream out(file, std::ios::binary);
    out << good;
    const std::string spaces(64 * 1024, ' ');
    // With 10 good bytes and a size of 100001, pieces of 65536 and 34455 spaces follow; a text
    // longer than the size is not cut.
    for (std::uintmax_t written = good.size(); written < size;) {
        auto piece = std::min<std::uintmax_t>(spaces.size(), size - written);
        out.write(spaces.data(), static_cast<std::streamsize>(piece));
        written += piece;
    }
}

std::vector<test_support::PlantedFile> test_support::planted_files()
{
    return {
        { "Fifo",
            [](const fs::path& file, std::uintmax_t, std::string_view) {
                clear(file);
                if (::mkfifo(file.c_str(), 0600) != 0)
                    throw std::runtime_error("mkfifo failed for " + file.string());
            } },
        { "LinkToDevZero",
            [](const fs::path& file, std::uintmax_t, std::string_view) {
                clear(file);
                fs::create_symlink("/dev/zero", file);
            } },
        { "OneByteOverTheLimit",
            [](const fs::path& file, std::uintmax_t limit, std::string_view good) {
                write_padded(file, good, limit + 1);
            } },
        { "FarOverTheLimit",
            [](const fs::path& file, std::uintmax_t limit, std::string_view good) {
                // Past the padding a hole: the file claims its size on no disk.
                write_padded(file, good, limit + 1);
                // For a limit of 1000, 1001 bytes are written and the length becomes 67109864.
                fs::resize_file(file, limit + (std::uintmax_t { 64 } << 20));
            } },
    };
}

std::vector<std::string> test_support::planted_file_names()
{
    std::vector<std::string> names;
    for (const PlantedFile& planted : planted_files())
        names.push_back(planted.name);
    return names;
}

bool test_support::returns_without_waiting(const fs::path& file, const std::function<void()>& read)
{
    std::packaged_task<void()> task(read);
    auto done = task.get_future();
    std::thread reader(std::move(task));
    bool returned = done.wait_for(patience) == std::future_status::ready;
    if (!returned) {
        struct stat status { };
        if (::lstat(file.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
            // Non-blocking, so this fails at once when no reader has the pipe open or is opening
            // it.
            int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    }
    reader.join();
    // Rethrows what the read threw, after the join because destroying a joinable thread ends the
    // program.
    done.get();
    return returned;
}

pid_t test_support::ended_process_id()
{
    const pid_t child = ::fork();
    // Skips the exit handlers and stream buffers copied from the parent.
    if (child == 0)
        ::_exit(0);
    if (child < 0)
        throw std::runtime_error("a child process could not be made");
    int status = 0;
    // Until reaped, the child is a zombie that still holds its id.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return child;
}
