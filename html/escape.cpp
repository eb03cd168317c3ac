#include "html/escape.h"

#include "base/shown_text.h"
#include "base/text_direction.h"

#include <array>
#include <cstddef>

namespace {

// What a byte asks of the escaping: nothing (copied as it is), a reference, or a look at the character it starts,
// which a page may leave out.
enum class Byte : unsigned char { copied, escaped, looked_at };

// The reference of each escaped byte; nullptr for the others. All references are five bytes long.
constexpr std::array<const char*, 256> references = [] {
    std::array<const char*, 256> table{};
    table[static_cast<unsigned char>('"')] = "&#34;";
    table[static_cast<unsigned char>('&')] = "&#38;";
    table[static_cast<unsigned char>('\'')] = "&#39;";
    table[static_cast<unsigned char>('<')] = "&#60;";
    table[static_cast<unsigned char>('>')] = "&#62;";
    return table;
}();

constexpr std::array<Byte, 256> kinds = [] {
    std::array<Byte, 256> table{};
    for (std::size_t byte = 0; byte < 256; ++byte)
        if (references[byte] != nullptr)
            table[byte] = Byte::escaped;
    for (std::size_t byte = 0; byte < 0x20; ++byte)
        if (byte != '\t' && byte != '\n')
            table[byte] = Byte::looked_at;
    table[0x7F] = Byte::looked_at;
    table[0xC2] = Byte::looked_at;
    table[0xE2] = Byte::looked_at;
    return table;
}();

constexpr std::size_t reference_length = 5;

} // namespace

void html::append_escaped_exact(std::string& out, std::string_view text)
{
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* reference = references[static_cast<unsigned char>(text[at])];
        if (reference == nullptr)
            continue;
        out.append(text.data() + run, at - run);
        out.append(reference, reference_length);
        run = at + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

void html::append_escaped(std::string& out, std::string_view text)
{
    std::size_t run = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        const Byte kind = kinds[byte];
        if (kind == Byte::copied) {
            ++at;
            continue;
        }
        if (kind == Byte::escaped) {
            out.append(text.data() + run, at - run);
            out.append(references[byte], reference_length);
            run = ++at;
            continue;
        }
        if (byte == '\r') {
            // A line ends at a carriage return as the HTML parser reads it: one with a line feed after it goes, one
            // alone becomes a line feed, so the line stays where a text of another system put it.
            out.append(text.data() + run, at - run);
            if (at + 1 == text.size() || text[at + 1] != '\n')
                out += '\n';
            run = ++at;
            continue;
        }
        const std::size_t unshown = base::unshown_length(text, at);
        if (unshown == 0) {
            ++at;
            continue;
        }
        out.append(text.data() + run, at - run);
        at += unshown;
        run = at;
    }
    out.append(text.data() + run, text.size() - run);
}

void html::append_escaped_isolating(std::string& out, std::string_view text)
{
    std::size_t open = 0;
    std::size_t run = 0;
    for (std::size_t at = text.find('\xE2'); at != std::string_view::npos; at = text.find('\xE2', at + 1)) {
        const std::string_view rest = text.substr(at);
        const bool starts = rest.starts_with(base::first_strong_isolate);
        if (!starts && !rest.starts_with(base::pop_directional_isolate))
            continue;
        append_escaped(out, text.substr(run, at - run));
        if (starts) {
            out += "<bdi>";
            ++open;
        } else if (open > 0) {
            out += "</bdi>";
            --open;
        }
        run = at + base::first_strong_isolate.size();
    }
    append_escaped(out, text.substr(run));
    for (; open > 0; --open)
        out += "</bdi>";
}
