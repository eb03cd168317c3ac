#include "tools/replay_host/server.h"

#include "base/ascii.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Takes only text that is a decimal number from end to end. "12x" stops early, "-5" and "" do not
// parse, and a value above 64 bits is out of range; each gives nullopt.
std::optional<std::uint64_t> read_number(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

struct Demo {
    // Set when the content is held in memory; otherwise send_body opens the file anew for each
    // answer.
    std::optional<std::string> bytes;
    std::filesystem::path file;
    // Taken once when the demo is added. Content-Length and the range arithmetic rest on it, so a
    // file on disk must keep its length while it is served.
    std::uint64_t size = 0;
    std::optional<std::string> etag;
    // Compared with If-Range as plain text, so a client has to send back exactly this string.
    std::string last_modified = "Wed, 05 Mar 2025 20:41:00 GMT";
    bool plain = false; // served whole with no validator and no ranges
};

} // namespace

// HTTP field names ignore case, hence the comparison. If a field is repeated, the first one
// counts.
std::optional<std::string> replay_host::LoggedRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (base::ascii_iequals(key, name))
            return value;
    return std::nullopt;
}

// Reads a kind, its numbers and an optional path: "stall_body:4096:500@/730/a.dem.bz2" stalls that
// path for 500 ms after 4096 body bytes. The number of parts must fit the kind exactly, so
// "cut:5:6" is refused.
base::Result<replay_host::Fault, std::string> replay_host::read_fault(std::string_view text)
{
    Fault fault;
    // The path comes off before the split at colons, since it may contain colons itself.
    if (auto at = text.find('@'); at != std::string_view::npos) {
        fault.path = std::string(text.substr(at + 1));
        text = text.substr(0, at);
    }
    std::vector<std::string_view> parts;
    while (true) {
        auto colon = text.find(':');
        // With no colon left, substr takes the whole rest. At least one part is therefore pushed
        // even for empty text, which keeps parts[0] valid below.
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    auto number = [&](std::size_t index) { return index < parts.size() ? read_number(parts[index]) : std::nullopt; };
    std::string_view kind = parts[0];
    if (kind == "cut" && parts.size() == 2 && number(1)) {
        fault.kind = FaultKind::cut;
        fault.bytes = *number(1);
    } else if (kind == "stall_body" && parts.size() == 3 && number(1) && number(2)) {
        fault.kind = FaultKind::stall_body;
        fault.bytes = *number(1);
        fault.stall = std::chrono::milliseconds(*number(2));
    } else if (kind == "stall_head" && parts.size() == 2 && number(1)) {
        fault.kind = FaultKind::stall_head;
        fault.stall = std::chrono::milliseconds(*number(1));
    } else if (kind == "status" && parts.size() == 2 && number(1) && *number(1) >= 100 && *number(1) <= 599) {
        fault.kind = FaultKind::status;
        // The check for 100 to 599 in the condition keeps this narrowing from losing digits.
        fault.status = static_cast<std::uint16_t>(*number(1));
    } else if (kind == "wrong_range" && parts.size() == 1) {
        fault.kind = FaultKind::wrong_range;
    } else if (kind == "ignore_range" && parts.size() == 1) {
        fault.kind = FaultKind::ignore_range;
    } else {
        return base::unexpected(fmt::format("\"{}\" is no fault this stand-in knows", kind));
    }
    return fault;
}

// Co-owned by the Server and its threads through a shared_ptr. The sockets are used with blocking
// calls only, so the io_context is never run.
struct replay_host::Server::State {
    asio::io_context io;
    // Empty until start(), which is how stop() knows that there is nothing to end.
    std::optional<tcp::acceptor> acceptor;
    std::thread accept_thread;

    mutable std::mutex mutex; // guards everything below
    std::condition_variable stopped_signal;
    bool stopping = false;
    std::map<std::string, Demo> demos;
    std::vector<Fault> faults;
    std::vector<LoggedRequest> log;
    std::set<std::shared_ptr<tcp::socket>> open;
    // Finished threads stay here until stop() joins them.
    std::vector<std::thread> connections;

    // Waits for the duration or until the server stops; true when it stops.
    bool pause(std::chrono::milliseconds duration)
    {
        std::unique_lock<std::mutex> held(mutex);
        // The predicate covers a stop that came before the wait as well as spurious wake-ups. The
        // mutex is released while waiting, so other connections go on.
        return stopped_signal.wait_for(held, duration, [this] { return stopping; });
    }

    // Takes the first fault that has no path or names this one; faults for other paths keep their
    // place. With a cut for "/a" queued before a status for any path, a request for "/b" gets the
    // status and the cut still waits for "/a".
    std::optional<Fault> take_fault(const std::string& path)
    {
        std::lock_guard<std::mutex> held(mutex);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->path && *it->path != path)
                continue;
            // Copied first, because the erase below destroys the queued one. A fault whose count
            // has not run out stays in the queue for later requests.
            Fault fault = *it;
            if (--it->times == 0)
                faults.erase(it);
            return fault;
        }
        return std::nullopt;
    }

    void serve(std::shared_ptr<tcp::socket> socket)
    {
        asio::streambuf buffer;
        boost::system::error_code error;
        while (true) {
            // May read past the blank line. The length covers just this head, and what follows
            // stays in the buffer for the next round.
            std::size_t length = asio::read_until(*socket, buffer, "\r\n\r\n", error);
            // The error is also how the loop ends when the client closes or stop() shuts the
            // socket down.
            if (error || length > 16384)
                break;
            std::string head(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + length);
            buffer.consume(length);
            LoggedRequest request;
            std::string_view rest(head);
            auto line_end = rest.find("\r\n");
            std::string_view line = rest.substr(0, line_end);
            rest.remove_prefix(line_end + 2);
            auto first_space = line.find(' ');
            // If there is no space at all, npos + 1 wraps to 0 and this search finds none either,
            // so one check after both is enough.
            auto second_space = line.find(' ', first_space + 1);
            if (first_space == std::string_view::npos || second_space == std::string_view::npos)
                break;
            request.method = std::string(line.substr(0, first_space));
            request.target = std::string(line.substr(first_space + 1, second_space - first_space - 1));
            while (!rest.empty()) {
                auto end = rest.find("\r\n");
                std::string_view field = rest.substr(0, end);
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
                auto colon = field.find(':');
                // The empty line that closes the head ends up here too and is skipped.
                if (colon == std::string_view::npos)
                    continue;
                request.headers.emplace_back(std::string(field.substr(0, colon)),
                                             std::string(base::trim_ascii(field.substr(colon + 1), " \t", " \t\r")));
            }
            {
                // Logged before the answer, so requests that meet a fault or a 404 show up in
                // requests() as well.
                std::lock_guard<std::mutex> held(mutex);
                log.push_back(request);
            }
            if (!answer(*socket, request))
                break;
        }
        // Out of the open set first, under the lock: a stop shuts down only the sockets it finds there, so it never
        // reaches this one while it is closed.
        {
            std::lock_guard<std::mutex> held(mutex);
            open.erase(socket);
        }
        socket->shutdown(tcp::socket::shutdown_both, error);
        socket->close(error);
    }

    // Writes one answer; false when the connection must close.
    bool answer(tcp::socket& socket, const LoggedRequest& request)
    {
        boost::system::error_code error;
        // Demos and faults are matched without the query, while the log keeps the full target.
        std::string path = request.target.substr(0, request.target.find('?'));
        // Taken before the demo is looked up, so a request for an unknown path uses up a fault
        // too.
        std::optional<Fault> fault = take_fault(path);
        if (fault && fault->kind == FaultKind::stall_head) {
            // Not a byte is sent: the client sees silence and then a closed connection.
            pause(fault->stall);
            return false;
        }
        // Each field must bring its own line end; the last "\r\n" of the format is the blank line
        // that closes the head.
        auto send_head = [&](std::uint16_t status, std::string_view reason, const std::string& fields) {
            std::string text = fmt::format("HTTP/1.1 {} {}\r\n{}\r\n", status, reason, fields);
            asio::write(socket, asio::buffer(text), error);
            return !error;
        };
        if (fault && fault->kind == FaultKind::status)
            return send_head(fault->status, "Stand-in", "Content-Length: 0\r\n");
        // A copy, so the mutex is not held during a slow send or a stall, and changes to the table
        // do not touch an answer under way.
        std::optional<Demo> demo;
        {
            std::lock_guard<std::mutex> held(mutex);
            if (auto found = demos.find(path); found != demos.end())
                demo = found->second;
        }
        if (request.method != "GET" || !demo)
            return send_head(404, "Not Found", "Content-Length: 0\r\n");

        std::uint64_t first = 0;
        bool ranged = false;
        if (auto range = request.header("Range");
            !demo->plain && range && range->starts_with("bytes=") && range->ends_with("-")) {
            // Only the open form is a range here: "bytes=100-" has 10 characters, and the 3 after
            // the first 6 give "100". "bytes=0-99" fails the test above, "bytes=-" leaves empty
            // text, and both get the whole file.
            auto offset = read_number(std::string_view(*range).substr(6, range->size() - 7));
            auto condition = request.header("If-Range");
            // If-Range may carry either validator. When neither matches, the client's part belongs
            // to other content, so the whole file goes out with 200.
            bool still = !condition || (demo->etag && *condition == *demo->etag) || *condition == demo->last_modified;
            if (offset && still && !(fault && fault->kind == FaultKind::ignore_range)) {
                ranged = true;
                first = *offset;
            }
        }
        std::string fields;
        if (demo->etag && !demo->plain)
            fields += "ETag: " + *demo->etag + "\r\n";
        if (!demo->plain)
            fields += "Last-Modified: " + demo->last_modified + "\r\nAccept-Ranges: bytes\r\n";
        // An offset at the very end counts too: for 1000 bytes, "bytes=1000-" gets 416. This also
        // keeps the subtraction below from wrapping.
        if (ranged && first >= demo->size)
            return send_head(416, "Range Not Satisfiable",
                             fields + fmt::format("Content-Range: bytes */{}\r\nContent-Length: 0\r\n", demo->size));
        std::uint64_t length = demo->size - first;
        if (ranged) {
            std::uint64_t shown = first;
            // Only the header lies, the body still starts at the offset asked for. The number
            // shown differs from the true one in both cases: 1 for offset 0, and 0 for the others.
            if (fault && fault->kind == FaultKind::wrong_range)
                shown = first == 0 ? 1 : 0;
            fields += fmt::format("Content-Range: bytes {}-{}/{}\r\n", shown, demo->size - 1, demo->size);
        }
        fields += fmt::format("Content-Type: application/octet-stream\r\nContent-Length: {}\r\n", length);
        if (!send_head(ranged ? 206 : 200, ranged ? "Partial Content" : "OK", fields))
            return false;
        return send_body(socket, *demo, first, length, fault);
    }

    // Sends the bytes from the offset on; true only when all of them went out and no cut or stall
    // was due, so that the connection can take another request.
    bool send_body(tcp::socket& socket, const Demo& demo, std::uint64_t first, std::uint64_t length,
                   const std::optional<Fault>& fault)
    {
        boost::system::error_code error;
        std::optional<std::uint64_t> stop_after;
        // Counted from the start of this body, not of the file. A cut after 5000 bytes on a body
        // of 1000 sends all 1000 and then closes.
        if (fault && (fault->kind == FaultKind::cut || fault->kind == FaultKind::stall_body))
            stop_after = std::min(fault->bytes, length);
        std::ifstream file;
        if (!demo.bytes) {
            file.open(demo.file, std::ios::binary);
            file.seekg(static_cast<std::streamoff>(first));
        }
        std::vector<char> chunk(65536);
        std::uint64_t sent = 0;
        std::uint64_t limit = stop_after.value_or(length);
        while (sent < limit) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit - sent));
            if (demo.bytes) {
                std::copy_n(demo.bytes->data() + first + sent, n, chunk.data());
            } else {
                file.read(chunk.data(), static_cast<std::streamsize>(n));
                // The file is shorter than when it was added. The promised length cannot be met,
                // and closing lets the client notice instead of waiting.
                if (static_cast<std::size_t>(file.gcount()) != n)
                    return false;
            }
            asio::write(socket, asio::buffer(chunk.data(), n), error);
            if (error)
                return false;
            sent += n;
        }
        // The head has already announced the full length, so closing after fewer bytes is what
        // makes the download look cut off.
        if (stop_after) {
            if (fault->kind == FaultKind::stall_body)
                pause(fault->stall);
            return false;
        }
        return true;
    }
};

replay_host::Server::Server() : state_(std::make_shared<State>()) {}

// Blocks until the server's threads have ended.
replay_host::Server::~Server()
{
    stop();
}

// Listens and returns the port in use, which for port 0 is the one the system picked.
base::Result<std::uint16_t, std::string> replay_host::Server::start(std::uint16_t port)
{
    boost::system::error_code error;
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    auto& acceptor = state_->acceptor.emplace(state_->io);
    acceptor.open(endpoint.protocol(), error);
    // Has to be set before the bind, so that a port with lingering old connections can be taken
    // again.
    if (!error)
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return base::unexpected(fmt::format("the stand-in could not listen on port {}: {}", port, error.message()));
    std::uint16_t bound = acceptor.local_endpoint().port();
    // Captures the state and not the Server, so the thread keeps what it uses alive.
    state_->accept_thread = std::thread([state = state_] {
        while (true) {
            auto socket = std::make_shared<tcp::socket>(state->io);
            boost::system::error_code accept_error;
            state->acceptor->accept(*socket, accept_error);
            // One lock spans the check and the insert. Either stop() finds the new socket in the
            // open set, or this thread sees the flag and drops it, as it does with the connection
            // that wakes it.
            std::lock_guard<std::mutex> held(state->mutex);
            if (state->stopping)
                return;
            if (accept_error)
                continue;
            state->open.insert(socket);
            state->connections.emplace_back([state, socket] { state->serve(socket); });
        }
    });
    return bound;
}

void replay_host::Server::stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> held(state_->mutex);
        // Makes a second call harmless, such as the destructor's after an explicit stop. The flag
        // is never reset.
        if (state_->stopping || !state_->acceptor)
            return;
        state_->stopping = true;
        boost::system::error_code ignored;
        // Makes blocked reads and writes in serve() return with an error; the closing is left to
        // serve() itself.
        for (const auto& socket : state_->open)
            socket->shutdown(tcp::socket::shutdown_both, ignored);
    }
    state_->stopped_signal.notify_all();
    boost::system::error_code ignored;
    // Wakes the blocked accept: a connection to ourselves.
    {
        tcp::socket poke(state_->io);
        poke.connect(state_->acceptor->local_endpoint(), ignored);
    }
    // Joined before the connection threads are collected: once it has ended, no new one can be
    // added.
    if (state_->accept_thread.joinable())
        state_->accept_thread.join();
    state_->acceptor->close(ignored);
    {
        std::lock_guard<std::mutex> held(state_->mutex);
        // Moved out so that the joins run without the lock, which each connection thread still
        // needs to leave the open set.
        threads = std::move(state_->connections);
    }
    for (auto& thread : threads)
        thread.join();
}

void replay_host::Server::add_demo(std::string path, std::string bytes, std::string etag)
{
    Demo demo;
    // Read before the next line moves the bytes away.
    demo.size = bytes.size();
    demo.bytes = std::move(bytes);
    demo.etag = std::move(etag);
    std::lock_guard<std::mutex> held(state_->mutex);
    // Replaces a demo already at this path along with its flags, so drop_etag() and serve_plain()
    // must come after adding.
    state_->demos.insert_or_assign(std::move(path), std::move(demo));
}

void replay_host::Server::add_demo_file(std::string path, std::filesystem::path file, std::string etag)
{
    Demo demo;
    // Throws when the file's size cannot be read, so the file has to exist by now. Its content is
    // not loaded here.
    demo.size = std::filesystem::file_size(file);
    demo.file = std::move(file);
    demo.etag = std::move(etag);
    std::lock_guard<std::mutex> held(state_->mutex);
    state_->demos.insert_or_assign(std::move(path), std::move(demo));
}

// Later answers carry no ETag, and If-Range can then match only the date. An unknown path is
// ignored.
void replay_host::Server::drop_etag(std::string_view path)
{
    std::lock_guard<std::mutex> held(state_->mutex);
    if (auto found = state_->demos.find(std::string(path)); found != state_->demos.end())
        found->second.etag.reset();
}

void replay_host::Server::serve_plain(std::string_view path)
{
    std::lock_guard<std::mutex> held(state_->mutex);
    if (auto found = state_->demos.find(std::string(path)); found != state_->demos.end())
        found->second.plain = true;
}

base::Result<void, std::string> replay_host::Server::inject_all(const std::vector<std::string>& texts)
{
    // All texts are read before one is queued, so a bad one leaves the queue as it was.
    std::vector<Fault> faults;
    for (const std::string& text : texts) {
        auto fault = read_fault(text);
        if (!fault)
            return base::unexpected(fault.error());
        faults.push_back(*fault);
    }
    for (auto& fault : faults)
        inject(std::move(fault));
    return {};
}

void replay_host::Server::inject(Fault fault)
{
    std::lock_guard<std::mutex> held(state_->mutex);
    state_->faults.push_back(std::move(fault));
}

void replay_host::Server::clear_faults()
{
    std::lock_guard<std::mutex> held(state_->mutex);
    // A fault that a request has already taken still runs its course.
    state_->faults.clear();
}

std::vector<replay_host::LoggedRequest> replay_host::Server::requests() const
{
    std::lock_guard<std::mutex> held(state_->mutex);
    return state_->log;
}
