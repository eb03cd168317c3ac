/*
 * Signs the player in through the browser. start makes a PKCE pair, listens on a loopback port and
 * returns the address to open, while a worker thread waits for the browser to come back with a
 * code. That thread redeems the code with the verifier, shows the browser a page, puts the result
 * in the SignInSlot and then calls the waker. A stop request ends the wait without putting any
 * result.
 */
#include "tolvo-editor/services/login/loopback.h"

#include "tolvo-editor/services/api/calls.h"

#include "base/ascii.h"
#include "base/base64.h"
#include "base/percent_encoding.h"
#include "base/sha256.h"
#include "base/utf8.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace editor::login {

namespace {

using namespace std::chrono_literals;

std::string system_error_text(int error) { return std::system_category().message(error); }

// The buffer holds 32 bytes, so `bytes` must not exceed that. getrandom may give fewer bytes than
// asked or be interrupted by a signal, hence the loop.
base::Result<std::string, std::string> random_base64url(std::size_t bytes)
{
    std::array<std::uint8_t, 32> buffer{};
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = ::getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return base::unexpected(system_error_text(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return base::base64url_encode(base::ByteView(buffer.data(), bytes));
}

// Sole owner of a descriptor, with -1 for none. Move assignment swaps, so the descriptor held
// before is closed when the other object goes.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// One line up to and including its line feed, each wait for data bounded by five seconds; none when the
// connection fails or falls silent. Lines beyond 8 KiB are taken as unreadable.
std::optional<std::string> read_line(int fd)
{
    std::string line;
    char buffer[8192];
    while (line.size() < sizeof buffer) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 5000);
        if (ready <= 0)
            return std::nullopt;
        // Peeks first, then takes only what belongs to the line, leaving the rest in the socket.
        // If "GET / HTTP/1.1\r\nHost" is waiting, the line feed is at index 15 and 16 of the 20
        // bytes are taken.
        const ssize_t got = ::recv(fd, buffer, sizeof buffer - line.size(), MSG_PEEK);
        if (got <= 0)
            return std::nullopt;
        const auto* end = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<std::size_t>(got)));
        const std::size_t take = end ? static_cast<std::size_t>(end - buffer) + 1 : static_cast<std::size_t>(got);
        const ssize_t read = ::recv(fd, buffer, take, 0);
        if (read <= 0)
            return std::nullopt;
        line.append(buffer, static_cast<std::size_t>(read));
        if (end)
            return line;
    }
    return std::nullopt;
}

void write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which by
        // default ends the process. A send may take only part of the text, so the loop goes on
        // with the remainder.
        const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return; // the browser went away; nothing to do about it
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Everything the thread needs, moved into it whole, so that nothing depends on start's locals
// after it returns.
struct Listener {
    Socket socket;
    std::string verifier;
    api::ApiHandle handle;
    std::shared_ptr<SignInSlot> slot;
    api::Waker wake;
};

void finish(Listener& listener, SignInResult result)
{
    // The result goes in before the wake, so whoever is woken finds it there.
    listener.slot->put(std::move(result));
    if (listener.wake)
        listener.wake();
}

void listen(Listener listener, const std::stop_token& stop)
{
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + sign_in_deadline;
    while (!stop.stop_requested()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            finish(listener, SignInFailed{"timed out"});
            return;
        }
        // The listening socket is non-blocking, so with nobody connecting this returns at once and
        // the loop looks at the stop request and the deadline about every 100 ms. On Linux the
        // accepted connection does not inherit that mode.
        Socket connection(::accept4(listener.socket.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.fd() < 0) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        const std::optional<std::string> line = read_line(connection.fd());
        // A connection that brings no readable line is dropped and the wait goes on, since it says
        // nothing about the sign-in.
        if (!line)
            continue;
        const std::string target = request_target(*line);
        const auto mark = target.find('?');
        const std::string_view path = std::string_view(target).substr(0, mark);
        const std::string_view query =
            mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1);
        // The service sends the browser back with the code alone. A code that another page plants here cannot sign
        // the editor in: the redeem carries this listener's PKCE verifier, which only the editor knows.
        if (path != "/done") {
            // Browsers may also ask for paths such as /favicon.ico; these must not end the
            // sign-in.
            write_all(connection.fd(), browser_answer("404 Not Found", not_found_page));
            continue;
        }
        const std::optional<std::string> code = query_member(query, "code");
        if (!code || code->empty() || !base::is_valid_utf8(*code)) {
            write_all(connection.fd(), browser_answer("200 OK", failed_page));
            finish(listener, SignInFailed{"no sign-in code came back"});
            return;
        }
        // Redeemed before the browser is answered, so that the page shown matches the real
        // outcome.
        auto session = api::redeem(listener.handle, *code, listener.verifier);
        if (!session) {
            write_all(connection.fd(), browser_answer("200 OK", failed_page));
            finish(listener, SignInFailed{api::problem_message(session.error())});
            return;
        }
        write_all(connection.fd(), browser_answer("200 OK", signed_in_page));
        finish(listener, SignedIn{std::move(session->token)});
        return;
    }
}

} // namespace

void SignInSlot::put(SignInResult result)
{
    std::lock_guard guard(lock_);
    result_ = std::move(result);
}

std::optional<SignInResult> SignInSlot::take()
{
    std::lock_guard guard(lock_);
    // The exchange empties the slot, so a result is handed out once; moving from the optional
    // alone would leave it engaged.
    return std::exchange(result_, std::nullopt);
}

// Hashes the verifier's text as it is sent, not the random bytes behind it, as PKCE's S256 method
// requires.
std::string challenge_of(std::string_view verifier)
{
    return base::base64url_encode(base::sha256(base::ByteView(verifier.data(), verifier.size())));
}

base::Result<Pkce, std::string> make_pkce()
{
    auto verifier = random_base64url(32);
    if (!verifier)
        return base::unexpected(verifier.error());
    Pkce pkce;
    // Must come before the next line, which moves the verifier's text away.
    pkce.challenge = challenge_of(*verifier);
    pkce.verifier = std::move(*verifier);
    return pkce;
}

std::string sign_in_address(std::string_view site_url, std::string_view challenge, std::uint16_t port)
{
    // Drops trailing slashes so that exactly one precedes the path. The challenge is base64url and
    // the port is digits, so neither needs escaping in the query.
    while (site_url.ends_with('/'))
        site_url.remove_suffix(1);
    return std::string(site_url) + "/launcher/auth?challenge=" + std::string(challenge) +
           "&port=" + std::to_string(port);
}

// Gives the second word of the request line: "GET /done?code=abc HTTP/1.1" gives "/done?code=abc".
// A line with fewer than two words gives "/", which listen answers with a 404.
std::string request_target(std::string_view line)
{
    std::size_t at = 0;
    int word = 0;
    while (at < line.size()) {
        while (at < line.size() && base::is_ascii_white_space(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !base::is_ascii_white_space(line[at]))
            ++at;
        if (at > start && ++word == 2)
            return std::string(line.substr(start, at - start));
    }
    return "/";
}

// The first piece with the name wins, and only its value is decoded: for "a=1&code=x%20y", asking
// for "code" decodes "x%20y". A piece without "=" is passed over, even when it equals the name.
std::optional<std::string> query_member(std::string_view query, std::string_view name)
{
    while (true) {
        const auto cut = query.find('&');
        const std::string_view piece = query.substr(0, cut);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos && piece.substr(0, equals) == name)
            return base::percent_decode(piece.substr(equals + 1));
        if (cut == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(cut + 1);
    }
}

std::string browser_answer(std::string_view status, std::string_view text)
{
    // The text goes in as markup, unescaped, so it must be ready-made HTML.
    const std::string page = std::string("<!doctype html><meta charset=\"utf-8\"><title>Marrowfin</title>\n") +
                             "<body style=\"font:15px system-ui;background:#1b1b1b;color:#e3e3e3;display:grid;"
                             "place-items:center;height:90vh\">\n<div>" +
                             std::string(text) + "</div>";
    // Content-Length counts the bytes of the finished page, so the page is built first.
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page;
}

// An error returned from here means no thread is running and the slot will get no result; once the
// address is returned, the outcome comes through the slot.
base::Result<std::string, std::string> start(services::Workers& workers, const api::ApiHandle& handle,
                                             std::string_view site_url, std::shared_ptr<SignInSlot> slot,
                                             api::Waker wake)
{
    auto pkce = make_pkce();
    if (!pkce)
        return base::unexpected(pkce.error());
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return base::unexpected(system_error_text(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bound to loopback alone, so other machines can't connect. Port 0 lets the system pick a free
    // one, which getsockname reads back below.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    // Already listening before the address is handed out, so a quick browser finds the port open.
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.fd(), 8) != 0)
        return base::unexpected(system_error_text(errno));
    socklen_t length = sizeof address;
    if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return base::unexpected(system_error_text(errno));
    const std::uint16_t port = ntohs(address.sin_port);
    std::string sign_in = sign_in_address(site_url, pkce->challenge, port);
    Listener listener{std::move(socket), std::move(pkce->verifier), handle, std::move(slot),
                      std::move(wake)};
    try {
        // The shared pointer keeps the lambda copyable, which capturing the move-only Socket
        // directly would not.
        workers.start_stoppable([listener = std::make_shared<Listener>(std::move(listener))](std::stop_token stop) {
            listen(std::move(*listener), stop);
        });
    } catch (const std::system_error& error) {
        return base::unexpected(std::string(error.what()));
    }
    return sign_in;
}

} // namespace editor::login
