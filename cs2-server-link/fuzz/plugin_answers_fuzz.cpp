// Feeds any bytes to the readers of what the server plugin answers: the "tolvo info" report, the reply lines of
// every kind, a chunked fetch's reply words and the payload decoder (base64url over gzip, with its output limit).
// Each ends in a value or a described error, within the fuzzer's time and memory limits.
#include "cs2-server-link/chunks.h"
#include "cs2-server-link/payload.h"
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/plugin_info.h"
#include "test-support/fuzz_heap.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace plugin = server_link::plugin;
    std::string_view answer(reinterpret_cast<const char*>(data), size);

    fuzz_heap::within("the plugin answer readers", size, plugin::answer_heap_ratio, plugin::answer_heap_floor, [&] {
        if (auto info = plugin::parse_info(answer); !info)
            check(!plugin::to_string(info.error()).empty());
        for (std::string_view kind : {"info", "play", "token", "fetch", "put", "hello"}) {
            if (auto line = plugin::reply_line(answer, kind); !line)
                check(!plugin::to_string(line.error()).empty());
            if (auto line = plugin::kind_line(answer, kind); !line)
                check(!server_link::to_string(line.error()).empty());
        }
        (void)plugin::read_report(answer);
        (void)plugin::read_target(answer);
        (void)plugin::read_session(answer);
        if (auto reply = server_link::chunks::parse_fetch_reply(answer); !reply)
            check(!server_link::to_string(reply.error()).empty());
        (void)server_link::chunks::utf8_error(answer);
    });
    // A payload may be small on the wire and large once inflated: the decoder stops at its limit as it reads.
    constexpr std::size_t limit = 1 << 20;
    if (auto bytes = fuzz_heap::read_within("the payload decoder", size, plugin::decode_payload_heap_ratio,
                                            plugin::decode_payload_heap_floor(limit),
                                            [&] { return plugin::decode_payload(answer, limit); }))
        check(bytes->size() <= limit);
    else
        check(!bytes.error().empty());
    return 0;
}
