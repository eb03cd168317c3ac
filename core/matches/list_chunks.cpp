#include "core/matches/list_chunks.h"

#include "core/matches/templates/list_row.h"

#include "base/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

std::span<const matches::MatchRow> matches::first_chunk(const std::vector<MatchRow>& rows)
{
    return std::span(rows).first(std::min(rows.size(), rows_per_chunk));
}

std::vector<std::span<const matches::MatchRow>> matches::later_chunks(const std::vector<MatchRow>& rows)
{
    std::vector<std::span<const MatchRow>> chunks;
    for (std::size_t at = rows_per_chunk; at < rows.size(); at += rows_per_chunk)
        chunks.push_back(std::span(rows).subspan(at, std::min(rows_per_chunk, rows.size() - at)));
    return chunks;
}

base::Result<std::string, html::RenderError> matches::chunk_text(std::span<const MatchRow> rows,
                                                                 const RowTexts& texts, const std::string& prefix,
                                                                 const std::string& back_path)
{
    html::HtmlOut out;
    // A row's markup takes about a kilobyte: room for the chunk at once rather than by doubling.
    out.reserve_more(rows.size() * 1536);
    for (const MatchRow& row : rows) {
        templates::render_list_row(ListRowView{row, texts, prefix, back_path}, out);
        if (out.failed())
            return base::unexpected(html::RenderError{std::string(out.error())});
    }
    return latin1_text(std::move(out).take_text());
}

namespace {

// The place of the first byte from `at` on that may begin a character past Latin-1 (0xc4 or above), or the end.
// The markup is nearly all ASCII: eight bytes are passed over at once while none has its high bit set.
std::size_t next_lead(std::string_view text, std::size_t at)
{
    while (at + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        if ((word & 0x8080808080808080ULL) != 0)
            break;
        at += 8;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0xc4)
        ++at;
    return at;
}

} // namespace

std::string matches::latin1_text(std::string text)
{
    const std::string_view utf8 = text;
    // Most names are Latin letters: then every byte stays.
    if (next_lead(utf8, 0) == utf8.size())
        return text;
    std::string out;
    out.reserve(utf8.size());
    std::size_t kept = 0; // the start of the bytes not yet copied
    // ASCII and Latin-1 (two bytes led by 0xc2 or 0xc3) stay as they are, as do bytes that begin no whole sequence.
    for (std::size_t at = next_lead(utf8, 0); at < utf8.size(); at = next_lead(utf8, at)) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = base::utf8_sequence_length(utf8, at);
        if (length < 2) {
            ++at;
            continue;
        }
        std::uint32_t code = length == 2 ? lead & 0x1fu : length == 3 ? lead & 0x0fu : lead & 0x07u;
        for (std::size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3fu);
        out.append(utf8.substr(kept, at - kept));
        char reference[16];
        auto [end, error] = std::to_chars(reference, reference + sizeof reference, code);
        out += "&#";
        out.append(reference, end);
        out += ';';
        at += length;
        kept = at;
    }
    out.append(utf8.substr(kept));
    return out;
}
