#pragma once
// A stand-in of Valve's replay host on the loopback interface: plain HTTP/1.1 GETs of demo files with an ETag and a
// Last-Modified, open-ended ranges under If-Range (206 with Content-Range, 416 past the end, the whole file when the
// validator no longer matches), 404 for unknown paths, and faults a test or a developer injects: a connection cut
// after some body bytes, a stall before the head or inside the body, another status, a range that starts elsewhere,
// a range request answered with the whole file. Each connection is served by a thread of its own.
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace replay_host {

enum class FaultKind {
    cut,          // the head as usual, then the connection closes after `bytes` body bytes
    stall_body,   // the head as usual, then nothing more after `bytes` body bytes for `stall`, then the connection closes
    stall_head,   // nothing at all for `stall`, then the connection closes
    status,       // the status `status` with an empty body
    wrong_range,  // a range request answered 206 with a Content-Range that starts elsewhere
    ignore_range, // a range request answered 200 with the whole file
};

struct Fault {
    FaultKind kind = FaultKind::cut;
    std::uint64_t bytes = 0;
    std::chrono::milliseconds stall{60000};
    std::uint16_t status = 500;
    std::optional<std::string> path{}; // only requests of this path; any when absent
    std::uint32_t times = 1;         // requests it hits before it lapses
};

// "cut:1000", "stall_body:1000:5000" (bytes, milliseconds), "stall_head:5000", "status:410", "wrong_range",
// "ignore_range"; an optional "@/730/x.dem.bz2" at the end limits it to one path. Fails with a sentence.
base::Result<Fault, std::string> read_fault(std::string_view text);

struct LoggedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of this name, letter case ignored.
    std::optional<std::string> header(std::string_view name) const;
};

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port); gives the port.
    base::Result<std::uint16_t, std::string> start(std::uint16_t port);
    // Closes the listener and every connection, and waits for their threads.
    void stop();

    // Serves the bytes, or the file's contents read as they are sent, at the path ("/730/x.dem.bz2").
    void add_demo(std::string path, std::string bytes, std::string etag = "\"demo-1\"");
    void add_demo_file(std::string path, std::filesystem::path file, std::string etag = "\"demo-1\"");
    // Serves the path without an ETag (Last-Modified only).
    void drop_etag(std::string_view path);
    // Serves the path as a plain file host does: the whole file, with no ETag, Last-Modified or Accept-Ranges, and a
    // range asked for is not honoured.
    void serve_plain(std::string_view path);
    void inject(Fault fault);
    // Each text read as `read_fault` reads it and injected in order; fails with the sentence of the first that does
    // not read, having injected none.
    base::Result<void, std::string> inject_all(const std::vector<std::string>& texts);
    void clear_faults();
    std::vector<LoggedRequest> requests() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace replay_host
