#pragma once
// The Source RCON client: connects and authenticates with the RCON password, frames packets, sends a batch of
// commands and collects exactly one answer packet per command. It never joins answers, matches answer ids,
// reconnects or retries: long answers are fetched in chunks above it, and whoever owns a connection replaces it
// after an error.
#include "cs2-server-link/link_error.h"

#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::rcon {

inline constexpr std::int32_t auth_request = 3;
inline constexpr std::int32_t auth_answer = 2;
inline constexpr std::int32_t command_packet = 2;
inline constexpr std::int32_t answer_value = 0;

// A packet's size field must lie in this range (an empty body up to a body of 1,048,566 bytes).
inline constexpr std::int32_t min_packet_size = 10;
inline constexpr std::int32_t max_packet_size = 1'048'576;

// How long one socket read or write may wait once connected.
inline constexpr std::chrono::milliseconds io_timeout { 6000 };

// Whole calls end by a deadline, however the peer spaces what it sends: a packet of another kind restarts the
// read time-out but not these. The authentication after the TCP connect and one command's answer may each take as
// long as one silent read; a batch adds a little for every further command, since all its answers come in one
// stream.
inline constexpr std::chrono::milliseconds auth_deadline = io_timeout;
inline constexpr std::chrono::milliseconds answer_deadline = io_timeout;
inline constexpr std::chrono::milliseconds batch_answer_time { 20 };

// Packets of another kind one call reads before it gives up on its verdict or its answers. The game sends one
// (the empty answer value before the verdict); a peer that sends more than this is not answering.
inline constexpr std::size_t max_stray_packets = 64;

struct Deadlines {
    std::chrono::milliseconds auth = auth_deadline;
    std::chrono::milliseconds answer = answer_deadline;
    std::chrono::milliseconds batch_answer = batch_answer_time;
};

struct Packet {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string body; // answer bodies with invalid UTF-8 replaced by U+FFFD
};

class Stream;

// One open, authenticated connection, used by one thread at a time. Dropping it closes the socket; nothing is
// sent on the way out.
class Rcon {
public:
    explicit Rcon(std::unique_ptr<Stream> stream, Deadlines deadlines = {});
    Rcon(Rcon&&) noexcept;
    Rcon& operator=(Rcon&&) noexcept;
    ~Rcon();

    // Writes every command, then reads one answer (a packet of type 0) per command, in arrival order; packets of
    // other types are dropped. Answers are paired with commands by position only. Fails with the first write or
    // read error; answers read so far are then dropped and the stream may stand inside an answer.
    // The call ends by the answer deadline (one answer; each further command adds batch_answer) with Unreachable
    // and the system's time-out text, and after more than max_stray_packets packets of other types with
    // Unexpected "no answer after {} packets of another type".
    base::Result<std::vector<std::string>, LinkError> exec(const std::vector<std::string>& commands);
    // exec that hands each answer to `take` as it is read, with its position, instead of keeping them all, so
    // that a caller checks a long batch as it comes. An error from `take` ends the call with it; the answers
    // after it stay unread.
    using AnswerTaker = std::function<std::optional<LinkError>(std::size_t position, std::string answer)>;
    base::Result<void, LinkError> exec_each(const std::vector<std::string>& commands, const AnswerTaker& take);
    // exec with one command; its one answer.
    base::Result<std::string, LinkError> command(std::string_view command);
    // Writes "quit" with the current request id and reads no answer (the server may be gone before it answers).
    base::Result<void, LinkError> send_quit();

    std::int32_t next_id() const { return next_id_; }

private:
    std::int32_t take_id();

    std::unique_ptr<Stream> stream_;
    Deadlines deadlines_;
    std::int32_t next_id_ = 10;
};

// Resolves host and port, connects within `timeout` (each address with the time that remains), sets the socket
// time-outs to `socket_timeout` and TCP no-delay, and authenticates within `deadlines.auth`. Fails with
// Unreachable (resolution, every address refused or timed out, "no address", a read or write error such as
// silence after the authentication, the authentication deadline, "could not open a connection: {system text}"
// when no descriptor is left), RefusedPassword (the server answered id -1) or Unexpected (a packet size out of
// range, "no authentication verdict after {} packets").
base::Result<Rcon, LinkError> connect(std::string_view host, std::uint16_t port, std::string_view password,
    std::chrono::milliseconds timeout, std::chrono::milliseconds socket_timeout = io_timeout,
    Deadlines deadlines = {});

// One packet: size, id, type, body and two zero bytes in one write. Unexpected "command too long" when the body
// does not fit the size field (nothing is sent); Unreachable on a write error.
base::Result<void, LinkError> write_packet(Stream& stream, std::int32_t id, std::int32_t type, std::string_view body);

// One packet. Unexpected "packet size {}" for a size field outside 10 to 1,048,576 (nothing more is read);
// Unreachable on a read error, the time-out included.
base::Result<Packet, LinkError> read_packet(Stream& stream);

// The size field written for a body of this length, or nothing when it does not fit a signed 32-bit number.
std::optional<std::int32_t> packet_size_for(std::size_t body_length);

// The id after `id`: one more, except that the count starts again at 10 instead of passing the largest value.
std::int32_t following_id(std::int32_t id);

} // namespace server_link::rcon
