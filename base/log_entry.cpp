#include "base/log_entry.h"

#include "base/utf8.h"

#include <fmt/format.h>
#include <spdlog/details/log_msg.h>

namespace {

enum class Quotes { escaped, kept };

// The code point of the well-formed character of `length` bytes at `at`.
char32_t decode(std::string_view text, std::size_t at, std::size_t length)
{
    auto lead = static_cast<unsigned char>(text[at]);
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return code;
}

// Characters a line of the log must not hold as they are: the controls (C0, DEL, C1), which end a line or move
// the cursor in a terminal, the line and paragraph separators, which some viewers break a line at, and the
// direction marks, embeddings, overrides and isolates, which show the rest of a line in another order than it is
// written in.
bool escaped(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escape_of(char32_t c)
{
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
}

// Appends `text` escaped to `out` while `out` stays within `most` bytes; gives how many bytes of `text` it took.
std::size_t append_escaped(std::string& out, std::string_view text, Quotes quotes, std::size_t most)
{
    std::size_t at = 0;
    while (at < text.size()) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F && (quotes == Quotes::kept || (byte != '"' && byte != '\\'))) {
            if (out.size() + 1 > most)
                break;
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        std::size_t length = base::utf8_character_length(text, at);
        std::string piece;
        if (length == 0) {
            piece = fmt::format("\\x{:02X}", static_cast<unsigned char>(text[at]));
            length = 1;
        } else if (char32_t c = decode(text, at, length); escaped(c)) {
            piece = escape_of(c);
        } else if (quotes == Quotes::escaped && (c == '"' || c == '\\')) {
            piece = std::string("\\") + static_cast<char>(c);
        } else {
            piece.assign(text.substr(at, length));
        }
        if (out.size() + piece.size() > most)
            break;
        out += piece;
        at += length;
    }
    return at;
}

std::string left_out_note(std::size_t bytes)
{
    return fmt::format(" ({} more bytes)", bytes);
}

} // namespace

std::string base::log_quoted(std::string_view text)
{
    std::string out = "\"";
    std::string_view kept = text.substr(0, log_value_limit);
    // The cut falls at the start of a character: the bytes of the one across the limit go with the rest.
    while (kept.size() < text.size() && !kept.empty() && (static_cast<unsigned char>(text[kept.size()]) & 0xC0) == 0x80)
        kept.remove_suffix(1);
    append_escaped(out, kept, Quotes::escaped, std::string::npos);
    if (kept.size() == text.size())
        return out + "\"";
    return out + "\xE2\x80\xA6\"" + left_out_note(text.size() - kept.size());
}

std::string base::log_entry_text(std::string_view message)
{
    std::string out;
    if (append_escaped(out, message, Quotes::kept, log_entry_limit) == message.size())
        return out;
    // Cut again short of the limit, so that the note of what was left out fits within it too.
    constexpr std::size_t note_room = 48;
    out.clear();
    std::size_t taken = append_escaped(out, message, Quotes::kept, log_entry_limit - note_room);
    return out + "\xE2\x80\xA6" + left_out_note(message.size() - taken);
}

std::shared_ptr<spdlog::logger> base::OneLineLogger::clone(std::string name)
{
    auto copy = std::make_shared<OneLineLogger>(*this);
    copy->name_ = std::move(name);
    return copy;
}

void base::OneLineLogger::sink_it_(const spdlog::details::log_msg& message)
{
    std::string_view payload(message.payload.data(), message.payload.size());
    std::string text = log_entry_text(payload);
    if (text == payload) {
        spdlog::logger::sink_it_(message);
        return;
    }
    spdlog::details::log_msg line = message;
    line.payload = spdlog::string_view_t(text.data(), text.size());
    spdlog::logger::sink_it_(line);
}
