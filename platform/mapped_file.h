#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A file's bytes mapped read-only into memory, for a reader that goes over them front to back, with a guard against
// the file changing under it. Another program may cut a mapped file short (the game rewrites its demos, copy tools
// rewrite what they copy over), and a touch of a page past the file's new end would end the process with SIGBUS.
// Here such a fault makes that page and every later one of the mapping read as zeros, and changed() says so: the
// reader then throws away what it read and reads the file again as it now is.
//
// The mapping begins on a huge page's boundary, so that where the system keeps the file's cached pages in huge pages
// it maps them by one fault each, and the pages are given back behind the reader a step of four huge pages at a time:
// what the read holds of the file stays two steps. Each step given back is a change of the process's mappings that
// every core running one of its threads is interrupted for; at a huge page a step, eight reads at once made some
// forty a read.
class MappedFile {
public:
    // Maps the first `size` bytes of the open file `fd`, with at least `slack` (at most a page) more bytes of zeros
    // after them that may be loaded: a reader of whole words near the end loads them. Null when the file cannot be
    // mapped, when as many files as most_guarded are mapped already, or when the calling thread blocks SIGBUS (a
    // fault would end the process): the caller reads it some other way. The mapping is read on the thread that
    // made it.
    static std::unique_ptr<MappedFile> map(int fd, std::size_t size, std::size_t slack);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The bytes from data() on that may be loaded: size() and the slack at least.
    std::size_t room() const { return room_; }

    // Whether a page of the file was gone when it was touched (the file was cut short, or its storage failed): from
    // that page on, the mapping reads as zeros. Asked on the thread that read the bytes, after it read them. A file
    // cut inside a page gives no fault in that page, whose bytes past the new end read as zeros: only the file's size
    // tells of that cut.
    bool changed() const;

    // The reader is at `offset` and reads on from there: the whole steps before it are given back. A reader that
    // goes back (to a file's end and then to its start, say) finds the pages there again, brought back from the file.
    void passed(std::size_t offset);

    // How many mapped files are guarded at once at most: a slot each in a table that the fault handler reads.
    static constexpr std::size_t most_guarded = 256;
    // The pages are given back by whole steps, four huge pages each.
    static constexpr std::size_t step = std::size_t(8) << 20;

private:
    MappedFile(std::uint8_t* data, std::size_t size, std::size_t room, std::size_t slot)
        : data_(data), size_(size), room_(room), slot_(slot)
    {
    }

    std::uint8_t* data_;
    std::size_t size_;
    std::size_t room_; // the whole mapping's length, the zeros after the file's bytes included
    std::size_t slot_;
    std::size_t dropped_ = 0; // the pages before this offset were given back
};

} // namespace platform
