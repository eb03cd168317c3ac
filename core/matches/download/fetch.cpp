/*
 * Moves one demo over HTTP into its partial file in a single blocking attempt and turns the way it
 * ended into one outcome. The side file and the size of the partial file decide whether the
 * request asks for the rest of the demo or for the whole. The HTTP client then drives a sink: its
 * head step judges the status, opens the file and sets the count to go on from, and its piece step
 * appends bytes and reports progress. An outcome stored by the sink is returned as it stands;
 * otherwise the client's stop reason is translated, after a flush when a body broke off.
 */
#include "core/matches/download/fetch.h"

#include "core/matches/download/content_range.h"
#include "core/matches/download/files.h"

#include "base/url.h"

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

namespace {

using matches::download::DownloadError;
using matches::download::FetchOutcome;

// The whole text must be one decimal number that fits 64 bits: "1234" gives 1234, while "", "12a",
// "-5" and an overflowing number give nothing, so the caller treats the length as unknown.
std::optional<std::uint64_t> read_length(const std::string* text)
{
    if (!text || text->empty())
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

// A validator is only kept, and later sent back, when it is plain header text: visible ASCII and tabs. Any other
// byte would make it no validator at all, and one that is not UTF-8 cannot even be written into the side file.
std::optional<std::string> header_text(const net::Response& head, std::string_view name)
{
    const std::string* value = head.header(name);
    if (!value || !std::all_of(value->begin(), value->end(), [](char c) {
            auto byte = static_cast<unsigned char>(c);
            return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
        }))
        return std::nullopt;
    return *value;
}

// An open partial file; closed when it goes.
class PartialFile {
public:
    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Truncated to nothing (created when missing), or opened for appending (never created).
    bool open(const fs::path& path, bool append)
    {
        // Appending leaves out O_CREAT on purpose: if the partial file has vanished since its size
        // was taken, the open fails instead of starting a new file with bytes from the middle of
        // the demo.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_CREAT | O_TRUNC), 0644);
        if (fd_ < 0)
            error_ = std::strerror(errno);
        return fd_ >= 0;
    }

    bool write(std::string_view bytes)
    {
        // One write may take only part of the bytes, so the loop drops what was taken and goes on
        // with the rest; an interrupted call is repeated.
        while (!bytes.empty()) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error_ = std::strerror(errno);
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Nothing is buffered here, so flushing is forcing the bytes to the disk.
    bool sync()
    {
        // An attempt can end before the head step opened a file, and then there is nothing to
        // flush and no error to report.
        if (fd_ < 0)
            return true;
        if (::fsync(fd_) != 0) {
            error_ = std::strerror(errno);
            return false;
        }
        return true;
    }

    bool is_open() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Takes the answer: decides by its status and head, then appends each piece to the partial file.
class PartialSink : public net::StreamSink {
public:
    PartialSink(matches::download::Downloader& downloader, const matches::download::FetchRequest& request,
                std::optional<std::uint64_t> resume_offset, std::optional<matches::download::files::SideFile> side)
        : downloader_(downloader), request_(request), resume_(resume_offset), side_(std::move(side))
    {
    }

    // Returning false ends the transfer, and stop() has stored the reason by then. Refusals are
    // decided before the file is opened, so a 404 or 416 leaves an earlier partial download
    // untouched.
    bool head(const net::Response& head) override
    {
        head_seen = true;
        const auto& limits = downloader_.limits();
        auto length = read_length(head.header("Content-Length"));
        if (head.status == 404 || head.status == 410)
            return stop(matches::download::Gone{});
        if (head.status == 416)
            return stop(matches::download::FetchStartAgain{});
        fs::path partial = matches::download::files::partial_path(request_.folder, request_.id);
        if (head.status == 200) {
            // A missing length passes here; piece() then holds the cap while the bytes arrive.
            if (length && *length > limits.largest_download)
                return stop(matches::download::TooLarge{});
            // A 200 brings the demo from byte 0, even when a range was asked for, because the
            // validator no longer matched or the host ignored the range. The old side file is
            // therefore replaced and the partial file truncated.
            auto side = matches::download::files::new_side_file(request_.demo.url.serialize(),
                                                                header_text(head, "ETag"),
                                                                header_text(head, "Last-Modified"), length);
            // Comes before the open because write_sidecar also creates the folder, which O_CREAT
            // on the file would not do.
            if (auto written = matches::download::files::write_sidecar(request_.folder, request_.id, side); !written)
                return stop(matches::download::Io{written.error().to_string()});
            done = 0;
            total = length;
            if (!file.open(partial, false))
                return stop(matches::download::Io{file.error()});
        } else if (head.status == 206 && resume_) {
            const std::string* range_text = head.header("Content-Range");
            auto range = range_text ? matches::download::parse_content_range(*range_text) : std::nullopt;
            // The bytes are appended blindly, so they must begin exactly where the file ends. With
            // 1000 bytes on disk, an answer starting at 0 or 1001 would corrupt the demo; both
            // parts are removed and the next attempt starts from nothing.
            if (!range || range->first != *resume_) {
                spdlog::info("matches.download: the replay host resumed elsewhere than asked; starting again id={}",
                             request_.id);
                matches::download::files::remove_partial(request_.folder, request_.id);
                return stop(matches::download::Stopped{0, std::nullopt});
            }
            // The range's own full size counts first, then the total remembered from the first
            // answer. Content-Length comes last and covers only the remaining bytes: 1000 on disk
            // and a length of 4000 make a total of 5000.
            if (range->complete)
                total = range->complete;
            else if (side_ && side_->total)
                total = side_->total;
            else if (length)
                total = *resume_ + *length;
            if (total && *total > limits.largest_download)
                return stop(matches::download::TooLarge{});
            done = *resume_;
            if (!file.open(partial, true))
                return stop(matches::download::Io{file.error()});
        } else {
            // Any other status ends up here, a redirect and a 206 that was not asked for included.
            // The partial download stays, and the outcome reports what is on disk.
            spdlog::info("matches.download: the replay host refused the demo id={} status={}", request_.id,
                         head.status);
            auto progress = matches::download::files::partial_progress(request_.folder, request_.id);
            return stop(progress ? matches::download::Stopped{progress->received, progress->total}
                                 : matches::download::Stopped{0, std::nullopt});
        }
        downloader_.set_progress(matches::download::Phase::downloading, done, total);
        return true;
    }

    bool piece(std::string_view bytes) override
    {
        // The sum sticks at the largest value instead of wrapping round to a small one that would
        // pass the cap. The check comes before the write, so with a cap of 5000 and 4900 done, a
        // piece of 200 is refused whole.
        std::uint64_t after = done > UINT64_MAX - bytes.size() ? UINT64_MAX : done + bytes.size();
        if (after > downloader_.limits().largest_download)
            return stop(matches::download::TooLarge{});
        if (!file.write(bytes))
            return stop(matches::download::Io{file.error()});
        // Moves on only after the whole piece was written, so the reported count never runs ahead
        // of the file.
        done = after;
        downloader_.set_progress(matches::download::Phase::downloading, done, total);
        return true;
    }

    // Set as soon as an answer arrives, whatever its status; it tells a host that never answered
    // from a body that broke off.
    bool head_seen = false;
    std::optional<FetchOutcome> outcome; // set when the sink itself ended the transfer
    PartialFile file;
    // Counted from the start of the demo, so a resumed download begins at the resumed offset, not
    // at 0.
    std::uint64_t done = 0;
    std::optional<std::uint64_t> total;

private:
    template <typename Outcome> bool stop(Outcome value)
    {
        outcome.emplace(std::move(value));
        return false;
    }

    matches::download::Downloader& downloader_;
    // Only referred to: the request must outlive the sink, as it does within fetch_demo_now.
    const matches::download::FetchRequest& request_;
    std::optional<std::uint64_t> resume_;
    std::optional<matches::download::files::SideFile> side_;
};

} // namespace

FetchOutcome matches::download::fetch_demo_now(Downloader& downloader, const FetchRequest& request)
{
    fs::path partial = files::partial_path(request.folder, request.id);
    std::optional<files::SideFile> side = files::read_sidecar(request.folder, request.id);
    std::optional<std::uint64_t> resume;
    // Without a validator nothing could show that the host still has the same demo, so the bytes
    // on disk are not resumed and the whole demo is asked for. A missing or empty partial file
    // leads to the same plain request.
    if (side && (side->etag || side->last_modified)) {
        std::error_code error;
        auto size = fs::file_size(partial, error);
        if (!error && size > 0)
            resume = size;
    }

    // A partial download as long as the side file's total is whole already (a checked download kept when it could
    // not take its name): asking for the bytes after its end would only be refused.
    if (resume && side->total && *resume == *side->total)
        return FetchComplete{};

    // The connection goes to the address already resolved, so the host name is not looked up again
    // here; the Host header below still names the host that the demo belongs to.
    auto url = base::Url::parse("http://" + request.address.to_string() + request.demo.url.path());
    if (!url) {
        spdlog::info("matches.download: the replay host did not answer id={} error={}", request.id,
                     url.error().to_string());
        return Stopped{0, std::nullopt};
    }
    net::HttpGet get(std::move(*url));
    get.headers.push_back({"Host", request.demo.host});
    if (resume) {
        // With 1000 bytes on disk this asks for "bytes=1000-", everything from offset 1000 on.
        // If-Range makes the host send that rest only while the validator still matches, and the
        // whole demo with a 200 otherwise.
        get.headers.push_back({"Range", "bytes=" + std::to_string(*resume) + "-"});
        get.headers.push_back({"If-Range", side->etag ? *side->etag : *side->last_modified});
    }
    get.cancel = request.cancel->stop_token();
    const Limits& limits = downloader.limits();
    std::chrono::milliseconds answer_within = limits.answer_timeout;
    if (request.answer_by) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*request.answer_by -
                                                                          std::chrono::steady_clock::now());
        // With a limit of 30 s, 8 s left gives 8 s and 45 s left gives 30 s. A moment already past
        // gives 1 ms, so the wait is never zero or negative. The answer limit itself must be at
        // least 1 ms for the clamp to be valid.
        answer_within = std::clamp(left, std::chrono::milliseconds(1), answer_within);
    }
    net::StreamLimits stream_limits{answer_within, limits.answer_timeout, request.deadline};

    PartialSink sink(downloader, request, resume, resume ? side : std::nullopt);
    auto streamed = net::stream_get(downloader.client(), get, stream_limits, sink);
    auto stopped_here = [&] { return DownloadError(Stopped{sink.done, sink.total}); };
    // Bytes that a later attempt will resume from are forced to the disk before the stop is
    // reported; if that fails, the disk error replaces the stop.
    auto flushed_or = [&](DownloadError error) -> FetchOutcome {
        if (!sink.file.sync())
            return DownloadError(Io{sink.file.error()});
        return error;
    };
    if (streamed) {
        if (!sink.file.sync())
            return DownloadError(Io{sink.file.error()});
        // A body can end without an error and still be short: 4200 of 5000 bytes is a stop to
        // resume from, not a complete demo. When no total is known, the end of the body counts as
        // the end of the demo.
        if (sink.total && sink.done < *sink.total)
            return stopped_here();
        return FetchComplete{};
    }
    return std::visit(
        [&](const auto& stop) -> FetchOutcome {
            using Stop = std::decay_t<decltype(stop)>;
            if constexpr (std::is_same_v<Stop, net::SinkStopped>) {
                // The sink returns false only through stop(), so the outcome is set here.
                return *sink.outcome;
            } else if constexpr (std::is_same_v<Stop, net::StreamCancelled>) {
                return DownloadError(Cancelled{});
            } else if constexpr (std::is_same_v<Stop, net::HeadTimedOut>) {
                return DownloadError(Stopped{0, std::nullopt});
            } else if constexpr (std::is_same_v<Stop, net::DeadlinePassed>) {
                // Without an answer the sink's count is still 0, so the bytes kept from earlier
                // are reported from the resume offset.
                if (!sink.head_seen)
                    return DownloadError(Stopped{resume.value_or(0), std::nullopt});
                spdlog::info("matches.download: a download ran out of time id={}", request.id);
                return flushed_or(stopped_here());
            } else if constexpr (std::is_same_v<Stop, net::BodyStalled>) {
                spdlog::info("matches.download: a download stalled id={}", request.id);
                return flushed_or(stopped_here());
            } else {
                // A new stop reason in the HTTP client fails to compile here until it gets a
                // branch of its own.
                static_assert(std::is_same_v<Stop, net::StreamBroken>);
                if (!sink.head_seen) {
                    spdlog::info("matches.download: the replay host did not answer id={} error={}", request.id,
                                 stop.to_string());
                    return DownloadError(Stopped{0, std::nullopt});
                }
                spdlog::info("matches.download: a download was cut off id={} error={}", request.id, stop.to_string());
                return flushed_or(stopped_here());
            }
        },
        streamed.error());
}

boost::asio::awaitable<FetchOutcome> matches::download::fetch_demo(base::Runtime& runtime,
                                                                   std::shared_ptr<Downloader> downloader,
                                                                   FetchRequest request)
{
    // The work owns the request and a share of the downloader, so both outlive the blocking call
    // and the references taken inside it.
    auto work = [downloader, request = std::move(request)] { return fetch_demo_now(*downloader, request); };
    try {
        co_return co_await runtime.run_blocking(std::move(work));
    } catch (const std::exception& error) {
        // A poisoned downloads lock or a library fault ends this attempt, not the worker.
        spdlog::warn("matches.download: a fetch failed error={}", error.what());
    }
    co_return DownloadError(Io{"background task failed"});
}
