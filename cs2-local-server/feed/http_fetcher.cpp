/*
 * Fetches named objects below a feed base over HTTP, either into a string or into a new file. Both
 * calls go through `get`, which resolves the name, watches the shared generation on a second
 * thread and sends one GET for each redirect hop. Each hop has its own Receiver, which judges the
 * head, enforces the size and time limits and passes body pieces to the caller's callbacks. A
 * refusal inside a callback travels back through `stored_` and `failure()`, and `get` ranks it
 * above what the transport reports.
 */
#include "cs2-local-server/feed/http_fetcher.h"

#include "base/utf8.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <algorithm>
#include <functional>
#include <stop_token>
#include <thread>

namespace fs = std::filesystem;
namespace feed = local_server::feed;

namespace {

constexpr unsigned max_redirects = 5;
constexpr auto connect_timeout = std::chrono::seconds(10);
// Bounds both how late a moved generation is noticed and how long `get` may wait at its end for
// the watching thread to wake and finish.
constexpr auto cancel_step = std::chrono::milliseconds(100);

const std::string outside = "not a path of release storage";

base::Unexpected<feed::FetchError> message(std::string text)
{
    return base::unexpected(feed::FetchError(feed::FetchMessage{std::move(text)}));
}

// Receives one answer: a redirect's Location, or a 2xx body handed to `take` piece by piece within the limit.
// The whole request is given the time of the length its head declares, when it declares one within the limit.
class Receiver : public net::StreamSink {
public:
    // The clock for a declared length starts here, so a Receiver is built just before its request
    // is sent.
    Receiver(std::uint64_t limit, const feed::FetchPace& pace, std::function<bool(const net::Response&)> start,
        std::function<bool(std::string_view)> take)
        : limit_(limit), pace_(pace), sent_at_(std::chrono::steady_clock::now()), start_(std::move(start)),
          take_(std::move(take))
    {
    }

    // `start` runs last, once the status is 2xx and no declared length is over the limit, so a
    // refused answer has no side effects such as a created file.
    bool head(const net::Response& head) override
    {
        status_ = head.status;
        if (status_ >= 300 && status_ < 400) {
            if (const auto* location = head.header("Location"))
                location_ = *location;
            return false;
        }
        if (status_ < 200 || status_ > 299)
            return false;
        if (const auto* length = head.header("Content-Length")) {
            std::uint64_t declared = 0;
            auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), declared);
            // The header counts only when all of it is a number that fits 64 bits. Otherwise it is
            // ignored, and the count kept in `piece` still bounds the body.
            const bool read = error == std::errc() && end == length->data() + length->size();
            if (read && declared > limit_) {
                failure_ = feed::FetchMessage{std::string(feed::over_limit_message)};
                return false;
            }
            if (read)
                deadline_ = sent_at_ + feed::whole_request_time(pace_, declared);
        }
        if (!start_(head)) {
            // A callback must fill `stored_` before it returns false; left empty, `failure()`
            // would be empty too and the refusal would lose its reason.
            failure_ = stored_;
            return false;
        }
        return true;
    }

    bool piece(std::string_view bytes) override
    {
        // Looked at only when a piece arrives; silence between pieces is bounded by the stall
        // limit given to the client.
        if (deadline_ && std::chrono::steady_clock::now() > *deadline_) {
            failure_ = feed::TooSlow{};
            return false;
        }
        // Counted before the piece is handed on, so `take` never receives bytes past the limit. A
        // body of exactly the limit passes.
        received_ += bytes.size();
        if (received_ > limit_) {
            failure_ = feed::FetchMessage{std::string(feed::over_limit_message)};
            return false;
        }
        if (!take_(bytes)) {
            failure_ = stored_;
            return false;
        }
        return true;
    }

    std::uint16_t status() const { return status_; }
    const std::optional<std::string>& location() const { return location_; }
    const std::optional<feed::FetchError>& failure() const { return failure_; }
    // The failure the callbacks leave for the head or a piece they refuse.
    std::optional<feed::FetchError> stored_;

private:
    std::uint64_t limit_;
    feed::FetchPace pace_;
    std::chrono::steady_clock::time_point sent_at_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::function<bool(const net::Response&)> start_;
    std::function<bool(std::string_view)> take_;
    std::uint16_t status_ = 0;
    std::uint64_t received_ = 0;
    std::optional<std::string> location_;
    std::optional<feed::FetchError> failure_;
};

} // namespace

base::Result<base::Url, std::string> feed::feed_base(std::string_view release_address, std::uint8_t channel)
{
    std::string text(release_address);
    // Slashes are stripped so that one can be added: an address ending in "/a//" gives
    // "/a/plugins/nightly/" for channel 1. Every other channel gives "stable".
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // The closing slash matters: without it, joining a name would replace the channel's segment
    // instead of going below it.
    auto url = base::Url::parse(text + "/plugins/" + (channel == 1 ? "nightly" : "stable") + "/");
    if (!url)
        return base::unexpected(std::string("the release address is not an address"));
    if (url->scheme() != "https" && url->scheme() != "http")
        return base::unexpected(std::string("the release address is neither https nor http"));
    return url.release_value();
}

base::Result<base::Url, std::string> feed::release_address(std::string_view name, const base::Url& base)
{
    // The checks are made on the joined result, not on the name, since a name may hold ".." or be
    // a whole URL. With the base path "/plugins/stable/", "../nightly/x" becomes
    // "/plugins/nightly/x" and is refused.
    auto url = base.join(name);
    if (!url || url->scheme() != base.scheme() || url->host() != base.host()
        || url->port_or_default() != base.port_or_default() || !url->path().starts_with(base.path()))
        return base::unexpected(outside);
    return url.release_value();
}

bool feed::check_redirect(const base::Url& base, const base::Url& to, unsigned count)
{
    // The path is not compared, so a redirect may leave the feed's directory but not its origin.
    return count <= max_redirects && to.origin() == base.origin();
}

std::chrono::milliseconds feed::whole_request_time(const FetchPace& pace, std::uint64_t limit)
{
    // A rate of 0 counts as 1 byte a second, which keeps the divisions below defined.
    const std::uint64_t rate = std::max<std::uint64_t>(pace.slowest_rate, 1);
    // Whole milliseconds, rounded up: 128 MiB at 64 KiB a second is 2048 s.
    const std::uint64_t reading = limit / rate * 1000 + ((limit % rate) * 1000 + rate - 1) / rate;
    return pace.stall + std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(reading));
}

feed::HttpFetcher::HttpFetcher(base::Url feed_base, net::HttpClient client,
    std::shared_ptr<const std::atomic<std::uint64_t>> generation, FetchPace pace)
    : base_(std::move(feed_base)), client_(std::move(client)), generation_(std::move(generation)), pace_(pace)
{
    // Until `begin_installation` is called, requests are tied to the generation seen here. Without
    // a shared generation, nothing is ever cancelled.
    if (generation_)
        installation_ = generation_->load();
}

base::Result<feed::HttpFetcher, net::ClientSetupError> feed::HttpFetcher::create(base::Url feed_base,
    std::shared_ptr<const std::atomic<std::uint64_t>> generation, FetchPace pace)
{
    // No time-out of the client's own: it would bound the whole request, whatever its size.
    net::HttpClientOptions options;
    options.connect_timeout = connect_timeout;
    auto client = TRY(net::HttpClient::create(options));
    return HttpFetcher(std::move(feed_base), std::move(client), std::move(generation), pace);
}

namespace {

// One GET with the redirects, the status rules and the cancellation; the body goes to `take`.
base::Result<void, feed::FetchError> get(const net::HttpClient& client, const base::Url& base,
    const std::shared_ptr<const std::atomic<std::uint64_t>>& generation, std::uint64_t installation,
    const feed::FetchPace& pace, std::string_view name, std::uint64_t limit, const std::function<bool(Receiver&)>& start,
    const std::function<bool(Receiver&, std::string_view)>& take)
{
    auto target = feed::release_address(name, base);
    if (!target)
        return message(target.error());
    auto moved = [&] { return generation && generation->load() != installation; };
    // Asked before the thread starts, so a generation that has already moved sends no request.
    if (moved())
        return message("cancelled");
    // Declared before the thread that uses it: on every return the jthread is destroyed first,
    // which asks it to stop and joins it while `stop` and `moved` still exist.
    std::stop_source stop;
    std::jthread watch([&](std::stop_token done) {
        while (!done.stop_requested()) {
            if (moved()) {
                stop.request_stop();
                return;
            }
            std::this_thread::sleep_for(cancel_step);
        }
    });
    auto url = target.release_value();
    for (unsigned redirects = 0;;) {
        // The callbacks need the Receiver they are passed to, so they reach it through this
        // pointer, which is set before the request can call them.
        Receiver* self = nullptr;
        Receiver receiver(
            limit, pace, [&](const net::Response&) { return start(*self); },
            [&](std::string_view bytes) { return take(*self, bytes); });
        self = &receiver;
        net::HttpGet request(url);
        request.cancel = stop.get_token();
        net::StreamLimits limits;
        limits.head_wait = pace.stall;
        limits.stall = pace.stall;
        // Counted anew for each hop, as is the Receiver's clock, so redirects do not use up the
        // time of the answer that follows.
        limits.deadline = std::chrono::steady_clock::now() + feed::whole_request_time(pace, limit);
        auto sent = net::stream_get(client, request, limits, receiver);
        // Asked first, because a cancelled transfer may also look like a failed one. An answer
        // that was complete by then is reported as cancelled as well.
        if (stop.stop_requested())
            return message("cancelled");
        // Comes before `sent`, so the caller learns the exact reason, such as the size limit or a
        // failed write, and not just that the transfer ended.
        if (receiver.failure())
            return base::unexpected(*receiver.failure());
        // An answer that began and then came too slowly is no link that is down: the player is told which.
        if (!sent && (std::holds_alternative<net::BodyStalled>(sent.error())
                         || std::holds_alternative<net::DeadlinePassed>(sent.error())))
            return base::unexpected(feed::FetchError(feed::TooSlow{}));
        auto status = receiver.status();
        if (status >= 300 && status < 400 && receiver.location()) {
            // Resolved against the current hop, as a Location may be relative, but checked against
            // the feed base. The count is raised before the check, so the sixth redirect fails.
            auto next = url.join(*receiver.location());
            if (!next || !feed::check_redirect(base, *next, ++redirects))
                return message("a redirect that leaves release storage");
            url = next.release_value();
            continue;
        }
        if (status == 404)
            return base::unexpected(feed::FetchError(feed::NotFound{}));
        // A 3xx without a Location ends here too. Status 0 means no head was received and is left
        // to the transport check below.
        if (status != 0 && (status < 200 || status > 299))
            return message("status " + std::to_string(status));
        if (!sent)
            return base::unexpected(feed::FetchError(feed::TransportFailure{}));
        return {};
    }
}

} // namespace

base::Result<std::string, feed::FetchError> feed::HttpFetcher::fetch(std::string_view name, std::uint64_t limit)
{
    std::string body;
    TRY(get(client_, base_, generation_, installation_, pace_, name, limit, [](Receiver&) { return true; },
        [&](Receiver&, std::string_view bytes) {
            body.append(bytes);
            return true;
        }));
    // Checked on the whole body, since a character may be split between two pieces.
    if (!base::is_valid_utf8(body))
        return message("not text");
    return body;
}

base::Result<void, feed::FetchError> feed::HttpFetcher::download(std::string_view name, const fs::path& destination,
    std::uint64_t limit)
{
    // Stays -1 until a 2xx head is accepted, so a redirect, a 404 or a cancelled start creates no
    // file.
    int file = -1;
    auto finish = [&] {
        if (file >= 0)
            ::close(file);
        file = -1;
    };
    auto sent = get(
        client_, base_, generation_, installation_, pace_, name, limit,
        [&](Receiver& receiver) {
            // The destination must not exist yet: O_EXCL makes an existing file or link an error
            // instead of overwriting it. Only the owner may read or write the new file.
            file = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file < 0) {
                receiver.stored_ = FetchIo{base::io_error_from_errno("create", destination)};
                return false;
            }
            return true;
        },
        [&](Receiver& receiver, std::string_view bytes) {
            // One write may take fewer bytes than offered, so the rest is offered again; a write
            // interrupted by a signal is repeated unchanged.
            while (!bytes.empty()) {
                auto put = ::write(file, bytes.data(), bytes.size());
                if (put < 0 && errno == EINTR)
                    continue;
                if (put < 0) {
                    receiver.stored_ = FetchIo{base::io_error_from_errno("write", destination)};
                    return false;
                }
                bytes.remove_prefix(static_cast<std::size_t>(put));
            }
            return true;
        });
    if (!sent) {
        // Closes the file if it was opened; what was written so far stays at the destination.
        finish();
        return sent;
    }
    if (file < 0)
        return base::unexpected(FetchError(FetchIo{base::io_error_from_errno("create", destination)}));
    // Success is reported only after the data has been flushed to storage, not merely handed to
    // the system.
    bool flushed = ::fsync(file) == 0;
    auto error = base::io_error_from_errno("flush", destination);
    bool closed = ::close(file) == 0;
    file = -1;
    if (!flushed || !closed)
        return base::unexpected(FetchError(FetchIo{error}));
    return {};
}
