/*
 * Unpacks a bzip2 file piece by piece into one reused buffer, compares the first eight unpacked
 * bytes with the demo signature and adds up the unpacked size. `check_demo` pulls from the reader
 * until it gets 0 bytes, and only then can it succeed. The reader refills its input from the file
 * whenever the decoder has drained it. Content that breaks a rule ends as Damaged, while a file
 * that cannot be opened or a decoder without memory ends as Io.
 */
#include "core/matches/download/check.h"

#include "base/input_file.h"

#include <spdlog/spdlog.h>

#include <bzlib.h>

#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<unsigned char, 8> magic = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0};

// A bzip2 decoder over a file read through an 8 KiB buffer; streams that follow the first are read on, as the
// command-line tool does.
class Bzip2Reader {
public:
    // Keeps a reference, so the file must outlive the reader. A failed start is not reported here
    // but by the first `read`.
    explicit Bzip2Reader(const base::InputFile& file) : file_(file) { start(); }

    // A decoder start that failed: its library got no memory for its tables. Not the file's fault.
    static constexpr std::string_view no_memory = "out of memory";
    ~Bzip2Reader()
    {
        if (started_)
            BZ2_bzDecompressEnd(&stream_);
    }

    // Bytes read (0 at the end), or the failure's text.
    base::Result<std::size_t, std::string> read(unsigned char* out, std::size_t size)
    {
        if (!started_)
            return base::unexpected(std::string(no_memory));
        stream_.next_out = reinterpret_cast<char*>(out);
        stream_.avail_out = static_cast<unsigned>(size);
        // The decoder may take in much input before it gives any output, so the loop runs until at
        // least one byte has come out. That keeps 0 free to mean the end of the file.
        while (stream_.avail_out == size) {
            if (stream_.avail_in == 0 && !eof_) {
                auto read = file_.read_at(offset_, std::span(reinterpret_cast<char*>(input_.data()), input_.size()));
                if (!read)
                    return base::unexpected(std::string("the file could not be read: ") + read.error().code.message());
                std::size_t n = *read;
                offset_ += n;
                if (n == 0)
                    eof_ = true;
                stream_.next_in = reinterpret_cast<char*>(input_.data());
                stream_.avail_in = static_cast<unsigned>(n);
            }
            if (stream_.avail_in == 0 && eof_) {
                // The file's end inside a stream means truncation; between streams it is the
                // normal end. An empty file has begun no stream, so it reads as 0 bytes and
                // `check_demo` refuses it for its missing signature.
                if (in_stream_)
                    return base::unexpected(std::string("the compressed stream is cut off"));
                return std::size_t{0};
            }
            // Any input left after a finished stream counts as the start of another, so trailing
            // bytes that are no bzip2 stream end in an error.
            in_stream_ = true;
            int status = BZ2_bzDecompress(&stream_);
            if (status == BZ_STREAM_END) {
                in_stream_ = false;
                BZ2_bzDecompressEnd(&stream_);
                // Cleared before the restart, so that a failed one does not make the destructor
                // end the same decoder twice.
                started_ = false;
                std::size_t got = size - stream_.avail_out;
                // Keep unread input for a following stream.
                char* next_in = stream_.next_in;
                unsigned avail_in = stream_.avail_in;
                if (!start())
                    return base::unexpected(std::string(no_memory));
                // `start` zeroed the whole structure, so the input and output positions must be
                // put back. If the finished stream gave 100 of 65536 bytes, those 100 are returned
                // now; if it gave none, the loop goes on into the next stream.
                stream_.next_in = next_in;
                stream_.avail_in = avail_in;
                stream_.next_out = reinterpret_cast<char*>(out + got);
                stream_.avail_out = static_cast<unsigned>(size - got);
                if (got > 0)
                    return got;
                continue;
            }
            if (status != BZ_OK)
                return base::unexpected(std::string("bzip2 error ") + std::to_string(status));
        }
        return size - stream_.avail_out;
    }

private:
    bool start()
    {
        // The zeroed allocator fields make the library use its default memory functions.
        std::memset(&stream_, 0, sizeof stream_);
        started_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        return started_;
    }

    const base::InputFile& file_;
    std::uint64_t offset_ = 0;
    bz_stream stream_{};
    bool started_ = false;
    bool eof_ = false;
    bool in_stream_ = false;
    std::array<unsigned char, 8192> input_{};
};

} // namespace

base::Result<std::uint64_t, matches::download::DownloadError>
matches::download::check::check_demo(const std::filesystem::path& path, std::uint64_t limit)
{
    // What is no regular file (a pipe, a device put at the download's name) is refused without waiting on it.
    auto file = base::open_input_file(path);
    if (!file)
        return base::unexpected(Io{file.error().code.message()});
    Bzip2Reader reader(*file);
    std::vector<unsigned char> buffer(65536, 0);
    std::size_t header_held = 0;
    std::uint64_t total = 0;
    for (;;) {
        auto read = reader.read(buffer.data(), buffer.size());
        if (!read && read.error() == Bzip2Reader::no_memory) {
            // The download may be whole: it stays for a later check, rather than being taken for a damaged one.
            spdlog::warn("matches.download.check: a downloaded demo could not be unpacked error={}", read.error());
            return base::unexpected(Io{read.error()});
        }
        if (!read) {
            spdlog::info("matches.download.check: a downloaded demo does not unpack error={}", read.error());
            return base::unexpected(Damaged{});
        }
        std::size_t n = *read;
        if (n == 0) {
            // Content shorter than the eight signature bytes is refused even when all of it
            // matched.
            if (header_held == magic.size())
                return total;
            return base::unexpected(Damaged{});
        }
        if (header_held < magic.size()) {
            // The signature may arrive split over several reads. If the first gives 3 bytes, those
            // are compared with the first 3; a next read of 100 then compares only its first 5
            // with the rest.
            std::size_t take = std::min(n, magic.size() - header_held);
            if (std::memcmp(buffer.data(), magic.data() + header_held, take) != 0) {
                spdlog::info("matches.download.check: a downloaded file is not a CS2 demo");
                return base::unexpected(Damaged{});
            }
            header_held += take;
        }
        // The sum stops at the largest value instead of wrapping round to a small one that would
        // pass the limit.
        total = total > UINT64_MAX - n ? UINT64_MAX : total + n;
        // Tested after each buffer, so a small file that unpacks to a huge one is given up at most
        // 65536 bytes past the limit.
        if (total > limit) {
            spdlog::info("matches.download.check: a downloaded demo unpacks to more than any demo holds limit={}",
                         limit);
            return base::unexpected(Damaged{});
        }
    }
}
