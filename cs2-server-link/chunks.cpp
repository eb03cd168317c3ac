/*
 * Moves long texts over RCON in numbered chunks, in both directions. A fetch asks for chunk 0
 * alone, takes the count, the checksum and a size bound from it, then requests the rest in one
 * call whose callback feeds a single decoder in index order. An upload encodes the document, sends
 * it batch by batch and checks the echoed id and indexes before the next batch goes out. Either
 * way the first mismatch ends the transfer with a LinkError, and nothing is retried here.
 */
#include "cs2-server-link/chunks.h"

#include "cs2-server-link/answer_words.h"
#include "cs2-server-link/link.h"
#include "cs2-server-link/payload.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>

namespace chunks = server_link::chunks;
using namespace server_link::detail;

namespace {

// Takes either letter case and a leading "+". The limit of 8 digits, leading zeros included, keeps
// the value within 32 bits: "1F" gives 1 * 16 + 15 = 31, while "000000001" is refused.
std::optional<std::uint32_t> parse_hex32(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

base::Result<chunks::FetchReply, server_link::LinkError> read_fetch(std::string_view answer)
{
    auto body = TRY(server_link::link::parse_answer(answer, "fetch"));
    return chunks::parse_fetch_reply(body);
}

// The length of the sequence a lead byte opens, or 0 for a byte that cannot open one: a
// continuation byte, 0xc0 and 0xc1 (overlong ASCII), and 0xf5 and above (past U+10FFFF).
std::size_t sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// The allowed range of the byte after a lead byte (no overlong forms, no surrogates, nothing past U+10FFFF).
bool second_byte_fits(unsigned char lead, unsigned char next)
{
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead == 0xe0)
        low = 0xa0;
    else if (lead == 0xed)
        high = 0x9f;
    else if (lead == 0xf0)
        low = 0x90;
    else if (lead == 0xf4)
        high = 0x8f;
    return next >= low && next <= high;
}

} // namespace

bool chunks::is_answer_key(std::string_view key)
{
    if (key.empty() || key.size() > 32)
        return false;
    // The key is pasted unquoted into a console command, so white space, quotes and semicolons
    // must stay out: they could split the word or end the command.
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

base::Result<chunks::FetchReply, server_link::LinkError> chunks::parse_fetch_reply(std::string_view body)
{
    auto words = split_words(body);
    auto refuse
        = [&] { return base::unexpected(LinkError { Unexpected { "fetch reply: " + first_chars(body, 80) } }); };
    if (words.size() < 4)
        return refuse();
    constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();
    auto index = parse_unsigned(words[1], u64_max);
    auto count = parse_unsigned(words[2], u64_max);
    auto checksum = parse_hex32(words[3]);
    if (!index || !count || !checksum)
        return refuse();
    // Words after the fifth are ignored. "k 0 3 1f abc" reads as index 0, count 3, checksum 31 and
    // chunk "abc".
    return FetchReply { words.size() > 4 ? std::string(words[4]) : std::string(), *index, *count, *checksum };
}

std::optional<server_link::LinkError> chunks::utf8_error(std::string_view text)
{
    auto bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        auto length = sequence_length(bytes[at]);
        auto invalid = [&](std::size_t n) {
            return LinkError { Unexpected { fmt::format("invalid utf-8 sequence of {} bytes from index {}", n, at) } };
        };
        if (length == 0)
            return invalid(1);
        for (std::size_t k = 1; k < length; ++k) {
            // The end is tested byte by byte, after the earlier bytes have passed: a text ending
            // in e2 82 is incomplete, while one ending in e0 80 is already invalid, because 80 may
            // not follow e0.
            if (at + k >= text.size())
                return LinkError { Unexpected { fmt::format("incomplete utf-8 byte sequence from index {}", at) } };
            auto next = bytes[at + k];
            bool fits = k == 1 ? second_byte_fits(bytes[at], next) : (next & 0xc0) == 0x80;
            if (!fits)
                return invalid(k);
        }
        at += length;
    }
    return std::nullopt;
}

base::Result<std::string, server_link::LinkError> chunks::fetch(rcon::Rcon& rcon, std::string_view key)
{
    auto refuse = [](std::string text) { return LinkError { Unexpected { std::move(text) } }; };
    if (!is_answer_key(key))
        return base::unexpected(refuse("bad answer key"));
    auto first = TRY(read_fetch(TRY(rcon.command(fmt::format("rb_f2 fetch {} 0", key)))));
    const auto too_long = [] { return LinkError { AnswerTooLarge { "answer too long" } }; };
    if (first.count > max_fetch_chunks)
        return base::unexpected(too_long());
    // The first chunk is as long as any other, so the count announces the whole answer's length: one that could
    // not be decoded is refused before any more of it is asked for.
    auto chunk_chars = first.chunk.size();
    // Dividing the limit avoids a product that could overflow. With a limit of 1000 and 3 chunks,
    // 1000 / 3 is 333, so a first chunk of 334 characters is refused, as 3 * 334 = 1002 would
    // exceed it.
    if (first.count > 1 && chunk_chars > plugin::max_payload_chars / first.count)
        return base::unexpected(too_long());
    // Every chunk is decoded as it comes, so a broken stream stops the fetch at its first bad chunk and only the
    // decoded answer, bounded by the decoder's limit, is ever held.
    plugin::PayloadDecoder decoder;
    if (auto fed = decoder.feed(first.chunk); !fed)
        return base::unexpected(refuse(fed.error()));
    if (first.count > 1) {
        std::vector<std::string> commands;
        for (std::uint64_t i = 1; i < first.count; ++i)
            commands.push_back(fmt::format("rb_f2 fetch {} {}", key, i));
        TRY(rcon.exec_each(commands, [&](std::size_t k, std::string answer) -> std::optional<LinkError> {
            auto reply = read_fetch(answer);
            if (!reply)
                return reply.error();
            // k counts the commands from 0, and the first of them asks for chunk 1, so answer 0
            // must carry index 1. The decoder reads one continuous stream, so a chunk out of order
            // would corrupt everything after it.
            if (reply->index != k + 1)
                return refuse("fetch reply out of step");
            // Keeps the bound checked above true: with no chunk longer than the first, the total
            // cannot exceed count times that length.
            if (reply->chunk.size() > chunk_chars)
                return refuse("fetch reply: chunk longer than the first");
            if (auto fed = decoder.feed(reply->chunk); !fed)
                return refuse(fed.error());
            return std::nullopt;
        }));
    }
    auto text = decoder.finish();
    if (!text)
        return base::unexpected(refuse(text.error()));
    // The checksum covers the decoded text, not the chunks as sent, so it can be compared only
    // once the decoder has finished.
    if (fnv1a32(*text) != first.checksum)
        return base::unexpected(refuse("fetched answer: checksum mismatch"));
    if (auto error = utf8_error(*text))
        return base::unexpected(*error);
    return std::move(*text);
}

std::vector<std::string_view> chunks::put_chunks(std::string_view text)
{
    std::vector<std::string_view> out;
    // The slices are views, so the text must outlive them. 1000 bytes give slices of 440, 440 and
    // 120, as substr shortens the last one.
    for (std::size_t at = 0; at < text.size(); at += put_chunk_bytes)
        out.push_back(text.substr(at, put_chunk_bytes));
    return out;
}

base::Result<chunks::Upload, server_link::LinkError> chunks::upload(rcon::Rcon& rcon, std::string_view document)
{
    // Taken over the raw document, not the encoded payload; the caller gets this value back in
    // Upload.
    auto hash = fnv1a32(document);
    // A fresh id for every upload, even of the same document: the clock reading and the length make it differ.
    auto stamp = fmt::format("{}{}", std::chrono::steady_clock::now().time_since_epoch().count(), document.size());
    auto id = fmt::format("e{:08x}", fnv1a32(stamp) ^ hash);
    auto payload = plugin::encode_payload(document);
    auto parts = put_chunks(payload);
    // Without a chunk the loop below would send nothing at all; one empty chunk makes sure that a
    // put with a total of 1 goes out.
    if (parts.empty())
        parts.push_back(std::string_view());
    auto total = parts.size();
    // 70 chunks go out as three batches starting at 0, 32 and 64, with 32, 32 and 6 chunks, and
    // their markers end in n0, n1 and n2.
    for (std::size_t batch = 0, first = 0; first < total; ++batch, first += put_batch_chunks) {
        auto end = std::min(total, first + put_batch_chunks);
        std::vector<std::string> commands;
        for (auto i = first; i < end; ++i)
            commands.push_back(fmt::format("rb_f2 put {} {} {} {}", id, i, total, parts[i]));
        auto marker = fmt::format("{}n{}", id, batch);
        commands.push_back(fmt::format("rb_f2 hello {}", marker));
        // The answers are read by position, chunk i at i - first and the marker's last, which
        // relies on exec giving one answer per command in the order sent.
        auto answers = TRY(rcon.exec(commands));
        if (answers.empty())
            return base::unexpected(LinkError { Unexpected { "no replies" } });
        for (auto i = first; i < end; ++i) {
            auto rest = TRY(link::parse_answer(answers[i - first], "put"));
            auto words = split_words(rest);
            // parse_unsigned would accept a leading "+", so that is ruled out first. An index that
            // does not parse is an empty optional, which never equals i and so counts as out of
            // step.
            bool in_step = words.size() >= 2 && words[0] == id && !words[1].starts_with('+')
                && parse_unsigned(words[1], std::numeric_limits<std::uint64_t>::max()) == i;
            if (!in_step)
                return base::unexpected(LinkError { Unexpected { fmt::format("put reply out of step: {}", rest) } });
        }
        auto hello = link::parse_hello(TRY(link::parse_answer(answers.back(), "hello")));
        // The batch number in the marker tells this batch's end from an earlier one's, so a late
        // hello reply cannot pass for the current one.
        if (hello.nonce != marker)
            return base::unexpected(LinkError { Unexpected { "batch end marker missing: replies out of step" } });
    }
    return Upload { id, hash };
}
