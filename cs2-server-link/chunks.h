#pragma once
// Long plugin answers fetched in numbered chunks under an answer key ("rb_f2 fetch"), and long requests put in
// chunks ("rb_f2 put") with a batch marker after every batch, so that answers out of step are caught.
#include "cs2-server-link/link_error.h"
#include "cs2-server-link/payload.h"
#include "cs2-server-link/rcon.h"

#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::chunks {

inline constexpr std::uint64_t max_fetch_chunks = 4096;
inline constexpr std::size_t put_chunk_bytes = 440;
inline constexpr std::size_t put_batch_chunks = 32;

struct FetchReply {
    std::string chunk;
    std::uint64_t index = 0;
    std::uint64_t count = 0;
    std::uint32_t checksum = 0;
};

// 1 to 32 bytes, each an ASCII letter, digit, "-" or "_".
bool is_answer_key(std::string_view key);

// The words of a fetch answer: a first word, the index, the count, the checksum in hexadecimal and the chunk
// (missing: empty). Unexpected "fetch reply: {first 80 characters}" when a number does not read.
base::Result<FetchReply, LinkError> parse_fetch_reply(std::string_view body);

// The whole answer stored under the key: the first chunk, then every other chunk in one batch, each decoded as it
// arrives and the whole checked against the first reply's checksum. Errors: "bad answer key" (nothing sent),
// "answer too long" (more than 4096 chunks, or more than plugin::max_payload_chars characters announced by the
// count and the first chunk's length; no batch is sent), "fetch reply out of step", "fetch reply: chunk longer
// than the first", the decoder's text (at the first chunk that shows it), "fetched answer: checksum mismatch",
// the UTF-8 error, and the RCON and answer errors unchanged.
base::Result<std::string, LinkError> fetch(rcon::Rcon& rcon, std::string_view key);
// The heap of a link's calls from its sign-in to a fetch, beyond the link itself: each packet read into a buffer of
// the size it announces before it is looked at, with its body as text (a byte that is not UTF-8 becoming U+FFFD,
// three bytes), a batch's answers together, and a fetched answer inflated under the payload limit and given whole.
inline constexpr std::uint64_t fetch_heap_ratio = 8;
inline constexpr std::uint64_t fetch_heap_floor = 2 * std::uint64_t{plugin::max_payload_bytes}
                                                  + 4 * std::uint64_t{rcon::max_packet_size};

// Where the bytes stop being UTF-8, as a link error: "invalid utf-8 sequence of {n} bytes from index {i}", or
// "incomplete utf-8 byte sequence from index {i}" for bytes cut off at the end. Nothing for valid UTF-8.
std::optional<LinkError> utf8_error(std::string_view bytes);

// Consecutive slices of at most 440 bytes; an empty text gives none.
std::vector<std::string_view> put_chunks(std::string_view text);

// What the plugin named an upload by, and the FNV-1a hash of the document.
struct Upload {
    std::string id;
    std::uint32_t hash = 0;
};

// Puts the document on the server: gzip and base64url, cut into chunks sent 32 to a batch, each batch closed by
// "rb_f2 hello {id}n{batch}" whose echoed nonce proves the answers are in step. Errors: "no replies", "put reply
// out of step: {rest}", "batch end marker missing: replies out of step", and the RCON and answer errors.
base::Result<Upload, LinkError> upload(rcon::Rcon& rcon, std::string_view document);

} // namespace server_link::chunks
