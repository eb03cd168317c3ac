/*
 * Speaks a length-prefixed packet protocol over a Stream. connect opens the stream, sends the
 * password and reads until a verdict arrives, then hands the stream to an Rcon. From there
 * exec_each does the work: exec collects its answers and command is exec with one entry. Both
 * directions go through write_packet and read_packet, which own the byte layout and the size
 * limits. The deadline lives on the shared stream, so whoever sets it for a call must also clear
 * it.
 */
#include "cs2-server-link/rcon.h"

#include "cs2-server-link/stream.h"

#include "base/utf8.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <limits>

namespace rcon = server_link::rcon;

namespace {

// Shifting an unsigned copy gives the lowest byte first whatever the byte order of the host: 14
// becomes 0e 00 00 00 and -1 becomes ff ff ff ff.
void put_le32(std::vector<std::byte>& out, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>((bits >> shift) & 0xff));
}

// Needs four readable bytes. It runs from the last byte down so that in[0] ends up lowest; four ff
// bytes give -1, the id that connect takes as a refusal.
std::int32_t get_le32(const std::byte* in)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | std::to_integer<std::uint32_t>(in[i]);
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::optional<std::int32_t> rcon::packet_size_for(std::size_t body_length)
{
    constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // The 10 bytes are the id, the type and the two closing zeros; the size field does not count
    // itself. Comparing before adding keeps the sum in range: a body of 2,147,483,637 bytes gives
    // 2,147,483,647, and one byte more gives nothing.
    if (body_length > largest - 10)
        return std::nullopt;
    return static_cast<std::int32_t>(body_length + 10);
}

std::int32_t rcon::following_id(std::int32_t id)
{
    // The largest value is tested first because adding one to it would overflow a signed integer.
    // Ids below 10 are lifted to 10: 9 gives 10, while 10 gives 11. Command ids therefore stay
    // clear of the 1 that connect uses.
    if (id == std::numeric_limits<std::int32_t>::max() || id + 1 < 11)
        return 10;
    return id + 1;
}

base::Result<void, server_link::LinkError> rcon::write_packet(
    Stream& stream, std::int32_t id, std::int32_t type, std::string_view body)
{
    auto size = packet_size_for(body.size());
    if (!size)
        return base::unexpected(Unexpected { "command too long" });
    std::vector<std::byte> buffer;
    // 14 is the 4 bytes of the size field plus the 10 it counts beside the body: "quit" takes 18
    // bytes in all and carries a size of 14.
    buffer.reserve(body.size() + 14);
    put_le32(buffer, *size);
    put_le32(buffer, id);
    put_le32(buffer, type);
    for (char c : body)
        buffer.push_back(static_cast<std::byte>(c));
    buffer.push_back(std::byte { 0 });
    buffer.push_back(std::byte { 0 });
    return stream.write_all(buffer);
}

base::Result<rcon::Packet, server_link::LinkError> rcon::read_packet(Stream& stream)
{
    std::array<std::byte, 4> size_field {};
    TRY(stream.read_exact(size_field));
    auto size = get_le32(size_field.data());
    if (size > max_packet_size)
        return base::unexpected(AnswerTooLarge { fmt::format("packet size {}", size) });
    // This also catches negative sizes, which the cast to size_t below would otherwise turn into a
    // huge allocation.
    if (size < min_packet_size)
        return base::unexpected(Unexpected { fmt::format("packet size {}", size) });
    std::vector<std::byte> rest(static_cast<std::size_t>(size));
    TRY(stream.read_exact(rest));
    Packet packet;
    // The size check guarantees at least 10 bytes here, so the offsets and the subtraction below
    // stay in range. A size of 10 gives an empty body, a size of 14 a body of 4 bytes.
    packet.id = get_le32(rest.data());
    packet.type = get_le32(rest.data() + 4);
    // The two closing bytes are dropped whatever they hold.
    std::string_view body(reinterpret_cast<const char*>(rest.data() + 8), rest.size() - 10);
    packet.body = base::utf8_replace_invalid(body);
    return packet;
}

rcon::Rcon::Rcon(std::unique_ptr<Stream> stream, Deadlines deadlines)
    : stream_(std::move(stream))
    , deadlines_(deadlines)
{
}
// Moving empties stream_, and the calls below dereference it unchecked, so a moved-from Rcon may
// only be assigned to or destroyed.
rcon::Rcon::Rcon(Rcon&&) noexcept = default;
rcon::Rcon& rcon::Rcon::operator=(Rcon&&) noexcept = default;
rcon::Rcon::~Rcon() = default;

std::int32_t rcon::Rcon::take_id()
{
    // The id is used up before the write, so a failed write does not give it back.
    auto id = next_id_;
    next_id_ = following_id(id);
    return id;
}

base::Result<void, server_link::LinkError> rcon::Rcon::exec_each(
    const std::vector<std::string>& commands, const AnswerTaker& take)
{
    // Without the test for an empty batch the unsigned subtraction would wrap. With the default
    // deadlines three commands get 6000 + 2 * 20 = 6040 ms.
    auto further = commands.empty() ? 0 : commands.size() - 1;
    stream_->set_deadline(Stream::Clock::now() + deadlines_.answer + deadlines_.batch_answer * further);
    // The deadline is this call's alone: the one-way quit after it must not inherit it.
    struct ClearDeadline {
        Stream& stream;
        ~ClearDeadline() { stream.set_deadline(std::nullopt); }
    } clear { *stream_ };
    // Every command goes out before the first answer is read, so a batch costs one round trip.
    for (const auto& command : commands)
        TRY(write_packet(*stream_, take_id(), command_packet, command));
    std::size_t stray = 0;
    for (std::size_t taken = 0; taken < commands.size();) {
        auto packet = TRY(read_packet(*stream_));
        if (packet.type != answer_value) {
            if (++stray > max_stray_packets)
                return base::unexpected(
                    LinkError { AnswerEndless { fmt::format("no answer after {} packets of another type", stray - 1) } });
            continue;
        }
        // The position counts answers only, so stray packets in between do not shift it.
        if (auto refused = take(taken, std::move(packet.body)))
            return base::unexpected(std::move(*refused));
        ++taken;
    }
    return {};
}

base::Result<std::vector<std::string>, server_link::LinkError> rcon::Rcon::exec(
    const std::vector<std::string>& commands)
{
    std::vector<std::string> answers;
    answers.reserve(commands.size());
    TRY(exec_each(commands, [&](std::size_t, std::string answer) -> std::optional<LinkError> {
        answers.push_back(std::move(answer));
        return std::nullopt;
    }));
    return answers;
}

base::Result<std::string, server_link::LinkError> rcon::Rcon::command(std::string_view command)
{
    auto answers = TRY(exec({ std::string(command) }));
    // front() is valid because exec succeeds only after one answer for its one command.
    return std::move(answers.front());
}

base::Result<void, server_link::LinkError> rcon::Rcon::send_quit()
{
    // next_id_ is read but not advanced.
    return write_packet(*stream_, next_id_, command_packet, "quit");
}

base::Result<rcon::Rcon, server_link::LinkError> rcon::connect(std::string_view host, std::uint16_t port,
    std::string_view password, std::chrono::milliseconds timeout, std::chrono::milliseconds socket_timeout,
    Deadlines deadlines)
{
    auto stream = TRY(Stream::open(socket_timeout));
    TRY(stream->connect(host, port, timeout));
    // Set after the TCP connect, so time spent connecting does not shorten the authentication.
    stream->set_deadline(Stream::Clock::now() + deadlines.auth);
    // The password goes out even when empty: the server decides.
    TRY(write_packet(*stream, 1, auth_request, password));
    // The game sends an empty answer value before the verdict; a peer that sends nothing but such packets is
    // stopped by the count and the deadline.
    for (std::size_t stray = 0; stray <= max_stray_packets;) {
        auto packet = TRY(read_packet(*stream));
        // The type is tested before the id, so an answer value with id -1 counts as stray and not
        // as a refusal. auth_answer has the same number as command_packet; only the direction
        // tells them apart.
        if (packet.type != auth_answer) {
            ++stray;
            continue;
        }
        if (packet.id == -1)
            return base::unexpected(RefusedPassword {});
        stream->set_deadline(std::nullopt);
        return Rcon(std::move(stream), deadlines);
    }
    return base::unexpected(
        LinkError { AnswerEndless { fmt::format("no authentication verdict after {} packets", max_stray_packets) } });
}
