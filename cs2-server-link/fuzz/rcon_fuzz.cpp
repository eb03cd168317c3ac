// Plays any bytes as what a game server sends over RCON, from a loopback peer in this process: the client
// authenticates, runs a command batch, asks the plugin for its report and fetches a long answer in chunks. The
// peer sends the bytes and then ends its side, so every call must end with an answer or a described error, within
// the fuzzer's time and memory limits; a call that keeps reading past the bytes' end, or holds more memory than
// their packets announce, is a finding. With MARROWFIN_FUZZ_SEEDS=<folder> it writes its seeds there instead:
// a refused and an accepted password, answers to the batch, a plugin report and a fetched answer, and a fetch the
// plugin refuses without a reason.
#include "cs2-server-link/chunks.h"
#include "cs2-server-link/payload.h"
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/rcon.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <fmt/format.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int listener = -1;
std::uint16_t port = 0;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Accepts one connection, sends `bytes`, ends its sending side and reads until the client closes, so that nothing
// the client sent is left unread (an unread byte would turn the close into a reset that drops the bytes).
void serve(const std::uint8_t* data, std::size_t size)
{
    const int peer = accept(listener, nullptr, nullptr);
    if (peer < 0)
        return;
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(peer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    shutdown(peer, SHUT_WR);
    char sink[4096];
    while (recv(peer, sink, sizeof sink, 0) > 0) {
    }
    close(peer);
}

void append_packet(std::string& out, std::int32_t id, std::int32_t type, std::string_view body)
{
    auto put = [&](std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
    };
    put(static_cast<std::int32_t>(body.size() + 10));
    put(id);
    put(type);
    out += body;
    out += std::string(2, '\0');
}

void write_seeds(const std::filesystem::path& folder)
{
    namespace rcon = server_link::rcon;
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    std::string refused;
    append_packet(refused, 1, rcon::answer_value, "");
    append_packet(refused, -1, rcon::auth_answer, "");
    write("refused", refused);

    std::string accepted;
    append_packet(accepted, 1, rcon::answer_value, "");
    append_packet(accepted, 1, rcon::auth_answer, "");
    append_packet(accepted, 10, rcon::answer_value, "hostname: test\n");
    append_packet(accepted, 11, 4, "a log line between answers");
    append_packet(accepted, 11, rcon::answer_value, "echo\n");
    write("batch", accepted);

    std::string report = accepted;
    append_packet(report, 12, rcon::answer_value,
                  "tolvo info 1 link=1 version=1.2.0 channel=dev platform=linux map=de_test ready=1 humans=1 "
                  "target=none session=ready gamedata=1\n");
    std::string refused_fetch = report;
    append_packet(refused_fetch, 13, rcon::answer_value, "rbf2 error\n");
    write("fetch_refused_without_reason", refused_fetch);
    const std::string answer = R"({"ok":true,"rows":[1,2,3]})";
    const std::string payload = server_link::plugin::encode_payload(answer);
    const std::uint32_t checksum = server_link::fnv1a32(answer);
    append_packet(report, 13, rcon::answer_value,
                  fmt::format("rbf2 ok fetch answer-1 0 1 {:08x} {}\n", checksum, payload));
    write("report_and_fetch", report);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked(write_seeds);
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    check(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    check(listen(listener, 4) == 0);
    socklen_t length = sizeof address;
    check(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    port = ntohs(address.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace rcon = server_link::rcon;
    std::thread peer(serve, data, size);
    fuzz_heap::within("the RCON client", size, server_link::chunks::fetch_heap_ratio,
                      server_link::chunks::fetch_heap_floor, [&] {
        using std::chrono::milliseconds;
        auto link = rcon::connect("127.0.0.1", port, "password", milliseconds(2000), milliseconds(2000));
        if (!link) {
            check(!server_link::to_string(link.error()).empty());
        } else if (auto answers = link->exec({"status", "echo"}); !answers) {
            check(!server_link::to_string(answers.error()).empty());
        } else {
            check(answers->size() == 2);
            // A connection that failed is replaced by its owner, never asked again: each call runs only after the
            // one before it succeeded.
            if (auto info = server_link::plugin::info_command(*link); !info)
                check(!server_link::plugin::to_string(info.error()).empty());
            else if (auto fetched = server_link::chunks::fetch(*link, "answer-1"); !fetched)
                check(!server_link::to_string(fetched.error()).empty());
        }
    });
    peer.join();
    return 0;
}
